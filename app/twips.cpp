#include "app/twips.h"

#include <cmath>

#include <QLabel>

namespace vq {

int fromTwips(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

QColor lightGrey()
{
    return {224, 224, 224};
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(twipsRect(left, top, width, height));
    return label;
}

void registerFontSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans",
                                                     "Arial", "Nimbus Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Small Fonts", {"Liberation Sans", "Arial", "DejaVu Sans"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
        return true;
    }();
    (void)registered;
}

QFont layoutFont(const QString& family, qreal points, bool bold)
{
    registerFontSubstitutes();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace vq

/*
 * Converts twips to pixels, supplies shared colours, palettes and labels, and resolves faces to
 * installed families. installedFamily registers substitutes once, builds a case-folded table of
 * installed families once, and caches each face's answer, so layoutFont pays for the lookup once
 * per face.
 */
#include "app/twips.h"

#include <cmath>

#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QPalette>
#include <QStringList>

namespace vq {
namespace {

void registerFontSubstitutes()
{
    // The static local runs the registration once, the first time any face is resolved.
    static const bool registered = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans",
                                                     "Arial", "Nimbus Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Small Fonts", {"Liberation Sans", "Arial", "DejaVu Sans"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
        return true;
    }();
    (void)registered;
}

} // namespace

int fromTwips(int twips)
{
    // Rounds to nearest: 1440 twips give 96 pixels, and 22 give 1.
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

QColor errorRed()
{
    return {192, 0, 0};
}

void keepTextDark(QWidget* widget)
{
    // Only WindowText changes, in all three colour groups; disabled text becomes mid grey.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    widget->setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(twipsRect(left, top, width, height));
    return label;
}

// Asked for a family that is not installed, Qt has fontconfig sort its fallback fonts each time
// it loads a font, which shows in start-up; asked for an installed family by name, it does not.
QString installedFamily(const QString& family)
{
    // Caches the answer for every face asked for, including faces that have no installed match.
    static QHash<QString, QString> resolved;
    if (const auto found = resolved.constFind(family); found != resolved.cend()) {
        return *found;
    }
    registerFontSubstitutes();
    static const QHash<QString, QString> installed = [] { // as Qt spells it, by its folded name
        QHash<QString, QString> families;
        for (const QString& name : QFontDatabase::families()) {
            // A family can be listed as "Name [Foundry]"; only the part before " [" is kept, and
            // case folding makes "arial" and "Arial" one key.
            const QString withoutFoundry = name.section(" [", 0, 0);
            families.insert(withoutFoundry.toCaseFolded(), withoutFoundry);
        }
        return families;
    }();
    // The face itself is tried first, then its substitutes in order; if none is installed, the
    // asked face is kept. For example, "MS Sans Serif" becomes "Liberation Sans" where that is the
    // first one installed.
    QString chosen = family;
    // Qt keeps the substitutes in lower case.
    for (const QString& candidate : QStringList(family) + QFont::substitutes(family)) {
        if (const auto match = installed.constFind(candidate.toCaseFolded());
            match != installed.cend()) {
            chosen = *match;
            break;
        }
    }
    return *resolved.insert(family, chosen);
}

QFont layoutFont(const QString& family, qreal points, bool bold)
{
    QFont font(installedFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace vq

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// What every window's layout shares: positions in twips as they were drawn (15 to a
// device-independent pixel; Qt scales the pixels for high DPI), the faces they were drawn for,
// and the light grey of their frames.
namespace vq {

int fromTwips(int twips);
QRect twipsRect(int left, int top, int width, int height);

QColor lightGrey(); // red, green and blue 224

// The red of a failure text: pure red reaches only 4:1 on white, this one over 6:1, and more
// than 4.5:1 on the graph paper.
QColor errorRed(); // red 192

// Text drawn straight on the windows' own light pictures and light greys stays black whatever the
// desktop's theme; a dark theme would give it light text there. Controls inside the widget that
// draw their own background keep the theme's colours.
void keepTextDark(QWidget* widget);

// A label placed in twips under its control name.
QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height);

// The face itself where it is installed, otherwise the first installed face of similar width:
// "MS Sans Serif", "Small Fonts" and "Arial" have such substitutes, as a wider face would not fit
// the captions into their controls. Where none is installed, the face with its substitutes
// registered, for Qt's own fallback. Looked up once for each face.
QString installedFamily(const QString& family);

// The installed family for the face, as a sans-serif at that size.
QFont layoutFont(const QString& family, qreal points, bool bold = false);

// The windows' own face, "MS Sans Serif", 8.25 points unless said otherwise.
inline QFont sansSerif(qreal points = 8.25, bool bold = false)
{
    return layoutFont("MS Sans Serif", points, bold);
}

} // namespace vq

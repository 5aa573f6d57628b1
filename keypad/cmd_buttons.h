#pragma once

#include "keypad/cmd_button_geometry.h"
#include "keypad/keypad_state.h"

#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

// Picture boxes drawn as push buttons: a face picture, a caption printed over it, a focus frame,
// and pressed and disabled looks.
namespace vq {

// A picture box that keeps what is drawn on it over its face picture. Its drawing is laid out in
// kSide x kSide pixels of its own (its scale width and height) and shown at a layout scale, at
// the device pixel ratio of its screen. Its mouse and focus events are passed on as signals with
// the values of the press life cycle, positions in its own pixels; the owner decides what they do.
class CmdPictureBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = kCmdButtonSide;

    // layoutScale: kSide times it is a whole number, the box's side on the screen.
    CmdPictureBox(ButtonFace face, QWidget* parent = nullptr, double layoutScale = 1);

    int scaleWidth() const { return kSide; }
    int scaleHeight() const { return kSide; }

    // Clears the drawings: the face picture shows again.
    void Cls();
    // The persistent drawings, at the device pixel ratio they were made for.
    QImage& drawings() { return m_drawings; }
    const QImage& drawings() const { return m_drawings; }

    const QFont& drawFont() const { return m_drawFont; }
    void setDrawFont(const QFont& font) { m_drawFont = font; }
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour) { m_foreColor = colour; }

    // The record the face was last drawn from; assistive technology reads its caption.
    const CmdButtonInfo& shown() const { return m_shown; }
    void setShown(const CmdButtonInfo& record);
    // What assistive technology calls the button, and the keys that press it ("Ctrl+R").
    const QString& spokenName() const { return m_spokenName; }
    void setSpokenName(const QString& name);
    const QStringList& keyBindings() const { return m_keyBindings; }
    void setKeyBindings(const QStringList& keys) { m_keyBindings = keys; }

signals:
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int buttonMask, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void doubleClicked();
    void gotFocus();
    void lostFocus();
    // The press action of assistive technology, on an enabled box only.
    void accessiblePress();
    // Space pressed and released on the focused box, as the left mouse button would press it;
    // spaceCancelled when the focus leaves while Space is held.
    void spaceDown();
    void spaceUp();
    void spaceCancelled();
    // An arrow key on the focused box: 0 left, 1 right, 2 up, 3 down.
    void arrow(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Device pixels to one of the box's own pixels.
    qreal drawingRatio() const { return devicePixelRatioF() * m_layoutScale; }

    ButtonFace m_face;
    double m_layoutScale;
    QImage m_drawings;
    QFont m_drawFont;
    QColor m_foreColor = Qt::black;
    CmdButtonInfo m_shown;
    QString m_spokenName;
    QStringList m_keyBindings;
    bool m_spaceHeld = false;
};

// A glossy rounded square of the face's colour on black, kSide pixels square, at that ratio of
// device pixels to its own.
QImage cmdButtonFace(ButtonFace face, qreal devicePixelRatio);

// The font the face names, or one of similar width where it is not installed.
QFont cmdButtonFont(const CmdButtonFont& font);

namespace CmdButtons {

// Draws the whole face again from the record: clear, focus frame or shadow, bevel, caption.
void DrawCmdButton(const CmdButtonInfo& r, CmdPictureBox& pb);
// Prints the caption in the box's current font and colour (see LayoutCaption).
void PrintCaption(CmdPictureBox& pb, const CaptionRect& rect, std::string_view caption,
                  std::string_view hAlign, std::string_view vAlign, bool wordWrap);
void ApplyCmdButtonFont(const CmdButtonFont& font, CmdPictureBox& pb);

} // namespace CmdButtons

// A colour of the form red in the lowest byte.
QColor fromColourValue(std::int32_t colour);

} // namespace vq

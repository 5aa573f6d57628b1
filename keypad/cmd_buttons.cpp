/*
 * Shows a drawn key as a Qt widget. Its faces are rendered once for each face colour and device
 * pixel ratio and then cached, and DrawCmdButton paints the decoration and caption from the
 * geometry functions over a copy of one of them. The widget turns Qt mouse, focus and key events
 * into signals carrying the keypad's own button values and unscaled pixel positions. An
 * accessibility interface presents each box as a push button named by setSpokenName and captioned
 * by the shown record. DrawCmdButton stores the record, resets the image, paints and then
 * schedules a repaint; paintEvent copies the image to the screen, drawing it again first when the
 * screen's ratio has changed.
 */
#include "keypad/cmd_buttons.h"

#include "app/twips.h"

#include <cmath>
#include <map>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vq {
namespace {

// The caption is white: under it (rows 15 to 31) the face stays dark enough for 4.5:1 and more,
// so the light top and the gloss end above it.
struct FaceColours
{
    QColor top, body, bottom, rim;
};

// Any value other than Blue or Red, Grey included, gets the grey colours.
FaceColours coloursOf(ButtonFace face)
{
    switch (face) {
    case ButtonFace::Blue:
        return {QColor(92, 148, 232), QColor(30, 72, 160), QColor(14, 40, 110), QColor(8, 26, 72)};
    case ButtonFace::Red:
        return {QColor(238, 98, 86), QColor(164, 28, 22), QColor(104, 12, 10), QColor(70, 8, 6)};
    case ButtonFace::Grey:
        break;
    }
    return {QColor(166, 169, 176), QColor(88, 91, 98), QColor(54, 56, 62), QColor(30, 31, 36)};
}

// The image is kSide times the ratio in device pixels, rounded, and carries the ratio so that it
// paints at kSide logical pixels. It is filled black first, so the corners outside the rounded
// outline stay black.
QImage drawFace(ButtonFace face, qreal ratio)
{
    const int side = static_cast<int>(std::lround(CmdPictureBox::kSide * ratio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);

    const FaceColours colours = coloursOf(face);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rows and columns 1 and 46 are the rim, so the focus dots at 2 and 45 fall on the body.
    const QRectF square(1.5, 1.5, 45, 45);
    QPainterPath outline;
    outline.addRoundedRect(square, 9, 9);

    // The body is flat from 0.3 to 0.7, between a lighter top and a darker bottom.
    QLinearGradient body(0, square.top(), 0, square.bottom());
    body.setColorAt(0, colours.top);
    body.setColorAt(0.3, colours.body);
    body.setColorAt(0.7, colours.body);
    body.setColorAt(1, colours.bottom);
    painter.setPen(QPen(colours.rim, 1.0));
    painter.setBrush(body);
    painter.drawPath(outline);

    // Light from below, as if the key sat on a lit surface; it reaches up to the caption's foot.
    painter.setClipPath(outline);
    // Centred 7.5 pixels below the square's foot (46.5) with radius 24, so the glow has faded out
    // by row 30.
    QRadialGradient glow(QPointF(24, 54), 24);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // The clip set for the glow is still in force for the gloss, keeping both inside the outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRect(square);

    // The gloss: a soft highlight over the top that fades out above the caption.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(4, 3.5, 40, 12), 6, 6);
    QLinearGradient shine(0, 3.5, 0, 15.5);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(0.6, QColor(255, 255, 255, 40));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(shine);
    painter.drawPath(gloss);
    return image;
}

// Only the button whose change raised the event, as 1, 2 or 4; any other button gives 0.
int buttonValue(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kMouseLeft;
    case Qt::RightButton:
        return kMouseRight;
    case Qt::MiddleButton:
        return kMouseMiddle;
    default:
        return 0;
    }
}

// All held buttons together, e.g. left and right held give 3.
int buttonMask(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? kMouseLeft : 0) |
           (buttons.testFlag(Qt::RightButton) ? kMouseRight : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? kMouseMiddle : 0);
}

// Shift 1, Ctrl 2, Alt 4; any other modifier is ignored.
int shiftValue(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Exposes a drawn button as a push button named by what it does, its caption as description.
class CmdPictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit CmdPictureBoxAccessible(CmdPictureBox* box)
        : QAccessibleWidget(box, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        const QString caption = QString::fromStdString(box()->shown().Caption);
        // Without a spoken name the caption serves as the name.
        const QString name = box()->spokenName().isEmpty() ? caption : box()->spokenName();
        if (t == QAccessible::Name) {
            return name;
        }
        if (t == QAccessible::Description) {
            return caption == name ? QString() : caption; // "X^2" beside "Square"
        }
        if (t == QAccessible::Accelerator) {
            // The first key binding, or an empty string when there is none.
            return box()->keyBindings().value(0);
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            // On a disabled key the press action does nothing, though it is still listed.
            if (auto* const target = box(); target->isEnabled()) {
                emit target->accessiblePress();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == pressAction() ? box()->keyBindings() : QStringList();
    }

private:
    CmdPictureBox* box() const { return static_cast<CmdPictureBox*>(widget()); }
};

QAccessibleInterface* accessibleBox(const QString&, QObject* object)
{
    // Returning null for any other object leaves that object to Qt's other factories.
    if (auto* box = qobject_cast<CmdPictureBox*>(object)) {
        return new CmdPictureBoxAccessible(box);
    }
    return nullptr;
}

} // namespace

CmdPictureBox::CmdPictureBox(ButtonFace face, QWidget* parent, double layoutScale)
    : QWidget(parent)
    , m_face(face)
    , m_layoutScale(layoutScale)
{
    // Installs the factory once per process, as the first box is built and before any box's
    // interface is requested.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleBox);
        return true;
    }();
    Q_UNUSED(installed);
    // Painting covers the whole rect from the image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // E.g. kSide 48 at scale 0.875 gives 42 pixels.
    const int side = static_cast<int>(std::lround(kSide * layoutScale));
    setFixedSize(side, side);
    Cls();
}

void CmdPictureBox::Cls()
{
    // QImage shares the cached data until painted on; painting detaches the drawings and leaves
    // the cached face as it was.
    m_drawings = cmdButtonFace(m_face, drawingRatio());
}

void CmdPictureBox::setShown(const CmdButtonInfo& record)
{
    // The first caption is no change to tell: the window is still being built, and 52 such
    // events would keep a screen reader busy while the user types.
    const bool relabelled = !m_shown.Caption.empty() && record.Caption != m_shown.Caption;
    m_shown = record;
    if (relabelled && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void CmdPictureBox::setSpokenName(const QString& name)
{
    // Setting the same name again raises no event, and neither does the first name set.
    if (name == m_spokenName) {
        return;
    }
    const bool renamed = !m_spokenName.isEmpty();
    m_spokenName = name;
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void CmdPictureBox::paintEvent(QPaintEvent*)
{
    // A mismatch means the image was drawn for another ratio; the face is drawn again from a copy
    // of the shown record at the current ratio before being copied out.
    if (m_drawings.devicePixelRatio() != drawingRatio()) {
        CmdButtons::DrawCmdButton(CmdButtonInfo(m_shown), *this); // moved to another screen
    }
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), m_drawings); // one device pixel to one
}

void CmdPictureBox::mousePressEvent(QMouseEvent* event)
{
    // Positions are divided by the layout scale so that the geometry sees unscaled pixels: at
    // 0.875 a point at 42 arrives as 48.
    emit mouseDown(buttonValue(event->button()), shiftValue(event->modifiers()),
                   event->position().x() / m_layoutScale, event->position().y() / m_layoutScale);
}

void CmdPictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(buttonMask(event->buttons()), shiftValue(event->modifiers()),
                   event->position().x() / m_layoutScale, event->position().y() / m_layoutScale);
}

void CmdPictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(buttonValue(event->button()), shiftValue(event->modifiers()),
                 event->position().x() / m_layoutScale, event->position().y() / m_layoutScale);
}

// Not a second press: Qt has already delivered the press that the double click completes.
void CmdPictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

void CmdPictureBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit gotFocus();
}

void CmdPictureBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // If the space bar is still held as focus leaves, spaceCancelled comes before lostFocus and no
    // spaceUp follows.
    if (m_spaceHeld) {
        m_spaceHeld = false;
        emit spaceCancelled();
    }
    emit lostFocus();
}

void CmdPictureBox::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is ignored so that arrows on the numeric keypad count as plain; any
    // Shift, Ctrl, Alt or Meta does not.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Space && plain) {
        // Auto-repeat and the held flag together let only one spaceDown through per hold.
        if (!event->isAutoRepeat() && !m_spaceHeld) {
            m_spaceHeld = true;
            emit spaceDown();
        }
        return;
    }
    const int directions[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int direction = 0; direction < 4; ++direction) {
        if (event->key() == directions[direction] && plain) {
            // 0 left, 1 right, 2 up, 3 down, in the array's order.
            emit arrow(direction);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void CmdPictureBox::keyReleaseEvent(QKeyEvent* event)
{
    // Only a release that ends a held space emits spaceUp; every other release goes to QWidget's
    // handling.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceHeld) {
        m_spaceHeld = false;
        emit spaceUp();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

QImage cmdButtonFace(ButtonFace face, qreal devicePixelRatio)
{
    // Keyed on the face and the exact ratio, and drawn on the first request; each later request
    // returns an image sharing the cached one.
    static std::map<std::pair<ButtonFace, qreal>, QImage> faces;
    auto [found, added] = faces.try_emplace({face, devicePixelRatio});
    if (added) {
        found->second = drawFace(face, devicePixelRatio);
    }
    return found->second;
}

QFont cmdButtonFont(const CmdButtonFont& font)
{
    QFont chosen(installedFamily(QString::fromStdString(font.FontName)));
    // The style hint steers Qt's font matching toward a sans serif when the family is not found.
    chosen.setStyleHint(QFont::SansSerif);
    chosen.setPointSize(font.FontSize);
    chosen.setBold(font.FontBold);
    chosen.setItalic(font.FontItalic);
    chosen.setUnderline(font.FontUnderline != 0);
    return chosen;
}

QColor fromColourValue(std::int32_t colour)
{
    // Red sits in the lowest byte: 0x0000FF is pure red and 0x5C5C5C is grey 92; bits above the
    // third byte are ignored.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

namespace CmdButtons {

void DrawCmdButton(const CmdButtonInfo& r, CmdPictureBox& pb)
{
    // The record is stored first so that a changed caption is announced; Cls then wipes the
    // previous decoration and caption back to the bare face.
    pb.setShown(r);
    pb.Cls();
    {
        // This painter closes at the end of the block, before PrintCaption opens its own on the
        // same image, as a paint device takes one painter at a time.
        QPainter painter(&pb.drawings());
        for (const PixelRect& rect : Decoration(r, pb.scaleWidth(), pb.scaleHeight())) {
            painter.fillRect(QRect(rect.x, rect.y, rect.width, rect.height),
                             fromColourValue(rect.colour));
        }
    }
    ApplyCmdButtonFont(r.Font, pb);
    // Overrides the colour ApplyCmdButtonFont has just set, so that a disabled key prints grey.
    pb.setForeColor(fromColourValue(CaptionColour(r)));
    PrintCaption(pb, CaptionRectangle(r, pb.scaleWidth(), pb.scaleHeight()), r.Caption, r.HAlign,
                 r.VAlign, r.WordWrap);
    // Schedules paintEvent, which shows the new drawings.
    pb.update();
}

void PrintCaption(CmdPictureBox& pb, const CaptionRect& rect, std::string_view caption,
                  std::string_view hAlign, std::string_view vAlign, bool wordWrap)
{
    QImage& drawings = pb.drawings();
    // Measured against the drawings, so that widths and line height match the image being printed
    // on.
    const QFontMetricsF metrics(pb.drawFont(), &drawings);
    const auto width = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    const std::vector<CaptionLine> lines =
        LayoutCaption(rect, caption, hAlign, vAlign, wordWrap, width, metrics.height());

    QPainter painter(&drawings);
    painter.setFont(pb.drawFont());
    painter.setPen(pb.foreColor());
    // Whole device pixels, so a caption looks the same wherever it is placed.
    const qreal ratio = drawings.devicePixelRatio();
    const auto snap = [ratio](double value) { return std::round(value * ratio) / ratio; };
    for (const CaptionLine& line : lines) {
        // line.y is the top of the line, and adding the ascent gives the baseline drawText needs.
        // At ratio 1.5, x = 10.2 scales to 15.3, rounds to 15 and lands at 10.0.
        painter.drawText(QPointF(snap(line.x), snap(line.y + metrics.ascent())),
                         QString::fromStdString(line.text));
    }
}

void ApplyCmdButtonFont(const CmdButtonFont& font, CmdPictureBox& pb)
{
    pb.setDrawFont(cmdButtonFont(font));
    pb.setForeColor(fromColourValue(font.ForeColor));
}

} // namespace CmdButtons

} // namespace vq

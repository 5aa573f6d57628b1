/*
 * Shows the calculator's display text, kept as UTF-8, right-aligned in one line, and gives it to
 * assistive technology as read-only text. The caret and the lengths handed out are counted in
 * UTF-16 units, while scrolling and painting work in bytes; byteOffset converts between them, and
 * m_ascii lets the two counts coincide without decoding. setText resets the scroll to the right
 * end and puts the caret at the end, unshown. visibleRange decides what is drawn, by walking left
 * from the bytes hidden at the right, and paintEvent, caretPoint and scrollToCaret all measure
 * from that range's right edge.
 */
#include "keypad/output_display.h"

#include "app/accessibility.h"
#include "app/twips.h"
#include "keypad/keypad_state.h"

#include <algorithm>
#include <climits>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace vq {
namespace {

// Inset of the text area at the left and right, also the padding added behind a notice.
constexpr qreal kMargin = 2;

// True for a UTF-8 continuation byte (10xxxxxx), which never begins a character.
bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the character that ends at byte offset at begins.
std::size_t characterBefore(const std::string& text, std::size_t at)
{
    // at must be above 0. It steps back one byte, then over continuation bytes: in "a€" (61 E2 82
    // AC) at 4 goes 3, 2, 1 and stops on E2, returning 1.
    do {
        --at;
    } while (at > 0 && continues(text[at]));
    return at;
}

// Where the character that begins at byte offset at ends.
std::size_t characterAfter(const std::string& text, std::size_t at)
{
    // It steps forward one byte, then over continuation bytes: in "a€" at 1 goes 2, 3, 4 and stops
    // at the size, returning 4.
    do {
        ++at;
    } while (at < text.size() && continues(text[at]));
    return at;
}

// Decodes the bytes [from, to); the callers pass character boundaries, so no character is cut.
QString piece(const std::string& text, std::size_t from, std::size_t to)
{
    return QString::fromUtf8(text.data() + from, static_cast<qsizetype>(to - from));
}

// Read-only text for assistive technology, read from the whole text on demand.
class OutputDisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Has the editable-text role, but state() marks it read-only, and it offers no selection or
    // geometry.
    explicit OutputDisplayAccessible(OutputDisplay* display)
        : QAccessibleWidget(display, QAccessible::EditableText)
    {}

    // Hands out this object itself for the text interface; everything else goes to the widget
    // interface.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    // Value is always the whole text. Description is filled only for texts longer than kWholeLine,
    // and is empty otherwise.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return display()->text();
        }
        // What the display holds when that is too long to read at once, instead of its tooltip,
        // which would be read every time the focus comes back to it.
        if (t == QAccessible::Description) {
            return display()->length() > kWholeLine
                       ? QString::fromStdString(spokenDisplay(display()->utf8()))
                       : QString();
        }
        return QAccessibleWidget::text(t);
    }

    // There is never a selection: offsets 0 and 0, a count of 0, and the setters do nothing.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // The interface counts in int while the display counts in qsizetype, so this and
    // characterCount are capped at INT_MAX.
    int cursorPosition() const override
    {
        return static_cast<int>(std::min<qsizetype>(display()->caretPosition(), INT_MAX));
    }
    void setCursorPosition(int position) override { display()->setCaretPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return display()->text(startOffset, endOffset);
    }
    // The three offset queries share oneLineText and tell it the direction by -1, 1 or 0.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return oneLineText(*this, offset, boundary, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return oneLineText(*this, offset, boundary, 1, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return oneLineText(*this, offset, boundary, 0, startOffset, endOffset);
    }
    int characterCount() const override
    {
        return static_cast<int>(std::min<qsizetype>(display()->length(), INT_MAX));
    }
    // No character rectangles, no hit testing and no scrolling are offered: an empty rectangle and
    // -1.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run across the whole text, with no attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // widget() is the OutputDisplay passed to the constructor, so the cast holds.
    OutputDisplay* display() const { return static_cast<OutputDisplay*>(widget()); }
};

// Qt asks each installed factory in turn; nullptr for any other object leaves that object to the
// other factories.
QAccessibleInterface* accessibleDisplay(const QString&, QObject* object)
{
    if (auto* display = qobject_cast<OutputDisplay*>(object)) {
        return new OutputDisplayAccessible(display);
    }
    return nullptr;
}

} // namespace

OutputDisplay::OutputDisplay(QWidget* parent)
    : QWidget(parent)
{
    // The static local makes the factory install once per process, whatever the number of
    // displays.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleDisplay);
        return true;
    }();
    Q_UNUSED(installed);
    // StrongFocus lets both Tab and a click give it the focus, which the caret and the keys need.
    setFocusPolicy(Qt::StrongFocus);
    // Its own white behind the calculator's black and red, whatever the desktop's theme.
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    setPalette(white);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QString OutputDisplay::text() const
{
    return piece(m_text, 0, m_text.size());
}

// Offsets are in UTF-16 units; a negative to means the end. Example: with length 5, (-3, -1)
// becomes (0, 5). In an ASCII text, bytes and units are equal, so the bytes are sliced without
// decoding the whole text.
QString OutputDisplay::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_length);
    to = std::clamp<qsizetype>(to < 0 ? m_length : to, from, m_length);
    if (m_ascii) { // the display's own texts: digits, letters, signs, "ERROR - ..."
        return piece(m_text, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
    return text().mid(from, to - from);
}

void OutputDisplay::setText(std::string_view utf8)
{
    // The same text sends no event and keeps the caret and the scroll.
    if (utf8 == m_text) {
        return;
    }
    // Only what changed goes to assistive technology: typing a letter onto a numeral of millions
    // of letters must not send the millions twice.
    const std::string_view old = m_text;
    // Finds the common leading bytes. Stepping back keeps the cut on a character boundary of both
    // texts: "€" (E2 82 AC) against "₫" (E2 82 AB) first matches 2 bytes, and byte 2 and then byte
    // 1 are continuations, so the prefix falls to 0.
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(old.size(), utf8.size());
    while (prefix < shorter && old[prefix] == utf8[prefix]) {
        ++prefix;
    }
    while (prefix > 0 && ((prefix < old.size() && continues(old[prefix])) ||
                          (prefix < utf8.size() && continues(utf8[prefix])))) {
        --prefix; // back to a character boundary of both
    }
    // The bound keeps the common tail from overlapping the prefix in either text. Example: old
    // "123", new "1223": prefix 2, bound 1, and the '3' ends both, so suffix 1; nothing is removed
    // and "2" is inserted at 2.
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           old[old.size() - 1 - suffix] == utf8[utf8.size() - 1 - suffix]) {
        ++suffix;
    }
    // The tail bytes are the same in both texts, so checking the new one puts the cut on a
    // boundary of the old one too.
    while (suffix > 0 && continues(utf8[utf8.size() - suffix])) {
        --suffix;
    }
    // The removed piece and the offset are worked out only while assistive technology listens,
    // which spares decoding long texts.
    const bool told = QAccessible::isActive();
    const QString removed = told ? piece(m_text, prefix, m_text.size() - suffix) : QString();
    qsizetype at = static_cast<qsizetype>(prefix);
    // Events count in UTF-16 units; only a non-ASCII old text makes these differ from the byte
    // prefix.
    if (told && !m_ascii) {
        at = piece(m_text, 0, prefix).size();
    }

    m_text.assign(utf8);
    m_ascii = std::all_of(m_text.begin(), m_text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // m_length is in UTF-16 units, the unit of the caret and of text(from, to).
    m_length = m_ascii ? static_cast<qsizetype>(m_text.size()) : text().size();
    m_hiddenRight = 0;
    m_caret = m_length;
    m_caretShown = false;
    m_notice.clear();
    update();
    if (told) {
        const QString inserted = piece(m_text, prefix, m_text.size() - suffix);
        // A pure insertion, a pure removal or a replacement, each as its own event.
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent event(this, static_cast<int>(at), inserted);
            QAccessible::updateAccessibility(&event);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, static_cast<int>(at), removed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, static_cast<int>(at), removed, inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void OutputDisplay::setTextColour(const QColor& colour)
{
    QPalette palette = this->palette();
    // The palette is set only on a real change of colour.
    if (palette.color(QPalette::Text) != colour) {
        palette.setColor(QPalette::Text, colour);
        setPalette(palette);
    }
}

QRectF OutputDisplay::textArea() const
{
    return QRectF(rect()).adjusted(kMargin, 0, -kMargin, 0);
}

// Returns the byte range to draw. The loop adds whole characters while the width used is still
// under the width available, so the leftmost one may overflow and is cut by the clip when painted.
std::pair<std::size_t, std::size_t> OutputDisplay::visibleRange() const
{
    const QFontMetricsF metrics(font(), this);
    const qreal available = textArea().width();
    const std::size_t end = m_text.size() - m_hiddenRight;
    std::size_t begin = end;
    qreal used = 0;
    while (begin > 0 && used < available) {
        const std::size_t before = characterBefore(m_text, begin);
        used += metrics.horizontalAdvance(piece(m_text, before, begin));
        begin = before;
    }
    return {begin, end};
}

// Unlike visibleRange, it stops before the character that would overflow, so it counts only
// characters that fit whole.
std::size_t OutputDisplay::endOfWhatFitsFrom(std::size_t start) const
{
    const QFontMetricsF metrics(font(), this);
    const qreal available = textArea().width();
    std::size_t end = start;
    qreal used = 0;
    while (end < m_text.size()) {
        const std::size_t after = characterAfter(m_text, end);
        used += metrics.horizontalAdvance(piece(m_text, end, after));
        if (used > available) {
            break;
        }
        end = after;
    }
    return end;
}

// Scrolling further than this would leave blank space at the left. Example: a 100-byte ASCII text
// of which 40 fit gives 60.
std::size_t OutputDisplay::mostHiddenRight() const
{
    return m_text.size() - endOfWhatFitsFrom(0);
}

void OutputDisplay::scrollTo(std::size_t hiddenRight)
{
    hiddenRight = std::min(hiddenRight, mostHiddenRight());
    if (hiddenRight != m_hiddenRight) {
        m_hiddenRight = hiddenRight;
        update();
    }
}

// A caret right of the visible part gets just the bytes after it hidden, which puts it at the
// right edge. A caret left of it becomes the first character shown.
void OutputDisplay::scrollToCaret()
{
    const std::size_t caret = byteOffset(m_caret);
    const auto [begin, end] = visibleRange();
    if (caret > end) {
        scrollTo(m_text.size() - caret);
    } else if (caret < begin) {
        // The caret's character first: as many characters after it as fit.
        const std::size_t last = endOfWhatFitsFrom(caret);
        // The max keeps the caret's own character shown even when it alone is wider than the area.
        scrollTo(m_text.size() - std::max(last, characterAfter(m_text, caret)));
    }
}

// Converts a UTF-16 position to a byte offset; a non-ASCII text re-encodes everything left of it.
std::size_t OutputDisplay::byteOffset(qsizetype position) const
{
    if (m_ascii) {
        return static_cast<std::size_t>(position);
    }
    return static_cast<std::size_t>(text().left(position).toUtf8().size());
}

void OutputDisplay::setCaretPosition(qsizetype position)
{
    // The clamp takes m_caret - 1 at 0 and m_caret + 1 at the end. A position on a low surrogate
    // would split a pair, so it moves before the pair.
    position = std::clamp<qsizetype>(position, 0, m_length);
    if (!m_ascii && position > 0 && position < m_length && text().at(position).isLowSurrogate()) {
        --position; // not inside a character
    }
    // Any call shows the caret, but only a move scrolls and notifies.
    m_caretShown = true;
    if (position != m_caret) {
        m_caret = position;
        scrollToCaret();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, static_cast<int>(m_caret));
            QAccessible::updateAccessibility(&moved);
        }
    }
    update();
}

// Where Ctrl+Left (-1) or Ctrl+Right (+1) takes the caret: to the beginning of the word before
// it, or of the word after it, as in a line edit; words are those a screen reader is given, which
// end at the ends of its lines, so a numeral of millions of letters is crossed line by line.
qsizetype OutputDisplay::wordStep(int direction) const
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(
        const_cast<OutputDisplay*>(this)); // NOLINT: the interface only reads
    QAccessibleTextInterface* words = accessible ? accessible->textInterface() : nullptr;
    if (words == nullptr) {
        return m_caret;
    }
    // Gives the word around an offset, from the same boundaries a screen reader gets; blank marks
    // a word of only whitespace.
    const auto around = [words](qsizetype at, bool* blank) {
        int start = 0;
        int end = 0;
        const QString word =
            oneLineText(*words, static_cast<int>(at), QAccessible::WordBoundary, 0, &start, &end);
        *blank = word.trimmed().isEmpty();
        return std::pair<qsizetype, qsizetype>(start, end);
    };
    bool blank = false;
    qsizetype at = m_caret;
    // Backwards: to the start of the word before the caret, then on over blank words.
    if (direction < 0) {
        while (at > 0) {
            const auto [start, end] = around(at - 1, &blank);
            at = start;
            if (!blank) {
                break;
            }
        }
        return at;
    }
    if (at >= m_length) {
        return m_length;
    }
    // Forwards: past the end of the current word, then over blank words to the start of the next
    // non-blank one.
    at = around(at, &blank).second;
    while (at < m_length) {
        const auto [start, end] = around(at, &blank);
        if (!blank) {
            break;
        }
        at = end;
    }
    return at;
}

void OutputDisplay::paintEvent(QPaintEvent*)
{
    const auto [begin, end] = visibleRange();
    const QString shown = piece(m_text, begin, end);
    const QFontMetricsF metrics(font(), this);
    const QRectF area = textArea();
    QPainter painter(this);
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::Text));
    // The baseline centres the line height in the widget and is rounded to a whole pixel.
    const qreal baseline = std::round((height() - metrics.height()) / 2 + metrics.ascent());
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(shown), baseline), shown);
    if (m_caretShown && hasFocus()) {
        // The caret's x is the right edge minus the width of the text between the caret and the
        // end; the clamp keeps it inside what is drawn.
        const std::size_t caret = std::clamp(byteOffset(m_caret), begin, end);
        const qreal x =
            std::round(area.right() - metrics.horizontalAdvance(piece(m_text, caret, end)));
        // Clipping is dropped so a caret at either edge of the area is not cut off.
        painter.setClipping(false);
        painter.fillRect(QRectF(x - 0.5, baseline - metrics.ascent(), 1, metrics.height()),
                         palette().color(QPalette::Text));
    }
    if (!m_notice.isEmpty()) {
        // Over the text, on the display's own white, where the eyes are after a paste.
        QFont italic = font();
        italic.setItalic(true);
        const QFontMetricsF noticeMetrics(italic, this);
        const QString shownNotice =
            noticeMetrics.elidedText(m_notice, Qt::ElideRight, area.width() - 2 * kMargin);
        const QRectF behind(area.left(), 0, noticeMetrics.horizontalAdvance(shownNotice) + kMargin,
                            height());
        painter.setClipRect(area);
        painter.fillRect(behind, palette().color(QPalette::Base));
        painter.setFont(italic);
        painter.setPen(errorRed());
        painter.drawText(QPointF(area.left(), baseline), shownNotice);
    }
}

void OutputDisplay::keyPressEvent(QKeyEvent* event)
{
    // Copy is checked before the switch so the shortcut works whatever its key. Keys that the
    // switch ignores go on to the parent widget.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        showMenu(caretPoint(), true);
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        setCaretPosition(ctrl ? wordStep(-1) : m_caret - 1);
        break;
    case Qt::Key_Right:
        setCaretPosition(ctrl ? wordStep(1) : m_caret + 1);
        break;
    case Qt::Key_Home:
        setCaretPosition(0);
        break;
    case Qt::Key_End:
        setCaretPosition(m_length);
        break;
    default:
        event->ignore();
    }
}

void OutputDisplay::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key) the menu opens at the caret, not where the mouse is.
    const bool fromKeyboard = event->reason() != QContextMenuEvent::Mouse;
    showMenu(fromKeyboard ? caretPoint() : event->globalPos(), fromKeyboard);
}

void OutputDisplay::showMenu(const QPoint& at, bool fromKeyboard)
{
    QMenu menu(this);
    menu.setObjectName("displayMenu");
    // Paste only emits pasteRequested, leaving the paste itself to whatever is connected.
    QAction* first = menu.addAction("&Copy", this, &OutputDisplay::copy);
    menu.addAction("&Paste", this, &OutputDisplay::pasteRequested);
    if (fromKeyboard) {
        // Opened from the keyboard, the menu starts on its first item, which a screen reader
        // then says; with nothing active it would say nothing at all.
        QTimer::singleShot(0, &menu, [&menu, first] { menu.setActiveAction(first); });
    }
    menu.exec(at);
}

// Just below the caret, in global coordinates, where a menu opened from the keyboard appears.
QPoint OutputDisplay::caretPoint() const
{
    const auto [begin, end] = visibleRange();
    const QFontMetricsF metrics(font(), this);
    const std::size_t caret = std::clamp(byteOffset(m_caret), begin, end);
    const qreal x = textArea().right() - metrics.horizontalAdvance(piece(m_text, caret, end));
    return mapToGlobal(QPoint(static_cast<int>(x), height()));
}

void OutputDisplay::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The caret is drawn only while the display has the focus.
    update(); // the caret goes with the focus
}

void OutputDisplay::setNotice(const QString& notice)
{
    // setText clears the notice; setting it again repaints only on a change.
    if (notice != m_notice) {
        m_notice = notice;
        update();
    }
}

void OutputDisplay::copy() const
{
    // Copies the whole text, because there is no selection.
    QGuiApplication::clipboard()->setText(text());
}

} // namespace vq

#include "keypad/output_display.h"

#include "app/accessibility.h"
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

namespace vq {
namespace {

constexpr qreal kMargin = 2;

bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the character that ends at byte offset at begins.
std::size_t characterBefore(const std::string& text, std::size_t at)
{
    do {
        --at;
    } while (at > 0 && continues(text[at]));
    return at;
}

// Where the character that begins at byte offset at ends.
std::size_t characterAfter(const std::string& text, std::size_t at)
{
    do {
        ++at;
    } while (at < text.size() && continues(text[at]));
    return at;
}

QString piece(const std::string& text, std::size_t from, std::size_t to)
{
    return QString::fromUtf8(text.data() + from, static_cast<qsizetype>(to - from));
}

// Read-only text for assistive technology, read from the whole text on demand.
class OutputDisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit OutputDisplayAccessible(OutputDisplay* display)
        : QAccessibleWidget(display, QAccessible::EditableText)
    {}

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

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return display()->text(startOffset, endOffset);
    }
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
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    OutputDisplay* display() const { return static_cast<OutputDisplay*>(widget()); }
};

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
    static const bool installed = [] {
        QAccessible::installFactory(accessibleDisplay);
        return true;
    }();
    Q_UNUSED(installed);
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
    if (utf8 == m_text) {
        return;
    }
    // Only what changed goes to assistive technology: typing a letter onto a numeral of millions
    // of letters must not send the millions twice.
    const std::string_view old = m_text;
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(old.size(), utf8.size());
    while (prefix < shorter && old[prefix] == utf8[prefix]) {
        ++prefix;
    }
    while (prefix > 0 && ((prefix < old.size() && continues(old[prefix])) ||
                          (prefix < utf8.size() && continues(utf8[prefix])))) {
        --prefix; // back to a character boundary of both
    }
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           old[old.size() - 1 - suffix] == utf8[utf8.size() - 1 - suffix]) {
        ++suffix;
    }
    while (suffix > 0 && continues(utf8[utf8.size() - suffix])) {
        --suffix;
    }
    const bool told = QAccessible::isActive();
    const QString removed = told ? piece(m_text, prefix, m_text.size() - suffix) : QString();
    qsizetype at = static_cast<qsizetype>(prefix);
    if (told && !m_ascii) {
        at = piece(m_text, 0, prefix).size();
    }

    m_text.assign(utf8);
    m_ascii = std::all_of(m_text.begin(), m_text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    m_length = m_ascii ? static_cast<qsizetype>(m_text.size()) : text().size();
    m_hiddenRight = 0;
    update();
    if (told) {
        const QString inserted = piece(m_text, prefix, m_text.size() - suffix);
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
    if (palette.color(QPalette::Text) != colour) {
        palette.setColor(QPalette::Text, colour);
        setPalette(palette);
    }
}

QRectF OutputDisplay::textArea() const
{
    return QRectF(rect()).adjusted(kMargin, 0, -kMargin, 0);
}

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

std::size_t OutputDisplay::mostHiddenRight() const
{
    const QFontMetricsF metrics(font(), this);
    const qreal available = textArea().width();
    std::size_t fitting = 0;
    qreal used = 0;
    while (fitting < m_text.size()) {
        const std::size_t after = characterAfter(m_text, fitting);
        used += metrics.horizontalAdvance(piece(m_text, fitting, after));
        if (used > available) {
            break;
        }
        fitting = after;
    }
    return m_text.size() - fitting;
}

void OutputDisplay::scrollTo(std::size_t hiddenRight)
{
    hiddenRight = std::min(hiddenRight, mostHiddenRight());
    if (hiddenRight != m_hiddenRight) {
        m_hiddenRight = hiddenRight;
        update();
    }
}

void OutputDisplay::scrollBy(int characters)
{
    const std::size_t end = m_text.size() - m_hiddenRight;
    if (characters < 0 && end > 0) {
        scrollTo(m_text.size() - characterBefore(m_text, end));
    } else if (characters > 0 && end < m_text.size()) {
        scrollTo(m_text.size() - characterAfter(m_text, end));
    }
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
    const qreal baseline = std::round((height() - metrics.height()) / 2 + metrics.ascent());
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(shown), baseline), shown);
}

void OutputDisplay::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        scrollBy(-1);
        break;
    case Qt::Key_Right:
        scrollBy(1);
        break;
    case Qt::Key_Home:
        scrollTo(mostHiddenRight());
        break;
    case Qt::Key_End:
        scrollTo(0);
        break;
    default:
        event->ignore();
    }
}

void OutputDisplay::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction("&Copy", this, &OutputDisplay::copy);
    menu.addAction("&Paste", this, &OutputDisplay::pasteRequested);
    menu.exec(event->globalPos());
}

void OutputDisplay::copy() const
{
    QGuiApplication::clipboard()->setText(text());
}

} // namespace vq

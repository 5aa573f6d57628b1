#include "keypad/output_display.h"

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
        if (t == QAccessible::Name && display()->accessibleName().isEmpty()) {
            return display()->toolTip();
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
        return display()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override
    {
        return static_cast<int>(std::min<qsizetype>(display()->text().size(), INT_MAX));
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
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QString OutputDisplay::text() const
{
    return piece(m_text, 0, m_text.size());
}

void OutputDisplay::setText(std::string_view utf8)
{
    if (utf8 == m_text) {
        return;
    }
    const bool told = QAccessible::isActive();
    const QString old = told ? text() : QString();
    m_text.assign(utf8);
    m_hiddenRight = 0;
    update();
    if (told) {
        QAccessibleTextUpdateEvent event(this, 0, old, text());
        QAccessible::updateAccessibility(&event);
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
    menu.exec(event->globalPos());
}

void OutputDisplay::copy() const
{
    QGuiApplication::clipboard()->setText(text());
}

} // namespace vq

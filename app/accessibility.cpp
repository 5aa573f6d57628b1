#include "app/accessibility.h"

#include "app/qt_compat.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QValidator>

namespace vq {
namespace {

// On each of an announcer's notices: the text it says.
constexpr char kNoticeText[] = "vqNoticeText";

QString withoutAccessKey(QString text)
{
    for (qsizetype at = text.indexOf('&'); at >= 0 && at < text.size();
         at = text.indexOf('&', at + 1)) {
        text.remove(at, 1); // "&&" leaves one "&"
    }
    return text;
}

bool isActivation(const QKeyEvent& event)
{
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && !event.isAutoRepeat() &&
           (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
            event.key() == Qt::Key_Enter);
}

// The line that holds offset, as [first, end) of the text: kToldLine characters of a long text.
std::pair<int, int> lineAround(int length, int offset)
{
    if (length <= kWholeLine) {
        return {0, length};
    }
    const int first = std::min(offset, length - 1) / kToldLine * kToldLine;
    return {first, std::min(first + kToldLine, length)};
}

// The word, space or sign of line (of the text at from) that holds at.
std::pair<int, int> wordAround(const QString& line, int from, int at)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    finder.setPosition(at - from);
    const int first = finder.isAtBoundary() ? at - from : finder.toPreviousBoundary();
    finder.setPosition(at - from);
    const int end = finder.toNextBoundary();
    return {from + std::max(first, 0), from + (end < 0 ? static_cast<int>(line.size()) : end)};
}

class ToggleAccessible : public QAccessibleWidget
{
public:
    ToggleAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return withoutAccessKey(button()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction()) {
            if (button()->isEnabled()) {
                button()->click(); // the handlers hear clicked(), as from the mouse
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

class PressAccessible : public QAccessibleWidget
{
public:
    PressAccessible(QWidget* widget, std::function<void()> press)
        : QAccessibleWidget(widget, QAccessible::Button)
        , m_press(std::move(press))
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return withoutAccessKey(label->text());
            }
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
            if (widget()->isEnabled()) {
                // Later, as a click would come: a press may open a modal window, and the
                // assistive technology waits for this call to return.
                QTimer::singleShot(0, widget(), m_press);
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    std::function<void()> m_press;
};

class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(QWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->property(kNoticeText).toString() : QString();
    }
};

// Qt's own interface for line edits (6.4 and 6.8 alike) gives each character an empty run of
// text attributes, and a screen reader that joins the runs to find the text to speak then leaves
// the last character out ("0.5" is heard "0."). This one gives the whole text as one run and
// answers every question by boundary as one line.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return edit()->displayText();
        }
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description) {
            text = edit()->placeholderText();
        }
        return text;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value) {
            replaceWhole(text);
            return;
        }
        QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) {
            return {};
        }
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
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
    int characterCount() const override { return static_cast<int>(edit()->displayText().size()); }

    // Measured from the caret, the one position a line edit tells outside itself.
    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        const int cursor = edit()->cursorPosition();
        const int x =
            offset >= cursor
                ? caret.x() + metrics.horizontalAdvance(shown.mid(cursor, offset - cursor))
                : caret.x() - metrics.horizontalAdvance(shown.mid(offset, cursor - offset));
        const QRect character(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                              caret.height());
        return {edit()->mapToGlobal(character.topLeft()), character.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        replaceWhole(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // As a user's edit: not in a read-only field, and only what the field's validator accepts.
    void replaceWhole(QString text)
    {
        if (edit()->isReadOnly()) {
            return;
        }
        if (const QValidator* validator = edit()->validator()) {
            int position = 0;
            if (validator->validate(text, position) != QValidator::Acceptable) {
                QLineEdit* const line = edit(); // clang-format 19 would space out "emit edit()->"
                emit line->inputRejected();
                return;
            }
        }
        edit()->setText(text);
    }
};

constexpr char kWindowRole[] = "vqAccessibleRole";
QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    if (className == QLatin1String("vq::OptionButton")) {
        return new ToggleAccessible(static_cast<OptionButton*>(object), QAccessible::RadioButton);
    }
    if (className == QLatin1String("vq::OptionCheckBox")) {
        return new ToggleAccessible(static_cast<OptionCheckBox*>(object), QAccessible::CheckBox);
    }
    if (className == QLatin1String("vq::PressableWidget")) {
        auto* widget = static_cast<PressableWidget*>(object);
        return new PressAccessible(widget, [widget] { widget->press(); });
    }
    if (className == QLatin1String("vq::PressableLabel")) {
        auto* label = static_cast<PressableLabel*>(object);
        return new PressAccessible(label, [label] { label->press(); });
    }
    if (className == QLatin1String("vq::ControlGroup")) {
        return new QAccessibleWidget(static_cast<ControlGroup*>(object), QAccessible::Grouping);
    }
    if (className == QLatin1String("QLineEdit")) {
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String("vq::Announcer")) {
        // A status bar, so that a screen reader says its notices without the word "notification".
        return new QAccessibleWidget(static_cast<Announcer*>(object), QAccessible::StatusBar);
    }
    if (className == QLatin1String("QWidget") && object->property(kNoticeText).isValid()) {
        return new NotificationAccessible(static_cast<QWidget*>(object));
    }
    if (const QVariant role = object->property(kWindowRole);
        role.isValid() && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object),
                                     static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

QString oneLineText(const QAccessibleTextInterface& text, int offset,
                    QAccessible::TextBoundaryType boundary, int step, int* start, int* end)
{
    *start = *end = -1;
    const int length = text.characterCount();
    if (offset == -1) {
        offset = length;
    } else if (offset == -2) {
        offset = text.cursorPosition();
    }
    if (offset < 0 || offset > length) {
        return {};
    }
    std::pair<int, int> piece;
    if (boundary == QAccessible::CharBoundary) {
        const int at = offset + step;
        if (at < 0 || at >= length) {
            return {};
        }
        // The two halves of a surrogate pair are one character.
        const QString around = text.text(std::max(at - 1, 0), std::min(at + 2, length));
        const int here = at > 0 ? 1 : 0;
        piece = {at, at + 1};
        if (here == 1 && around[1].isLowSurrogate() && around[0].isHighSurrogate()) {
            piece.first = at - 1;
        } else if (around[here].isHighSurrogate() && here + 1 < around.size() &&
                   around[here + 1].isLowSurrogate()) {
            piece.second = at + 2;
        }
    } else {
        if (length == 0) {
            if (step == 0) {
                *start = *end = 0;
            }
            return {};
        }
        // The piece [first, end) that holds at: a word within its line, or the line.
        const auto pieceAround = [&](int at) -> std::pair<int, int> {
            const auto [first, last] = lineAround(length, at);
            if (boundary != QAccessible::WordBoundary) {
                return {first, last};
            }
            return wordAround(text.text(first, last), first, at);
        };
        // At the end the caret stands after the last piece, which is the one it is on.
        piece = pieceAround(std::min(offset, length - 1));
        if (step < 0) {
            if (piece.first == 0) {
                return {};
            }
            piece = pieceAround(piece.first - 1);
        } else if (step > 0) {
            if (piece.second >= length) {
                return {};
            }
            piece = pieceAround(piece.second);
        }
    }
    *start = piece.first;
    *end = piece.second;
    return text.text(piece.first, piece.second);
}

// While a screen reader listens to the keyboard, Qt holds each key until the screen reader has
// seen it and then delivers a copy. A menu's access key (Alt+C) is taken before that, so the copy
// of the Alt press arrives after the menu has opened, and a menu closes on a lone Alt: with Orca
// running, Alt+C opened "Calculators" and shut it at once. Late copies of Alt are dropped while a
// popup is open; Escape still closes it.
class LateAltFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            !event->spontaneous() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt &&
            QApplication::activePopupWidget() != nullptr) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        qApp->installEventFilter(new LateAltFilter(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void exposeAsWindow(QWidget* window, bool dialog)
{
    installAccessibility();
    window->setProperty(kWindowRole, dialog ? QAccessible::Dialog : QAccessible::Window);
}

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    installAccessibility();
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            keepTabStopOnChecked();
        }
    });
}

// Qt makes the last focused option the group's tab stop; desktop users expect the checked one.
void OptionButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    for (OptionButton* option :
         parentWidget()->findChildren<OptionButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (option->isChecked()) {
            option->keepTabStopOnChecked();
            break;
        }
    }
}

void OptionButton::keepTabStopOnChecked()
{
    for (OptionButton* option :
         parentWidget()->findChildren<OptionButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const Qt::FocusPolicy policy = option->focusPolicy();
        option->setFocusPolicy(option == this ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                              : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

ControlGroup::ControlGroup(const QString& name, QWidget* parent)
    : QFrame(parent)
{
    installAccessibility();
    setAccessibleName(name);
}

OptionCheckBox::OptionCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    installAccessibility();
}

PressableWidget::PressableWidget(QWidget* parent)
    : QWidget(parent)
{
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
}

void PressableWidget::keyPressEvent(QKeyEvent* event)
{
    if (isActivation(*event)) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        press();
    }
}

void PressableWidget::paintFocus(QPainter& painter)
{
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

PressableLabel::PressableLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    installAccessibility();
    setBuddy(this); // underlines the access key and takes its shortcut
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

bool PressableLabel::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        press();
        return true;
    }
    return QLabel::event(event);
}

void PressableLabel::keyPressEvent(QKeyEvent* event)
{
    if (isActivation(*event)) {
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PressableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void PressableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        press();
    }
}

void PressableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = contentsRect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    installAccessibility();
    setObjectName("announcer");
    setFixedSize(0, 0);
    for (QWidget*& notice : m_notices) {
        // Marked before it has a parent, which is when assistive technology may first see it.
        notice = new QWidget;
        notice->setProperty(kNoticeText, QString());
        notice->setParent(this);
    }
    hide();
}

void Announcer::announce(const QString& text)
{
    m_said = text;
    if (text.isEmpty()) {
        return;
    }
    // After whatever the same event does to the focus: a screen reader says a new focus at once,
    // cutting off what it was saying.
    QTimer::singleShot(0, this, [this, text] { tell(text); });
}

void Announcer::tell(const QString& text)
{
    // Each text on a notice of its own: a screen reader asks for it when it gets to it, which
    // may be after the next announcement. The notices keep the texts for a screen reader's review
    // also where an announcement says them.
    QWidget* notice = m_notices[m_next];
    m_next = (m_next + 1) % m_notices.size();
    notice->setProperty(kNoticeText, text);
    if (!sendAnnouncement(window(), text) && QAccessible::isActive()) {
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

} // namespace vq

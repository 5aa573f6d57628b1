#include "app/accessibility.h"

#include <functional>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

namespace vq {
namespace {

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
    explicit NotificationAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcer*>(widget())->said() : QString();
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
    if (className == QLatin1String("vq::Announcer")) {
        return new NotificationAccessible(static_cast<Announcer*>(object));
    }
    if (const QVariant role = object->property(kWindowRole);
        role.isValid() && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object),
                                     static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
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
    hide();
}

void Announcer::announce(const QString& text)
{
    m_said = text;
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

} // namespace vq

#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QWidget>

// Controls whose every way of being operated (mouse, keyboard, an assistive technology's action)
// goes through one click, and a way to tell a screen reader what changed without taking the
// focus from where the user is.
namespace vq {

// An option button whose accessible "Toggle" clicks it: Qt's own only checks it, without the
// clicked() that the windows handle. A group's tab stop is its checked option, so Tab lands there.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    OptionButton(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void keepTabStopOnChecked();
};

// A frame that holds a group of controls, shown to assistive technology as a named group rather
// than as a frame, which it reads as a window.
class ControlGroup : public QFrame
{
    Q_OBJECT

public:
    ControlGroup(const QString& name, QWidget* parent);
};

// A check box whose accessible "Toggle" clicks it, for the same reason.
class OptionCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    OptionCheckBox(const QString& text, QWidget* parent);
};

// A widget drawn by the program that acts like a push button: a left click, Space or Enter while
// it has the focus, and the accessible "Press" all run press(). It shows a focus frame.
class PressableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PressableWidget(QWidget* parent);
    virtual void press() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Draws the focus frame inside the rectangle; call at the end of paintEvent.
    void paintFocus(QPainter& painter);
};

// A label that acts like a push button in the same ways (and on its access key).
class PressableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PressableLabel(const QString& caption, QWidget* parent);
    virtual void press() = 0;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
};

// Says a short text to a screen reader at once, wherever the focus is: a hidden notification
// that shows itself to assistive technology on every call, even for the same text twice.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    void announce(const QString& text);
    const QString& said() const { return m_said; }

private:
    QString m_said;
};

// Installs the accessible interfaces of the classes above; safe to call often.
void installAccessibility();

// Shows a top-level window of a class of its own to assistive technology as a window or a
// dialog with its caption, instead of an anonymous filler. Call in its constructor.
void exposeAsWindow(QWidget* window, bool dialog);

} // namespace vq

#pragma once

#include <array>
#include <cstddef>

#include <QAccessible>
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

// Says a short text to a screen reader at once, wherever the focus is, as it is: an announcement
// where Qt has them (6.8), else hidden notices in a status bar, which a screen reader reads
// without a role word. Quick texts in a row take notices of their own, so that each is heard as
// it was said.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    void announce(const QString& text);
    const QString& said() const { return m_said; }

private:
    void tell(const QString& text);

    QString m_said;
    // A screen reader under load may lag this many texts behind fast typing before a notice it
    // has still to read is given a newer text.
    std::array<QWidget*, 32> m_notices{};
    std::size_t m_next = 0;
};

// A one-line text is read by a screen reader line by line: up to kWholeLine characters it is one
// line, and a longer one (a Roman numeral of millions of letters, a long pasted expression) is
// told as lines of kToldLine characters, so that nothing read at once runs long. The whole text
// stays in the text interface, and a screen reader's review moves through it line by line.
inline constexpr int kWholeLine = 160;
inline constexpr int kToldLine = 80;

// Answers a text interface's question by boundary for such a text: the character, word, line or
// whole text at offset (step 0), or the one before (-1) or after (+1) it. Words end at the ends
// of lines. Qt's own answer (6.4 and 6.8 alike) never returns for a word at the end of a text
// ending in a letter or digit, and asks for the whole text on every question.
QString oneLineText(const QAccessibleTextInterface& text, int offset,
                    QAccessible::TextBoundaryType boundary, int step, int* start, int* end);

// Installs the accessible interfaces of the classes above; safe to call often.
void installAccessibility();

// Shows a top-level window of a class of its own to assistive technology as a window or a
// dialog with its caption, instead of an anonymous filler. Call first in its constructor: in Qt
// 6.8 setting the title already makes (and keeps) the window's accessible interface.
void exposeAsWindow(QWidget* window, bool dialog);

} // namespace vq

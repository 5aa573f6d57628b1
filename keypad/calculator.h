#pragma once

#include "keypad/cmd_buttons.h"
#include "keypad/keypad_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QRadioButton;
class QScreen;

namespace vq {

class Announcer;
class OutputDisplay;

// The keypad calculator: 52 drawn keys, a display, radix and angle options and "Inv" over the
// keypad engine, which holds every rule; the window draws the engine's state and passes events on.
// Closing only hides it: the engine lives on, and showing it again rebuilds the controls as
// designed and loads the engine again, so the memory survives.
class Calculator : public QMainWindow
{
    Q_OBJECT

public:
    // owner: the window it is opened from; it is centred on that window's screen, laid out
    // smaller where the screen is too small for it as drawn.
    explicit Calculator(QWidget* owner = nullptr);
    ~Calculator() override;

    // A whole press of one key as the left mouse button would make it, enabled or not: the key
    // is drawn down with its focus frame, then up, and its operation runs.
    void PressButton(int index);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createControls();
    void createKeys();
    void loadControls();
    void unloadControls();
    QScreen* homeScreen() const;
    QSize frameExtent() const;
    void fitToScreen();
    void centreOnScreen();
    int scaled(int twips) const;
    QRect scaledRect(int left, int top, int width, int height) const;
    void Form_Load();
    bool Form_KeyPress(const QKeyEvent& event);
    bool shortcutPress(const QKeyEvent& event);
    bool focusedControlActs(const QKeyEvent& event, QWidget* focus);
    bool radixArrowRefused(const QKeyEvent& event, QWidget* focus);

    void SetupCommandButtons();
    void InitCmdButton(CmdButtonInfo& r, CmdPictureBox& pb, std::string_view caption);
    void DisableCmdButton(CmdButtonInfo& r, CmdPictureBox& pb);
    void EnableCmdButton(CmdButtonInfo& r, CmdPictureBox& pb);

    void pbButton_MouseDown(int index);
    void pbButton_MouseMove(int index, int buttonMask, double x, double y);
    void pbButton_MouseUp(int index);
    void pbButton_DblClick(int index);
    void pbButton_GotFocus(int index);
    void pbButton_LostFocus(int index);
    void follow(int index, const PressStep& step);
    void runOperation(int index);

    void Radix_clicked(std::int16_t radix);
    QRadioButton* radixOption(std::int16_t radix) const;
    void Angle_clicked(std::int16_t unit);
    void InvCheckBox_clicked(bool checked);
    void OutputWindow_paste(bool fromMenu);
    void About_clicked();
    void mnuq_triggered();
    void mnuQuantovista_triggered();

    void showKeypad();
    void announce(const std::string& text);
    void nameKey(int index);
    void relabelInvKeys();
    void showEnabledKeys();

    QPointer<QWidget> m_owner;
    Keypad m_keypad;
    std::array<CmdButtonInfo, kKeypadButtonCount> udtButtons;
    bool m_loaded = false;
    double m_layoutScale = 1; // of the controls and their fonts, set as the window is loaded

    QAction* mnuQuantovista = nullptr;
    QWidget* m_client = nullptr;
    QWidget* Image1 = nullptr;
    QWidget* About = nullptr;
    QLabel* lblCopyright = nullptr;
    OutputDisplay* OutputWindow = nullptr;
    Announcer* m_announcer = nullptr;
    QFrame* RadixFrame = nullptr;
    QRadioButton* Roman = nullptr;
    QRadioButton* Hex = nullptr;
    QRadioButton* Dec = nullptr;
    QRadioButton* Oct = nullptr;
    QRadioButton* Bin = nullptr;
    QFrame* DegRadGradFrame = nullptr;
    QRadioButton* Deg = nullptr;
    QRadioButton* Rad = nullptr;
    QRadioButton* Grad = nullptr;
    QCheckBox* InvCheckBox = nullptr;
    std::array<CmdPictureBox*, kKeypadButtonCount> pbButton{};
};

} // namespace vq

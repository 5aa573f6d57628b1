/*
 * Sets the application's name, accessibility, desktop identity and icon, then registers a factory
 * for each of four window kinds. Finally it shows the main window and returns what showWindow
 * gives.
 */
#include "app/start.h"

#include "about/frm_about_box.h"
#include "app/accessibility.h"
#include "app/artwork.h"
#include "app/desktop_identity.h"
#include "app/windows.h"
#include "expression/frm_main.h"
#include "keypad/calculator.h"
#include "sunrise/frm_sunrisecalc.h"

#include <QApplication>

namespace vq {

QWidget* startProgram()
{
    QApplication::setApplicationName("Vanzo Quantovista");
    installAccessibility(); // before any control is seen by assistive technology
    applyDesktopIdentity();
    QApplication::setWindowIcon(programIcon());
    // The main and sunrise factories ignore the owner they are passed; the conversions and about
    // windows receive it.
    registerWindowFactory(WindowKind::Main, [](QWidget*) { return new frmMain; });
    registerWindowFactory(WindowKind::Sunrise, [](QWidget*) { return new frmSunrisecalc; });
    registerWindowFactory(WindowKind::Conversions,
                          [](QWidget* owner) { return new Calculator(owner); });
    registerWindowFactory(WindowKind::About, [](QWidget* owner) { return new frmAboutBox(owner); });
    return showWindow(WindowKind::Main);
}

} // namespace vq

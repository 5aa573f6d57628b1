#include "expression/frm_main.h"
#include "keypad/calculator.h"
#include "keypad/output_display.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTest>

// Real key presses through the X server's German layout, typed with xdotool on the virtual
// display the test runs on (on_virtual_display.sh): the numeric keypad's decimal key gives ","
// (KP_Separator) there, and both calculators take it as the decimal point; the main row's ","
// is the point too where the locale writes decimals with a comma, and a comma elsewhere.
class KeyboardLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void expressionLineTakesThePoint();
    void keypadTakesThePoint();
    void mainRowCommaIsThePointUnderAGermanLocale();

private:
    // Key codes of the X server's evdev keyboard (10 and above) or key names: the numeric
    // keypad's keys by code, as xdotool would toggle Num Lock to type them by name.
    static void press(const QStringList& keys);
};

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

void KeyboardLayoutTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // not the caller's
    QVERIFY(run("setxkbmap", {"de"}));
    press({"77"}); // Num Lock on: the keypad's keys are digits and its decimal key ","
}

void KeyboardLayoutTest::press(const QStringList& keys)
{
    QVERIFY(run("xdotool", QStringList{"key", "--delay", "30"} + keys));
}

void KeyboardLayoutTest::expressionLineTakesThePoint()
{
    vq::frmMain window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* input = window.findChild<QLineEdit*>("txtInput");
    QTRY_COMPARE(QApplication::focusWidget(), input);
    press({"88", "91", "84", "86", "87", "104"}); // KP_2 KP_Separator KP_5 KP_Add KP_1 KP_Enter
    QTRY_COMPARE(window.findChild<QLineEdit*>("txtOutput")->text(), "3.5");
    QCOMPARE(input->text(), "2.5+1");
    press({"comma"}); // the main row's
    QTRY_COMPARE(input->text(), "2.5+1,");
}

void KeyboardLayoutTest::keypadTakesThePoint()
{
    vq::Calculator window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* display = window.findChild<vq::OutputDisplay*>("OutputWindow");
    QTRY_COMPARE(QApplication::focusWidget(), display);
    press({"87", "91", "84", "86", "87", "104"}); // KP_1 KP_Separator KP_5 KP_Add KP_1 KP_Enter
    QTRY_COMPARE(display->text(), "2.5");
    press({"Escape", "1", "comma", "5", "86", "1", "Return"}); // the main row's comma
    QTRY_COMPARE(display->text(), "16");
}

void KeyboardLayoutTest::mainRowCommaIsThePointUnderAGermanLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        vq::frmMain window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* input = window.findChild<QLineEdit*>("txtInput");
        QTRY_COMPARE(QApplication::focusWidget(), input);
        press({"1", "comma", "5", "86", "1", "Return"});
        QTRY_COMPARE(window.findChild<QLineEdit*>("txtOutput")->text(), "2.5");
        QCOMPARE(input->text(), "1.5+1");
    }
    vq::Calculator window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* display = window.findChild<vq::OutputDisplay*>("OutputWindow");
    QTRY_COMPARE(QApplication::focusWidget(), display);
    press({"1", "comma", "5", "86", "1", "Return"});
    QTRY_COMPARE(display->text(), "2.5");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QTEST_MAIN(KeyboardLayoutTest)
#include "keyboard_layout_test.moc"

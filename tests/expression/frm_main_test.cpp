/*
 * Drives the real main window through Qt Test: each test clicks buttons by object name or sends
 * keys to the input line, then reads back the input line, the result line, the angle-unit label,
 * the input notice and what the Announcer last said. Before every test, init registers empty
 * factories for the three secondary windows and opens a fresh window. After every test, cleanup
 * deletes it and calls vq::deleteWindows. The one test that needs working factories registers its
 * own and opens a new window afterwards. The quit test must stay last because of what it leaves
 * behind in the event loops.
 */
#include "app/accessibility.h"
#include "app/windows.h"
#include "expression/frm_main.h"

#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using vq::WindowKind;

// Each private slot is run by QTEST_MAIN as one test, with init before it and cleanup after it, so
// no test sees another's window or text.
class FrmMainTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Qt Test pairs this with the slot of the same name and runs that slot once for each row it
    // adds.
    void evaluatesWhatTheButtonsBuild_data();
    void evaluatesWhatTheButtonsBuild();
    void changeCyclesTheAngleUnitUsedByTheNextEvaluation();
    void chainsAnswersWithAnsAndEnter();
    void clearEmptiesBothFieldsAndResetsTheUnit();
    void backspaceRemovesOneCharacter();
    void buttonsAppendAtTheEndWhileTypingGoesToTheCaret();
    void buttonsAreHeardAndPressedByEnterAsBySpace();
    void enterInAnEmptyLineDoesNothing();
    void upAndDownWalkTheSessionsExpressions();
    void numericKeypadDecimalKeyTypesThePoint();
    void evaluatesAPasteLongerThanALineEditHolds();
    void refusesAnInsertionBeyondTheLimitAndSaysSo();
    void closingWhileEvaluatingIsSafe();
    void captionsFitTheirControls();
    void menuDisablesWindowsWithoutFactory();
    void menuShowsEachWindowOnceAndItsShortcutsBeatTheTextBox();
    void quitEndsTheProgramAtOnce(); // last: it leaves the event loops told to quit

private:
    // Looks a child up by object name on every call, so the helpers below always reach the current
    // window's controls, even after openWindow replaces it; the assertion names the control it did
    // not find.
    template <class T> T* control(const char* name) const
    {
        T* found = m_window->findChild<T*>(name);
        Q_ASSERT_X(found, "control", name);
        return found;
    }
    QLineEdit* input() const { return control<QLineEdit>("txtInput"); }
    QString output() const { return control<QLineEdit>("txtOutput")->text(); }
    QString unit() const { return control<QLabel>("lblDRG")->text(); }
    QString said() const { return control<vq::Announcer>("announcer")->said(); }
    void click(std::initializer_list<const char*> buttons);
    bool caretAtEndOfInput() const;
    void openWindow();

    // A QPointer clears itself when the window is deleted by other means, such as
    // WA_DeleteOnClose, so the deletes below do nothing on an already gone window and isNull can
    // prove the deletion happened.
    QPointer<vq::frmMain> m_window;
};

void FrmMainTest::init()
{
    // Empty factories leave the Sunrise, Conversions and About items disabled in the window opened
    // next, which menuDisablesWindowsWithoutFactory relies on.
    for (WindowKind kind : {WindowKind::Sunrise, WindowKind::Conversions, WindowKind::About}) {
        vq::registerWindowFactory(kind, {});
    }
    openWindow();
}

// "=" lets pending events in before it evaluates; one of them may unload the window.
void FrmMainTest::closingWhileEvaluatingIsSafe()
{
    openWindow();
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    QTest::keyClicks(input(), "1+1");
    // The line is kept as a raw pointer before closing, because input() searches through m_window,
    // which is null once the window is gone.
    QLineEdit* line = input();
    m_window->close(); // its deletion waits among the pending events
    QTest::keyClick(line, Qt::Key_Return);
    // Reaching this check at all shows the Return handler survived the window being deleted from
    // under it.
    QVERIFY(m_window.isNull());
}

void FrmMainTest::openWindow()
{
    delete m_window;
    m_window = new vq::frmMain;
    m_window->show();
    m_window->activateWindow();
    // Key events go to the focus widget of the active window, so the tests wait for activation
    // before typing.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void FrmMainTest::cleanup()
{
    delete m_window;
    vq::deleteWindows();
}

void FrmMainTest::click(std::initializer_list<const char*> buttons)
{
    for (const char* name : buttons) {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
}

bool FrmMainTest::caretAtEndOfInput() const
{
    // All three must hold after each button: the focus is back on the line, the caret is after the
    // last character, and no selection is left for the next keystroke to replace.
    return QApplication::focusWidget() == input() &&
           input()->cursorPosition() == input()->text().size() && !input()->hasSelectedText();
}

// In each row, the button presses build the expected input text. "2^(10" shows the power button
// leaves its bracket open and evaluation still gives 2 to the 10th, 1024. The cube-root button
// adds "^(1/(", so 8^(1/3) is 2. The default unit is degrees, so Sin(30) is 0.5.
void FrmMainTest::evaluatesWhatTheButtonsBuild_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    QTest::newRow("sine in degrees")
        << QStringList{"cmdSin", "cmdNum3", "cmdNum0", "cmdClosedPar", "cmdEquals"} << "Sin(30)"
        << "0.5";
    QTest::newRow("open power closed by the evaluator")
        << QStringList{"cmdNum2", "cmdXtoYpower", "cmdNum1", "cmdNum0", "cmdEquals"} << "2^(10"
        << "1024";
    QTest::newRow("cube root") << QStringList{"cmdNum8", "cmdGetBase", "cmdNum3", "cmdEquals"}
                               << "8^(1/(3"
                               << "2";
    QTest::newRow("failure shown as the result")
        << QStringList{"cmdNum1", "cmdPlus", "cmdNum2", "cmdClosedPar", "cmdEquals"} << "1+2)"
        << "Syntax error";
}

void FrmMainTest::evaluatesWhatTheButtonsBuild()
{
    QFETCH(QStringList, buttons);
    QFETCH(QString, expression);
    QFETCH(QString, result);
    for (const QString& name : buttons) {
        QTest::mouseClick(control<QPushButton>(name.toLatin1().constData()), Qt::LeftButton);
        // Checked after every click, not only the last one, since each button must hand the caret
        // back.
        QVERIFY(caretAtEndOfInput());
    }
    QCOMPARE(input()->text(), expression);
    QCOMPARE(output(), result);
    // No override cursor may remain set once evaluation has finished.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// The second "=" evaluates the same Sin(30), now read as 30 radians, which gives about -0.988. The
// unit then cycles RAD, GRAD and back to DEG.
void FrmMainTest::changeCyclesTheAngleUnitUsedByTheNextEvaluation()
{
    click({"cmdSin", "cmdNum3", "cmdNum0", "cmdClosedPar", "cmdEquals"});
    QCOMPARE(output(), "0.5");
    click({"cmdChange"});
    QCOMPARE(unit(), "RAD");
    QVERIFY(caretAtEndOfInput());
    click({"cmdEquals"});
    QCOMPARE(output(), "-0.988031624092862");
    click({"cmdChange"});
    QCOMPARE(unit(), "GRAD");
    click({"cmdChange"});
    QCOMPARE(unit(), "DEG");
}

// Backspace removes the "5" left by the first evaluation, so Ans*2 gives 5*2 = 10. Keypad Enter
// evaluates the unchanged line again with Ans now 10, which gives 20.
void FrmMainTest::chainsAnswersWithAnsAndEnter()
{
    QTest::keyClicks(input(), "5");
    QTest::keyClick(input(), Qt::Key_Return);
    QCOMPARE(output(), "5");
    click({"cmdBackspace", "cmdAns", "cmdTimes", "cmdNum2", "cmdEquals"});
    QCOMPARE(input()->text(), "Ans*2");
    QCOMPARE(output(), "10");
    QTest::keyClick(input(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(input()->text(), "Ans*2");
    QCOMPARE(output(), "20");
    QVERIFY(caretAtEndOfInput());
}

// Ans held 7 before Clear, yet Ans+1 afterwards gives 1, so Clear also sets Ans back to 0.
void FrmMainTest::clearEmptiesBothFieldsAndResetsTheUnit()
{
    click({"cmdChange", "cmdNum7", "cmdEquals", "cmdClear"});
    QCOMPARE(input()->text(), "");
    QCOMPARE(output(), "");
    QCOMPARE(unit(), "DEG");
    QVERIFY(caretAtEndOfInput());
    click({"cmdAns", "cmdPlus", "cmdNum1", "cmdEquals"});
    QCOMPARE(output(), "1");
}

// The Sin button adds the four characters "Sin(". One Backspace leaves "Sin", three more empty the
// line, and the fourth leaves the empty line as it is.
void FrmMainTest::backspaceRemovesOneCharacter()
{
    click({"cmdSin", "cmdBackspace"});
    QCOMPARE(input()->text(), "Sin");
    QVERIFY(caretAtEndOfInput());
    click({"cmdBackspace", "cmdBackspace", "cmdBackspace", "cmdBackspace"});
    QCOMPARE(input()->text(), "");
    QVERIFY(caretAtEndOfInput());
}

// After Home the button still appends at the end ("12" becomes "124"), while typed text goes in at
// the caret ("9124"). With everything selected, " Mod " is appended instead of replacing the
// selection.
void FrmMainTest::buttonsAppendAtTheEndWhileTypingGoesToTheCaret()
{
    QTest::keyClicks(input(), "12");
    QTest::keyClick(input(), Qt::Key_Home);
    click({"cmdNum4"});
    QCOMPARE(input()->text(), "124");
    QVERIFY(caretAtEndOfInput());
    QTest::keyClick(input(), Qt::Key_Home);
    QTest::keyClicks(input(), "9");
    QCOMPARE(input()->text(), "9124");
    input()->selectAll();
    click({"cmdMod"});
    QCOMPARE(input()->text(), "9124 Mod ");
    QVERIFY(caretAtEndOfInput());
}

// The focus goes back to the input line after each button, which a screen reader does not say:
// the window says what the button did.
void FrmMainTest::buttonsAreHeardAndPressedByEnterAsBySpace()
{
    // Each button gets the focus and is pressed by key. What is heard varies: a digit or bracket
    // is said as typed, Mod without its spaces, Backspace reads the whole remaining line, the
    // failed evaluation says "Error", Change names the new unit, and Clear names the unit it
    // resets to.
    const auto* announcer = m_window->findChild<vq::Announcer*>();
    struct Press
    {
        const char* button;
        Qt::Key key;
        const char* input;
        const char* heard;
    };
    const Press presses[] = {{"cmdSqr", Qt::Key_Space, "Sqr(", "Sqr("},
                             {"cmdNum9", Qt::Key_Return, "Sqr(9", "9"},
                             {"cmdClosedPar", Qt::Key_Enter, "Sqr(9)", ")"},
                             {"cmdMod", Qt::Key_Space, "Sqr(9) Mod ", "Mod"},
                             {"cmdBackspace", Qt::Key_Return, "Sqr(9) Mod", "Sqr(9) Mod"},
                             {"cmdEquals", Qt::Key_Space, "Sqr(9) Mod", "Error"},
                             {"cmdChange", Qt::Key_Return, "Sqr(9) Mod", "Radians"},
                             {"cmdClear", Qt::Key_Space, "", "Cleared, Degrees"}};
    for (const Press& press : presses) {
        auto* button = control<QPushButton>(press.button);
        button->setFocus();
        QTest::keyClick(button, press.key);
        QCOMPARE(input()->text(), press.input);
        QCOMPARE(announcer->said(), press.heard);
        QVERIFY(input()->hasFocus());
    }
}

// Backspace empties the evaluated line. Neither Return nor "=" then replaces the last result, 3.
void FrmMainTest::enterInAnEmptyLineDoesNothing()
{
    QTest::keyClicks(input(), "3");
    QTest::keyClick(input(), Qt::Key_Return);
    QTest::keyClick(input(), Qt::Key_Backspace);
    QTest::keyClick(input(), Qt::Key_Return);
    QCOMPARE(input()->text(), "");
    QCOMPARE(output(), "3");
    click({"cmdEquals"});
    QCOMPARE(output(), "3");
    QVERIFY(caretAtEndOfInput());
}

void FrmMainTest::upAndDownWalkTheSessionsExpressions()
{
    const auto up = [this] { QTest::keyClick(input(), Qt::Key_Up); };
    const auto down = [this] { QTest::keyClick(input(), Qt::Key_Down); };
    // "2*3" is evaluated twice in a row, but the history keeps it once, so the session holds 1+1,
    // 2*3 and 10-4.
    for (const char* expression : {"1+1", "2*3", "2*3", "10-4"}) {
        input()->clear();
        QTest::keyClicks(input(), expression);
        QTest::keyClick(input(), Qt::Key_Return);
    }
    click({"cmdEquals"}); // "=" evaluates the same once more: still one "10-4"
    QCOMPARE(output(), "6");
    const QString beforeUp = QStringLiteral("(before Up)");
    // Text that no real action produces: if Up spoke, said() would no longer return it.
    control<vq::Announcer>("announcer")->announce(beforeUp);
    up(); // "=" left the newest in the line: Up goes to the one before it
    QCOMPARE(input()->text(), "2*3");
    QVERIFY(caretAtEndOfInput());
    QCOMPARE(said(), beforeUp); // the line's new text is read from the line itself
    up();
    QCOMPARE(input()->text(), "1+1");
    up();
    QCOMPARE(input()->text(), "1+1");
    QCOMPARE(said(), "No earlier expression");
    down();
    down();
    QCOMPARE(input()->text(), "10-4");
    QCOMPARE(output(), "6"); // recalling evaluates nothing

    // The text being typed comes back past the newest, and any other key leaves the place.
    QTest::keyClicks(input(), "*2");
    // From the typed "10-4*2", the first Up reaches 10-4 and the second 2*3.
    up();
    up();
    QCOMPARE(input()->text(), "2*3");
    QTest::keyClick(input(), Qt::Key_Home);
    QTest::keyClicks(input(), "(");
    QTest::keyClick(input(), Qt::Key_Left);
    QCOMPARE(input()->text(), "(2*3");
    up();
    QCOMPARE(input()->text(), "1+1");
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier); // a recall is one edit
    QCOMPARE(input()->text(), "(2*3");
    // The undo changed only the text, so the place is still at 1+1. Two Downs reach 10-4, and a
    // third brings back the typed "10-4*2".
    down();
    down();
    QCOMPARE(input()->text(), "10-4");
    down();
    QCOMPARE(input()->text(), "10-4*2");
    QVERIFY(caretAtEndOfInput());
    down();
    QCOMPARE(input()->text(), "10-4*2");
    QCOMPARE(said(), "No later expression");

    // "Clear" keeps the expressions and starts again from the newest.
    up();
    click({"cmdClear"});
    up();
    QCOMPARE(input()->text(), "10-4");
    down();
    QCOMPARE(input()->text(), "");
    QCOMPARE(said(), "Empty");
}

// 1+1+...+1 with the given number of characters (odd).
QString longSum(int length)
{
    QString text = "1";
    text.reserve(length);
    // Appends "+1" while it still fits. For length 5: "1", then "1+1", then "1+1+1", then stop
    // since 7 > 5. Its value is (5 + 1) / 2 = 3, the count of ones.
    while (text.size() + 2 <= length) {
        text += "+1";
    }
    return text;
}

// A line edit's own limit, 32,767 characters, would keep the start of this paste and drop the rest.
// On a German layout the numeric keypad's decimal key types ",": it means the point all the same.
void FrmMainTest::numericKeypadDecimalKeyTypesThePoint()
{
    QTest::keyClick(input(), Qt::Key_2, Qt::KeypadModifier);
    // The keypad modifier turns the comma key into the keypad's decimal key, which the window
    // types as a point.
    QTest::keyClick(input(), Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(input(), Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(input(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(input(), Qt::Key_1, Qt::KeypadModifier);
    QCOMPARE(input()->text(), "2.5+1");
    QTest::keyClick(input(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(output(), "3.5");

    QTest::keyClick(input(), Qt::Key_Home);
    QTest::keyClick(input(), Qt::Key_Comma, Qt::KeypadModifier); // at the caret, as typed
    QTest::keyClick(input(), Qt::Key_Comma);                     // the main row's stays a comma
    QCOMPARE(input()->text(), ".,2.5+1");
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier); // one typed run, one undo
    QCOMPARE(input()->text(), "2.5+1");
}

void FrmMainTest::evaluatesAPasteLongerThanALineEditHolds()
{
    // Stays below the window's own limit, so the whole paste is taken, the result is the number of
    // ones, and no notice appears.
    const QString sum = longSum(vq::frmMain::kInputLimit - 1);
    QApplication::clipboard()->setText(sum);
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(input()->text().size(), sum.size());
    click({"cmdEquals"});
    QCOMPARE(output(), QString::number((sum.size() + 1) / 2));
    QVERIFY(control<QLabel>("lblInputNotice")->text().isEmpty());
    QVERIFY(caretAtEndOfInput());
}

void FrmMainTest::refusesAnInsertionBeyondTheLimitAndSaysSo()
{
    const auto* notice = control<QLabel>("lblInputNotice");
    QTest::keyClicks(input(), "2*3");
    // About a million characters, far beyond kInputLimit, so the paste is refused whole.
    QApplication::clipboard()->setText(longSum(1024 * 1024 - 1));
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(input()->text(), "2*3"); // nothing typed is lost, and nothing of the paste is kept
    QVERIFY(caretAtEndOfInput());
    QVERIFY(notice->isVisible());
    // %L1 writes the limit with the locale's digit grouping, the same way the notice is expected
    // to show it.
    QVERIFY(notice->text().contains(QString("%L1").arg(vq::frmMain::kInputLimit)));
    QVERIFY(notice->fontMetrics().horizontalAdvance(notice->text()) <= notice->width());
    QCOMPARE(input()->accessibleDescription(), notice->text()); // spoken for the focused line

    // The 4 is appended to "2*3", so the line reads "2*34" and evaluates to 68.
    click({"cmdNum4", "cmdEquals"}); // the next change takes the notice away
    QCOMPARE(output(), "68");
    QVERIFY(notice->text().isEmpty());
    QVERIFY(input()->accessibleDescription().isEmpty());

    // At the limit a button's token is refused as well.
    input()->setText(longSum(vq::frmMain::kInputLimit - 1));
    click({"cmdSin"});
    // The length is unchanged, so "Sin(" was refused whole and not cut to fit.
    QCOMPARE(input()->text().size(), vq::frmMain::kInputLimit - 1);
    QVERIFY(!notice->text().isEmpty());
    click({"cmdClear"});
    QVERIFY(notice->text().isEmpty());
}

// The face found on this machine decides the widths, so this holds for the fallback faces too.
void FrmMainTest::captionsFitTheirControls()
{
    QCOMPARE(control<QWidget>("client")->size(), QSize(417, 368));
    // Equal minimum and maximum sizes mean the window cannot be resized, so the fixed control
    // sizes checked here are the ones shown.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    for (const QPushButton* button : m_window->findChildren<QPushButton*>()) {
        const int width = button->fontMetrics().horizontalAdvance(button->text());
        // The object name in the failure message tells which caption overflowed.
        QVERIFY2(width + 4 <= button->width(), qPrintable(button->objectName()));
    }
    for (const QLabel* label : m_window->findChildren<QLabel*>()) {
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
    }
    const auto* frame = control<QGroupBox>("framAngleUnits");
    QVERIFY(frame->fontMetrics().horizontalAdvance(frame->title()) + 8 <= frame->width());
    QVERIFY(input()->fontMetrics().height() + 4 <= input()->height());
}

void FrmMainTest::menuDisablesWindowsWithoutFactory()
{
    // Quit and Standard are always enabled. The three window items are disabled here only because
    // init registered empty factories for them.
    const struct
    {
        const char* name;
        QString text;
        QKeySequence shortcut;
        bool enabled;
    } commands[] = {{"MNUFqt", "&Quit", Qt::Key_F4, true},
                    {"mnustd", "&Standard", Qt::CTRL | Qt::Key_S, true},
                    {"sunset", "Sunrise/Sunset", {}, false},
                    {"mb", "&Conversions", Qt::CTRL | Qt::Key_C, false},
                    {"mnuHelpAboutQuantovista", "&About Vanzo Quantovista...", {}, false}};
    for (const auto& command : commands) {
        const QAction* action = control<QAction>(command.name);
        QCOMPARE(action->text(), command.text);
        QCOMPARE(action->shortcut(), command.shortcut);
        QCOMPARE(action->isEnabled(), command.enabled);
    }

    input()->setText("copied");
    input()->selectAll();
    // With the Conversions item disabled, its Ctrl+C shortcut does not fire, so the key reaches
    // the line edit and copies the selection.
    QTest::keyClick(input(), Qt::Key_C, Qt::ControlModifier); // a disabled item leaves copy alone
    QVERIFY(vq::loadedWindow(WindowKind::Conversions) == nullptr);
    QCOMPARE(QApplication::clipboard()->text(), "copied");
}

void FrmMainTest::menuShowsEachWindowOnceAndItsShortcutsBeatTheTextBox()
{
    int created = 0;
    for (WindowKind kind : {WindowKind::Sunrise, WindowKind::Conversions, WindowKind::About}) {
        // Each factory counts its calls, so created shows how many secondary windows were actually
        // built.
        vq::registerWindowFactory(kind, [&created](QWidget*) {
            ++created;
            return new QWidget;
        });
    }
    // Opens a new window so it is built after these factories are registered, with its menu items
    // enabled.
    openWindow();

    control<QAction>("sunset")->trigger();
    // The second trigger shows the existing Sunrise window again rather than building another, so
    // the count stays at 1.
    control<QAction>("sunset")->trigger();
    QCOMPARE(created, 1);
    QVERIFY(vq::loadedWindow(WindowKind::Sunrise)->isVisible());

    // Showing the other window took the activation, and the shortcut below must reach the main
    // window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keyClick(input(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(created, 2);
    QVERIFY(vq::loadedWindow(WindowKind::Conversions)->isVisible());

    control<QAction>("mnuHelpAboutQuantovista")->trigger();
    QCOMPARE(created, 3);
    QVERIFY(vq::loadedWindow(WindowKind::About)->isVisible());

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    control<QPushButton>("cmdNum1")->setFocus();
    // The Standard shortcut, sent to the window while a button has the focus, moves the focus back
    // to the input line with the caret at its end.
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(caretAtEndOfInput());
}

void FrmMainTest::quitEndsTheProgramAtOnce()
{
    QEventLoop program;
    // F4 is pressed only once the nested loop below is running, so the quit request reaches a live
    // loop.
    QTimer::singleShot(0, this, [this] { QTest::keyClick(input(), Qt::Key_F4); });
    // The timer exits the loop with 1 after five seconds, so the test cannot hang. A result of 0
    // shows the loop was ended by something other than this timer.
    QTimer::singleShot(5000, &program, [&program] { program.exit(1); });
    QCOMPARE(program.exec(), 0);
    QVERIFY(m_window != nullptr); // ended without closing or unloading the window
}

QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"

/*
 * Drives every window kind that has a factory with tens of thousands of random clicks, drags, key
 * presses, typed or pasted expressions and closes, then checks that each window still works.
 * initTestCase opens the windows and starts a timer that closes popups and modal windows, so that
 * a click opening one does not stall the run. Each step of the main test picks a window through
 * someWindow, which reopens a closed one, and hands it to one of the input helpers. After each
 * step the two calculator displays are recorded in sets, and the sets must end up with enough
 * distinct texts. The check methods then run one known computation or behaviour per window.
 */
#include "app/start.h"
#include "app/windows.h"
#include "keypad/output_display.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using vq::WindowKind;

// Every window open at once, then tens of thousands of random clicks, keys, typed and pasted
// texts, closes and reopens from a fixed start, after which each window must still answer
// correctly. Menus are left out: "Quit" would end the program under the test.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomUseLeavesEveryWindowWorking();

private:
    QWidget* someWindow();
    void clickSomething(QWidget* window);
    void pressSomeKey(QWidget* window);
    void typeOrPasteSomething(QWidget* window);
    QString someText();
    void checkMainWindow();
    void checkKeypad();
    void checkSunrise();
    void checkAbout();

    void noteWhatIsShown();

    // One seeded generator makes every random choice in call order, so the sequence of choices
    // repeats as long as the windows offer the same widgets.
    std::mt19937 m_random{20261217};
    // Holds only the kinds with a registered factory, so a kind without one is never opened.
    std::vector<WindowKind> m_kinds;
    // What the calculators showed along the way: proof that the events reached them.
    QSet<QString> m_mainOutputs;
    // Filled by noteWhatIsShown, from the keypad's output display, cut to 40 bytes.
    QSet<QString> m_keypadDisplays;
};

void SoakTest::initTestCase()
{
    // Without this, closing the last visible window during the run would quit the application
    // under the test.
    QApplication::setQuitOnLastWindowClosed(false);
    vq::startProgram();
    for (WindowKind kind :
         {WindowKind::Main, WindowKind::Conversions, WindowKind::Sunrise, WindowKind::About}) {
        if (vq::hasWindowFactory(kind)) {
            m_kinds.push_back(kind);
            vq::showWindow(kind);
        }
    }
    // A modal window or a context menu opened by a click runs an event loop of its own; it is
    // closed again from inside that loop.
    auto* closer = new QTimer(this);
    // Each tick closes at most one window, the popup first, so a context menu above a modal window
    // goes one tick before the window itself.
    connect(closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    // The nested event loops that clicks open also process timers, which is how this keeps firing
    // while the test is blocked inside one.
    closer->start(20);
}

QWidget* SoakTest::someWindow()
{
    // Picks uniformly among the kinds and needs m_kinds to be non-empty.
    const WindowKind kind = m_kinds[m_random() % m_kinds.size()];
    QWidget* window = vq::loadedWindow(kind);
    // A closed window may be unloaded, and so null, or only hidden; in either case it is shown
    // again, which is how closes in the main loop get undone.
    if (window == nullptr || !window->isVisible()) {
        window = vq::showWindow(kind);
    }
    return window;
}

void SoakTest::clickSomething(QWidget* window)
{
    std::vector<QWidget*> targets;
    // findChildren returns all descendants, not only direct children.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Skips menu bars, menus and widgets placed directly on a menu bar, so that no click
        // reaches a menu action such as Quit.
        const bool inMenu = qobject_cast<QMenuBar*>(child) != nullptr ||
                            qobject_cast<QMenu*>(child) != nullptr ||
                            qobject_cast<QMenuBar*>(child->parentWidget()) != nullptr;
        if (child->isVisible() && !inMenu) {
            targets.push_back(child);
        }
    }
    if (targets.empty()) {
        return;
    }
    QWidget* target = targets[m_random() % targets.size()];
    static constexpr std::array kButtons = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                            Qt::RightButton, Qt::MiddleButton};
    const Qt::MouseButton button = kButtons[m_random() % kButtons.size()];
    // A random point inside the target. std::max keeps the modulo from dividing by zero when a
    // widget has zero width or height.
    const QPoint at(static_cast<int>(m_random() % std::max(1, target->width())),
                    static_cast<int>(m_random() % std::max(1, target->height())));
    // A press can close the window and delete the target, so the guard is checked before each
    // further event of the drag.
    QPointer<QWidget> guard(target);
    switch (m_random() % 4) {
    case 0:
        QTest::mouseDClick(target, button, {}, at);
        break;
    case 1: { // pressed, dragged somewhere, released there
        QTest::mousePress(target, button, {}, at);
        if (guard) {
            // Twice the point minus 10 lands anywhere from just outside the widget to far beyond
            // it; a press at (30, 5) moves to (50, 0).
            QTest::mouseMove(target, QPoint(at.x() * 2 - 10, at.y() * 2 - 10));
        }
        if (guard) {
            QTest::mouseRelease(target, button, {}, at);
        }
        break;
    }
    default:
        QTest::mouseClick(target, button, {}, at);
        break;
    }
}

void SoakTest::pressSomeKey(QWidget* window)
{
    static constexpr std::array kKeys = {
        Qt::Key_0,      Qt::Key_1,         Qt::Key_2,      Qt::Key_5,      Qt::Key_9,
        Qt::Key_A,      Qt::Key_C,         Qt::Key_F,      Qt::Key_I,      Qt::Key_M,
        Qt::Key_X,      Qt::Key_V,         Qt::Key_Period, Qt::Key_Plus,   Qt::Key_Minus,
        Qt::Key_Slash,  Qt::Key_Asterisk,  Qt::Key_Equal,  Qt::Key_Return, Qt::Key_Enter,
        Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,    Qt::Key_Left,
        Qt::Key_Home,   Qt::Key_End,       Qt::Key_Space,  Qt::Key_Up,     Qt::Key_Down};
    // Keys go to the focused widget when it lies in the chosen window, and to the window itself
    // otherwise.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window) {
        target = window;
    }
    Qt::KeyboardModifiers modifiers;
    // About one key in ten gets Ctrl. Of the rest, about one in ten gets Shift, and that second
    // draw happens only when the first one misses.
    if (m_random() % 10 == 0) {
        modifiers = Qt::ControlModifier; // Ctrl+C opens the keypad, Ctrl+S focuses the main window
    } else if (m_random() % 10 == 0) {
        modifiers = Qt::ShiftModifier;
    }
    QTest::keyClick(target, kKeys[m_random() % kKeys.size()], modifiers);
}

// Mostly well-formed expressions, so that results vary, with some junk thrown in.
QString SoakTest::someText()
{
    static const QString kNumbers[] = {"1",     "2",          "3.5", "7",   "42", "0.5",
                                       "1e308", "9999999999", "pi",  "ans", "-4", "0"};
    static const QString kOperators[] = {"+", "-", "*", "/", "^", " mod ", "E+", "E-"};
    static const QString kOpenings[] = {"(", "sin(", "Log(", "sqr(", "exp(", "1/(", "-(", "asn("};
    static const QString kEndings[] = {"", "!", "%", ">frac", ">roundto(2)", ")"};
    static const QString kJunk[] = {"abc", "..", "ééé", "\t", ")(", ",", "&H1F", "()"};
    // About one text in 200 has 3000 terms, for very long input; the others have 1 to 6 terms.
    const int terms = m_random() % 200 == 0 ? 3000 : 1 + static_cast<int>(m_random() % 6);
    QString text;
    // Counts unclosed openings. Each term may close one, so a text can end unbalanced, and the ")"
    // ending or the junk pieces can close more than were opened.
    int open = 0;
    for (int i = 0; i < terms; ++i) {
        if (i > 0) {
            text += kOperators[m_random() % std::size(kOperators)];
        }
        if (m_random() % 4 == 0) {
            text += kOpenings[m_random() % std::size(kOpenings)];
            ++open;
        }
        text += kNumbers[m_random() % std::size(kNumbers)];
        if (open > 0 && m_random() % 2 == 0) {
            text += ")";
            --open;
        }
        if (m_random() % 8 == 0) {
            text += kJunk[m_random() % std::size(kJunk)];
        }
    }
    return text + kEndings[m_random() % std::size(kEndings)];
}

void SoakTest::typeOrPasteSomething(QWidget* window)
{
    const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
    // A window without line edits gets the text sent to the window itself.
    QWidget* target = edits.isEmpty() ? window : edits[m_random() % edits.size()];
    if (!target->isVisible()) {
        return;
    }
    if (m_random() % 2 == 0) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); // what comes next replaces it
    }
    const QString text = someText();
    // Non-ASCII texts and texts of 200 characters or more always go through the clipboard; the
    // other texts are typed half of the time.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (m_random() % 2 == 0 && text.size() < 200 && ascii) { // typing takes keys, not letters
        QTest::keyClicks(target, text);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
    if (m_random() % 2 == 0) {
        QPointer<QWidget> guard(target);
        QTest::keyClick(target, Qt::Key_Return); // evaluate what stands there
    }
}

void SoakTest::randomUseLeavesEveryWindowWorking()
{
    constexpr int kEvents = 30000;
    for (int event = 0; event < kEvents; ++event) {
        QPointer<QWidget> window = someWindow();
        if (window == nullptr) {
            continue;
        }
        // Out of 100: 45 clicks, 35 key presses, 18 typed or pasted texts and 2 closes.
        const unsigned choice = m_random() % 100;
        if (choice < 45) {
            clickSomething(window);
        } else if (choice < 80) {
            pressSomeKey(window);
        } else if (choice < 98) {
            typeOrPasteSomething(window);
        } else if (window) {
            window->close(); // reopened the next time it is picked
        }
        // Recorded after every event, so results that are soon overwritten still count.
        noteWhatIsShown();
        // processEvents alone leaves DeferredDelete events queued. The second call makes windows
        // that unload on close really get destroyed during the run.
        if (event % 500 == 0) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Windows closed near the end are destroyed before the checks open them again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInfo("%lld results in the main window, %lld keypad displays", qsizetype(m_mainOutputs.size()),
          qsizetype(m_keypadDisplays.size()));
    // More than 20 distinct texts in each display shows that the random input really produced
    // results.
    QVERIFY(m_mainOutputs.size() > 20);
    QVERIFY(m_keypadDisplays.size() > 20);

    checkMainWindow();
    checkKeypad();
    checkSunrise();
    checkAbout();
}

void SoakTest::noteWhatIsShown()
{
    if (QWidget* main = vq::loadedWindow(WindowKind::Main)) {
        // The main window must contain a line edit named txtOutput, since the lookup is used
        // unchecked. Texts are cut to 40 characters before being stored.
        m_mainOutputs.insert(main->findChild<QLineEdit*>("txtOutput")->text().left(40));
    }
    if (QWidget* keypad = vq::loadedWindow(WindowKind::Conversions)) {
        if (auto* display = keypad->findChild<vq::OutputDisplay*>("OutputWindow")) {
            m_keypadDisplays.insert(QString::fromStdString(display->utf8().substr(0, 40)));
        }
    }
}

void SoakTest::checkMainWindow()
{
    // Reopens the main window if the run left it closed.
    QWidget* window = vq::showWindow(WindowKind::Main);
    // Clearing first removes whatever the random input left behind.
    auto* clear = window->findChild<QAbstractButton*>("cmdClear");
    QVERIFY(clear != nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    auto* input = window->findChild<QLineEdit*>("txtInput");
    QTest::keyClicks(input, "Sin(30)+2^3");
    QTest::keyClick(input, Qt::Key_Return);
    // 8.5 is 0.5 + 8, with Sin(30) taken in degrees.
    QCOMPARE(window->findChild<QLineEdit*>("txtOutput")->text(), QString("8.5"));
}

void SoakTest::checkKeypad()
{
    if (!vq::hasWindowFactory(WindowKind::Conversions)) {
        return;
    }
    QWidget* window = vq::showWindow(WindowKind::Conversions);
    auto* display = window->findChild<vq::OutputDisplay*>("OutputWindow");
    QVERIFY(display != nullptr);
    window->findChild<QAbstractButton*>("Dec")->click();
    // Keys only reach the display once the keypad window is active, so the test waits for
    // activation before it types.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    display->setFocus(); // keys reach the keypad through the control that has the focus
    // Escape comes first, to drop what the random input left in the display.
    QTest::keyClick(display, Qt::Key_Escape);
    QTest::keyClicks(display, "12+3");
    QTest::keyClick(display, Qt::Key_Return);
    QCOMPARE(display->text(), QString("15"));
}

void SoakTest::checkSunrise()
{
    if (!vq::hasWindowFactory(WindowKind::Sunrise)) {
        return;
    }
    if (QWidget* loaded = vq::loadedWindow(WindowKind::Sunrise)) {
        loaded->close(); // a fresh load shows the default place and day
        // Runs the deletion scheduled by the close, so the old window is gone before showWindow
        // builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* window = vq::showWindow(WindowKind::Sunrise);
    // Only the last five characters, the minutes and seconds "51:05", are looked for, so the
    // hour's form does not matter.
    QVERIFY(window->findChild<QLineEdit*>("lblSunNoon")
                ->text()
                .contains(QLocale().toString(QTime(12, 51, 5), "hh:mm:ss").right(5)));
}

void SoakTest::checkAbout()
{
    if (!vq::hasWindowFactory(WindowKind::About)) {
        return;
    }
    QWidget* window = vq::showWindow(WindowKind::About);
    auto* text = window->findChild<QLabel*>("lblScrollingText");
    QVERIFY(text != nullptr);
    const int top = text->y();
    // Spins the event loop until the label has moved up or the timeout passes.
    QTRY_VERIFY(text->y() < top); // still scrolling
    QTest::keyClick(window, Qt::Key_Escape);
    // Escape closes the about window, and loadedWindow reports null once the window has unloaded.
    QTRY_VERIFY(vq::loadedWindow(WindowKind::About) == nullptr);
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"

/*
 * Drives the keypad window through the mouse, the keyboard, the clipboard and the accessibility
 * interfaces, then checks the display text, key faces, focus and what the Announcer said. Before
 * each test init registers empty factories for the Conversions and About kinds and opens a new
 * top-level Calculator, so tests that need the window registry or an About window register their
 * own factory. cleanup deletes the window and whatever vq::showWindow created. Controls are found
 * by object name through control. Key faces are examined by comparing a key's drawings with the
 * bare face from cmdButtonFace. Typed text goes one character at a time to whichever widget holds
 * the focus, so where a step leaves the focus decides where the next character goes.
 */
#include "app/accessibility.h"
#include "app/windows.h"
#include "keypad/calculator.h"
#include "keypad/cmd_buttons.h"
#include "keypad/output_display.h"

#include <functional>
#include <set>
#include <string>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using vq::CmdPictureBox;
using vq::WindowKind;

// Every slot with a _data partner is run once for each row that partner adds, reading the row's
// columns with QFETCH.
class CalculatorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensInItsDesignState();
    void pressCountsOnlyWhenReleasedDrawnDown_data();
    void pressCountsOnlyWhenReleasedDrawnDown();
    void facesShowPressedFocusedAndDisabledLooks();
    void largerCaptionsAndEveryCaptionFits();
    void keyboardPressesTheKeysOfTheMode_data();
    void keyboardPressesTheKeysOfTheMode();
    void numericKeypadDecimalKeyEntersThePoint();
    void keyPressShowsTheKeyDownThenUp();
    void pastesANumberTheModeCanEnter_data();
    void pastesANumberTheModeCanEnter();
    void contextMenuPastesBesideCopy();
    void radixOptionsReexpressTheDisplayAndEnableKeys();
    void radixChangeRefusedWhileAnErrorShows();
    void invRelabelsUntilAnInverseRuns();
    void memorySurvivesCloseAndReopen();
    void aboutOpensModelessFromTheMenuAndModalFromTheIcon();
    void keysAndDisplayAreAccessible();
    void everyKeyHasItsOwnSpokenName();
    void optionActionsRunTheirHandlersOnce();
    void spaceArrowsAndShortcutsReachEveryKey();
    void tabEntersAnOptionGroupAtItsCheckedOption();
    void aboutPictureOpensFromTheKeyboard();
    void enterWorksTheFocusedControlAndIsEqualsOnTheDisplay();
    void keyPressWithMillionsOfRomanDigitsShown();
    void caretKeysMoveThroughTheDisplay();
    void saysWhatEachPressChangedOnce();

private:
    // Searches the whole window by object name; in a debug build the assertion stops at the
    // missing name instead of letting a null pointer be dereferenced later.
    template <class T> T* control(const QString& name) const
    {
        T* found = m_window->findChild<T*>(name);
        Q_ASSERT_X(found, "control", qPrintable(name));
        return found;
    }
    // Key n is the child named "pbButton(n)", n being its index into kKeypadButtons.
    CmdPictureBox* key(int index) const
    {
        return control<CmdPictureBox>(QString("pbButton(%1)").arg(index));
    }
    vq::OutputDisplay* display() const { return control<vq::OutputDisplay>("OutputWindow"); }
    // The display's text, compared as the user sees it: "0." after a clear, error messages as full
    // text.
    QString shown() const { return display()->text(); }
    // The text of the last announcement made by the window's child named "announcer".
    QString said() const { return control<vq::Announcer>("announcer")->said(); }
    // A left click at the key's centre, which runs the key as a user's click would.
    void click(int index) const { QTest::mouseClick(key(index), Qt::LeftButton); }
    void clickOption(const char* name) const
    {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }
    // Each character goes where a typed one would: to the control that has the focus.
    static void type(const QString& characters);
    // Replaces any current window with a new top-level Calculator and waits until it is active, so
    // typed keys reach it.
    void openWindow();

    // Becomes null when the window is deleted, including by deleteWindows, so a second delete does
    // no harm.
    QPointer<vq::Calculator> m_window;
};

namespace {

// The part of the face that the caption alone changes: inside the dotted frame.
const QRect kInside(3, 3, 42, 42);

// The key's face with no caption or focus frame, drawn at the given device pixel ratio; it serves
// as the reference against which drawn pixels are compared.
QImage bareFace(int index, qreal ratio)
{
    return vq::cmdButtonFace(vq::kKeypadButtons[static_cast<std::size_t>(index)].face, ratio);
}

// The pixels where the caption was printed, in device pixels of the drawings.
QRect captionBounds(const CmdPictureBox& box, int index)
{
    // The key's current drawing, which a caption change or a press updates.
    const QImage& drawn = box.drawings();
    const QImage bare = bareFace(index, drawn.devicePixelRatio());
    const qreal ratio = drawn.devicePixelRatio();
    QRect bounds;
    // kInside is in logical pixels and is scaled to the drawing's device pixels: at a ratio of 2
    // it becomes 6,6 84x84.
    const QRect inside(kInside.topLeft() * ratio, kInside.size() * ratio);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                // Each differing pixel widens the bounds; joining with an empty QRect gives the
                // other rectangle, so the first hit starts the bounds.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    // Empty when the drawing matches the bare face everywhere inside the frame.
    return bounds;
}

// Collects the distinct colours of the pixels that differ from the bare face, to tell enabled
// captions from disabled ones.
std::set<QRgb> captionColours(const CmdPictureBox& box, int index)
{
    const QImage& drawn = box.drawings();
    const QImage bare = bareFace(index, drawn.devicePixelRatio());
    std::set<QRgb> colours;
    for (int y = kInside.top(); y <= kInside.bottom(); ++y) {
        for (int x = kInside.left(); x <= kInside.right(); ++x) {
            if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                // Alpha is forced to opaque so that colours compare with qRgb values whatever
                // alpha the drawing stores.
                colours.insert(drawn.pixel(x, y) | 0xFF000000);
            }
        }
    }
    return colours;
}

// Two dots of the dotted frame, where the bare face is not black.
bool hasFocusFrame(const CmdPictureBox& box)
{
    // Both dots must be black, so one dark pixel of the face elsewhere is not taken as a frame.
    return box.drawings().pixelColor(23, 2) == Qt::black &&
           box.drawings().pixelColor(2, 23) == Qt::black;
}

} // namespace

// Empty factories leave the About menu item disabled, as opensInItsDesignState expects, and stop a
// factory registered by one test from reaching the next.
void CalculatorTest::init()
{
    for (WindowKind kind : {WindowKind::Conversions, WindowKind::About}) {
        vq::registerWindowFactory(kind, {});
    }
    openWindow();
}

void CalculatorTest::openWindow()
{
    // Deleting first keeps exactly one keypad alive at a time.
    delete m_window;
    m_window = new vq::Calculator;
    m_window->show();
    m_window->activateWindow();
    // Waiting for activation matters because type sends characters to the focus widget, which
    // exists only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void CalculatorTest::cleanup()
{
    delete m_window;
    // Removes windows opened through showWindow, such as the About window or a keypad created by a
    // registered factory.
    vq::deleteWindows();
}

void CalculatorTest::type(const QString& characters)
{
    for (const QChar character : characters) {
        // One character per keyClicks call: a key that moves the focus sends the rest elsewhere.
        // "\r", "\b" and "\x1b" arrive as Return, Backspace and Escape.
        QTest::keyClicks(QApplication::focusWidget(), QString(character));
    }
}

void CalculatorTest::opensInItsDesignState()
{
    // The trailing blank is part of the expected title.
    QCOMPARE(m_window->windowTitle(), "Vanzo Quantovista-Conversions Calculator ");
    // The client area at its drawn size, before any screen shrinking.
    QCOMPARE(m_window->centralWidget()->size(), QSize(372, 516));
    QCOMPARE(shown(), "0.");
    QVERIFY(control<QRadioButton>("Dec")->isChecked());
    QVERIFY(control<QRadioButton>("Deg")->isChecked());
    QVERIFY(!control<QCheckBox>("InvCheckBox")->isChecked());
    QCOMPARE(QApplication::focusWidget(), display());
    for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
        // In decimal mode the first eleven keys start disabled and every key from index 11 on
        // starts enabled.
        QCOMPARE(key(i)->isEnabled(), i > 10);
        QCOMPARE(key(i)->size(), QSize(48, 48));
    }
    // The grid starts 8 pixels in and 72 down in 48-pixel cells. Key 12 sits at column 3 of row 3:
    // 8 + 2 * 48, 72 + 2 * 48.
    QCOMPARE(key(12)->pos(), QPoint(8 + 2 * 48, 72 + 2 * 48)); // row 3 begins in column 3
    // The centre of the empty cell at row 3, column 1, which no key may cover.
    const QPoint emptyCell(8 + 24, 72 + 2 * 48 + 24);          // row 3, column 1
    for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
        QVERIFY(!key(i)->geometry().contains(emptyCell));
    }
    for (const QAbstractButton* option :
         m_window->centralWidget()->findChildren<QAbstractButton*>()) {
        // No option may be narrower than its size hint, so no caption is cut at the drawn size.
        QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
    }
    QCOMPARE(control<QWidget>("About")->toolTip(), "Vidizod Icon");
    // Disabled because init registered an empty About factory.
    QVERIFY(!control<QAction>("mnuQuantovista")->isEnabled()); // no about window yet
}

void CalculatorTest::pressCountsOnlyWhenReleasedDrawnDown_data()
{
    // Each row names a key, a mouse button, where the pointer moves while held, whether a double
    // click follows, and the display expected.
    QTest::addColumn<int>("index");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("display");
    // The edge point is one pixel inside the widget, and the row using it expects the press to be
    // dropped there; far is well outside the key.
    const QPoint centre(24, 24), edge(1, 24), far(80, 24);
    QTest::newRow("released inside")
        << 30 << Qt::LeftButton << QList<QPoint>{centre} << false << "7";
    QTest::newRow("dragged out") << 30 << Qt::LeftButton << QList<QPoint>{edge} << false << "0.";
    QTest::newRow("dragged out and back in")
        << 30 << Qt::LeftButton << QList<QPoint>{far, centre} << false << "7";
    // Held with the right button, the press runs even when released well outside the key.
    QTest::newRow("right button dragged out")
        << 30 << Qt::RightButton << QList<QPoint>{far} << false << "7";
    // The double click that follows the first click must not run the key a second time.
    QTest::newRow("double click runs once")
        << 30 << Qt::LeftButton << QList<QPoint>{} << true << "7";
    // Key 0 is disabled in decimal mode, so nothing reaches the display.
    QTest::newRow("disabled key ignores the mouse")
        << 0 << Qt::LeftButton << QList<QPoint>{} << false << "0.";
}

void CalculatorTest::pressCountsOnlyWhenReleasedDrawnDown()
{
    QFETCH(int, index);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, doubleClick);
    QFETCH(QString, display);
    CmdPictureBox* box = key(index);
    const QPoint centre(24, 24);
    // Every row presses at the centre, so only the moves and the release point differ.
    QTest::mousePress(box, button, {}, centre);
    for (const QPoint& to : moves) {
        QTest::mouseMove(box, to);
    }
    // The release lands where the last move left the pointer, or at the centre when there were
    // none.
    QTest::mouseRelease(box, button, {}, moves.isEmpty() ? centre : moves.back());
    if (doubleClick) { // as Qt delivers one: press, double click, release
        QTest::mousePress(box, button, {}, centre);
        QTest::mouseDClick(box, button, {}, centre);
        QTest::mouseRelease(box, button, {}, centre);
    }
    QCOMPARE(shown(), display);
    // Whatever happened, the face ends drawn up, except on a disabled key, which stays drawn
    // disabled.
    QCOMPARE(box->shown().State, index == 0 ? vq::kCmdButtonDisabled : vq::kCmdButtonUp);
    if (display != "0." && !doubleClick) { // the second press keeps the focus it took
        // A press that counted gives the focus to the display, and the key shows no dotted frame.
        QCOMPARE(QApplication::focusWidget(), this->display());
        QVERIFY(!hasFocusFrame(*box));
    }
}

void CalculatorTest::facesShowPressedFocusedAndDisabledLooks()
{
    CmdPictureBox* seven = key(30);
    // A ratio of 1 is used here because this test indexes the drawings in plain pixel coordinates.
    const QImage bare = bareFace(30, 1);
    const QRect up = captionBounds(*seven, 30);
    QVERIFY(!up.isEmpty());
    QVERIFY(!hasFocusFrame(*seven));
    // When drawn up, the key's right column and bottom row are its black shadow.
    for (int i = 0; i < 48; ++i) { // the shadow
        QCOMPARE(seven->drawings().pixelColor(47, i), Qt::black);
        QCOMPARE(seven->drawings().pixelColor(i, 47), Qt::black);
    }

    QTest::mousePress(seven, Qt::LeftButton, {}, QPoint(24, 24));
    // Pressed, the caption moves 2 pixels right and 1 down.
    QCOMPARE(captionBounds(*seven, 30), up.translated(2, 1));
    const QImage& pressed = seven->drawings();
    // Pressed, the shadow moves to the top row and left column.
    for (int i = 0; i < 48; ++i) {
        QCOMPARE(pressed.pixelColor(i, 0), Qt::black);
        QCOMPARE(pressed.pixelColor(0, i), Qt::black);
    }
    // The dotted frame along row 2 and column 2 alternates: odd positions black, even ones keep
    // the bare face, so 3 is black and 4 is bare.
    for (int i = 3; i <= 45; ++i) {
        const QRgb expected = i % 2 == 1 ? qRgb(0, 0, 0) : bare.pixel(i, 2);
        QCOMPARE(pressed.pixel(i, 2), expected);
        QCOMPARE(pressed.pixel(2, i), i % 2 == 1 ? qRgb(0, 0, 0) : bare.pixel(2, i));
    }
    QTest::mouseRelease(seven, Qt::LeftButton, {}, QPoint(24, 24));
    // Released, the caption returns exactly where it was, and no focus frame is left behind.
    QCOMPARE(captionBounds(*seven, 30), up);
    QVERIFY(!hasFocusFrame(*seven));

    const std::set<QRgb> white = captionColours(*seven, 30);
    const std::set<QRgb> grey = captionColours(*key(0), 0);
    // An enabled caption is drawn in white, a disabled one in grey 128, and neither colour appears
    // in the other.
    QVERIFY(white.contains(qRgb(255, 255, 255)) && !white.contains(qRgb(128, 128, 128)));
    QVERIFY(grey.contains(qRgb(128, 128, 128)) && !grey.contains(qRgb(255, 255, 255)));
}

void CalculatorTest::largerCaptionsAndEveryCaptionFits()
{
    for (const int index : {39, 45, 50, 51}) {
        // A copy of the key's caption settings at 8 points, drawn into a spare box of the same
        // face for comparison.
        vq::CmdButtonInfo ordinary = key(index)->shown();
        ordinary.Font.FontSize = 8;
        CmdPictureBox scratch(vq::kKeypadButtons[static_cast<std::size_t>(index)].face);
        vq::CmdButtons::DrawCmdButton(ordinary, scratch);
        // The real caption must come out wider, and no shorter, than the same text at 8 points.
        const QSize large = captionBounds(*key(index), index).size();
        const QSize small = captionBounds(scratch, index).size();
        QVERIFY2(large.width() > small.width() && large.height() >= small.height(),
                 ordinary.Caption.c_str());
    }
    for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
        const vq::KeypadButton& button = vq::kKeypadButtons[static_cast<std::size_t>(i)];
        // Measured with the key's own drawing as paint device, so the drawing's resolution applies
        // to the font.
        const QFontMetricsF metrics(key(i)->drawFont(), &key(i)->drawings());
        // Both the plain and the inverse caption must fit.
        for (const std::string_view caption : {button.caption, button.invCaption}) {
            const qreal width = metrics.horizontalAdvance(
                QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
            QVERIFY2(width <= 42, caption.data()); // the caption rectangle's width
        }
    }
}

void CalculatorTest::keyboardPressesTheKeysOfTheMode_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("display");
    // "\r" is Return, taken as "=".
    QTest::newRow("sum with Enter") << "Dec"
                                    << "12+3\r"
                                    << "15";
    // Escape after a result clears to "0.".
    QTest::newRow("Escape clears") << "Dec"
                                   << "12+3\r\x1b"
                                   << "0.";
    // "x" is ignored and only "*" multiplies: 6 * 7.
    QTest::newRow("star multiplies, x does not") << "Dec"
                                                 << "6x*7="
                                                 << "42";
    QTest::newRow("backspace") << "Dec"
                               << "123\b"
                               << "12";
    // Letters that the mode has no key for are dropped, while the digits around them stay.
    QTest::newRow("letters ignored in decimal") << "Dec"
                                                << "a1c"
                                                << "1";
    // Hexadecimal digits typed in lower case show in upper case.
    QTest::newRow("hexadecimal letters") << "Hex"
                                         << "a1c"
                                         << "A1C";
    QTest::newRow("binary takes 0 and 1 only") << "Bin"
                                               << "1021"
                                               << "101";
    QTest::newRow("roman takes its letters, not 0 or 1") << "Roman"
                                                         << "m0c1xvi"
                                                         << "MCXVI";
    // The point is ignored outside decimal mode, so the digits join: 71.
    QTest::newRow("point only in decimal") << "Oct"
                                           << "7.1"
                                           << "71";
}

void CalculatorTest::keyboardPressesTheKeysOfTheMode()
{
    QFETCH(QString, option);
    QFETCH(QString, typed);
    QFETCH(QString, display);
    // A click on an option leaves the focus on the option, so typing starts from there.
    clickOption(qPrintable(option));
    type(typed);
    QCOMPARE(shown(), display);
    // After typing the focus is on the display, whatever control had it first.
    QCOMPARE(QApplication::focusWidget(), this->display());
}

void CalculatorTest::pastesANumberTheModeCanEnter_data()
{
    QTest::addColumn<QString>("before"); // typed before the paste
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after"); // typed after it
    QTest::addColumn<QString>("display");
    // For a refused paste, the reason is both announced and shown as the display's notice.
    QTest::addColumn<QString>("refusal"); // said when refused; empty when taken
    // Builds one row from its seven columns in order.
    const auto row = [](const char* name, const char* before, const char* option,
                        const char* clipboard, const char* after, const char* display,
                        const char* refusal) {
        QTest::newRow(name) << before << option << clipboard << after << display << refusal;
    };
    // Leading blanks and the trailing newline are dropped.
    row("decimal, blanks ignored", "", "Dec", " 12.5\n", "", "12.5", "");
    // The paste replaces the typed 9 and then works like typed digits: 12, then 3 makes 123, and +
    // 1 gives 124.
    row("decimal, a digit appends", "9", "Dec", "12", "3+1\r", "124", "");
    // The sign is accepted in decimal: -2.50 * 2 gives -5.
    row("negative decimal", "", "Dec", "-2.50", "*2\r", "-5", "");
    // The paste becomes the second operand: 7 - 2 = 5.
    row("an operand of a pending operation", "7-", "Dec", "2", "\r", "5", "");
    // The number already shown stays when the clipboard text is refused.
    row("exponent refused", "4", "Dec", "1E+20", "", "4", "Not a decimal number");
    row("empty clipboard", "", "Dec", "", "", "0.", "Nothing to paste");
    row("hexadecimal", "", "Hex", "ff", "*2\r", "1FE", "");
    row("hexadecimal prefix refused", "", "Hex", "0x1F", "", "", "Not a hexadecimal number");
    row("negative hexadecimal refused", "a", "Hex", "-FF", "", "A",
        "Negative numbers only in decimal mode");
    row("octal", "", "Oct", "17", "+1\r", "20", "");
    row("octal refuses 8", "", "Oct", "18", "", "", "Not an octal number");
    row("binary", "", "Bin", "101", "+1\r", "110", "");
    row("binary refuses 2", "", "Bin", "2", "", "", "Not a binary number");
    row("roman", "", "Roman", "mcmxciv", "", "MCMXCIV", "");
    row("roman read whole or not at all", "", "Roman", "IM", "", "", "Not a Roman numeral");
    // Typing 0 then "r" leaves the divide-by-zero error showing, and the paste is refused.
    row("refused while an error shows", "0r", "Dec", "5", "", "ERROR - Divide by Zero",
        "Not pasted: clear the error first");
}

// Through the real clipboard with Ctrl+V, from a key that has the focus: the focus then goes to
// the display as after a key, or stays where it was when nothing was pasted.
void CalculatorTest::pastesANumberTheModeCanEnter()
{
    QFETCH(QString, before);
    QFETCH(QString, option);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(QString, display);
    QFETCH(QString, refusal);
    clickOption(qPrintable(option));
    type(before);
    QGuiApplication::clipboard()->setText(clipboard);
    // The paste starts from a focused key, so the focus move after a paste that is taken can be
    // seen.
    key(51)->setFocus();
    const QString beforePaste = QStringLiteral("(before the paste)");
    // A marker that a paste that is taken must leave as the last thing said, since that paste
    // announces nothing.
    control<vq::Announcer>("announcer")->announce(beforePaste);
    // Ctrl+V goes to the focused key, not to the display.
    QTest::keyClick(key(51), Qt::Key_V, Qt::ControlModifier);
    // A paste that is taken moves the focus to the display; a refused one leaves it on the key.
    QWidget* const focus = refusal.isEmpty() ? static_cast<QWidget*>(this->display()) : key(51);
    QCOMPARE(QApplication::focusWidget(), focus);
    // A paste taken moves the focus to the display, which a screen reader then reads itself:
    // nothing more is announced. A refusal is said with its reason.
    QCOMPARE(said(), refusal.isEmpty() ? beforePaste : refusal);
    // And shown over the display, where the eyes are, until the next key.
    QCOMPARE(this->display()->notice(), refusal);
    // Any next key clears the notice; Backspace serves when the row types nothing after the paste.
    type(after.isEmpty() ? QString("\b") : after);
    QCOMPARE(this->display()->notice(), QString());
    // The display is compared only for rows that type something after the paste.
    if (!after.isEmpty()) {
        QCOMPARE(shown(), display);
    }
}

void CalculatorTest::contextMenuPastesBesideCopy()
{
    type("5");
    QGuiApplication::clipboard()->setText("42");
    QStringList offered;
    // The menu runs its own event loop inside the key click, so this queued handler runs while the
    // popup is open, and the click returns only after the menu closes.
    QTimer::singleShot(0, this, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            offered << action->text();
        }
        // The first action must become active on opening, so a screen reader hears the menu as it
        // appears.
        QTRY_COMPARE(menu->activeAction(), menu->actions().constFirst()); // heard as it opens
        // The last action, Paste, replaces the typed 5 with the clipboard's 42.
        menu->actions().constLast()->trigger();
        menu->close();
    });
    QTest::keyClick(display(), Qt::Key_F10, Qt::ShiftModifier); // as the Menu key
    QCOMPARE(offered, QStringList({"&Copy", "&Paste"}));
    QCOMPARE(shown(), "42");
    m_window->activateWindow(); // back from the menu, which the offscreen platform does not do
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(QApplication::focusWidget(), display());
    // After "+" the display still shows the first operand.
    type("+");
    QCOMPARE(shown(), "42");
    // Shift+Insert pastes 42 again as the second operand, so "=" gives 84.
    QTest::keyClick(display(), Qt::Key_Insert, Qt::ShiftModifier); // the other paste key
    type("=");
    QCOMPARE(shown(), "84");
}

// On a German layout the numeric keypad's decimal key types ",": it means the point all the same.
void CalculatorTest::numericKeypadDecimalKeyEntersThePoint()
{
    // With the keypad modifier, the comma key counts as the point: 1.5 + 1 gives 2.5.
    for (const Qt::Key key :
         {Qt::Key_1, Qt::Key_Comma, Qt::Key_5, Qt::Key_Plus, Qt::Key_1, Qt::Key_Enter}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::KeypadModifier);
    }
    QCOMPARE(shown(), "2.5");
    type("\x1b");
    // The main row's comma is ignored, so the digits join: 15 + 1 gives 16.
    type("1,5+1\r"); // the main row's comma does nothing
    QCOMPARE(shown(), "16");
}

void CalculatorTest::keyPressShowsTheKeyDownThenUp()
{
    CmdPictureBox* seven = key(30);
    const QRect up = captionBounds(*seven, 30);
    QList<QRect> painted;
    // Records the caption bounds at each paint. An event filter runs before the widget paints
    // itself, so it sees the drawing that the paint is about to show.
    struct PaintWatch : QObject
    {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                seen();
            }
            // Returning false lets each paint go through to the key.
            return false;
        }
    } watch;
    watch.seen = [&] { painted.append(captionBounds(*seven, 30)); };
    seven->installEventFilter(&watch);
    type("7");
    seven->removeEventFilter(&watch);
    // Proves that the down face was painted at least once during the typed press, and not only set
    // and reset between paints.
    QVERIFY2(painted.contains(up.translated(2, 1)), "the pressed face reached the screen");
    QCOMPARE(captionBounds(*seven, 30), up);
    QVERIFY(!hasFocusFrame(*seven));
    QCOMPARE(shown(), "7");
}

void CalculatorTest::radixOptionsReexpressTheDisplayAndEnableKeys()
{
    type("255");
    // 255 in each radix in turn, ending back in decimal.
    const std::pair<const char*, const char*> steps[] = {
        {"Hex", "FF"}, {"Oct", "377"}, {"Bin", "11111111"}, {"Roman", "CCLV"}, {"Dec", "255"}};
    for (const auto& [option, text] : steps) {
        clickOption(option);
        QCOMPARE(shown(), text);
    }
    clickOption("Bin");
    // Binary digits, sign and powers, and the sixteen keys that no mode touches.
    const std::set<int> binary = {19, 24, 25, 26, 42, 48, 49, 11, 15, 16, 18, 21,
                                  22, 27, 28, 33, 34, 39, 40, 45, 46, 50, 51};
    for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
        // The enabled state and the drawn face must agree for every key.
        QCOMPARE(key(i)->isEnabled(), binary.contains(i));
        QCOMPARE(key(i)->shown().State,
                 binary.contains(i) ? vq::kCmdButtonUp : vq::kCmdButtonDisabled);
    }
    // Changing the angle unit does not touch the display.
    clickOption("Deg"); // the angle unit leaves the display alone
    clickOption("Rad");
    QCOMPARE(shown(), "11111111");
}

void CalculatorTest::radixChangeRefusedWhileAnErrorShows()
{
    // 0 then 1/X leaves the divide-by-zero error showing.
    click(49); // 0
    click(20); // 1/X
    QCOMPARE(shown(), "ERROR - Divide by Zero");
    // An error text is drawn in red, 192,0,0.
    QCOMPARE(display()->palette().color(QPalette::Text), QColor(192, 0, 0));
    // By the mouse and by the arrow that selects: the check, and the focus the arrow moved, go
    // back to the mode in force, so the options, the keys and the keyboard follow one radix.
    clickOption("Hex");
    QVERIFY(control<QRadioButton>("Dec")->isChecked() &&
            !control<QRadioButton>("Hex")->isChecked());
    // The refusal is announced, and the focus returns to the option of the mode in force.
    QCOMPARE(said(), "Radix unchanged: clear the error first");
    QVERIFY(control<QRadioButton>("Dec")->hasFocus());
    // Clears the announcement, so the next check sees only what the arrow key caused.
    m_window->findChild<vq::Announcer*>()->announce({});
    QTest::keyClick(control<QRadioButton>("Dec"), Qt::Key_Left);
    QVERIFY(control<QRadioButton>("Dec")->isChecked());
    QVERIFY(control<QRadioButton>("Dec")->hasFocus());
    QCOMPARE(said(), "Radix unchanged: clear the error first");
    QCOMPARE(shown(), "ERROR - Divide by Zero");
    // Still decimal: key 0 stays disabled and key 12 enabled.
    QVERIFY(!key(0)->isEnabled() && key(12)->isEnabled());
    display()->setFocus();
    // Escape clears the error, after which typing works again.
    type("\x1b"
         "15a");
    QCOMPARE(shown(), "15");
    // A letter the mode cannot take is announced with the mode's name.
    QCOMPARE(said(), "A: not in Decimal mode");
    // With the error gone, the text colour is black again.
    QCOMPARE(display()->palette().color(QPalette::Text), QColor(Qt::black));
}

void CalculatorTest::invRelabelsUntilAnInverseRuns()
{
    auto* inv = control<QCheckBox>("InvCheckBox");
    // Joins the captions of the keys that Inv relabels, in the order of kInvRelabelledButtons.
    const auto captions = [this] {
        QStringList all;
        for (const int index : vq::kInvRelabelledButtons) {
            all << QString::fromStdString(key(index)->shown().Caption);
        }
        return all.join(' ');
    };
    const QString plain = "Oz-Gm Mi-Km Gal-Ltr In-Cm F - C Lb-Kg Sin Cos Tan";
    QCOMPARE(captions(), plain);
    QTest::mouseClick(inv, Qt::LeftButton);
    QCOMPARE(captions(), "Gm-Oz Km-Mi Ltr-Gal Cm-In C - F Kg-Lb Asn Acs Atn");
    // Clicking Inv hands the focus back to the display, so typing continues there.
    QCOMPARE(QApplication::focusWidget(), display());
    type("1");
    click(12);
    // Arc sine of 1 in degrees, shown with the rounding of the computed value.
    QCOMPARE(shown(), "90.0000000000001");
    // Running an inverse unchecks Inv, and the plain captions come back.
    QVERIFY(!inv->isChecked());
    QCOMPARE(captions(), plain);

    type("\x1b"); // an error text stops "Asn" at once, with "Inv" still checked
    // 0 then 1/X leaves an error showing while Inv is checked.
    click(49);
    click(20);
    QTest::mouseClick(inv, Qt::LeftButton);
    click(12);
    QVERIFY(inv->isChecked());
    // A refused key keeps the focus its click gave it.
    QCOMPARE(QApplication::focusWidget(), key(12)); // where the click put it
    type("\x1b");
    clickOption("Hex"); // "Inv" outlives C, and a disabled key keeps its new caption
    QCOMPARE(key(12)->shown().Caption, "Asn");
    QCOMPARE(key(12)->shown().State, vq::kCmdButtonDisabled);
}

void CalculatorTest::memorySurvivesCloseAndReopen()
{
    // A factory that builds a Calculator lets showWindow open and keep the keypad.
    vq::registerWindowFactory(WindowKind::Conversions,
                              [](QWidget* owner) { return new vq::Calculator(owner); });
    delete m_window;
    // Replaces the keypad created by init with one held by the window registry.
    m_window = qobject_cast<vq::Calculator*>(vq::showWindow(WindowKind::Conversions));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    type("5");
    // Stores 5 in memory.
    click(34); // MS
    clickOption("Hex");
    QTest::mouseClick(control<QCheckBox>("InvCheckBox"), Qt::LeftButton);
    control<QAction>("mnuq")->trigger();
    // Triggering the action hides the keypad.
    QVERIFY(!m_window->isVisible());
    QTest::qWait(0); // the controls go once the window is hidden

    // Shown again, it is the same object, not a new window.
    QCOMPARE(vq::showWindow(WindowKind::Conversions), m_window.data());
    // All but memory returns to the design state: display, radix, Inv and captions.
    QCOMPARE(shown(), "0.");
    QVERIFY(control<QRadioButton>("Dec")->isChecked());
    QVERIFY(!control<QCheckBox>("InvCheckBox")->isChecked());
    QVERIFY(!key(0)->isEnabled());
    QCOMPARE(key(12)->shown().Caption, "Sin");
    click(28); // MR
    // Memory recall brings back the 5 stored before the window was hidden.
    QCOMPARE(shown(), "5");
}

void CalculatorTest::aboutOpensModelessFromTheMenuAndModalFromTheIcon()
{
    // The About window deletes itself on close, which clears the QPointer held on it.
    vq::registerWindowFactory(WindowKind::About, [](QWidget*) {
        auto* about = new QWidget;
        about->setAttribute(Qt::WA_DeleteOnClose);
        return about;
    });
    // Closing and showing again reloads the keypad, which enables the menu item now that an About
    // factory exists.
    m_window->close();
    m_window->show(); // the menu item follows the factory when the window loads
    QAction* item = control<QAction>("mnuQuantovista");
    QVERIFY(item->isEnabled());
    item->trigger();
    QPointer<QWidget> about = vq::loadedWindow(WindowKind::About);
    QVERIFY(about && about->isVisible());
    // Opened from the menu, the About window does not block the keypad.
    QCOMPARE(about->windowModality(), Qt::NonModal);
    about->close();
    // Deletion on close is deferred, so the check waits for the QPointer to clear.
    QTRY_VERIFY(!about);

    Qt::WindowModality shownAs = Qt::NonModal;
    // Queued with a zero timer, this runs once events are processed during the click, while the
    // About window is open; it records the modality and closes the window.
    QTimer::singleShot(0, [&shownAs] {
        QWidget* modal = vq::loadedWindow(WindowKind::About);
        shownAs = modal->windowModality();
        modal->close();
    });
    QTest::mouseClick(control<QWidget>("About"), Qt::LeftButton);
    // Opened from the icon, the About window blocks the whole application.
    QCOMPARE(shownAs, Qt::ApplicationModal);
}

void CalculatorTest::keysAndDisplayAreAccessible()
{
    QAccessibleInterface* seven = QAccessible::queryAccessibleInterface(key(30));
    // The key must offer actions, since assistive technology presses keys through them.
    QVERIFY(seven && seven->actionInterface());
    QCOMPARE(seven->role(), QAccessible::Button);
    QCOMPARE(seven->text(QAccessible::Name), "7");
    QCOMPARE(seven->text(QAccessible::Description), ""); // the caption is the name
    QVERIFY(!seven->state().disabled);
    // The press action runs the key as a click does.
    seven->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(shown(), "7");

    // Key 0 is disabled in decimal mode: it is reported as disabled, and its press action changes
    // nothing.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(key(0));
    QVERIFY(a->state().disabled);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(shown(), "7");

    QAccessibleInterface* recall = QAccessible::queryAccessibleInterface(key(28));
    // A key whose caption is an abbreviation is named in words, with the caption as its
    // description.
    QCOMPARE(recall->text(QAccessible::Name), "Memory recall");
    QCOMPARE(recall->text(QAccessible::Description), "MR");
    // The press action's key bindings list Ctrl+R, written as the platform shows it.
    QVERIFY(recall->actionInterface()
                ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                .contains(QKeySequence("Ctrl+R").toString(QKeySequence::NativeText)));

    QAccessibleInterface* output = QAccessible::queryAccessibleInterface(display());
    QCOMPARE(output->role(), QAccessible::EditableText);
    // The display is editable text that is read-only; its value is the text shown.
    QVERIFY(output->state().readOnly);
    QCOMPARE(output->text(QAccessible::Value), "7");
    QCOMPARE(output->text(QAccessible::Name), "Display");
    QCOMPARE(output->text(QAccessible::Description), ""); // the tooltip is not read each time
    QVERIFY(output->textInterface());
    // The text interface gives the same text, from 0 up to its character count.
    QCOMPARE(output->textInterface()->text(0, output->textInterface()->characterCount()), "7");

    // Ctrl+C on the display copies its text.
    QTest::keyClick(display(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "7");
}

void CalculatorTest::everyKeyHasItsOwnSpokenName()
{
    // Both caption sets must give names with no duplicate within a set.
    for (const bool inverse : {false, true}) {
        if (control<QCheckBox>("InvCheckBox")->isChecked() != inverse) {
            clickOption("InvCheckBox");
        }
        std::set<QString> names;
        for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(key(i));
            const QString name = face->text(QAccessible::Name);
            const QString caption = QString::fromStdString(key(i)->shown().Caption);
            // insert reports false for a name already used, which fails with that name.
            QVERIFY2(names.insert(name).second, qPrintable(name));
            // The drawn caption stays with the name, as the name itself or as its description.
            QVERIFY(name == caption || face->text(QAccessible::Description) == caption);
        }
    }
    // These names are read after the loop, so with Inv checked.
    const std::pair<int, const char*> inverseNames[] = {{11, "Clear"},
                                                        {15, "Clear entry"},
                                                        {33, "Multiply"},
                                                        {8, "X"},
                                                        {12, "Arc sine"},
                                                        {17, "Grams to ounces"},
                                                        {47, "Celsius to Fahrenheit"}};
    for (const auto& [index, name] : inverseNames) {
        QCOMPARE(QAccessible::queryAccessibleInterface(key(index))->text(QAccessible::Name), name);
    }
}

// Assistive technology "toggles" the options; the keypad must follow as it does a click.
void CalculatorTest::optionActionsRunTheirHandlersOnce()
{
    // Goes through the toggle action, as assistive technology does, never through a click.
    const auto toggle = [this](const char* name) {
        QAccessibleInterface* option =
            QAccessible::queryAccessibleInterface(control<QAbstractButton>(name));
        QVERIFY(option->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        option->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    type("255");
    toggle("Hex");
    QCOMPARE(shown(), "FF");
    // Hexadecimal enables key 5 and disables key 12 (Sin), as a click on the option would.
    QVERIFY(key(5)->isEnabled());
    QVERIFY(!key(12)->isEnabled());
    // The accessible state follows the new check.
    QVERIFY(
        QAccessible::queryAccessibleInterface(control<QAbstractButton>("Hex"))->state().checked);
    toggle("Dec");
    QCOMPARE(shown(), "255");

    type("\x1b"
         "30");
    toggle("Rad");
    click(12);
    // Sine of 30 in radians.
    QCOMPARE(shown(), "-0.988031624092862");

    toggle("InvCheckBox");
    QVERIFY(control<QCheckBox>("InvCheckBox")->isChecked());
    QCOMPARE(key(12)->shown().Caption, "Asn");
    // Unchecked by hand, Inv gives back the plain captions with no inverse run.
    toggle("InvCheckBox"); // unchecking by hand restores the captions without an operation
    QCOMPARE(key(12)->shown().Caption, "Sin");
    type("\x1b"
         "1");
    toggle("InvCheckBox");
    click(12); // the inverse runs once and clears the box
    // Arc sine of 1 in radians, which is pi / 2.
    QCOMPARE(shown(), "1.5707963267949");
    QVERIFY(!control<QCheckBox>("InvCheckBox")->isChecked());

    // Refused while an error shows: the check stays on the mode in force.
    type("\x1b");
    // After Escape, 1/X of 0 leaves an error showing.
    click(20);
    toggle("Hex");
    // The toggle is refused; decimal stays checked and key 5 stays disabled.
    QVERIFY(control<QRadioButton>("Dec")->isChecked());
    QVERIFY(!key(5)->isEnabled());
}

void CalculatorTest::spaceArrowsAndShortcutsReachEveryKey()
{
    type("30");
    key(12)->setFocus();
    // A key with the focus shows its dotted frame.
    QVERIFY(hasFocusFrame(*key(12)));
    QTest::keyPress(key(12), Qt::Key_Space);
    QCOMPARE(key(12)->shown().State, vq::kCmdButtonDown);
    // Space draws the key down, but the key runs only on release, as with a click.
    QCOMPARE(shown(), "30"); // counts on release, as a click does
    QTest::keyRelease(key(12), Qt::Key_Space);
    // Sine of 30 in degrees.
    QCOMPARE(shown(), "0.5");
    QCOMPARE(key(12)->shown().State, vq::kCmdButtonUp);
    // Running the key moved the focus to the display.
    QVERIFY(display()->hasFocus());

    // Arrows walk the grid over empty cells and disabled keys.
    struct Step
    {
        int from;
        Qt::Key arrow;
        int to;
    };
    // Arrows skip empty cells and disabled keys. Where no enabled key lies in a direction, as
    // above or left of 12 or below 49, the focus stays put.
    const Step steps[] = {{30, Qt::Key_Right, 31}, {30, Qt::Key_Up, 24},   {12, Qt::Key_Up, 12},
                          {12, Qt::Key_Left, 12},  {49, Qt::Key_Down, 49}, {16, Qt::Key_Down, 22}};
    for (const auto& [from, arrow, to] : steps) {
        key(from)->setFocus();
        QTest::keyClick(key(from), arrow);
        QVERIFY2(key(to)->hasFocus(), qPrintable(QString("%1 -> %2").arg(from).arg(to)));
    }

    // Shortcuts of the keys that have no character of their own.
    display()->setFocus();
    type("\x1b"
         "5");
    // Ctrl+S stores 5 in memory, and Delete, clearing the entry, leaves "0.".
    QTest::keyClick(display(), Qt::Key_S, Qt::ControlModifier); // MS
    QTest::keyClick(display(), Qt::Key_Delete);                 // CE
    QCOMPARE(shown(), "0.");
    QTest::keyClick(display(), Qt::Key_R, Qt::ControlModifier); // MR
    QCOMPARE(shown(), "5");
    // "q" squares 5 to give 25.
    type("q");
    QCOMPARE(shown(), "25");
    // F9 changes the sign; the second press restores 25, which is 19 in hexadecimal.
    QTest::keyClick(display(), Qt::Key_F9);
    QCOMPARE(shown(), "-25");
    QTest::keyClick(display(), Qt::Key_F9);
    clickOption("Hex");
    QCOMPARE(shown(), "19");
    // 0x19 squared is 625, which is 271 in hexadecimal, and F9 leaves it positive.
    type("q");                              // "q" squares in hexadecimal as well
    QTest::keyClick(display(), Qt::Key_F9); // "+/-" acts in decimal mode only
    QCOMPARE(shown(), "271");
    type("s"); // Sine is disabled outside decimal mode, so its letter does nothing
    QCOMPARE(shown(), "271");
}

void CalculatorTest::tabEntersAnOptionGroupAtItsCheckedOption()
{
    display()->setFocus();
    // Tab enters the radix group at its checked option, Dec.
    QTest::keyClick(display(), Qt::Key_Tab);
    QVERIFY(control<QRadioButton>("Dec")->hasFocus());
    // The next Tab leaves the radix group for the angle group instead of moving to another radix
    // option.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(control<QRadioButton>("Deg")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // An arrow in a group both moves the focus and checks, so Rad becomes the unit.
    QVERIFY(control<QRadioButton>("Rad")->isChecked()); // an arrow selects, as a click does

    type("255");
    display()->setFocus();
    QTest::keyClick(display(), Qt::Key_Tab);
    // Left from Dec lands on Hex and checks it, re-expressing 255 as FF.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QVERIFY(control<QRadioButton>("Hex")->hasFocus());
    QCOMPARE(shown(), "FF");
    display()->setFocus();
    QTest::keyClick(display(), Qt::Key_Tab);
    // Coming back by Tab, the group is entered at Hex, now the checked option.
    QVERIFY(control<QRadioButton>("Hex")->hasFocus());
}

void CalculatorTest::aboutPictureOpensFromTheKeyboard()
{
    vq::registerWindowFactory(WindowKind::About, [](QWidget*) {
        auto* about = new QWidget;
        about->setAttribute(Qt::WA_DeleteOnClose);
        return about;
    });
    m_window->close();
    m_window->show();
    QWidget* about = control<QWidget>("About");
    // The picture accepts focus from Tab, so it can be reached without a mouse.
    QCOMPARE(about->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    Qt::WindowModality shownAs = Qt::NonModal;
    // Records the modality of the About window and closes it from inside the event processing that
    // Space starts.
    QTimer::singleShot(0, [&shownAs] {
        QWidget* modal = vq::loadedWindow(WindowKind::About);
        shownAs = modal->windowModality();
        modal->close();
    });
    about->setFocus();
    // Space on the focused picture opens the About window as a click on it does: modal.
    QTest::keyClick(about, Qt::Key_Space);
    QCOMPARE(shownAs, Qt::ApplicationModal);
}

void CalculatorTest::enterWorksTheFocusedControlAndIsEqualsOnTheDisplay()
{
    display()->setFocus();
    type("2+3");
    QTest::keyClick(display(), Qt::Key_Return);
    QCOMPARE(shown(), "5");
    // With nothing pending, Enter is not repeated; it is announced instead.
    QTest::keyClick(display(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(said(), "Nothing to calculate"); // not the display again, which sounds like a result

    key(30)->setFocus(); // "7", pressed as Space would
    // Return on a focused key presses that key rather than "=", then hands the focus to the
    // display.
    QTest::keyClick(key(30), Qt::Key_Return);
    QCOMPARE(shown(), "7");
    QVERIFY(display()->hasFocus());
    control<QCheckBox>("InvCheckBox")->setFocus();
    // Return toggles the focused Inv box and checks the focused Rad option, again without "=".
    QTest::keyClick(control<QCheckBox>("InvCheckBox"), Qt::Key_Return);
    QVERIFY(control<QCheckBox>("InvCheckBox")->isChecked());
    control<QRadioButton>("Rad")->setFocus();
    QTest::keyClick(control<QRadioButton>("Rad"), Qt::Key_Return);
    QVERIFY(control<QRadioButton>("Rad")->isChecked());
    QCOMPARE(shown(), "7"); // none of them was "="

    bool opened = false;
    // Records that a window was made and closes it on the next pass of the event loop.
    vq::registerWindowFactory(WindowKind::About, [&opened](QWidget*) {
        opened = true;
        auto* about = new QWidget;
        about->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, about, &QWidget::close);
        return about;
    });
    type("+1");
    control<QWidget>("About")->setFocus();
    // Return on the picture opens the About window; if it were "=", the display would show 8, not
    // the pending 1.
    QTest::keyClick(control<QWidget>("About"), Qt::Key_Return);
    QVERIFY(opened);
    QCOMPARE(shown(), "1");
}

// Prints how long key presses take with the largest Roman numeral shown; no time is asserted.
void CalculatorTest::keyPressWithMillionsOfRomanDigitsShown()
{
    // The largest 32-bit signed value, stored in memory and recalled as a Roman numeral.
    type("2147483647");
    click(34); // MS
    QElapsedTimer timer;
    // Events are processed before the clock is read, so the paints that follow a press count in
    // its time.
    const auto measure = [&timer](const char* what, const std::function<void()>& press) {
        timer.start();
        press();
        QCoreApplication::processEvents(); // the paints that follow
        qInfo("%-36s %8.1f ms", what, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    };
    measure("Roman option, display re-expressed", [this] { clickOption("Roman"); });
    measure("MR", [this] { click(28); });
    // 2147483647 is 2147483 Ms followed by DCXLVII, 7 letters, so the numeral has 2147490
    // characters.
    QCOMPARE(display()->utf8().size(), 2147490U);
    const std::string numeral = display()->utf8();
    // visibleRange gives the first and the past-the-end index shown; after the recall the end of
    // the numeral is in view.
    QCOMPARE(display()->visibleRange().second, 2147490U); // the end shows
    QTest::keyClick(display(), Qt::Key_Home);
    QCOMPARE(display()->visibleRange().first, 0U);
    QTest::keyClick(display(), Qt::Key_End);
    QCOMPARE(display()->visibleRange().second, 2147490U);
    measure("typed I", [] { type("i"); });
    QCOMPARE(display()->utf8().size(), 2147491U);
    measure("typed Backspace", [] { type("\b"); });
    measure("typed +", [] { type("+"); });
    measure("typed Escape", [] { type("\x1b"); });
    // Escape clears even a numeral of this length.
    QCOMPARE(shown(), "0.");
    QGuiApplication::clipboard()->setText(QString::fromStdString(numeral));
    measure("Ctrl+V of the numeral",
            [this] { QTest::keyClick(display(), Qt::Key_V, Qt::ControlModifier); });
    // The copied numeral pastes back unchanged.
    QCOMPARE(display()->utf8(), numeral);
}

// Left, Right, Ctrl+Left, Ctrl+Right, Home and End move a caret that assistive technology sees,
// word by word as a line edit does, the longest numeral included, and the text scrolls with it.
void CalculatorTest::caretKeysMoveThroughTheDisplay()
{
    const auto caret = [this] {
        // The caret's position as assistive technology reads it through the display's text
        // interface.
        return QAccessible::queryAccessibleInterface(display())->textInterface()->cursorPosition();
    };
    const auto key = [this](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(display(), static_cast<Qt::Key>(code), modifiers);
    };
    type("1/0=");
    QCOMPARE(shown(), "ERROR - Divide by Zero");
    // "ERROR - Divide by Zero" is 22 characters long, and the caret starts at its end.
    QCOMPARE(caret(), 22);
    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int caret;
    };
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, 21},      {Qt::Key_Left, Qt::ControlModifier, 18}, // "Zero"
        {Qt::Key_Left, Qt::ControlModifier, 15},                                          // "by"
        {Qt::Key_Home, Qt::NoModifier, 0},       {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_Right, Qt::NoModifier, 1},      {Qt::Key_Right, Qt::ControlModifier, 6}, // "-"
        {Qt::Key_Right, Qt::ControlModifier, 8}, // "Divide"
        {Qt::Key_End, Qt::NoModifier, 22},       {Qt::Key_Right, Qt::NoModifier, 22}};
    for (const Step& step : steps) {
        key(step.key, step.modifiers);
        QCOMPARE(caret(), step.caret);
    }
    type("\x1b"); // a new text puts the caret at its end
    // Escape shows "0.", which puts the caret at 2.
    QCOMPARE(caret(), 2);

    type("2147483647");
    clickOption("Roman");
    display()->setFocus();
    QCOMPARE(caret(), 2147490);
    key(Qt::Key_Left, Qt::ControlModifier); // the last of the lines a screen reader is given
    // Ctrl+Left from the end of the numeral moves back 50 characters.
    QCOMPARE(caret(), 2147440);
    key(Qt::Key_Home);
    QCOMPARE(caret(), 0);
    // Home scrolls the text back to its start.
    QCOMPARE(display()->visibleRange().first, 0U);
    const std::size_t shownEnd = display()->visibleRange().second;
    // Moving right up to the last index shown scrolls nothing; one more step scrolls by exactly
    // one character.
    for (std::size_t i = 0; i < shownEnd; ++i) {
        key(Qt::Key_Right);
    }
    QCOMPARE(display()->visibleRange().first, 0U); // at the edge: nothing scrolled yet
    key(Qt::Key_Right);
    QCOMPARE(display()->visibleRange().second, shownEnd + 1);
    key(Qt::Key_End);
    // End scrolls to the numeral's end.
    QCOMPARE(display()->visibleRange().second, 2147490U);
}

// Where the focus moves to the display a screen reader reads it; everything else is announced.
void CalculatorTest::saysWhatEachPressChangedOnce()
{
    const auto* announcer = m_window->findChild<vq::Announcer*>();
    // Reads the window's announcer directly, in place of the member helper, which finds it by
    // object name.
    const auto said = [announcer] { return announcer->said(); };
    display()->setFocus();
    type("12.");
    // The typed point is spoken as a word.
    QCOMPARE(said(), "12 point");
    QTest::keyClick(display(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S announces the value stored.
    QCOMPARE(said(), "Memory 12");
    QTest::keyClick(display(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(control<QCheckBox>("InvCheckBox")->isChecked());
    QCOMPARE(said(), "Inv on");
    type("\x1b"
         ".5s");
    QCOMPARE(shown(), "30");
    // Arc sine of 0.5 with Inv on is 30. The result is spoken together with Inv turning off, since
    // the focus did not move.
    QCOMPARE(said(), "30, Inv off");
    QVERIFY(!control<QCheckBox>("InvCheckBox")->isChecked());

    // Conversions have shortcuts; in another mode they and typed keys say why nothing happened.
    QTest::keyClick(display(), Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O converts the 30 shown from ounces to grams.
    QCOMPARE(said(), "850.4856939"); // 30 ounces in grams
    clickOption("Hex");
    // 850 in hexadecimal is 352, which is 3 * 256 + 5 * 16 + 2.
    QCOMPARE(said(), "352");
    display()->setFocus();
    type("s");
    // A typed key disabled in this mode says why it did nothing.
    QCOMPARE(said(), "Sine: not in Hex mode");
    QTest::keyClick(display(), Qt::Key_F, Qt::ControlModifier);
    // The shortcut is refused the same way, and the display keeps 352.
    QCOMPARE(said(), "Fahrenheit to Celsius: not in Hex mode");
    QCOMPARE(shown(), "352");
    clickOption("Rad"); // a click gives the option the focus, and it is read
    // Nothing new is announced for a click, because the option that took the focus is read by the
    // screen reader.
    QCOMPARE(said(), "Fahrenheit to Celsius: not in Hex mode");
    display()->setFocus(); // a screen reader's own action changes the unit from elsewhere
    QAccessible::queryAccessibleInterface(control<QAbstractButton>("Grad"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    // A toggle action with the focus elsewhere is announced by the unit's name.
    QCOMPARE(said(), "Grads");

    // A Space-pressed key hands the focus to the display, which is then read: only the rest is
    // announced.
    clickOption("Dec");
    type("\x1b");
    key(34)->setFocus(); // MS
    QTest::keyClick(key(34), Qt::Key_Space);
    QVERIFY(display()->hasFocus());
    // Space on MS moves the focus to the display, which is read, so only the memory change is
    // announced.
    QCOMPARE(said(), "Memory 0");
    key(30)->setFocus();
    const QString before = said();
    QTest::keyClick(key(30), Qt::Key_Space); // "7", read with the display's focus
    QCOMPARE(shown(), "7");
    // Space on 7 adds nothing to the announcements, since reading the display already covers it.
    QCOMPARE(said(), before);

    // Divides by zero, leaving an error showing, so the next radix change is refused.
    type("/0=");
    clickOption("Bin");
    QCOMPARE(said(), "Radix unchanged: clear the error first");
}

QTEST_MAIN(CalculatorTest)
#include "calculator_test.moc"

/*
 * Drives the about window through the window registry in app/windows: each test shows it over a
 * visible owner widget and checks its size, scrolling label, closing keys, modality, placement,
 * ownership or painted gradient, and cleanup calls deleteWindows after each test. initTestCase
 * registers the window's factory once, before any showWindow call needs it. init places and
 * exposes the owner first, because the centring and transient-parent checks measure against it.
 */
#include "about/frm_about_box.h"
#include "about/gradient_painter.h"
#include "app/windows.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using vq::WindowKind;

class FrmAboutBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadsTheTextBelowItsBoxAndScrollsItUp();
    void closesWithEscOrCloseAndLoadsAfreshNextTime_data();
    void closesWithEscOrCloseAndLoadsAfreshNextTime();
    void modalShowingWaitsUntilClosedModelessDoesNot();
    void gradientRunsFromBlackToBlueBehindTheControls();
    void sitsCentredOnItsOwnerAndGoesBackWhenMoved();
    void isTransientForItsOwnerAndOutlivesIt();
    void paintsLeftToRightForAnyOtherDirection();

private:
    // Finds a control by object name anywhere below the window; in a debug build the assertion
    // stops at once with the missing name instead of letting the test dereference null.
    template <class T> static T* control(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(name);
        Q_ASSERT_X(found, "control", name);
        return found;
    }
    // The scrolling label's top in pixels; the tests compare it with twips divided by 15, so 2055
    // twips is 137.
    static int labelTop(QWidget* window)
    {
        return control<QLabel>(window, "lblScrollingText")->y();
    }
    // A window destroyed by deferred deletion only goes once posted DeferredDelete events are
    // sent, so they are sent first; the window counts as unloaded only when the pointer is null
    // and the registry holds no about window.
    static bool unloaded(const QPointer<QWidget>& window)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull() && vq::loadedWindow(WindowKind::About) == nullptr;
    }

    // Lives as long as the test object, so every test shows the about window over the same owner.
    QWidget m_owner;
};

void FrmAboutBoxTest::initTestCase()
{
    vq::registerWindowFactory(WindowKind::About,
                              [](QWidget* owner) { return new vq::frmAboutBox(owner); });
}

void FrmAboutBoxTest::init()
{
    // Showing and waiting again is needed because isTransientForItsOwnerAndOutlivesIt closes the
    // owner.
    m_owner.setGeometry(100, 80, 420, 330);
    m_owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_owner));
}

void FrmAboutBoxTest::cleanup()
{
    vq::deleteWindows();
}

void FrmAboutBoxTest::loadsTheTextBelowItsBoxAndScrollsItUp()
{
    QWidget* window = vq::showWindow(WindowKind::About, &m_owner);
    QCOMPARE(window->windowTitle(), "About Quantovista");
    QCOMPARE(window->size(), QSize(251, 228)); // 3765 x 3420 twips
    QVERIFY(
        !(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(control<QLabel>(window, "lblScrollingText")->text(),
             "Quantovista-a Scientific Calculator\r\n\r\n"
             "* Roman, Hex, Decimal, Octal and Binary\r\n* Degs, Rads and Grads.\r\n"
             "* Standard Trig functions.\r\n* Factorial, Sqr, Inverse, Square, Cube, X^Y.");
    QCOMPARE(labelTop(window), 137); // 2055 twips: just below the box
    // Read at each tick rather than between waits: a busy machine can run two ticks in one wait.
    QList<int> tops;
    // The connection's context: it is destroyed when the test returns, which disconnects the
    // lambda before tops and window go out of scope.
    const QObject reading;
    connect(control<QTimer>(window, "ScrollingText"), &QTimer::timeout, &reading,
            [&] { tops.append(labelTop(window)); });
    QTRY_VERIFY(tops.size() >= 2);
    // Each tick lifts the label one pixel, 15 twips: 137, then 136, then 135.
    QCOMPARE(tops.first(2), QList<int>({136, 135}));
}

void FrmAboutBoxTest::closesWithEscOrCloseAndLoadsAfreshNextTime_data()
{
    QTest::addColumn<int>("key"); // 0: a click
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Close") << 0;
    QTest::newRow("Enter on Close") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter on Close") << int(Qt::Key_Enter);
    QTest::newRow("Space on Close") << int(Qt::Key_Space);
}

void FrmAboutBoxTest::closesWithEscOrCloseAndLoadsAfreshNextTime()
{
    QFETCH(int, key);
    QPointer<QWidget> window = vq::showWindow(WindowKind::About, &m_owner);
    // Waiting until the label has moved proves scrolling had begun, so 137 after showing again
    // means a fresh load, not the kept window.
    QTRY_VERIFY(labelTop(window) < 137);
    auto* close = control<QPushButton>(window, "cbClose");
    if (key != 0) {
        QTest::keyClick(close, Qt::Key(key));
    } else {
        QTest::mouseClick(close, Qt::LeftButton);
    }
    QVERIFY(unloaded(window));

    window = vq::showWindow(WindowKind::About, &m_owner);
    QCOMPARE(labelTop(window), 137);
}

void FrmAboutBoxTest::modalShowingWaitsUntilClosedModelessDoesNot()
{
    QPointer<QWidget> window = vq::showWindow(WindowKind::About, &m_owner);
    QVERIFY(window->isVisible());
    // Shown modeless, no widget is the active modal one.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(unloaded(window));

    bool blockedWhileShown = false;
    bool returned = false;
    // A zero-delay timer fires only once an event loop runs, which the test expects inside
    // showWindowModal; there it sees the window before the call returns and closes it with Esc so
    // the call can return.
    QTimer::singleShot(0, [&] {
        window = vq::loadedWindow(WindowKind::About);
        blockedWhileShown =
            !returned && window->isVisible() && QApplication::activeModalWidget() == window.data();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    vq::showWindowModal(WindowKind::About, &m_owner);
    returned = true;
    QVERIFY(blockedWhileShown);
    QVERIFY(unloaded(window));
}

// Without the see-through picture over it, each row of pixels shows the last of its fifteen
// lines: the top row the line at 14 twips, the bottom row the line at 3419.
void FrmAboutBoxTest::gradientRunsFromBlackToBlueBehindTheControls()
{
    QWidget* window = vq::showWindow(WindowKind::About, &m_owner);
    control<QWidget>(window, "Image1")->hide();
    const QImage picture = window->grab().toImage();
    for (int x : {0, 250}) { // beside the box and the button
        // A straight blend over 3420 twips: the line at 14 gives blue 14*255/3420, about 1.04, so
        // 1; the line at 1709 about 127.4, so 127; the line at 3419 about 254.9, so 255.
        QCOMPARE(picture.pixelColor(x, 0), QColor(0, 0, 1));
        QCOMPARE(picture.pixelColor(x, 113), QColor(0, 0, 127));
        QCOMPARE(picture.pixelColor(x, 227), QColor(0, 0, 255));
    }
}

void FrmAboutBoxTest::sitsCentredOnItsOwnerAndGoesBackWhenMoved()
{
    QWidget* window = vq::showWindow(WindowKind::About, &m_owner);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint centre = m_owner.frameGeometry().center();
    // Frame geometries include decorations; two pixels of Manhattan distance allow for halving odd
    // sizes.
    QVERIFY((window->frameGeometry().center() - centre).manhattanLength() <= 2);

    const QRect place = window->geometry();
    window->setGeometry(place.translated(60, 40)); // as a window manager would for the user
    // QTRY_COMPARE waits, as the move back may come after further events.
    QTRY_COMPARE(window->geometry(), place);
}

void FrmAboutBoxTest::isTransientForItsOwnerAndOutlivesIt()
{
    QPointer<QWidget> window = vq::showWindow(WindowKind::About, &m_owner);
    QCOMPARE(window->parentWidget(), nullptr); // a top-level window of its own
    QCOMPARE(window->windowHandle()->transientParent(), m_owner.windowHandle());

    m_owner.close(); // its native window goes with it
    // Sends posted events so the owner's closing has taken effect before the checks.
    QCoreApplication::sendPostedEvents();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowHandle()->transientParent(), nullptr);
}

// 30 pixels are 450 twips: the first column shows the line at 14, the last the line at 449.
void FrmAboutBoxTest::paintsLeftToRightForAnyOtherDirection()
{
    QWidget window;
    window.resize(30, 20);
    vq::Gradient::PaintGradient(&window, 16777215, 0, -1);
    const QImage picture = window.grab().toImage();
    for (int y : {0, 19}) {
        // White to black over 450 twips: the line at 14 gives 255 - 14*255/450, about 247.1, so
        // 247; the line at 449 gives about 0.57, so 1.
        QCOMPARE(picture.pixelColor(0, y), QColor(247, 247, 247));
        QCOMPARE(picture.pixelColor(29, y), QColor(1, 1, 1));
    }
}

QTEST_MAIN(FrmAboutBoxTest)
#include "frm_about_box_test.moc"

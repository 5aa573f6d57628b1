#include "app/desktop_identity.h"
#include "app/start.h"
#include "app/windows.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

using vq::WindowKind;

// The program's windows on a real Wayland compositor (scripts/wayland_smoke.sh starts one): each
// opens the way the program opens it, the about window is transient for its opener, and Qt has
// nothing to warn about on the way.
class WaylandSmokeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void calculatorsOpen();
    void aboutBelongsToTheWindowThatOpensIt();
    void aboutStaysWhenItsOpenerCloses();
    void aboutOpensModalFromTheKeypadImage();

private:
    static QWidget* open(WindowKind kind);
    static QWidget* openAboutFrom(QWidget* opener, const char* item);
    static void closeAbout();

    QPointer<QWidget> m_main;
};

void WaylandSmokeTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "wayland");
    QApplication::setQuitOnLastWindowClosed(false);
    m_main = vq::startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QCOMPARE(QGuiApplication::desktopFileName(), vq::kDesktopId); // the app id Qt sends
}

void WaylandSmokeTest::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
}

void WaylandSmokeTest::cleanupTestCase()
{
    vq::deleteWindows();
}

QWidget* WaylandSmokeTest::open(WindowKind kind)
{
    QWidget* window = vq::showWindow(kind);
    if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
        return nullptr;
    }
    return window;
}

QWidget* WaylandSmokeTest::openAboutFrom(QWidget* opener, const char* item)
{
    auto* action = opener->findChild<QAction*>(item);
    if (action == nullptr) {
        return nullptr;
    }
    action->trigger();
    QWidget* about = vq::loadedWindow(WindowKind::About);
    if (about == nullptr || !QTest::qWaitForWindowExposed(about)) {
        return nullptr;
    }
    return about;
}

void WaylandSmokeTest::closeAbout()
{
    QPointer<QWidget> about = vq::loadedWindow(WindowKind::About);
    about->close();
    QTRY_VERIFY(!about);
}

void WaylandSmokeTest::calculatorsOpen()
{
    QVERIFY(open(WindowKind::Conversions) != nullptr);
    QVERIFY(open(WindowKind::Sunrise) != nullptr);
    QVERIFY(open(WindowKind::Main) == m_main); // already open: only brought to the front
}

void WaylandSmokeTest::aboutBelongsToTheWindowThatOpensIt()
{
    QWidget* keypad = open(WindowKind::Conversions);
    QVERIFY(keypad != nullptr);
    for (QWidget* opener : {m_main.data(), keypad}) {
        QWidget* about =
            openAboutFrom(opener, opener == keypad ? "mnuQuantovista" : "mnuHelpAboutQuantovista");
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowHandle()->transientParent(), opener->windowHandle());
        QCOMPARE(about->windowModality(), Qt::NonModal);
        closeAbout();
    }
}

// The keypad only hides when it closes and the main window unloads; neither takes its about
// window along.
void WaylandSmokeTest::aboutStaysWhenItsOpenerCloses()
{
    QWidget* keypad = open(WindowKind::Conversions);
    QVERIFY(keypad != nullptr);
    QPointer<QWidget> about = openAboutFrom(keypad, "mnuQuantovista");
    QVERIFY(about);
    keypad->close();
    QTest::qWait(50);
    QVERIFY(about && about->isVisible());
    QCOMPARE(open(WindowKind::Conversions), keypad);
    closeAbout();

    about = openAboutFrom(m_main, "mnuHelpAboutQuantovista");
    QVERIFY(about);
    m_main->close();
    QTRY_VERIFY(!m_main);
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowHandle()->transientParent(), nullptr);
    m_main = open(WindowKind::Main);
    QVERIFY(m_main);
    closeAbout();
}

void WaylandSmokeTest::aboutOpensModalFromTheKeypadImage()
{
    QWidget* keypad = open(WindowKind::Conversions);
    QVERIFY(keypad != nullptr);
    auto* image = keypad->findChild<QWidget*>("About");
    QVERIFY(image != nullptr);
    bool exposed = false;
    bool modal = false;
    QWindow* parent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* about = vq::loadedWindow(WindowKind::About);
        exposed = QTest::qWaitForWindowExposed(about);
        modal = QApplication::activeModalWidget() == about;
        parent = about->windowHandle()->transientParent();
        about->close();
    });
    QTest::mouseClick(image, Qt::LeftButton); // returns once the modal window has closed
    QVERIFY(exposed);
    QVERIFY(modal);
    QCOMPARE(parent, keypad->windowHandle());
    QTRY_COMPARE(vq::loadedWindow(WindowKind::About), nullptr);
}

QTEST_MAIN(WaylandSmokeTest)
#include "wayland_smoke_test.moc"

#include "app/desktop_identity.h"
#include "app/start.h"
#include "app/windows.h"

#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#if __has_include(<link.h>)
#include <dlfcn.h>
#include <link.h>
#define VQ_PIN_GRAPHICS_DRIVERS
#endif

using vq::WindowKind;

namespace {

void leakOneBlock()
{
    char* volatile block = new char[64];
    static_cast<void>(block);
}

// With VQ_SMOKE_TEST_LEAKS set, every paint leaves a block behind that nothing points to, as a leak
// in the windows' own code would while Wayland drives their painting: the run must then fail
// and name it (ctest's wayland_smoke_reports_leaks in a sanitizer build).
class LeakOnEveryPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            leakOneBlock();
        }
        return false;
    }
};

} // namespace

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
    static void pinGraphicsDrivers();

    QPointer<QWidget> m_main;
};

void WaylandSmokeTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "wayland");
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("VQ_SMOKE_TEST_LEAKS")) {
        qApp->installEventFilter(new LeakOnEveryPaint(qApp));
    }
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
    pinGraphicsDrivers();
}

// Qt's Wayland surfaces bring in Mesa's DRI driver through EGL, which unloads it when EGL is
// terminated at exit; blocks that only the driver's own globals still point to would then look
// leaked to the sanitizer's leak check, which runs after that. Keeping the driver loaded until the
// process ends lets the check see them as the driver's, while it still reports any block nothing
// points to, as before.
void WaylandSmokeTest::pinGraphicsDrivers()
{
#ifdef VQ_PIN_GRAPHICS_DRIVERS
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view path = info->dlpi_name;
            if (path.find("/dri/") != std::string_view::npos && path.ends_with("_dri.so")) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(path);
            }
            return 0;
        },
        &drivers);
    // Outside the walk: it holds the loader's lock.
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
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

#include "app/windows.h"
#include "expression/frm_main.h"
#include "keypad/calculator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

// The keypad opened from the main window's menu on a virtual screen with a window manager and a
// panel (on_desktop.sh), at the desktop scale QT_SCALE_FACTOR and a panel of VQ_PANEL device
// pixels along the bottom: its whole frame, title bar included, lies in the screen's available
// area, and every caption shows whole. Prints where the frame stands.
class CalculatorOnDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeFrameOnTheAvailableArea();

private:
    void addPanel(int devicePixels);

    QWidget* m_panel = nullptr;
};

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply); // xcb gives its replies from malloc
    return found;
}

QString placeOf(const QRect& rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

// A dock along the bottom edge that reserves its height, as a desktop's panel does.
void CalculatorOnDesktopTest::addPanel(int devicePixels)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11 != nullptr);
    xcb_connection_t* connection = x11->connection();
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen->devicePixelRatio();
    const QSize device = (QSizeF(screen->geometry().size()) * ratio).toSize();

    m_panel = new QWidget(nullptr, Qt::FramelessWindowHint);
    m_panel->setGeometry(0, static_cast<int>(std::lround((device.height() - devicePixels) / ratio)),
                         screen->geometry().width(),
                         static_cast<int>(std::lround(devicePixels / ratio)));
    m_panel->winId();
    const auto window = static_cast<xcb_window_t>(m_panel->winId());
    const xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    const auto bottom = static_cast<std::uint32_t>(devicePixels);
    const auto right = static_cast<std::uint32_t>(device.width() - 1);
    // left, right, top, bottom, then the first and last pixel each of them spans
    const std::uint32_t strut[12] = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, right};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atom(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_flush(connection);
    m_panel->show();
    // The window manager takes the panel out of the work area, and Qt hears of it.
    const int available = static_cast<int>(std::lround((device.height() - devicePixels) / ratio));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(screen->availableGeometry().bottom() + 1 - available) <= 1,
                             30000);
}

void CalculatorOnDesktopTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    addPanel(qEnvironmentVariableIntValue("VQ_PANEL"));
    vq::registerWindowFactory(vq::WindowKind::Conversions,
                              [](QWidget* owner) { return new vq::Calculator(owner); });
}

void CalculatorOnDesktopTest::cleanupTestCase()
{
    vq::deleteWindows();
    delete m_panel;
}

void CalculatorOnDesktopTest::wholeFrameOnTheAvailableArea()
{
    vq::frmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_VERIFY_WITH_TIMEOUT(main.frameGeometry().top() < main.geometry().top(), 30000);

    main.findChild<QAction*>("mb")->trigger(); // Ctrl+C, as a user opens it
    const QPointer<QWidget> keypad = vq::loadedWindow(vq::WindowKind::Conversions);
    QVERIFY(keypad);
    QVERIFY(QTest::qWaitForWindowExposed(keypad));
    // The frame is known once the window manager has put its title bar around the window.
    QTRY_VERIFY_WITH_TIMEOUT(keypad->frameGeometry().top() < keypad->geometry().top(), 30000);

    QScreen* screen = keypad->screen();
    const QRect area = screen->availableGeometry();
    const QRect frame = keypad->frameGeometry();
    const qreal ratio = screen->devicePixelRatio();
    const QRect device(QPoint(qRound(frame.x() * ratio), qRound(frame.y() * ratio)),
                       QSize(qRound(frame.width() * ratio), qRound(frame.height() * ratio)));
    qInfo("screen %s at %.0f %%, available %s; keypad frame %s (device pixels %s), title bar %d, "
          "keys of %d pixels",
          qPrintable(placeOf(screen->geometry())), ratio * 100, qPrintable(placeOf(area)),
          qPrintable(placeOf(frame)), qPrintable(placeOf(device)),
          keypad->geometry().top() - frame.top(),
          keypad->findChild<QWidget*>("pbButton(0)")->width());
    QVERIFY2(area.contains(frame), qPrintable(placeOf(frame) + " outside " + placeOf(area)));

    for (const QAbstractButton* option : keypad->findChildren<QAbstractButton*>()) {
        QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
    }
}

QTEST_MAIN(CalculatorOnDesktopTest)
#include "calculator_on_desktop_test.moc"

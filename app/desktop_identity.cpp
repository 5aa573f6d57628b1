#include "app/desktop_identity.h"

#include <QGuiApplication>

#ifdef VQ_HAVE_XCB
#include <cstdint>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>
#endif

namespace vq {
namespace {

#ifdef VQ_HAVE_XCB
// Qt's X11 platform names the window class after the executable and the application name; the
// desktop matches the class against its entries, so each top-level window gets the desktop id
// as both parts of WM_CLASS as soon as its native window exists, before it is mapped.
class X11WindowClass : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr &&
                (window->type() == Qt::Window || window->type() == Qt::Dialog)) {
                writeClass(*window);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void writeClass(QWindow& window)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) {
            return;
        }
        // Instance and class, each ended by a zero byte.
        QByteArray names(kDesktopId);
        names.append('\0').append(kDesktopId).append('\0');
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(names.size()),
                            names.constData());
    }
};
#endif

} // namespace

void applyDesktopIdentity()
{
    // Qt hands it to Wayland compositors as the app id of every window.
    QGuiApplication::setDesktopFileName(kDesktopId);
#ifdef VQ_HAVE_XCB
    static QPointer<X11WindowClass> writer; // one for the application, however often called
    if (QGuiApplication::platformName() == "xcb" && writer == nullptr) {
        writer = new X11WindowClass(qApp);
        qApp->installEventFilter(writer);
    }
#endif
}

} // namespace vq

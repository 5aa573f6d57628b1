#include "app/windows.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace vq {
namespace {

struct Entry
{
    WindowFactory factory;
    QPointer<QWidget> window; // cleared by Qt when the window unloads itself
    bool unloadsOnClose = false;
};

std::array<Entry, 4>& entries()
{
    static std::array<Entry, 4> all;
    return all;
}

// Closed windows whose deferred deletion has not run yet: deleted at the end if it never does.
std::vector<QPointer<QWidget>>& unloading()
{
    static std::vector<QPointer<QWidget>> all;
    return all;
}

// A window that unloads itself on closing lives on, hidden, until its deferred deletion runs,
// which any event loop may do, a nested one too (a menu's, a modal window's). Shown again in the
// meantime, it would vanish under the user's hands: it counts as unloaded from its closing on,
// which Qt marks by clearing the attribute as it schedules the deletion.
Entry& entryOf(WindowKind kind)
{
    Entry& entry = entries()[static_cast<std::size_t>(kind)];
    if (entry.window && entry.unloadsOnClose &&
        !entry.window->testAttribute(Qt::WA_DeleteOnClose) && !entry.window->isVisible()) {
        std::erase_if(unloading(), [](const QPointer<QWidget>& window) { return !window; });
        unloading().push_back(entry.window);
        entry.window = nullptr;
    }
    return entry;
}

QWidget* loadOrRaise(Entry& entry, QWidget* owner, bool& created)
{
    created = false;
    if (!entry.window) {
        if (!entry.factory) {
            return nullptr;
        }
        entry.window = entry.factory(owner);
        entry.unloadsOnClose = entry.window && entry.window->testAttribute(Qt::WA_DeleteOnClose);
        created = true;
    }
    return entry.window;
}

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Ends a modal showing when its window is hidden or unloaded.
class ModalEnd : public QObject
{
public:
    explicit ModalEnd(QEventLoop& loop)
        : m_loop(loop)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            m_loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void registerWindowFactory(WindowKind kind, WindowFactory factory)
{
    entryOf(kind).factory = std::move(factory);
}

bool hasWindowFactory(WindowKind kind)
{
    return static_cast<bool>(entryOf(kind).factory);
}

QWidget* showWindow(WindowKind kind, QWidget* owner)
{
    bool created = false;
    QWidget* window = loadOrRaise(entryOf(kind), owner, created);
    if (window != nullptr) {
        bringToFront(window);
    }
    return window;
}

void showWindowModal(WindowKind kind, QWidget* owner)
{
    bool created = false;
    QPointer<QWidget> window = loadOrRaise(entryOf(kind), owner, created);
    if (window == nullptr) {
        return;
    }
    if (!created && window->isVisible()) {
        bringToFront(window); // already open modeless: it stays so
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    ModalEnd end(loop);
    window->installEventFilter(&end);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    bringToFront(window);
    loop.exec(QEventLoop::DialogExec);
    if (window) {
        window->removeEventFilter(&end);
        window->setWindowModality(Qt::NonModal); // a later modeless showing is modeless again
    }
}

QWidget* loadedWindow(WindowKind kind)
{
    return entryOf(kind).window;
}

void deleteWindows()
{
    for (Entry& entry : entries()) {
        delete entry.window;
    }
    for (const QPointer<QWidget>& window : unloading()) {
        delete window;
    }
    unloading().clear();
}

} // namespace vq

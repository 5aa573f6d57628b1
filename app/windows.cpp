#include "app/windows.h"

#include <array>
#include <cstddef>
#include <utility>

#include <QPointer>
#include <QWidget>

namespace vq {
namespace {

struct Entry
{
    WindowFactory factory;
    QPointer<QWidget> window; // cleared by Qt when the window unloads itself
};

std::array<Entry, 4>& entries()
{
    static std::array<Entry, 4> all;
    return all;
}

Entry& entryOf(WindowKind kind)
{
    return entries()[static_cast<std::size_t>(kind)];
}

} // namespace

void registerWindowFactory(WindowKind kind, WindowFactory factory)
{
    entryOf(kind).factory = std::move(factory);
}

bool hasWindowFactory(WindowKind kind)
{
    return static_cast<bool>(entryOf(kind).factory);
}

QWidget* showWindow(WindowKind kind)
{
    Entry& entry = entryOf(kind);
    if (!entry.window) {
        if (!entry.factory) {
            return nullptr;
        }
        entry.window = entry.factory();
    }
    QWidget* window = entry.window;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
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
}

} // namespace vq

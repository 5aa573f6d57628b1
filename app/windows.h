#pragma once

#include <functional>

class QWidget;

// The program's top-level windows. Each kind is loaded at most once at a time and opened through
// its factory, so a menu item only needs the factory to be registered.
namespace vq {

enum class WindowKind { Main, Sunrise, Conversions, About };

// Gives a new top-level window without a parent; the window sets Qt::WA_DeleteOnClose itself when
// closing it should unload it, otherwise it is only hidden and keeps its state. owner is the
// window it is opened from (nullptr at start), for a window that places itself beside its opener.
using WindowFactory = std::function<QWidget*(QWidget* owner)>;

// Register before the main window is created: its menu enables an item only when the item's
// window has a factory. An empty factory removes the registration.
void registerWindowFactory(WindowKind kind, WindowFactory factory);
bool hasWindowFactory(WindowKind kind);

// Shows the window modeless, creating it first when none is loaded; one that is already shown is
// only brought to the front. Gives nullptr when the kind has no factory.
QWidget* showWindow(WindowKind kind, QWidget* owner = nullptr);

// Shows the window modal and returns once it is closed, so the opener waits for it; one that is
// already loaded is only brought to the front. Does nothing when the kind has no factory.
void showWindowModal(WindowKind kind, QWidget* owner);

// The loaded window of that kind, or nullptr.
QWidget* loadedWindow(WindowKind kind);

// Deletes every loaded window: the program calls it after its event loop has ended.
void deleteWindows();

} // namespace vq

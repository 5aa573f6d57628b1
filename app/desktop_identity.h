#pragma once

// The one name under which a desktop knows the program: the name of its desktop entry (and of its
// icon and metadata), its Wayland app id and its X11 window class, so that the desktop links
// every window to the program's menu entry, icon and name.
namespace vq {

inline constexpr char kDesktopId[] = "org.vanzo.quantovista";

// Gives every top-level window the program's identity from now on. Needs a QApplication; call it
// before the first window is created.
void applyDesktopIdentity();

} // namespace vq

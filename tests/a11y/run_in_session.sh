#!/usr/bin/env bash
# Runs a command as on a desktop with a screen reader: a virtual X display, a private D-Bus
# session and the accessibility bus, with assistive technology switched on. Nothing of the
# calling session is used or changed.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
export XDG_RUNTIME_DIR="$scratch" HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
export NO_AT_BRIDGE=0 GTK_A11Y=atspi
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
exec "$@"' bash "$@"

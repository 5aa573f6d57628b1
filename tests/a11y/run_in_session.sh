#!/usr/bin/env bash
# Runs a command as on a desktop with a screen reader: a virtual X display, a private D-Bus
# session and the accessibility bus, with assistive technology switched on. Nothing of the
# calling session is used or changed.
#
# With --own-processes first, all of it runs in a process namespace of its own where the system
# allows one: nothing in it sees, finds or can signal a process outside (another user's screen
# reader above all), and everything in it ends with it. Where it does not, the command runs
# without, and says so: the screen reader the walks start looks for no other and cannot be found
# by one (tests/a11y/private_orca.py), and the walks end only what they started.
set -euo pipefail
if [[ ${1:-} == --own-processes ]]; then
    shift
    # A user namespace lets a user without privileges own the new process namespace; root needs
    # none, and inside a chroot (a release check's tree) the system refuses one to anybody.
    if unshare --map-current-user --pid --fork --kill-child --mount-proc true 2>/dev/null; then
        exec unshare --map-current-user --pid --fork --kill-child --mount-proc "$0" "$@"
    fi
    if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
        exec unshare --pid --fork --kill-child --mount-proc "$0" "$@"
    fi
    echo "note: this system allows no private process namespace (unshare --pid); running" \
         "without one" >&2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
export XDG_RUNTIME_DIR="$scratch" HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export NO_AT_BRIDGE=0 GTK_A11Y=atspi
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# Not exec'd, so that the scratch folder goes when the command ends.
status=0
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
exec "$@"' bash "$@" || status=$?
exit "$status"

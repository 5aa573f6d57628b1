#!/usr/bin/env bash
# Runs a test on a virtual X screen of a given size with a window manager (openbox), which draws
# title bars and frames and takes panels out of the screen's available area, as a desktop does:
#   on_desktop.sh WIDTHxHEIGHT COMMAND...
# Nothing of the calling session is used. Exits 77 (skipped) where xvfb-run or openbox is missing.
set -euo pipefail
size=$1
shift
for needed in xvfb-run openbox; do
    if ! command -v "$needed" >/dev/null 2>&1; then
        echo "on_desktop.sh: $needed is not installed; skipped" >&2
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config"
export QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
exec xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
ready=$1
shift
# openbox runs its start-up command once it manages the screen: the test starts only then, when
# windows get their frames and panels their place.
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 1200); do
    [ -e "$ready" ] && break
    kill -0 "$wm" 2>/dev/null || { echo "on_desktop.sh: openbox ended" >&2; exit 1; }
    sleep 0.05
done
[ -e "$ready" ] || { echo "on_desktop.sh: openbox did not start" >&2; kill "$wm"; exit 1; }
status=0
"$@" || status=$?
kill "$wm"
wait "$wm" || true
exit "$status"' bash "$scratch/wm-ready" "$@"

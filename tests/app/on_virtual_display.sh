#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with nothing of the calling session:
#   on_virtual_display.sh COMMAND...
# Exits 77 (skipped) where xvfb-run, xdotool or setxkbmap is missing.
set -euo pipefail
for needed in xvfb-run xdotool setxkbmap; do
    if ! command -v "$needed" >/dev/null 2>&1; then
        echo "on_virtual_display.sh: $needed is not installed; skipped" >&2
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config"
export QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"

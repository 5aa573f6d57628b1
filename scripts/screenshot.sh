#!/usr/bin/env bash
# Starts the program on a virtual X display and saves the screen, cut to the window, as a PNG:
#   scripts/screenshot.sh PROGRAM OUTPUT.png [SCALE]
# SCALE 2 shows the window at a device pixel ratio of 2. The other windows are opened through the
# program's own menus and saved beside OUTPUT.png (see their blocks below). Needs xvfb, xauth,
# x11-utils, imagemagick and xdotool (./setup.sh screenshot installs them).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: scripts/screenshot.sh PROGRAM OUTPUT.png [SCALE]" >&2
    exit 2
fi
program=$(realpath "$1")
output=$(realpath -m "$2")
scale=${3:-1}

capture() {
    local window="Vanzo Quantovista" tries=0
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
    program_pid=$!
    trap 'kill "$program_pid" 2>/dev/null || true' EXIT
    until xwininfo -name "$window" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "screenshot.sh: the window did not appear within 10 seconds" >&2
            exit 1
        fi
        sleep 0.1
    done
    sleep 1 # let the first frame reach the screen
    # No window manager runs here, so the screen around the window is plain black.
    import -window root png:- | convert - -trim +repage "$output"
}

# --- Sunrise window: "Calculators" > "Sunrise/Sunset" on the main window, saved as
# frm_sunrisecalc.png (frm_sunrisecalc@2x.png at SCALE 2) beside OUTPUT.png.
capture_sunrise() {
    local window="Vanzo Quantovista-Sunrise Calculator" saved tries=0 main_id
    saved="$(dirname "$output")/frm_sunrisecalc$([ "$scale" = 1 ] || echo "@${scale}x").png"
    main_id=$(xdotool search --onlyvisible --name '^Vanzo Quantovista$' | head -n 1)
    xdotool windowfocus --sync "$main_id"
    # Alt+C opens the menu on its first item; the next one is "Sunrise/Sunset".
    xdotool key --delay 200 alt+c Down Return
    until xwininfo -name "$window" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "screenshot.sh: the sunrise window did not open within 10 seconds" >&2
            exit 1
        fi
        sleep 0.1
    done
    sleep 1
    import -window "$(xwininfo -name "$window" | awk '/Window id:/ { print $4 }')" "$saved"
    echo "screenshot.sh: saved $saved"
}
# --- end of the sunrise window

# Runs itself again inside the virtual display.
if [ -z "${VQ_SCREENSHOT_INSIDE:-}" ]; then
    VQ_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$output" "$scale"
    echo "screenshot.sh: saved $output"
else
    capture
    capture_sunrise
fi

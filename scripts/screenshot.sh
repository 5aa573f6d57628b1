#!/usr/bin/env bash
# Starts the program on a virtual X display and saves the screen, cut to the window, as a PNG:
#   scripts/screenshot.sh PROGRAM OUTPUT.png [SCALE]
# SCALE 2 shows the window at a device pixel ratio of 2. Needs xvfb, xauth, x11-utils,
# imagemagick and xdotool (./setup.sh screenshot installs them).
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

# The about window, opened through the main window's Help menu and saved beside OUTPUT as
# frm_about_box.png (frm_about_box@2x.png at SCALE 2), then closed again with Esc.
capture_about() {
    local main about tries=0 suffix=""
    if [ "$scale" != 1 ]; then
        suffix="@${scale}x"
    fi
    main=$(xdotool search --onlyvisible --name '^Vanzo Quantovista$' | head -n 1)
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers alt+h
    sleep 0.5
    xdotool key --clearmodifiers Return
    until about=$(xdotool search --onlyvisible --name '^About Quantovista$' | head -n 1) &&
        [ -n "$about" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 50 ]; then
            echo "screenshot.sh: the about window did not appear within 5 seconds" >&2
            exit 1
        fi
        sleep 0.1
    done
    sleep 9 # the scrolling text starts below its box: let it rise halfway
    import -window "$about" "$(dirname "$output")/frm_about_box$suffix.png"
    echo "screenshot.sh: saved $(dirname "$output")/frm_about_box$suffix.png"
    xdotool key --clearmodifiers Escape
}

# Runs itself again inside the virtual display.
if [ -z "${VQ_SCREENSHOT_INSIDE:-}" ]; then
    VQ_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$output" "$scale"
    echo "screenshot.sh: saved $output"
else
    capture
    capture_about
fi

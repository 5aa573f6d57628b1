#!/usr/bin/env bash
# Starts the program on a virtual X display and saves the screen, cut to the window, as a PNG:
#   scripts/screenshot.sh PROGRAM OUTPUT.png [SCALE] [WINDOW]
# SCALE 2 shows the window at a device pixel ratio of 2. WINDOW picks another window than the
# main one (keypad). Needs xvfb, xauth, x11-utils, imagemagick and xdotool (./setup.sh screenshot
# installs them).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: scripts/screenshot.sh PROGRAM OUTPUT.png [SCALE] [WINDOW]" >&2
    exit 2
fi
program=$(realpath "$1")
output=$(realpath -m "$2")
scale=${3:-1}
window_kind=${4:-main}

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

# --- keypad: the main window opens it with Ctrl+C; only its window is saved ---
wait_for_window() {
    local tries=0
    until xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "screenshot.sh: the window \"$1\" did not appear within 10 seconds" >&2
            exit 1
        fi
        sleep 0.1
    done
    xdotool search --onlyvisible --name "^$1\$" | head -n 1
}

capture_keypad() {
    local main keypad
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
    program_pid=$!
    trap 'kill "$program_pid" 2>/dev/null || true' EXIT
    main=$(wait_for_window "Vanzo Quantovista")
    sleep 0.5
    xdotool windowfocus --sync "$main" key ctrl+c
    keypad=$(wait_for_window "Vanzo Quantovista-Conversions Calculator ")
    sleep 1 # let the first frame reach the screen
    import -window "$keypad" png:- | convert - +repage "$output"
}
# --- end of keypad ---

# Runs itself again inside the virtual display.
if [ -z "${VQ_SCREENSHOT_INSIDE:-}" ]; then
    VQ_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 2560x2048x24" "$0" "$program" "$output" \
        "$scale" "$window_kind"
    echo "screenshot.sh: saved $output"
else
    case "$window_kind" in
    keypad) capture_keypad ;;
    *) capture ;;
    esac
fi

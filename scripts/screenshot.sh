#!/usr/bin/env bash
# Starts the program on a virtual X display, opens each window through the program's own menus
# and keys, and saves each one as a PNG in OUTPUT_DIR:
#   scripts/screenshot.sh PROGRAM OUTPUT_DIR [SCALE] [dark]
# gives frm_main.png, calculator.png, frm_sunrisecalc.png and frm_about_box.png; SCALE 2 shows
# them at a device pixel ratio of 2 and names them name@2x.png; dark shows them under GNOME's
# dark style (Adwaita-dark through Qt's GTK platform theme) and names them name-dark.png.
#   scripts/screenshot.sh PROGRAM OUTPUT_DIR laptop
# saves the whole of a 1366 x 768 screen at 150 % with the main window and the keypad open, as
# laptop-1366x768-150.png. Needs xvfb, xauth, x11-utils, imagemagick, xdotool and, for dark,
# qt6-gtk-platformtheme (./setup.sh screenshot installs them).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: scripts/screenshot.sh PROGRAM OUTPUT_DIR [SCALE] [dark] | laptop" >&2
    exit 2
fi
program=$(realpath "$1")
output_dir=$(realpath -m "$2")
scale=${3:-1}
theme=${4:-light}
suffix=$([ "$scale" = 1 ] || echo "@${scale}x")
screen="2560x2048x24"
if [ "$scale" = laptop ]; then
    scale=1.5
    screen="1366x768x24"
    suffix=""
fi
if [ "$theme" = dark ]; then
    suffix="$suffix-dark"
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
fi

# Prints the id of the visible window with exactly this title once it has appeared.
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

# Saves the window with this title; no window manager runs here, so there is no title bar.
save_window() {
    local id
    id=$(wait_for_window "$1")
    sleep 1 # let the first frame reach the screen
    import -window "$id" png:- | convert - +repage "$output_dir/$2$suffix.png"
    echo "screenshot.sh: saved $output_dir/$2$suffix.png"
}

# Gives the main window the keyboard and types keys at it.
keys_to_main() {
    xdotool windowfocus --sync "$(wait_for_window "Vanzo Quantovista")"
    xdotool key --delay 200 "$@"
}

# The whole screen once the keypad has opened beside the main window.
capture_laptop() {
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
    program_pid=$!
    trap 'kill "$program_pid" 2>/dev/null || true' EXIT
    keys_to_main ctrl+c
    wait_for_window "Vanzo Quantovista-Conversions Calculator " >/dev/null
    sleep 1
    import -window root png:- | convert - +repage "$output_dir/laptop-1366x768-150.png"
    echo "screenshot.sh: saved $output_dir/laptop-1366x768-150.png"
}

capture_all() {
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
    program_pid=$!
    trap 'kill "$program_pid" 2>/dev/null || true' EXIT
    save_window "Vanzo Quantovista" frm_main

    keys_to_main ctrl+c # "Calculators" > "Conversions"
    save_window "Vanzo Quantovista-Conversions Calculator " calculator

    keys_to_main alt+c Down Return # "Calculators" opens on "Standard"; next is "Sunrise/Sunset"
    save_window "Vanzo Quantovista-Sunrise Calculator" frm_sunrisecalc

    keys_to_main alt+h Return # "Help" > "About Vanzo Quantovista..."
    wait_for_window "About Quantovista" >/dev/null
    sleep 8 # the scrolling text starts below its box: let it rise into view
    save_window "About Quantovista" frm_about_box
}

# Runs itself again inside the virtual display, large enough for the windows at SCALE 2.
if [ -z "${VQ_SCREENSHOT_INSIDE:-}" ]; then
    mkdir -p "$output_dir"
    VQ_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 $screen" "$0" "$program" "$output_dir" \
        "${3:-1}" "$theme"
elif [ "${3:-}" = laptop ]; then
    capture_laptop
else
    capture_all
fi

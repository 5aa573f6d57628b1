#!/usr/bin/env bash
# Runs the program and its window smoke test natively on Wayland, under a headless weston of
# their own (a private runtime folder and socket), and fails on anything either of them prints
# to stderr:
#   scripts/wayland_smoke.sh PROGRAM SMOKE_TEST
# Without weston it exits 77, which ctest counts as skipped; under CI that is a failure instead.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: scripts/wayland_smoke.sh PROGRAM SMOKE_TEST" >&2
    exit 2
fi
program=$1
smoke_test=$2

if ! command -v weston >/dev/null 2>&1; then
    echo "wayland_smoke.sh: weston is not installed (./setup.sh test installs it)" >&2
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi

# Nothing of the caller's desktop session reaches the compositor or its clients: Qt's settings
# (a platform theme, style, scale, shell integration or logging rules, any of which changes what
# is checked or prints on stderr), the desktop's name (on GNOME, Qt loads GTK's theme, which
# complains on stderr about a compositor without a keyboard), its display, D-Bus session bus and
# the user's configuration files.
while IFS= read -r variable; do
    case $variable in
    QT_* | QTEST_*) unset "$variable" ;;
    esac
done < <(compgen -e)
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE \
    DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION
# A desktop session has a session bus, and Qt 6.8 asks it for the desktop's settings as it
# starts on Wayland; without a bus that request is never answered, and its watcher is still
# there when the process ends, which a sanitizer build reports as Qt's leak. The clients get a
# bus of their own instead of the caller's.
if [ "${VQ_SMOKE_OWN_BUS:-}" != 1 ]; then
    unset DBUS_SESSION_BUS_ADDRESS
    if command -v dbus-run-session >/dev/null 2>&1; then
        VQ_SMOKE_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
    fi
fi
unset VQ_SMOKE_OWN_BUS

runtime=$(mktemp -d) # mode 0700, as Wayland and Qt want the runtime folder
export XDG_CONFIG_HOME=$runtime/config
weston_pid=
program_pid=
finish() {
    if [ -n "$program_pid" ]; then
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
    if [ -n "$weston_pid" ]; then
        kill -TERM "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap finish EXIT

# Prints what a run wrote to stderr and fails when there is any.
expect_quiet() {
    if [ -s "$2" ]; then
        echo "wayland_smoke.sh: $1 printed on stderr:" >&2
        cat "$2" >&2
        return 1
    fi
}

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-vq \
    --idle-time=0 --no-config --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
for _ in {1..100}; do
    [ -S "$runtime/wayland-vq" ] && break
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        cat "$runtime/weston.log" >&2
        echo "wayland_smoke.sh: weston did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -S "$runtime/wayland-vq" ]; then
    echo "wayland_smoke.sh: weston opened no socket within 10 seconds" >&2
    exit 1
fi

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-vq QT_QPA_PLATFORM=wayland
# Qt's Wayland plugin leaves the proxies of the display's globals for the process's end to take;
# in a sanitizer build the leak checker would report them on stderr. They are allocated inside
# libwayland-client, from which the program's code is not reached (Qt queues what the
# compositor sends), so no leak of the program's is kept out: ctest's
# wayland_smoke_reports_leaks checks that. Other builds ignore this.
printf 'leak:libwayland-client.so\n' >"$runtime/lsan.supp"
export LSAN_OPTIONS="suppressions=$runtime/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
"$smoke_test" 2>"$runtime/smoke_test.err" || status=$?
expect_quiet "the smoke test" "$runtime/smoke_test.err"
if [ "$status" -ne 0 ]; then
    echo "wayland_smoke.sh: the smoke test failed (exit status $status)" >&2
    exit 1
fi

# The program itself: up and quiet after 2 seconds, and ended by SIGTERM.
"$program" 2>"$runtime/program.err" &
program_pid=$!
sleep 2
if ! kill -0 "$program_pid" 2>/dev/null; then
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    cat "$runtime/program.err" >&2
    echo "wayland_smoke.sh: the program ended within 2 s (exit status $status)" >&2
    exit 1
fi
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
expect_quiet "the program" "$runtime/program.err"
if [ "$status" -ne $((128 + 15)) ]; then
    echo "wayland_smoke.sh: the program did not end on SIGTERM (exit status $status)" >&2
    exit 1
fi
echo "wayland_smoke.sh: the program and every window ran on Wayland without a word on stderr"

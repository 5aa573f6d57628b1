#!/usr/bin/env bash
# One-step set-up on Debian 12 or 13: installs the missing packages, builds and then
#   ./setup.sh run    starts the program
#   ./setup.sh test   runs every check and test headless; exits non-zero on any failure
#   ./setup.sh bench  runs the benchmarks of an optimised build
#   ./setup.sh screenshot  saves every window, shown on a virtual display, to docs/
#   ./setup.sh package     builds the Debian package build/release/package/vanzo-quantovista_*.deb
# On another system it says what it needs before it installs anything (VQ_SETUP_ANY_SYSTEM=1
# lets it go on there).
set -euo pipefail
cd "$(dirname "$0")"

# Packages are named without a version wherever the release has a default (libclang-rt-dev is
# the runtime of the release's clang), so that the next release's default serves too.
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang-format
    clang libclang-rt-dev qt6-base-dev qt6-svg-dev libxcb1-dev desktop-file-utils appstream
    dpkg-dev file)
screenshot_packages=(xvfb xauth x11-utils imagemagick xdotool qt6-gtk-platformtheme)
# The Wayland smoke test runs the program under a headless weston with Qt's Wayland plugin; the
# accessibility walks run it on a virtual X display with the accessibility bus and Orca.
# The contrast test also runs under GNOME's dark style and qt6ct's dark colours, the keyboard
# test under a German layout (setxkbmap); lintian checks the package. Mesa's DRI driver, which
# weston only recommends, is on every desktop, and Qt's Wayland surfaces load it through EGL: the
# tests see it too. The keypad is fitted to a laptop's screen under a window manager (openbox)
# that draws title bars and keeps a panel's room.
test_packages=(weston qt6-wayland xvfb xauth xdotool dbus-daemon libglib2.0-bin at-spi2-core
    python3-pyatspi orca qt6-gtk-platformtheme qt6ct x11-xkb-utils lintian libgl1-mesa-dri
    openbox)

# The releases this set-up knows, and the names that differ between them: Liberation's fonts
# 2.x are fonts-liberation2 in Debian 12 and fonts-liberation in Debian 13, where the other name
# is only a transitional package.
release=unknown
system="this system"
if [ -r /etc/os-release ]; then
    system=$(. /etc/os-release && echo "${PRETTY_NAME:-${ID:-this system}}")
    case "$(. /etc/os-release && echo "${ID:-}:${VERSION_CODENAME:-}")" in
    debian:bookworm) release=12 ;;
    debian:trixie) release=13 ;;
    esac
fi
if [ "$release" = 12 ]; then
    packages+=(fonts-liberation2)
else
    packages+=(fonts-liberation) # Debian 13's names: the best guess for what comes after it
fi

missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

# Says, before anything is installed, that the system is not one the set-up knows and what to do.
unknown_system() {
    cat >&2 <<EOF
setup.sh: $system is not a release this set-up knows: it installs Debian 12 (bookworm) and
Debian 13 (trixie) packages with apt-get. It needs these packages, named as in Debian 13, or
their equivalents:
  $*
Install them yourself and run the same command again: with all of them present it installs
nothing and goes on. On a Debian-based system whose names match Debian 13's (Debian testing,
a derivative of Debian 13), VQ_SETUP_ANY_SYSTEM=1 ./setup.sh ... lets it install them with
apt-get itself.
EOF
}

install_missing() {
    local have_apt=1 missing=()
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        have_apt=0
    fi
    if [ "$release" = unknown ]; then
        if [ "$have_apt" = 0 ]; then
            unknown_system "${packages[@]}"
            if [ "${VQ_SETUP_ANY_SYSTEM:-0}" = 1 ]; then
                echo "setup.sh: no apt-get here; going on with what is installed" >&2
                return
            fi
            exit 1
        fi
        mapfile -t missing < <(missing_packages "${packages[@]}")
        if [ ${#missing[@]} -eq 0 ]; then
            echo "setup.sh: $system is not a release this set-up knows, but every package it" \
                "needs is installed" >&2
            return
        fi
        unknown_system "${missing[@]}"
        if [ "${VQ_SETUP_ANY_SYSTEM:-0}" != 1 ]; then
            exit 1
        fi
        echo "setup.sh: VQ_SETUP_ANY_SYSTEM=1: trying Debian 13's names with apt-get" >&2
    else
        if [ "$have_apt" = 0 ]; then
            echo "setup.sh: apt-get was not found on $system; install these packages by hand:" \
                "${packages[*]}" >&2
            exit 1
        fi
        mapfile -t missing < <(missing_packages "${packages[@]}")
    fi
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "setup.sh: installing ${missing[*]} needs root, and sudo was not found." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "setup.sh: installing on $system: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    cmake --preset "$1"
    cmake --build --preset "$1"
}

check_format() {
    git ls-files -- '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror
}

run_program() {
    build release
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "setup.sh: the program is built, but there is no display to show its window on" >&2
        echo "(DISPLAY and WAYLAND_DISPLAY are both unset). Start it from a desktop session, or" >&2
        echo "under a virtual display: xvfb-run -a build/release/vanzo-quantovista" >&2
        exit 1
    fi
    exec ./build/release/vanzo-quantovista
}

# A bounded run of every fuzz target (two minutes in all) so CI keeps them honest; new inputs go
# to a scratch folder, the committed corpus is only read.
fuzz_smoke() {
    build fuzz
    local targets=(build/fuzz/fuzz/*_fuzz) target name corpus scratch
    local seconds=$((110 / ${#targets[@]}))
    scratch=$(mktemp -d)
    for target in "${targets[@]}"; do
        name=$(basename "$target" _fuzz)
        corpus=fuzz/corpus/$name
        if [ ! -d "$corpus" ]; then
            corpus=fuzz/corpus/${name%_differential} # reads the inputs of the target it checks
        fi
        mkdir -p "$scratch/$name"
        echo "fuzzing $name for ${seconds}s"
        if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$scratch/$name" "$corpus" >"$scratch/$name.log" 2>&1; then
            tail -n 40 "$scratch/$name.log" >&2
            echo "fuzz target $name failed; its log is $scratch/$name.log" >&2
            return 1
        fi
        grep -E '^stat::number_of_executed_units' "$scratch/$name.log" || true
    done
    rm -rf "$scratch"
}

# Packs an already built preset's install tree: package <preset> <output folder>
package() {
    cpack --config "build/$1/CPackConfig.cmake" -B "$2"
}

# Starts an installed program offscreen, as a user's session would, and ends it: it must still
# run after 2 s and end on SIGTERM.
starts_and_ends() {
    local program=$1 pid status=0
    # Without the caller's theme or fatal warnings: with them Qt itself ends the program here.
    env -u QT_QPA_PLATFORMTHEME -u QT_FATAL_WARNINGS -u QT_FATAL_CRITICALS \
        QT_QPA_PLATFORM=offscreen "$program" &
    pid=$!
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        echo "installed program: $program ended within 2 s (exit status $status)" >&2
        return 1
    fi
    kill -TERM "$pid"
    for _ in {1..50}; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
    fi
    wait "$pid" || status=$?
    if [ "$status" -ne $((128 + 15)) ]; then
        echo "installed program: $program did not end on SIGTERM (exit status $status)" >&2
        return 1
    fi
}

# With VQ_INSTALL_PACKAGE=1 (CI and the release check, on machines made for the purpose) the
# package is installed on this system as a user installs it, started, and purged: every file it
# brought must be gone again.
install_and_purge() {
    local deb=$1 name sudo=() files=() file left=()
    name=$(dpkg-deb --field "$deb" Package)
    if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
        echo "package check: $name is installed on this system already; left as it is" >&2
        return 1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p')
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "$deb" >/dev/null
    starts_and_ends /usr/bin/vanzo-quantovista || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$name" >/dev/null
    for file in "${files[@]}"; do
        if [ -e "$file" ] || [ -L "$file" ]; then
            left+=("$file")
        fi
    done
    if [ ${#left[@]} -ne 0 ]; then
        echo "package check: purging $name left ${left[*]}" >&2
        return 1
    fi
    echo "package check: $name installs, starts and purges without a trace (${#files[@]} files)"
}

# Validates the metadata, strictly, and that the desktop entry it launches is installed beside it.
# AppStream 1.0 (Debian 13) wants the developer as <developer id=...> and calls the older
# <developer_name> deprecated; AppStream 0.16 (Debian 12) does not know the new tag yet and says
# so as an "info". That one finding of an older validator is let through; every other fails.
validate_metadata() {
    local output status=0 findings
    output=$(appstreamcli validate-tree --no-net --strict "$1" 2>&1) || status=$?
    echo "$output"
    if [ "$status" -eq 0 ]; then
        return 0
    fi
    findings=$(grep -E '^ +[EWI]: ' <<<"$output" || true)
    if [ -n "$findings" ] && ! grep -qvE '^ +I: [^ ]+: unknown-tag developer$' <<<"$findings"; then
        echo "installed tree: only the new <developer> tag is unknown to this AppStream; accepted"
        return 0
    fi
    echo "installed tree: appstreamcli finds fault with the metadata" >&2
    return 1
}

# Checks what a user gets, not the build folder: the install tree of the ci build and its package.
check_installed_tree() {
    local root entry icon side png
    root=$(mktemp -d)
    DESTDIR="$root/tree" cmake --install build/ci --prefix /usr >/dev/null
    entry=$(echo "$root"/tree/usr/share/applications/*.desktop)
    desktop-file-validate "$entry"
    validate_metadata "$root/tree/usr" || return 1
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for side in 16 22 24 32 48 64 128 256; do
        png=$(file -b "$root/tree/usr/share/icons/hicolor/${side}x${side}/apps/$icon.png")
        if [[ $png != "PNG image data, $side x $side,"* ]]; then
            echo "installed tree: no ${side}x${side} PNG for the icon $icon" >&2
            return 1
        fi
    done
    if [ "$(sed -n 's/^StartupWMClass=//p' "$entry")" != "$(basename "$entry" .desktop)" ]; then
        echo "installed tree: the menu entry's StartupWMClass is not its own name" >&2
        return 1
    fi
    if ! grep -q '<svg' "$root/tree/usr/share/icons/hicolor/scalable/apps/$icon.svg"; then
        echo "installed tree: no scalable icon $icon.svg" >&2
        return 1
    fi

    starts_and_ends "$root/tree/usr/bin/vanzo-quantovista" || return 1

    package ci "$root/package" >/dev/null
    if ! dpkg-deb --field "$root"/package/*.deb Depends | grep -q 'libqt6widgets6'; then
        echo "installed tree: the package does not depend on the Qt 6 runtime" >&2
        return 1
    fi
    if ! dpkg-deb --field "$root"/package/*.deb Recommends | grep -qw 'qt6-wayland'; then
        echo "installed tree: the package does not recommend qt6-wayland" >&2
        return 1
    fi
    # Debian's policy checks, the pedantic ones included: every finding is shown, and an error
    # or a warning fails.
    echo "lintian --pedantic on $(basename "$root"/package/*.deb):"
    if ! lintian --allow-root --pedantic --display-info --fail-on error,warning \
        "$root"/package/*.deb; then
        echo "installed tree: lintian reports errors or warnings for the package" >&2
        return 1
    fi
    if [ "${VQ_INSTALL_PACKAGE:-0}" = 1 ]; then
        install_and_purge "$(echo "$root"/package/*.deb)" || return 1
    fi
    rm -rf "$root"
    echo "installed tree: menu entry, metadata, icons, start-up, package and lintian are fine"
}

# VQ_SKIP_ASAN=1 leaves out the sanitizer build and its run of the tests, the longest part:
# CI's second release does, to stay within its time (the fuzz build still runs the sanitizers).
run_tests() {
    check_format
    build ci
    ctest --preset ci
    if [ "${VQ_SKIP_ASAN:-0}" = 1 ]; then
        echo "setup.sh: VQ_SKIP_ASAN=1: the asan build and its tests are left out"
    else
        build asan
        ctest --preset asan
    fi
    fuzz_smoke
    check_installed_tree
}

run_benchmarks() {
    build release
    ./build/release/bench/vq_bench "$@"
    # Qt's offscreen platform maps no window and flushes no frame to a window system, so without a
    # display the start-up benchmark runs on a virtual X display instead.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ./build/release/bench/vq_startup_bench "$@"
    else
        ./build/release/bench/vq_startup_bench "$@"
    fi
}

build_package() {
    build release
    package release build/release/package
}

take_screenshots() {
    build release
    scripts/screenshot.sh build/release/vanzo-quantovista docs 1
    scripts/screenshot.sh build/release/vanzo-quantovista docs 2
    scripts/screenshot.sh build/release/vanzo-quantovista docs 1 dark
    scripts/screenshot.sh build/release/vanzo-quantovista docs laptop
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
run)
    packages+=(qt6-wayland) # native on a Wayland desktop
    install_missing && run_program
    ;;
test)
    packages+=("${test_packages[@]}")
    install_missing && run_tests
    ;;
bench)
    packages+=(xvfb xauth)
    install_missing && run_benchmarks "$@"
    ;;
package) install_missing && build_package ;;
screenshot)
    packages+=("${screenshot_packages[@]}")
    install_missing && take_screenshots
    ;;
*)
    echo "usage: ./setup.sh run | test | bench [benchmark options] | screenshot | package" >&2
    exit 2
    ;;
esac

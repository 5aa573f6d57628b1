#!/usr/bin/env bash
# One-step set-up on Debian 12: installs the missing packages, builds and then
#   ./setup.sh run    starts the program
#   ./setup.sh test   runs every check and test headless; exits non-zero on any failure
#   ./setup.sh bench  runs the benchmarks of an optimised build
#   ./setup.sh screenshot  saves the main window, shown under a virtual display, to docs/
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang-format
    clang libclang-rt-14-dev qt6-base-dev fonts-liberation2)
screenshot_packages=(xvfb xauth x11-utils imagemagick xdotool)

install_missing() {
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup.sh: apt-get was not found. This set-up is for Debian 12; elsewhere install" >&2
        echo "the equivalents of these packages by hand: ${packages[*]}" >&2
        exit 1
    fi
    local missing=() package
    for package in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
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
    echo "setup.sh: installing ${missing[*]}"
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
    local targets=(build/fuzz/fuzz/*_fuzz) target name scratch
    local seconds=$((110 / ${#targets[@]}))
    scratch=$(mktemp -d)
    for target in "${targets[@]}"; do
        name=$(basename "$target" _fuzz)
        mkdir -p "$scratch/$name"
        echo "fuzzing $name for ${seconds}s"
        if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$scratch/$name" "fuzz/corpus/$name" >"$scratch/$name.log" 2>&1; then
            tail -n 40 "$scratch/$name.log" >&2
            echo "fuzz target $name failed; its log is $scratch/$name.log" >&2
            return 1
        fi
        grep -E '^stat::number_of_executed_units' "$scratch/$name.log" || true
    done
    rm -rf "$scratch"
}

run_tests() {
    check_format
    build ci
    ctest --preset ci
    build asan
    ctest --preset asan
    fuzz_smoke
}

run_benchmarks() {
    build release
    ./build/release/bench/vq_bench "$@"
    ./build/release/bench/vq_startup_bench "$@"
}

take_screenshots() {
    build release
    scripts/screenshot.sh build/release/vanzo-quantovista docs/frm_main.png 1
    scripts/screenshot.sh build/release/vanzo-quantovista docs/frm_main@2x.png 2
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
run) install_missing && run_program ;;
test) install_missing && run_tests ;;
bench) install_missing && run_benchmarks "$@" ;;
screenshot)
    packages+=("${screenshot_packages[@]}")
    install_missing && take_screenshots
    ;;
*)
    echo "usage: ./setup.sh run | test | bench [benchmark options] | screenshot" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Runs `./setup.sh test` (or another setup.sh command) on a fresh Debian release, as a new user
# would meet it: a new minimal tree made with debootstrap, a fresh clone of this repository's
# committed HEAD in it, nothing else installed. Needs root (through sudo when not root), and
# Debian's package registry.
#
#   scripts/release_check.sh [release] [setup.sh command ...]    (default: trixie test)
#
# The tree lives in build/release-check/<release> and is made afresh every time; /proc, /sys and
# /dev are mounted into it for the run and unmounted whatever happens; a failed run's test logs
# are kept in build/release-check/<release>-logs. In the tree the test command also installs the
# package it built, starts it and purges it again (VQ_INSTALL_PACKAGE=1). VQ_MIRROR picks
# another mirror, VQ_KEEP_TREE=1 keeps the tree to look inside, VQ_SKIP_ASAN=1 is handed on.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:-trixie}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- test
mirror=${VQ_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "release_check.sh: debootstrap, chroot and mount need root, and sudo was not found" >&2
        exit 1
    fi
    exec sudo --preserve-env=VQ_MIRROR,VQ_KEEP_TREE,VQ_SKIP_ASAN "$0" "$release" "$@"
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    echo "release_check.sh: installing debootstrap"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

repository=$(pwd)
tree=$repository/build/release-check/$release
started=$(date +%s)

# The tree itself counts: a run killed outright leaves its self-bind and everything below it.
mounted_below_tree() {
    grep -qF -e " $tree " -e " $tree/" /proc/self/mounts
}
mounted=()
unmount_all() {
    local index
    for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
        umount -R "${mounted[index]}" 2>/dev/null || umount -R -l "${mounted[index]}" || true
    done
    mounted=()
}
# A failed run's test logs (ctest's and the Orca walks') outlive the tree.
keep_logs() {
    local logs=$repository/build/release-check/$release-logs build file name
    build=$tree/root/quantovista/build
    rm -rf "$logs"
    mkdir -p "$logs"
    for file in "$build"/*/Testing/Temporary/LastTest*.log "$build"/ci/tests/*.log; do
        if [ -f "$file" ]; then
            name=${file#"$build"/}
            cp "$file" "$logs/${name//\//_}"
        fi
    done
    echo "release check: the test logs are in $logs"
}
finish() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -d "$tree/root/quantovista/build" ]; then
        keep_logs
    fi
    unmount_all
    if [ "${VQ_KEEP_TREE:-0}" != 1 ] && [ -d "$tree" ]; then
        # Only once nothing is mounted below it: rm must never reach the machine's own /dev.
        if ! mounted_below_tree; then
            rm -rf --one-file-system "$tree"
        fi
    fi
    echo "release check on Debian $release: $([ "$status" -eq 0 ] && echo passed || echo failed)" \
         "in $(($(date +%s) - started)) s"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

if mounted_below_tree; then
    echo "release_check.sh: $tree is still mounted (a run killed outright?);" \
         "unmount it first: umount -R -l $tree" >&2
    exit 1
fi
rm -rf --one-file-system "$tree"
mkdir -p "$(dirname "$tree")"
echo "release check: making a fresh Debian $release tree in $tree"
debootstrap --variant=minbase --include=git,ca-certificates "$release" "$tree" "$mirror" \
    >"$tree.debootstrap.log" 2>&1 || {
    tail -n 30 "$tree.debootstrap.log" >&2
    exit 1
}
rm -f "$tree.debootstrap.log"

# What a new installation has: the release, its updates and its security updates.
cat >"$tree/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
cp /etc/resolv.conf "$tree/etc/resolv.conf"
# Packages start no services in the tree.
printf '#!/bin/sh\nexit 101\n' >"$tree/usr/sbin/policy-rc.d"
chmod 755 "$tree/usr/sbin/policy-rc.d"

git clone --quiet --no-hardlinks "$repository" "$tree/root/quantovista"

# The tree is a mount of its own, so that inside it "/" is a mount point: the tests' private
# process namespaces (unshare --mount-proc) need one, and nothing mounted there leaks out.
mount --bind "$tree" "$tree" && mounted+=("$tree")
mount --make-private "$tree"
mount -t proc proc "$tree/proc"
mount -t sysfs sysfs "$tree/sys"
mount --rbind /dev "$tree/dev"
mount --make-rslave "$tree/dev"

echo "release check: ./setup.sh $* on Debian $release ($(. "$tree/etc/os-release" && echo "$PRETTY_NAME"))"
chroot "$tree" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    VQ_INSTALL_PACKAGE=1 VQ_SKIP_ASAN="${VQ_SKIP_ASAN:-0}" \
    /bin/bash -c 'cd /root/quantovista && exec ./setup.sh "$@"' bash "$@"

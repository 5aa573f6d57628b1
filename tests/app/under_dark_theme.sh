#!/usr/bin/env bash
# Runs a command under a dark desktop theme as Qt itself picks it up, on a virtual X display:
#   under_dark_theme.sh adwaita-dark|qt6ct-darker COMMAND...
# adwaita-dark: GNOME's dark style through Qt's GTK platform theme (qt6-gtk-platformtheme);
# qt6ct-darker: qt6ct with its "darker" colour scheme. The command learns the theme's name from
# VQ_PLATFORM_PALETTE. Exits 77 (skipped) where xvfb-run or the theme's package is missing.
set -euo pipefail
theme=$1
shift
case "$theme" in
adwaita-dark) package=qt6-gtk-platformtheme ;;
qt6ct-darker) package=qt6ct ;;
*)
    echo "under_dark_theme.sh: unknown theme $theme" >&2
    exit 2
    ;;
esac
for needed in xvfb-run "$package"; do
    if ! command -v "$needed" >/dev/null 2>&1 &&
        ! dpkg-query -W -f='${Status}' "$needed" 2>/dev/null | grep -q 'install ok installed'; then
        echo "under_dark_theme.sh: $needed is not installed; skipped" >&2
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config"
export QT_QPA_PLATFORM=xcb VQ_PLATFORM_PALETTE="$theme"
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_STYLE_OVERRIDE
case "$theme" in
adwaita-dark)
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    ;;
qt6ct-darker)
    export QT_QPA_PLATFORMTHEME=qt6ct
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF
    ;;
esac
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"

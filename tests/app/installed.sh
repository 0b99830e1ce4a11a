#!/bin/sh
# Installs the build into a scratch prefix and runs the installed game from
# another folder: it must find its content beside itself, and the desktop
# entry must name an installed icon.   Usage: installed.sh BUILD_DIR
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
unset MILLSTEAD_CONTENT_DIR
cd /
out=$("$prefix/bin/millstead" --headless --frames 2 --data-dir "$prefix/data" 2>/dev/null)
case "$out" in
*"of $prefix/share/millstead/content/scenes/main.json"*) ;;
*) echo "installed: the game did not run its installed content: $out"; exit 1 ;;
esac
entry="$prefix/share/applications/millstead.desktop"
if [ -f "$build/app/millstead.png" ]; then
    grep -qx "Exec=millstead" "$entry"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -s "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] || {
        echo "installed: no icon \"$icon\" for the desktop entry"
        exit 1
    }
fi
if [ -f "$build/app/millstead-window.so" ]; then
    # The installed game finds its window module (it says "no display" only once the module is loaded).
    said=$(DISPLAY=:0 SDL_VIDEODRIVER=none-such "$prefix/bin/millstead" --frames 1 --data-dir "$prefix/data" 2>&1 || true)
    case "$said" in
    *"no display"*) ;;
    *) echo "installed: the window module was not loaded: $said"; exit 1 ;;
    esac
fi
echo "installed: runs from $prefix with its own content"

#!/bin/sh
# The window layer is a module the game loads only for a window: a headless
# run does not load SDL or GL, and a window run loads the module (all its
# symbols bound from the executable) before it looks for the display.
# Usage: window_module.sh GAME
set -u
game="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
libs=$(ldd "$game") || { echo "window_module: ldd failed"; exit 1; }
case "$libs" in
*libSDL2* | *libepoxy*) echo "window_module: the executable itself links the window libraries"; exit 1 ;;
esac
# A video driver SDL does not have: the module loads, then SDL finds no display.
# The system's libraries behind SDL keep allocations until exit; not our leaks.
out=$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" DISPLAY="${DISPLAY:-:0}" SDL_VIDEODRIVER=none-such "$game" --frames 1 --data-dir "$data" 2>&1)
code=$?
if [ "$code" -ne 2 ]; then
    echo "window_module: exit $code, wanted 2 (no display): $out"
    exit 1
fi
case "$out" in
*"no display"*) ;;
*) echo "window_module: unexpected output: $out"; exit 1 ;;
esac
echo "window_module: loaded on demand"

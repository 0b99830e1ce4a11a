#!/bin/sh
# Runs the game for 60 frames in a virtual display, writes a screenshot and
# checks that it shows the game rather than a blank or error screen.
# Usage: smoke.sh GAME CHECKER OUTPUT.png   (exit 77: skipped, no Xvfb)
game="$1"
checker="$2"
png="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "smoke: xvfb-run is not installed; skipped"
    exit 77
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "smoke: python3 is not installed; skipped"
    exit 77
fi
rm -f "$png"
data=$(mktemp -d)
dump="$data/state.json"
trap 'rm -rf "$data"' EXIT
# Mesa and the X libraries keep allocations until exit; leak reports here are not ours.
# Sound through SDL's dummy driver: the mixing thread runs, nothing is heard.
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1280x1400x24" \
    "$game" --data-dir "$data" --screenshot "$png" --frames 60 --dump-state "$dump" || {
    echo "smoke: the game failed (exit $?)"
    exit 1
}
# The window writes the same state dump as a headless run.
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["frameCount"] == 60' "$dump" || {
    echo "smoke: no state dump of the 60 frames in $dump"
    exit 1
}
exec python3 "$checker" "$png"

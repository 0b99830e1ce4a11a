#!/bin/sh
# Runs the game for 60 frames of a scripted walk in a virtual display, writes a
# screenshot and checks that it shows the game rather than a blank or error
# screen, and that the walk ends where it ends headless.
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
# A walk with the stick, in frames of 0.05 s.
printf '0 stick 1 0\n1.2 stick 0 1\n2.4 stick 0 0\n' >"$data/walk.txt"
mkdir "$data/window" "$data/headless"
# Mesa and the X libraries keep allocations until exit; leak reports here are not ours.
# Sound through SDL's dummy driver: the mixing thread runs, nothing is heard.
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1280x1400x24" \
    "$game" --data-dir "$data/window" --input "$data/walk.txt" --dt 0.05 --screenshot "$png" \
    --screenshot-at 1.5 --frames 60 --dump-state "$dump" || {
    echo "smoke: the game failed (exit $?)"
    exit 1
}
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" --headless --data-dir "$data/headless" --input "$data/walk.txt" --dt 0.05 --frames 60 \
    --dump-state "$data/headless.json" 2>/dev/null || {
    echo "smoke: the headless run of the same walk failed (exit $?)"
    exit 1
}
# The window writes the same state dump as a headless run, and the walk ends
# where it does headless: the window steps the script's frame time.
python3 - "$dump" "$data/headless.json" <<'EOF' || exit 1
import json, sys
window, headless = (json.load(open(f)) for f in sys.argv[1:3])
if window["frameCount"] != 60:
    sys.exit("smoke: no state dump of the 60 frames in " + sys.argv[1])
for key in ("unscaledTime", "playerPosition"):
    if window[key] != headless[key]:
        sys.exit("smoke: %s is %s in the window but %s headless" % (key, window[key], headless[key]))
EOF
# The picture asked for on the way is the game too.
shot="${png%.png}-1.5.png"
python3 "$checker" "$shot" || { echo "smoke: $shot is not a picture of the game"; exit 1; }
rm -f "$shot"
exec python3 "$checker" "$png"

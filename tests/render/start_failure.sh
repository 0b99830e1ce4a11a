#!/bin/sh
# A start that cannot happen (the data folder is /dev/null) keeps the window
# up with the reason instead of the game, says it on standard error and ends
# with exit 1. Usage: start_failure.sh GAME CHECKER OUTPUT.png (77: no Xvfb)
game="$1"
checker="$2"
png="$3"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
    echo "start_failure: xvfb-run or python3 is not installed; skipped"
    exit 77
fi
rm -f "$png"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1280x1400x24" \
    "$game" --data-dir /dev/null --screenshot "$png" --frames 10 2>"$err"
code=$?
if [ "$code" -ne 1 ]; then
    echo "start_failure: exit $code, expected 1"; cat "$err"; exit 1
fi
if ! grep -q "the game could not start: .*/dev/null is not a directory" "$err"; then
    echo "start_failure: the reason is not on standard error"; cat "$err"; exit 1
fi
if [ ! -s "$png" ]; then
    echo "start_failure: no picture of the window"; exit 1
fi
# The window shows the message, not the game.
if python3 "$checker" "$png" >/dev/null 2>&1; then
    echo "start_failure: the window shows the game"; exit 1
fi
echo "start_failure: the window and standard error give the reason"

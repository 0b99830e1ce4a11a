#!/bin/sh
# The same scripted frames drawn on OpenGL 3.3 and on OpenGL ES 3.0 (the GL of
# the browser build): the shaders build in both dialects and give the same
# picture, up to rounding.
# Usage: gles.sh GAME COMPARER OUTDIR   (exit 77: skipped, no Xvfb)
game="$1"
comparer="$2"
out="$3"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
    echo "gles: xvfb-run or python3 is not installed; skipped"
    exit 77
fi
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '0 stick 1 0\n1.0 stick 0 1\n' >"$data/walk.txt"
for dialect in core es; do
    mkdir "$data/$dialect"
    MILLSTEAD_GL="$dialect" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        xvfb-run -a -s "-screen 0 1280x1400x24" \
        "$game" --data-dir "$data/$dialect" --input "$data/walk.txt" --dt 0.05 --frames 40 \
        --screenshot "$out/$dialect.png" || {
        echo "gles: the $dialect run failed (exit $?)"
        exit 1
    }
done
exec python3 "$comparer" "$out/core.png" "$out/es.png" 0.005 8

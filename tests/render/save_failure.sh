#!/bin/sh
# A window whose saves fail (its data folder on a full file system) goes on
# with the banner, and when it closes it exits 1 naming the cause, as a
# headless run does. Usage: save_failure.sh GAME (77: no Xvfb, or no
# permission to mount a small file system in a mount namespace of its own)
game="$1"
for tool in xvfb-run unshare mount dd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "save_failure: $tool is not installed; skipped"
        exit 77
    fi
done
if ! unshare -m true 2>/dev/null; then
    echo "save_failure: no mount namespace for this user; skipped"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/fs"
cat >"$dir/run.sh" <<'SCRIPT'
game="$1"
dir="$2"
mount --make-rprivate / 2>/dev/null && mount -t tmpfs -o size=16m tmpfs "$dir/fs" 2>/dev/null || exit 77
# A store made before the first launch was saved, then a full disk.
"$game" --headless --frames 1 --data-dir "$dir/fs/data" >/dev/null 2>&1 || exit 3
dd if=/dev/zero of="$dir/fs/filler" bs=4096 >/dev/null 2>&1
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1280x1400x24" "$game" --data-dir "$dir/fs/data" --frames 30 2>"$dir/err.txt"
SCRIPT
unshare -m sh "$dir/run.sh" "$game" "$dir"
code=$?
if [ "$code" -eq 77 ]; then
    echo "save_failure: this system does not let the test mount a small file system; skipped"
    exit 77
fi
if [ "$code" -ne 1 ]; then
    echo "save_failure: exit $code, expected 1"; cat "$dir/err.txt" 2>/dev/null; exit 1
fi
if ! grep -q "1 save could not be written during the run; the last: .*the disk is full" "$dir/err.txt"; then
    echo "save_failure: the cause is not on standard error"; cat "$dir/err.txt"; exit 1
fi
echo "save_failure: the window that could not save exits 1 with the cause"

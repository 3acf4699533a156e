#!/usr/bin/env bash
# A screenshot that cannot be written fails the run with the line saying why, and one that is
# written passes it: scripts that take pictures can trust the exit code.
set -u
velmora=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

XDG_DATA_HOME="$dir" "$velmora" --headless --frames 3 --profile "$dir/prefs.sqlite" \
    --screenshot /proc/velmora-none/shot.png >"$dir/out" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "an unwritten screenshot exited $code, not 1"; cat "$dir/out"; exit 1; }
grep -q "screenshot /proc/velmora-none/shot.png not written" "$dir/out" || { echo "no clear line:"; cat "$dir/out"; exit 1; }

XDG_DATA_HOME="$dir" "$velmora" --headless --frames 3 --profile "$dir/prefs.sqlite" \
    --screenshot "$dir/shot.png" >"$dir/out" 2>&1 || { echo "a written screenshot failed:"; cat "$dir/out"; exit 1; }
[ -s "$dir/shot.png" ] || { echo "no picture at $dir/shot.png"; exit 1; }
echo "2 passed, 0 failed"

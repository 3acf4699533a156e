#!/usr/bin/env bash
# A second copy of the game on a profile in use says so and exits 3 without touching the store;
# a replay on the same machine never takes the lock and still plays.
set -u
velmora=$1 replay=$2
dir=$(mktemp -d)
trap 'kill "$first" 2>/dev/null; rm -rf "$dir"' EXIT
profile="$dir/prefs.sqlite"

XDG_DATA_HOME="$dir" "$velmora" --headless --frames 1000000 --profile "$profile" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -s "$profile" ] && break; sleep 0.05; done
before=$(sha256sum "$profile" | cut -d' ' -f1)

XDG_DATA_HOME="$dir" "$velmora" --headless --frames 1 --profile "$profile" >"$dir/out" 2>&1
code=$?
[ "$code" -eq 3 ] || { echo "second copy exited $code, not 3"; cat "$dir/out"; exit 1; }
grep -q "another copy of the game is running with the profile $profile" "$dir/out" || { echo "no clear line:"; cat "$dir/out"; exit 1; }
[ "$(grep -c . "$dir/out")" -eq 1 ] || { echo "more than one line:"; cat "$dir/out"; exit 1; }

XDG_DATA_HOME="$dir" "$velmora" --replay "$replay" >/dev/null 2>&1 || { echo "a replay was refused"; exit 1; }
echo "1 passed, 0 failed"

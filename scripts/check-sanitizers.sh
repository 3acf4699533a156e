#!/usr/bin/env bash
# Builds the game with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan), runs the
# whole test suite under them, then plays every shipped replay through the sanitized program.
# Any sanitizer report fails the run. Usage: scripts/check-sanitizers.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan
cmake --build build/asan -j"$(nproc)"
ctest --preset asan "$@"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
profile_dir=$(mktemp -d)
trap 'rm -rf "$profile_dir"' EXIT

failed=0
played=0
for replay in data/levels/*/*.solution.json data/levels/*/*.lose.json; do
  [ -e "$replay" ] || continue
  played=$((played + 1))
  if ! XDG_DATA_HOME="$profile_dir" ./build/asan/app/velmora --headless --replay "$replay" >/dev/null 2>"$profile_dir/err"; then
    echo "check-sanitizers: $replay failed:" >&2
    tail -n 20 "$profile_dir/err" >&2
    failed=$((failed + 1))
  fi
done
echo "check-sanitizers: $((played - failed)) passed, $failed failed (replays under the sanitizers)"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Kills a process writing preferences 500 times at random moments (or as many as given) and
# checks after each kill that the store is intact and holds every value it acknowledged.
# Builds the dev preset's prefs tests first. Usage: scripts/crash-loop.sh [kills]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build build/dev -j"$(nproc)" --target velmora_engine_prefs_tests
VELMORA_CRASH_LOOPS="${1:-500}" ./build/dev/tests/velmora_engine_prefs_tests --gtest_filter='PrefsCrashLoopTest.*'

#!/bin/sh
# The corpus runner fails loudly: an exception escaping gives exit 1 and a line naming the file;
# a crash kills the run by its signal after a line naming the file.
#   check.sh RUNNER_CHECK_PROGRAM
set -u
runner=$1
here=$(dirname "$0")
fail() { echo "runner check: $*" >&2; exit 1; }

out=$("$runner" "$here/fine.txt" "$here/throw.txt" 2>&1); code=$?
[ "$code" -eq 1 ] || fail "an escaping exception gave exit $code, not 1: $out"
echo "$out" | grep -q "throw.txt: an exception escaped: thrown on purpose" || fail "no line naming the file: $out"

out=$("$runner" "$here/abort.txt" 2>&1); code=$?
[ "$code" -gt 128 ] || fail "a crash gave exit $code, not a signal: $out"
echo "$out" | grep -q "crashed on .*abort.txt" || fail "no line naming the file: $out"
echo "runner check: both fail loudly"

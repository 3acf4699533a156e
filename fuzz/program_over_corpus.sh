#!/bin/sh
# The program a player starts, over the corpus: `velmora --check-level` on every level file and
# `velmora --replay` on every replay file ends with 0, 1 or 2, never by a signal, and a file it
# refuses gets its line.
#   program_over_corpus.sh VELMORA CORPUS_FOLDER WORK_FOLDER
set -u
velmora=$1
corpus=$2
work=$3
mkdir -p "$work"
failed=0

ends_cleanly() {  # FILE EXIT_CODE OUTPUT
  case "$2" in
    0) ;;
    1|2) echo "$3" | grep -q "$1" || { echo "corpus: $1 refused without a line naming it: $3" >&2; failed=1; } ;;
    *) echo "corpus: $1 ended with $2 (a signal?): $3" >&2; failed=1 ;;
  esac
}

for file in "$corpus"/level/*; do
  out=$("$velmora" --check-level "$file" 2>&1); ends_cleanly "$file" $? "$out"
done
for file in "$corpus"/replay/*; do
  # Each on a fresh profile of its own, so no run meets another's lock or state.
  profile="$work/$(basename "$file").sqlite"
  rm -f "$profile"*
  out=$("$velmora" --replay "$file" --profile "$profile" 2>&1); ends_cleanly "$file" $? "$out"
done
[ "$failed" -eq 0 ] && echo "corpus: every level and replay ended cleanly"
exit "$failed"

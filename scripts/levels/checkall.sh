#!/bin/sh
# Plays every shipped replay of the checkout this script lives in through its program and
# prints the ones that miss.
cd "$(dirname "$0")/../.." || exit 1
for f in data/levels/*/*.solution.json data/levels/*/*.lose.json; do
  out=$(./build/dev/app/velmora --headless --replay $f 2>/dev/null); rc=$?
  if [ $rc -ne 0 ]; then echo "MISS $f: $out" | cut -c1-200; fi
done
echo done

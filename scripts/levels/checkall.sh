#!/bin/sh
# Plays every shipped replay through the program and prints the ones that miss.
cd /work/main
for f in data/levels/save_people/*.solution.json data/levels/save_people/*.lose.json; do
  out=$(./build/dev/app/velmora --headless --replay $f 2>/dev/null); rc=$?
  if [ $rc -ne 0 ]; then echo "MISS $f: $out" | cut -c1-200; fi
done
echo done

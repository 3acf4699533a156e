#!/usr/bin/env python3
"""Moves a campaign level to another number: renumber.py DATA_LEVELS MODE FROM TO

The layout and its two replays (NN.json, NN.solution.json, NN.lose.json) move together, the
replays' "level" field follows, and the level report's row of the old number is dropped (run
`velmora --level-report data/levels` afterwards: the moved level is measured again). The
target number must be free. A level takes its page's setting unless its file names a "theme",
so a level moved to another page is drawn in that page's setting."""
import json, os, re, sys

if len(sys.argv) != 5:
    sys.exit(__doc__)
root, mode, old, new = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
folder = os.path.join(root, mode)
names = [("%02d.json", None), ("%02d.solution.json", "replay"), ("%02d.lose.json", "replay")]
for pattern, _ in names:
    if not os.path.isfile(os.path.join(folder, pattern % old)):
        sys.exit("renumber: %s is missing" % os.path.join(folder, pattern % old))
    if os.path.exists(os.path.join(folder, pattern % new)):
        sys.exit("renumber: %s is taken" % os.path.join(folder, pattern % new))
for pattern, kind in names:
    source, target = os.path.join(folder, pattern % old), os.path.join(folder, pattern % new)
    text = open(source).read()
    if kind == "replay":
        # Only the "level" field changes; the rest of the file stays byte for byte.
        text, count = re.subn(r'("level"\s*:\s*)"%s/%02d"' % (re.escape(mode), old), r'\g<1>"%s/%02d"' % (mode, new), text, count=1)
        if count != 1:
            sys.exit('renumber: %s: its "level" is not "%s/%02d"' % (source, mode, old))
    with open(target, "w") as out:
        out.write(text)
    os.remove(source)
report = os.path.join(root, "level-report.json")
if os.path.isfile(report):
    doc = json.load(open(report))
    # The old number's row goes; the next report measures the level under its new number.
    if doc.get("levels", {}).pop("%s/%02d" % (mode, old), None) is not None:
        with open(report, "w") as out:
            json.dump(doc, out, indent=1)
            out.write("\n")
print("moved %s %02d to %02d" % (mode, old, new))

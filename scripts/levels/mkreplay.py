#!/usr/bin/env python3
"""Writes a replay file: mkreplay.py OUT LEVEL EXPECT NOTE "px,py,angle,len[@t];..." [max_seconds]"""
import json, math, sys
out, level, expect, note, shots = sys.argv[1:6]
inputs = []
t = 0.5
for item in [s for s in shots.split(';') if s.strip()]:
    if '@' in item:
        item, at = item.split('@'); t = float(at)
    px, py, angle, length = map(float, item.split(','))
    rad = math.radians(angle)
    qx, qy = px - math.cos(rad) * length, py + math.sin(rad) * length
    inputs.append({"t": round(t, 2), "down": [round(px), round(py)]})
    for i in (1, 2, 3):
        inputs.append({"t": round(t + 0.05 * i, 2), "drag": [round(px + (qx - px) * i / 3, 1), round(py + (qy - py) * i / 3, 1)]})
    inputs.append({"t": round(t + 0.3, 2), "up": True})
    t += 2.0
doc = {"version": 1, "level": level, "seed": 1, "note": note, "inputs": inputs, "expect": expect}
if len(sys.argv) > 6: doc["max_seconds"] = float(sys.argv[6])
with open(out, 'w') as f:
    f.write('{\n  "version": 1,\n  "level": %s,\n  "seed": 1,\n  "note": %s,\n  "inputs": [\n' % (json.dumps(level), json.dumps(note)))
    f.write(',\n'.join('    ' + json.dumps(i) for i in inputs))
    f.write('\n  ],\n  "expect": %s%s\n}\n' % (json.dumps(expect), (',\n  "max_seconds": %s' % doc["max_seconds"]) if "max_seconds" in doc else ''))

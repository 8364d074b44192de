#!/usr/bin/env python3
# Writes the input script of a red player who taps a random point of its half every 0.35 s from
# the end of the countdown on (a tap anywhere on the half fires red's cannon when it may). Pixels on the 540 x 960
# headless screen (48 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 120
rnd = random.Random(seme)
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-4.5, 4.5), rnd.uniform(-8.5, -1)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += 0.35
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

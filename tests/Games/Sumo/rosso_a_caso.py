#!/usr/bin/env python3
# Writes the input script of a red wrestler who taps its push button at a random rhythm (0.1 to
# 0.6 s between taps, each at a random point of the button) from the end of the countdown on,
# resting for a second now and then. Pixels on the 540 x 960 headless screen (48 pixels a unit,
# the origin at the centre); red's button is at (3.1, -7.3), 1.3 units round.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 150
rnd = random.Random(seme)
eventi = []
t = 2.3
while t < durata:
    a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.random())
    x, y = 3.1 + r * math.cos(a), -7.3 + r * math.sin(a)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + 0.04, 3), "type": "up", "id": 0})
    t += rnd.uniform(0.1, 0.6) + (1.0 if rnd.random() < 0.05 else 0)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: every 0.9 s one finger goes down
# at a random point of red's half (world x -4 to 4, y -7 to -1; 48 pixels a unit on the 540 x 960
# headless screen), sweeps to another random point of the table over 0.15 s and lifts, until
# `durata` s. When it lands on the puck it flings it; elsewhere its sweep pushes a flying puck.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.5
while t < durata:
    a = (rnd.uniform(-4, 4), rnd.uniform(-7, -1))
    b = (rnd.uniform(-4.5, 4.5), rnd.uniform(-7, 8))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": px(*a)[0], "y": px(*a)[1]})
    for k in range(1, 4):
        f = k / 3
        p = px(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
        eventi.append({"t": round(t + 0.05 * k, 2), "type": "move", "id": 0, "x": p[0], "y": p[1]})
    eventi.append({"t": round(t + 0.17, 2), "type": "up", "id": 0})
    t += 0.9
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

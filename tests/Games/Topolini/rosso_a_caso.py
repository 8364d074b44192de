#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: one finger goes down on a random
# point of red's half (x from -4.5 to 4.5, y from -8.5 to -1; 48 pixels a unit on the 540 x 960
# headless screen, the origin at the centre) and stays 0.1 to 1 s, so the mouse runs that long
# whichever way it faces, then lifts for 0.1 to 1 s while the mouse spins.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 180
rnd = random.Random(seme)
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-4.5, 4.5), rnd.uniform(-8.5, -1)
    tenuto = rnd.uniform(0.1, 1.0)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + tenuto, 3), "type": "up", "id": 0})
    t += tenuto + rnd.uniform(0.1, 1.0)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

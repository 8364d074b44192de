#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: one finger taps red's half (x
# anywhere from -4.5 to 4.5, y from -8.5 to -1; 48 pixels a unit on the 540 x 960 headless screen,
# the origin at the centre) at random moments, 0.2 to 1.4 s apart: each tap is a jump, wherever
# the frog faces.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.5
while t < durata:
    x, y = px(rnd.uniform(-4.5, 4.5), rnd.uniform(-8.5, -1))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": y})
    eventi.append({"t": round(t + 0.05, 2), "type": "up", "id": 0})
    t += rnd.uniform(0.2, 1.4)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

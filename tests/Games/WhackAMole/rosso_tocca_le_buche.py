#!/usr/bin/env python3
# Writes the input script of a red player who taps a hole drawn at random every 0.3 s from the
# end of the countdown on, where a mole's head shows (0.62 above the hole's centre), whatever
# stands in it: red moles score for red, blue ones for blue, and an empty hole is a miss. Pixels
# on the 540 x 960 headless screen (48 pixels a unit; the twelve holes in rows at y = 5, 2.1,
# -0.8 and -3.7 and columns at x = -3.3, 0 and 3.3).
# Usage: rosso_tocca_le_buche.py SEED [DURATA] > rosso_tocca_le_buche.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 300
rnd = random.Random(seme)
buche = [(x, y) for y in (5.0, 2.1, -0.8, -3.7) for x in (-3.3, 0.0, 3.3)]
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.choice(buche)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * (y + 0.62))})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += 0.3
print(json.dumps(eventi))

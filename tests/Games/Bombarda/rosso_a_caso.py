#!/usr/bin/env python3
# Writes the input script of a red player who, from the end of the countdown on, holds a random
# point of its castle (the touch area of its cannon, y -9.5 to -7) for a random 0.05 to 1.6 s and
# lets go, then waits 0.2 to 1 s before the next hold. Pixels on the 540 x 960 headless screen (48
# pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-4.5, 4.5), rnd.uniform(-9.5, -7)
    tenuta = rnd.uniform(0.05, 1.6)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + tenuta, 3), "type": "up", "id": 0})
    t += tenuta + rnd.uniform(0.2, 1.0)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

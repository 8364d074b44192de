#!/usr/bin/env python3
# Writes the input script of a red player who flips at random: from the end of the countdown on,
# a finger goes down on the left or the right quarter of red's half (at a random point of it),
# is held 0.05 to 0.5 s and lifted, and the next comes 0.05 to 0.8 s later. Pixels on the 540 x 960
# headless screen (48 pixels a unit, the origin at the centre); red's quarters are x < 0 and
# x > 0 below y = 0.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
eventi = []
t = 2.3
while t < durata:
    x = rnd.uniform(0.4, 5.2) * rnd.choice((-1, 1))
    y = -rnd.uniform(1.0, 9.0)
    tenuto = rnd.uniform(0.05, 0.5)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + tenuto, 3), "type": "up", "id": 0})
    t += tenuto + rnd.uniform(0.05, 0.8)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

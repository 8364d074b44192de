#!/usr/bin/env python3
# Writes the input script of a red player who plays at random from the end of the countdown on:
# a swipe up its half from a random point (a cast), then a finger held on a random point of the
# half for 0.5 to 2.5 s (reeling in), again and again. Pixels on the 540 x 960 headless screen
# (48 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 150
rnd = random.Random(seme)
X = lambda v: round(270 + 48 * v)
Y = lambda v: round(480 + 48 * v)
eventi = []
t = 2.6
while t < durata:
    x, y0 = rnd.uniform(-4, 4), rnd.uniform(-8.5, -6)
    y1 = y0 + rnd.uniform(2, 5)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X(x), "y": Y(y0)})
    eventi.append({"t": round(t + 0.05, 3), "type": "move", "id": 0, "x": X(x), "y": Y((y0 + y1) / 2)})
    eventi.append({"t": round(t + 0.1, 3), "type": "move", "id": 0, "x": X(x + rnd.uniform(-1, 1)), "y": Y(y1)})
    eventi.append({"t": round(t + 0.12, 3), "type": "up", "id": 0})
    t += 0.9
    tenuta = rnd.uniform(0.5, 2.5)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X(rnd.uniform(-4, 4)), "y": Y(rnd.uniform(-8, -2))})
    eventi.append({"t": round(t + tenuta, 3), "type": "up", "id": 0})
    t += tenuta + 0.3
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

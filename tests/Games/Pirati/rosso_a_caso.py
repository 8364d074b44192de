#!/usr/bin/env python3
# Writes the input script of a red player who, from the end of the countdown on, holds its ship's
# touch area and slides its finger to a random x every 0.3 to 1.2 s (over a quarter of a second),
# lifting it now and then. Pixels on the 540 x 960 headless screen once the opening zoom is over
# (960 / 20.54 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
u = 960 / 20.54
px = lambda x, y: (round(270 + u * x), round(480 + u * y))
eventi = []
t = 2.6
x = 0.0
while t < durata:
    a = px(x, -8.5)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": a[0], "y": a[1]})
    for _ in range(rnd.randint(2, 8)):
        nuovo = rnd.uniform(-4.5, 4.5)
        for i in range(1, 6):
            b = px(x + (nuovo - x) * i / 5, -8.5)
            eventi.append({"t": round(t + 0.05 * i, 3), "type": "move", "id": 0, "x": b[0], "y": b[1]})
        x = nuovo
        t += rnd.uniform(0.3, 1.2)
    eventi.append({"t": round(t, 3), "type": "up", "id": 0})
    t += rnd.uniform(0.1, 0.8)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: one finger drags from a random
# point of the tray (where the containers are) to a random point of red's pizza, 0.4 to 1.2 s
# apart, and now and then taps red's bell instead. Pixels on the 540 x 960 headless screen (48
# pixels a unit, the origin at the centre); red's pizza is centred at (0, -5.6), its bell at
# (3.95, -8.05).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 200
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.5
while t < durata:
    if rnd.random() < 0.08:
        x, y = px(3.95, -8.05)
        eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": y})
        eventi.append({"t": round(t + 0.05, 2), "type": "up", "id": 0})
    else:
        x0, y0 = px(rnd.uniform(-4.5, 4.5), rnd.uniform(-2, 2))
        x1, y1 = px(rnd.uniform(-2.2, 2.2), rnd.uniform(-7.8, -3.4))
        eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x0, "y": y0})
        for k in range(1, 5):
            f = k / 4
            eventi.append({"t": round(t + 0.05 * k, 2), "type": "move", "id": 0,
                           "x": round(x0 + (x1 - x0) * f), "y": round(y0 + (y1 - y0) * f)})
        eventi.append({"t": round(t + 0.25, 2), "type": "up", "id": 0})
    t += rnd.uniform(0.4, 1.2)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

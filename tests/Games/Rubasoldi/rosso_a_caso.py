#!/usr/bin/env python3
# Writes the input script of a red player who, from the end of the countdown on, puts a finger on
# a random point of the middle of the table (where money lies, x -4 to 4, y -3.5 to 3.5), drags it
# in a straight line to a random point of its own safe over 0.3 to 1 s, lifts it, and waits 0.1 to
# 0.6 s: it only ever catches money by chance. Pixels on the 540 x 960 headless screen (48 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.6
while t < durata:
    x0, y0 = rnd.uniform(-4, 4), rnd.uniform(-3.5, 3.5)
    x1, y1 = rnd.uniform(-1.5, 1.5), rnd.uniform(-8, -6.8)
    tempo = rnd.uniform(0.3, 1.0)
    a = px(x0, y0)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": a[0], "y": a[1]})
    passi = max(2, int(tempo / 0.05))
    for i in range(1, passi + 1):
        f = i / passi
        b = px(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f)
        eventi.append({"t": round(t + tempo * f, 3), "type": "move", "id": 0, "x": b[0], "y": b[1]})
    eventi.append({"t": round(t + tempo + 0.02, 3), "type": "up", "id": 0})
    t += tempo + 0.02 + rnd.uniform(0.1, 0.6)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

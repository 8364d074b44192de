#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: every 1.1 s one finger takes red's
# sword at its grip (world 0 -11, the camera 30 units tall: 32 pixels a unit on the 540 x 960
# headless screen), holds it 0.3 s, then either lets go still (a withdrawal, one time in four) or
# flicks it in a random upward direction over 0.1 s, until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 32 * x), round(480 + 32 * y))
eventi = []
t = 3.0
while t < durata:
    x, y = 0.0, -11.0
    p = px(x, y)
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": p[0], "y": p[1]})
    if rnd.random() < 0.75:
        a = math.radians(rnd.uniform(-60, 60))
        for k in range(1, 7):
            q = px(x + math.sin(a) * 0.45 * k, y + math.cos(a) * 0.45 * k)
            eventi.append({"t": round(t + 0.3 + 0.017 * k, 3), "type": "move", "id": 0, "x": q[0], "y": q[1]})
        eventi.append({"t": round(t + 0.3 + 0.017 * 6 + 0.01, 3), "type": "up", "id": 0})
    else:
        eventi.append({"t": round(t + 0.3, 2), "type": "up", "id": 0})
    t += 1.1
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

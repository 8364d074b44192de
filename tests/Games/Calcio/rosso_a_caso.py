#!/usr/bin/env python3
# Writes the input script of a red player who steers at random: from the end of the countdown on,
# a finger goes down at a random point of red's half, drags a random way by 20 to 60 pixels and
# holds there 0.3 to 1.5 s, then lifts, and the next comes 0.1 to 0.6 s later. Pixels on the
# 540 x 960 headless screen, y from the bottom; red's half is y < 480.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 200
rnd = random.Random(seme)
eventi = []
t = 2.3
while t < durata:
    x, y = rnd.uniform(60, 480), rnd.uniform(60, 420)
    a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(20, 60)
    tenuto = rnd.uniform(0.3, 1.5)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(x), "y": round(y)})
    eventi.append({"t": round(t + 0.05, 3), "type": "move", "id": 0, "x": round(x + r * math.cos(a)), "y": round(y + r * math.sin(a))})
    eventi.append({"t": round(t + tenuto, 3), "type": "up", "id": 0})
    t += tenuto + rnd.uniform(0.1, 0.6)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

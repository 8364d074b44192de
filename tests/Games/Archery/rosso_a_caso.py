#!/usr/bin/env python3
# Writes the input script of a red archer who shoots at random: every `passo` s a finger presses
# at a random point of red's touch area (the lower part of the screen), is pulled a little to a
# second random point over 0.3 s and lets go, so each press is a shot in whatever direction the
# bow turned to. Pixels on the 540 x 960 headless screen (48 pixels a unit, the origin at the
# centre, y up).
# Usage: rosso_a_caso.py SEED [DURATA] [PASSO] > rosso_a_caso.json   (the committed script: seed 1)
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
passo = float(sys.argv[3]) if len(sys.argv) > 3 else 0.7
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-5, 5), rnd.uniform(-9.5, -3)
    a, b = px(x, y)
    c, d = px(x + rnd.uniform(-1.5, 1.5), y + rnd.uniform(-1.5, 0.5))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": a, "y": b})
    eventi.append({"t": round(t + 0.15, 2), "type": "move", "id": 0, "x": c, "y": d})
    eventi.append({"t": round(t + 0.3, 2), "type": "up", "id": 0})
    t += passo
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

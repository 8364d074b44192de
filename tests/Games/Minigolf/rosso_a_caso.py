#!/usr/bin/env python3
# Writes the input script of a red golfer who shoots at random: every `passo` s a finger presses
# red's ball where it lies at red's end (0, -7.6), is pulled to a random point around it over
# 0.3 s and lets go (outside red's turn the press meets nothing). Pixels on the 540 x 960 headless
# screen (48 pixels a unit, the origin at the centre, y up).
# Usage: rosso_a_caso.py SEED [DURATA] [PASSO] > rosso_a_caso.json   (the committed script: seed 1)
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
passo = float(sys.argv[3]) if len(sys.argv) > 3 else 0.9
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.6
while t < durata:
    a, b = px(0, -7.6)
    c, d = px(rnd.uniform(-4, 4), -7.6 + rnd.uniform(-2.2, 1.5))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": a, "y": b})
    eventi.append({"t": round(t + 0.15, 2), "type": "move", "id": 0, "x": (a + c) // 2, "y": (b + d) // 2})
    eventi.append({"t": round(t + 0.3, 2), "type": "move", "id": 0, "x": c, "y": d})
    eventi.append({"t": round(t + 0.35, 2), "type": "up", "id": 0})
    t += passo
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

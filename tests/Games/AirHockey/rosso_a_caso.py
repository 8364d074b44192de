#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: one finger takes red's paddle
# (at its start, 0 -7; 48 pixels per unit on the 540 x 960 headless screen) and moves every 0.12 s to a random point of red's half until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 300
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
x, y = px(0, -7)
eventi = [{"t": 0.3, "type": "down", "id": 0, "x": x, "y": y}]
t = 0.5
while t < durata:
    x, y = px(rnd.uniform(-5, 5), rnd.uniform(-9, -0.5))
    eventi.append({"t": round(t, 2), "type": "move", "id": 0, "x": x, "y": y})
    t += 0.12
eventi.append({"t": round(t, 2), "type": "up", "id": 0})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

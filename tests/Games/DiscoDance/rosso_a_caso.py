#!/usr/bin/env python3
# Writes the input script of a red player who taps at random: one finger taps red's left or right
# pad (at -2.8 or 2.8, -5.2; 48 pixels a unit on the 540 x 960 headless screen, y from the bottom)
# every 0.15 to 0.9 s until `durata` s: sometimes a note is in reach, often not.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 150
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
eventi = []
t = 2.3
while t < durata:
    x, y = px(rnd.choice([-2.8, 2.8]) + rnd.uniform(-0.6, 0.6), -5.2 + rnd.uniform(-0.6, 0.6))
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": x, "y": y})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += rnd.uniform(0.15, 0.9)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

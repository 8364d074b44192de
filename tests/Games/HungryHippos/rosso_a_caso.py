#!/usr/bin/env python3
# Writes the input script of a red player who taps at random: one finger taps a random point of
# the lower half of the 540 x 960 headless screen (pixels, y from the bottom; clear of the exit
# button at the middle of the right edge) every 0.2 to 1.2 s until `durata` s. Each tap makes
# red's hippo lunge, whatever lies in front of its mouth.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 300
rnd = random.Random(seme)
eventi = []
t = 2.3
while t < durata:
    x, y = rnd.randint(40, 500), rnd.randint(60, 400)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": x, "y": y})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += rnd.uniform(0.2, 1.2)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

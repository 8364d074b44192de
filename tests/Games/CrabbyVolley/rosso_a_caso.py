#!/usr/bin/env python3
# Writes the input script of a red player who drags at random: one finger held on the lower half
# of the 540 x 960 headless screen (pixels, y from the bottom; clear of the exit button at the
# middle of the right edge) moves to a random point of it every 0.3 s, lifted and put down again
# now and then, until `durata` s. Red's crab runs after it.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
rnd = random.Random(seme)
eventi = []
t = 2.3
giu = False
while t < durata:
    x, y = rnd.randint(40, 500), rnd.randint(60, 440)
    if not giu:
        eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": x, "y": y})
        giu = True
    elif rnd.random() < 0.1:
        eventi.append({"t": round(t, 3), "type": "up", "id": 0})
        giu = False
    else:
        eventi.append({"t": round(t, 3), "type": "move", "id": 0, "x": x, "y": y})
    t += 0.3
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

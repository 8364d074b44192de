#!/usr/bin/env python3
# Writes the input script of a red driver who steers at random: one finger goes down on red's
# stick (its centre at (0, -4.6) in the world: pixel (270, 259) of the 540 x 960 headless screen,
# 48 pixels a unit) and every 0.3 s moves to a random point 60 pixels from it (a full push that
# way), lifting and coming back down now and then, until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
cx, cy = 270, 259
eventi = []
t, giu = 2.5, False
while t < durata:
    a = rnd.uniform(0, 2 * math.pi)
    x, y = round(cx + 60 * math.cos(a)), round(cy + 60 * math.sin(a))
    if not giu:
        eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": y})
        giu = True
    elif rnd.random() < 0.08:
        eventi.append({"t": round(t, 2), "type": "up", "id": 0})
        giu = False
    else:
        eventi.append({"t": round(t, 2), "type": "move", "id": 0, "x": x, "y": y})
    t += 0.3
if giu:
    eventi.append({"t": round(t, 2), "type": "up", "id": 0})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

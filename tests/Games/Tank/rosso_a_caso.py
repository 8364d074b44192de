#!/usr/bin/env python3
# Writes the input script of a red player who plays at random with both sticks on the 540 x 960
# headless screen (48 pixels a world unit, the origin at the centre): finger 0 holds the drive
# stick (world (-2.85, -8.0)), finger 1 the aiming stick (world (2.85, -8.0)); every 0.3 s each
# moves to a random point a full deflection (one world unit) from its stick, and now and then one
# is lifted and put back, until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 600
rnd = random.Random(seme)
levette = {0: (270 - 2.85 * 48, 480 - 8.0 * 48), 1: (270 + 2.85 * 48, 480 - 8.0 * 48)}
eventi = []
giu = {0: False, 1: False}
t = 2.5
while t < durata:
    for dito, (cx, cy) in levette.items():
        if not giu[dito]:
            eventi.append({"t": round(t, 2), "type": "down", "id": dito, "x": round(cx), "y": round(cy)})
            giu[dito] = True
        elif rnd.random() < 0.06:
            eventi.append({"t": round(t, 2), "type": "up", "id": dito})
            giu[dito] = False
        else:
            a = rnd.uniform(0, 2 * math.pi)
            eventi.append({"t": round(t, 2), "type": "move", "id": dito,
                           "x": round(cx + 48 * math.cos(a)), "y": round(cy + 48 * math.sin(a))})
    t += 0.3
for dito in giu:
    if giu[dito]:
        eventi.append({"t": round(t, 2), "type": "up", "id": dito})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

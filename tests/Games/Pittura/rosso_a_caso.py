#!/usr/bin/env python3
# Writes the input script of a red player who steers at random: one finger goes down in red's
# half of the 540 x 960 headless screen (where red's stick shows up under it) and every 0.3 s
# moves to a random point 60 pixels from where it went down (a full deflection), lifting and
# coming back down now and then, until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 180
rnd = random.Random(seme)
cx, cy = 270, 240
eventi = []
t, giu = 2.5, False
while t < durata:
    if not giu:
        eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": cx, "y": cy})
        giu = True
    elif rnd.random() < 0.08:
        eventi.append({"t": round(t, 2), "type": "up", "id": 0})
        giu = False
    else:
        a = rnd.uniform(0, 2 * math.pi)
        eventi.append({"t": round(t, 2), "type": "move", "id": 0,
                       "x": round(cx + 60 * math.cos(a)), "y": round(cy + 60 * math.sin(a))})
    t += 0.3
if giu:
    eventi.append({"t": round(t, 2), "type": "up", "id": 0})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

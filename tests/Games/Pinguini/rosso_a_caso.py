#!/usr/bin/env python3
# Writes the input script of a red penguin player who plays at random: a finger goes down in red's
# half of the 540 x 960 headless screen (where red's stick shows up under it), moves 60 pixels a
# random way (a full deflection: the penguin walks that way), and lifts 0.3 to 1.2 s later (the
# penguin slides on); then again, until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 600
rnd = random.Random(seme)
cx, cy = 270, 240
eventi = []
t = 2.5
while t < durata:
    a = rnd.uniform(0, 2 * math.pi)
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": cx, "y": cy})
    eventi.append({"t": round(t + 0.05, 2), "type": "move", "id": 0,
                   "x": round(cx + 60 * math.cos(a)), "y": round(cy + 60 * math.sin(a))})
    t += rnd.choice((0.3, 0.6, 0.9, 1.2))
    eventi.append({"t": round(t, 2), "type": "up", "id": 0})
    t += rnd.choice((0.3, 0.6, 0.9))
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who taps one of its three answer buttons at random
# every 0.9 s (on the 540 x 960 headless screen the buttons lie at x 100, 270, 440 and y 150 from
# the bottom; a tap while answering is closed does nothing) until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 300
rnd = random.Random(seme)
eventi = []
t = 4.0
while t < durata:
    x = rnd.choice([100, 270, 440])
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": 150})
    eventi.append({"t": round(t + 0.05, 2), "type": "up", "id": 0})
    t += rnd.uniform(0.6, 2.4)
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

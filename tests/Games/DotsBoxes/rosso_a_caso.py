#!/usr/bin/env python3
# Writes the input script of a red player who taps a random line of the dots-and-boxes board
# every 0.3 s (48 pixels per unit on the 540 x 960 headless screen; a line already drawn, or a tap
# while the turn is blue's, does nothing) until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 320
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
linee = [(-4.5 + 1.8 * c + 0.9, 4.5 - 1.8 * r) for r in range(6) for c in range(5)]
linee += [(-4.5 + 1.8 * c, 4.5 - 1.8 * r - 0.9) for r in range(5) for c in range(6)]
eventi = []
t = 3.0
while t < durata:
    x, y = px(*rnd.choice(linee))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": y})
    eventi.append({"t": round(t + 0.05, 2), "type": "up", "id": 0})
    t += 0.3
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

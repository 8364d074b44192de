#!/usr/bin/env python3
# Writes the input script of a red player who taps a random card place of any deal every 0.45 s
# (48 pixels per unit on the 540 x 960 headless screen; a card face up or a tap on blue's turn does
# nothing) until `durata` s.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 320
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
# The places of the three deals.
posti = [(-3.15 + 2.1 * c, 5.75 - 2.3 * r) for r in range(6) for c in range(4)]
posti += [(-2.3 + 2.3 * c, 3.75 - 2.5 * r) for r in range(4) for c in range(3)]
posti += [(-3.15 + 2.1 * c, 3.45 - 2.3 * r) for r in range(4) for c in range(4)]
eventi = []
t = 4.0
while t < durata:
    x, y = px(*rnd.choice(posti))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": x, "y": y})
    eventi.append({"t": round(t + 0.05, 2), "type": "up", "id": 0})
    t += 0.45
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

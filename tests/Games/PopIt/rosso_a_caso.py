#!/usr/bin/env python3
# Writes the input script of a red player who pops one bubble drawn at random and then presses its
# pass button, one press every 0.35 s from the end of the countdown on. A bubble already down, a
# bubble pressed in blue's turn or during the second after a pass, and a pass with nothing popped
# do nothing, so red takes one bubble in most of its turns. Pixels on the 540 x 960 headless
# screen (48 pixels a unit): the eight lines of the board 1.35 apart from y = 4.725 down, their
# bubbles 1.35 apart across the middle; red's pass button at (0, -7.9).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
rnd = random.Random(seme)
bolle_per_linea = [3, 5, 6, 6, 6, 6, 5, 3]
bolle = [(1.35 * (i - (n - 1) / 2), 4.725 - 1.35 * l) for l, n in enumerate(bolle_per_linea) for i in range(n)]
passa = (0.0, -7.9)
eventi = []
t, i = 2.0, 0
while t < durata:
    x, y = passa if i % 2 else rnd.choice(bolle)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t, i = t + 0.35, i + 1
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

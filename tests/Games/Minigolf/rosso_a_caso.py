#!/usr/bin/env python3
# Writes the input script of a red player who shoots at random: once a second from the end of the
# countdown on, a finger presses red's tee (where the ball lies on red's turns), pulls to a random
# point around it and lets go. Presses on blue's turns find no ball. Pixels on the 540 x 960
# headless screen (48 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 200
rnd = random.Random(seme)
X = lambda v: round(270 + 48 * v)
Y = lambda v: round(480 + 48 * v)
eventi = []
t = 2.6
while t < durata:
    bx, by = 0, -7
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X(bx), "y": Y(by)})
    rx, ry = rnd.uniform(-4, 4), by - rnd.uniform(-1.5, 3)
    for i in range(1, 5):
        eventi.append({"t": round(t + 0.05 * i, 3), "type": "move", "id": 0, "x": X(bx + (rx - bx) * i / 4), "y": Y(by + (ry - by) * i / 4)})
    eventi.append({"t": round(t + 0.25, 3), "type": "up", "id": 0})
    t += 1.0
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

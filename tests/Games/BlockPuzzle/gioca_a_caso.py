#!/usr/bin/env python3
# Writes the input script of a block-puzzle player who drops blindly: one finger takes the piece
# of a spawn place (left, middle, right in turn; 48 pixels per unit on the 540 x 960 headless
# screen, spawn places at x -3.7, 0, 3.7 and y -7.93) and drops it on a random point of the board,
# then taps where the game-over panel's Menu button appears (270, 300), which during play is an
# empty part of the board. A drop that does not fit returns the piece; sooner or later nothing
# fits, and the Menu tap ends the game.
# Usage: gioca_a_caso.py SEED [ATTEMPTS] > script.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
tentativi = int(sys.argv[2]) if len(sys.argv) > 2 else 700
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
posti = [(-3.7, -7.93), (0, -7.93), (3.7, -7.93)]
eventi = []
t = 4.5
for i in range(tentativi):
    sx, sy = posti[i % 3]
    x, y = px(sx, sy)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": x, "y": y})
    # The pivot is held about 1.6 units above the finger: aim the finger under the cell.
    tx, ty = rnd.uniform(-5.2, 5.2), rnd.uniform(-5.8, 4.4) - 1.8
    mx, my = px(tx, ty)
    eventi.append({"t": round(t + 0.2, 3), "type": "move", "id": 0, "x": mx, "y": my})
    eventi.append({"t": round(t + 0.3, 3), "type": "up", "id": 0})
    eventi.append({"t": round(t + 0.5, 3), "type": "down", "id": 0, "x": 270, "y": 300})
    eventi.append({"t": round(t + 0.55, 3), "type": "up", "id": 0})
    t += 0.7
print("[\n" + ",\n".join(json.dumps(e, separators=(",", ":")) for e in eventi) + "\n]")

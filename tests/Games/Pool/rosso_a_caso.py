#!/usr/bin/env python3
# Writes the input script of a red player who shoots at random: every `passo` s one finger presses
# at a random point of the table (22 pixels per world unit on the 540 x 960 headless screen at the
# resting zoom, the table's centre at 270 480), drags a little and lifts 0.3 s later. The cue ball
# flies away from the finger, so each press is a shot in a random direction with a random power;
# presses while the balls roll, or in blue's turn, are refused by the game.
# Usage: rosso_a_caso.py SEED [DURATA] [PASSO] > script.json   (the committed script: seed 12)
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 600
passo = float(sys.argv[3]) if len(sys.argv) > 3 else 1.3
rnd = random.Random(seme)
px = lambda x, y: (round(270 + 21.8 * x), round(480 - 21.8 * y))
eventi = []
t = 4.0
while t < durata:
    x, y = rnd.uniform(-8.5, 8.5), rnd.uniform(-17, 17)
    a, b = px(x, y)
    c, d = px(x + rnd.uniform(-1, 1), y + rnd.uniform(-1, 1))
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": a, "y": b})
    eventi.append({"t": round(t + 0.15, 2), "type": "move", "id": 0, "x": c, "y": d})
    eventi.append({"t": round(t + 0.3, 2), "type": "up", "id": 0})
    t += passo
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

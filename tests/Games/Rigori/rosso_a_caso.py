#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: every 0.3 s from the end of the
# countdown it swipes once, quickly (6 frames), from a point of the half of the pitch it kicks
# from or of the half it keeps goal in, in a random direction: as the kicker its swipes shoot,
# as the keeper they dive. Pixels through the game's orthographic camera (size 10, upright while
# red kicks) on the 540 x 960 headless screen; while blue kicks the camera is turned, so the same
# pixels land on the other half.
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 300
rnd = random.Random(seme)
W, H, META = 540, 960, 10


def px(x, y):
    return round(W / 2 + x / (META * W / H) * W / 2), round(H / 2 + y / META * H / 2)


eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-4, 4), rnd.uniform(-8, -2)
    a = rnd.uniform(-1.5, 1.5)
    X, Y = px(x, y)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X, "y": Y})
    for i in range(1, 7):
        X, Y = px(x + math.sin(a) * 0.5 * i, y + math.cos(a) * 0.5 * i)
        eventi.append({"t": round(t + i / 60, 3), "type": "move", "id": 0, "x": X, "y": Y})
    eventi.append({"t": round(t + 7 / 60, 3), "type": "up", "id": 0})
    t += 0.3
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: every 0.25 s from the end of the
# countdown it presses a point of its half (one press in three where a new ball comes to rest, at
# (0, -5), the others anywhere in the half), drags 2 to 6 units in a random direction towards the
# north over 0.1 to 0.25 s and lets go. A press that misses the ball does nothing. Pixels through
# the game's camera (36 above the court's centre, looking straight down, 45 degrees tall) on the
# 540 x 960 headless screen, at the height of a ball lying on the floor (1.2).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
rnd = random.Random(seme)
W, H, ALTEZZA, FOV = 540, 960, 36, math.radians(45)


def px(x, z, y=1.2):
    mezza = (ALTEZZA - y) * math.tan(FOV / 2)
    return round(W / 2 + x / (mezza * W / H) * W / 2), round(H / 2 + z / mezza * H / 2)


eventi = []
t = 2.6
while t < durata:
    x, z = (0, -5) if rnd.random() < 1 / 3 else (rnd.uniform(-8, 8), rnd.uniform(-14.5, -0.5))
    angolo = math.radians(rnd.uniform(-60, 60))
    lunghezza = rnd.uniform(2, 6)
    passi = rnd.randint(6, 15)
    X, Y = px(x, z)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X, "y": Y})
    for i in range(2, passi + 1, 2):
        f = i / passi
        X, Y = px(x + math.sin(angolo) * lunghezza * f, z + math.cos(angolo) * lunghezza * f)
        eventi.append({"t": round(t + i / 60, 3), "type": "move", "id": 0, "x": X, "y": Y})
    eventi.append({"t": round(t + (passi + 1) / 60, 3), "type": "up", "id": 0})
    t += 0.25
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

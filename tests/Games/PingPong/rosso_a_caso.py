#!/usr/bin/env python3
# Writes the input script of a red player who plays at random: every 0.2 s from the end of the
# countdown it presses a point near its end of the table, moves the finger 1 to 5 units in a random
# direction (mostly forward) over 0.1 to 0.25 s and lets go; its racket follows the finger and
# strikes whatever ball it happens to meet. Pixels through the game's camera (40 above the table's
# centre, looking straight down, 60 degrees tall) on the 540 x 960 headless screen, at the height
# of the touch area (1.05).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 400
rnd = random.Random(seme)
W, H, ALTEZZA, FOV = 540, 960, 40, math.radians(60)


def px(x, z, y=1.05):
    mezza = (ALTEZZA - y) * math.tan(FOV / 2)
    return round(W / 2 + x / (mezza * W / H) * W / 2), round(H / 2 + z / mezza * H / 2)


eventi = []
t = 2.6
while t < durata:
    x, z = rnd.uniform(-7, 7), rnd.uniform(-19, -9)
    angolo = math.radians(rnd.uniform(-70, 70))
    lunghezza = rnd.uniform(1, 5)
    passi = rnd.randint(6, 15)
    X, Y = px(x, z)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": X, "y": Y})
    for i in range(1, passi + 1):
        f = i / passi
        X, Y = px(x + math.sin(angolo) * lunghezza * f, z + math.cos(angolo) * lunghezza * f)
        eventi.append({"t": round(t + i / 60, 3), "type": "move", "id": 0, "x": X, "y": Y})
    eventi.append({"t": round(t + (passi + 1) / 60, 3), "type": "up", "id": 0})
    t += 0.2
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who throws at random: every 2.5 s one finger takes the
# ball at its start (0, -7.6 on the floor), drags it to a random x between the gutters, flicks it
# across the throw line (z = -6.9) at a random speed and slant, then swipes sideways at random while
# it rolls. Pixels through the game's camera (at 0, 12, -20, pitched 31 degrees, 32 degrees tall) on
# the 540 x 960 headless screen. Throws that come while it is not red's turn do nothing.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 320
rnd = random.Random(seme)
W, H, CAM, PITCH, FOV = 540, 960, (0, 12, -20), math.radians(31), math.radians(32)

def px(x, z):
    d = (x - CAM[0], -CAM[1], z - CAM[2])
    f = (0, -math.sin(PITCH), math.cos(PITCH))
    u = (0, math.cos(PITCH), math.sin(PITCH))
    zv = sum(a * b for a, b in zip(d, f))
    yv = sum(a * b for a, b in zip(d, u))
    t = math.tan(FOV / 2)
    return round(W / 2 + d[0] / zv / (t * W / H) * W / 2), round(H / 2 + yv / zv / t * H / 2)

eventi = []
def ev(t, tipo, x=None, z=None):
    e = {"t": round(t, 3), "type": tipo, "id": 0}
    if x is not None:
        e["x"], e["y"] = px(x, z)
    eventi.append(e)

t = 0.5
while t < durata:
    ev(t, "down", 0, -7.6)
    x = rnd.uniform(-1.7, 1.7)
    for i in range(1, 21):
        ev(t + 0.025 * i, "move", x * i / 20, -7.6)
    t += 0.55
    ev(t, "move", x + rnd.uniform(-0.8, 0.8), -6.9 + rnd.uniform(0.05, 0.6))
    t += 0.05
    dito = x
    for i in range(10):
        dito += rnd.uniform(-0.3, 0.3)
        ev(t + 0.05 * i, "move", dito, 0)
    t += 0.5
    ev(t, "up")
    t += 1.4
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

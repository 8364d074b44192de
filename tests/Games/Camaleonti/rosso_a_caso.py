#!/usr/bin/env python3
# Writes the input script of a red player who plays at random in its half of the 540 x 960
# headless screen: every 0.5 s a finger goes down at a random point, slides 60 pixels a random
# way and lifts 0.3 s later. As the chameleon each touch shoots the tongue there; as the
# dragonfly's flier the stick shows up under the finger and the slide flies it.
# Usage: rosso_a_caso.py SEED [DURATA] > script.json
import json, math, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 240
rnd = random.Random(seme)
eventi = []
t = 2.5
while t < durata:
    x, y = rnd.uniform(60, 480), rnd.uniform(60, 440)
    a = rnd.uniform(0, 2 * math.pi)
    eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": round(x), "y": round(y)})
    eventi.append({"t": round(t + 0.05, 2), "type": "move", "id": 0, "x": round(x + 60 * math.cos(a)), "y": round(y + 60 * math.sin(a))})
    eventi.append({"t": round(t + 0.3, 2), "type": "up", "id": 0})
    t += 0.5
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

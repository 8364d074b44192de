#!/usr/bin/env python3
# Writes the input script of a red player who tries moves blindly until the game ends: every
# 0.28 s it taps a dark square (x + y even, where the pieces stand) drawn at random and, 0.12 s
# later, a square diagonally one or two away
# (mostly forward, a step or a jump; backwards for a king). When the first square holds a red
# piece whose moves include the second, that is red's move (a jump that can go on is continued by
# later pairs); any other pair selects, drops or does nothing. It keeps trying to the end of the
# script, so a game always goes on to its end, whatever the seed and the computer's setting.
# Pixels on the 540 x 960 headless screen (60 pixels a square, square (0, 0) at the bottom left,
# centred at 60, 270).
# Usage: rosso_gioca.py SEED [DURATA] > rosso_gioca.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 1600
rnd = random.Random(seme)
mosse = [(1, 1), (-1, 1), (1, 1), (-1, 1), (2, 2), (-2, 2), (1, -1), (-1, -1), (2, -2), (-2, -2)]

def px(c, r):
    return {"x": 60 + 60 * c, "y": 270 + 60 * r}

eventi = []
def tocca(t, c, r):
    eventi.append(dict({"t": round(t, 3), "type": "down", "id": 0}, **px(c, r)))
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})

t = 2.6
while t < durata:
    r = rnd.randrange(8)
    c = 2 * rnd.randrange(4) + r % 2
    dc, dr = rnd.choice(mosse)
    if not (0 <= c + dc < 8 and 0 <= r + dr < 8): continue
    tocca(t, c, r)
    tocca(t + 0.12, c + dc, r + dr)
    t += 0.28
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

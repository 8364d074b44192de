#!/usr/bin/env python3
# Writes the input script of a red player who tries moves blindly until the game ends: every
# 0.28 s it taps a square drawn at random and, 0.12 s later, a second square near it, a step or
# two ahead (a pawn's push or capture), a knight's jump, a king's step or anywhere on the board.
# When the first square holds a red piece whose moves include the second, that is red's move; any
# other pair selects, drops or does nothing. It keeps trying to the end of the script, so a game
# always goes on to a captured king, whatever the seed and the computer's setting. Pixels on the
# 540 x 960 headless screen (60 pixels a square, square (0, 0) at the bottom left, centred at 60, 270).
# Usage: rosso_gioca.py SEED [DURATA] > rosso_gioca.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 1600
rnd = random.Random(seme)
avanti = [(0, 1), (0, 1), (0, 2), (1, 1), (-1, 1)]
cavallo = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
re = [(1, 0), (-1, 0), (0, -1), (1, -1), (-1, -1)]

def px(c, r):
    return {"x": 270 + 60 * c - 210, "y": 480 + 60 * r - 210}

eventi = []
def tocca(t, c, r):
    eventi.append(dict({"t": round(t, 3), "type": "down", "id": 0}, **px(c, r)))
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})

t = 2.6
while t < durata:
    c, r = rnd.randrange(8), rnd.randrange(8)
    tipo = rnd.random()
    if tipo < 0.5: dc, dr = rnd.choice(avanti)
    elif tipo < 0.7: dc, dr = rnd.choice(cavallo)
    elif tipo < 0.8: dc, dr = rnd.choice(re)
    else: dc, dr = rnd.randrange(8) - c, rnd.randrange(8) - r
    c2, r2 = c + dc, r + dr
    if not (0 <= c2 < 8 and 0 <= r2 < 8): continue
    tocca(t, c, r)
    tocca(t + 0.12, c2, r2)
    t += 0.28
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

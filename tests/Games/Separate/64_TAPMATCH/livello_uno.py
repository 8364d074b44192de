#!/usr/bin/env python3
# Writes the input script that wins the first level (Chapter01/Level001.json) from the command
# line: the three tiles of its upper layer first (they cover the others), then the three rows of
# the lower layer from the top down, each row one triple that leaves the tray at once. A tap
# every 0.6 s once the countdown and the tiles' arrival are over, with one more pause after the
# first triple, which the first level's tutorial shows. Pixels on the 540 x 960 headless screen:
# 48 pixels a tile, the board's column 4 at x = 270 and its row 4 at y = 619 (rows grow
# downwards), an offset "01" half a tile up.
# Usage: livello_uno.py > livello_uno.json
import sys

def pixel(colonna, riga, mezzo=False):
    return 270 + 48 * (colonna - 4), 619 - 48 * (riga - 4) + (24 if mezzo else 0)

tocchi = [pixel(c, 5, True) for c in (5, 4, 3)]  # the upper layer, "01t1" at row 5
for riga, colonne in ((4, (3, 4, 5)), (5, (3, 4, 5)), (6, (3, 4, 5))):
    tocchi += [pixel(c, riga) for c in colonne]
righe, t = [], 4.5
for i, (x, y) in enumerate(tocchi):
    righe.append('  {"t": %.2f, "type": "down", "id": 0, "x": %d, "y": %d}' % (t, x, y))
    righe.append('  {"t": %.2f, "type": "up", "id": 0}' % (t + 0.05))
    t += 1.2 if i == 2 else 0.6
sys.stdout.write("[\n" + ",\n".join(righe) + "\n]\n")

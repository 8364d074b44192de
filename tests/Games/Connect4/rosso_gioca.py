#!/usr/bin/env python3
# Writes the input script of a red player who drops a disc every 0.45 s from the end of the
# countdown on (a press held 0.1 s over a column, then released), going through the columns in a
# cycle of ten: the middle one, then outwards on both sides to the edges, then the middle three
# again. Drops while it is not red's turn, or into a full column, do nothing. Pixels on the
# 540 x 960 headless screen, where the board's columns run across the screen's height (x = 306,
# y = 300 to 660 in steps of 60).
# Usage: rosso_gioca.py [DURATA] > rosso_gioca.json
import json, sys

durata = float(sys.argv[1]) if len(sys.argv) > 1 else 150
colonne = [0, -1, 1, -2, 2, -3, 3, 0, 1, -1]  # from the middle column, 60 pixels each
eventi = []
t, i = 3.5, 0
while t < durata:
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": 306, "y": 480 + 60 * colonne[i % len(colonne)]})
    eventi.append({"t": round(t + 0.1, 3), "type": "up", "id": 0})
    t, i = t + 0.45, i + 1
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

#!/usr/bin/env python3
# Writes the input script of a red player who taps the nine cells in turn, one tap every 0.35 s
# from the end of the countdown on: the centre, the four corners, then the four sides, and again.
# Taps that come while it is not red's turn, or on a filled cell, do nothing, so red always
# plays the first free cell of that order. Pixels on the 540 x 960 headless screen (the board's
# centre at 270, 480, 134 pixels between cells).
# Usage: rosso_tocca_tutto.py [DURATA] > rosso_tocca_tutto.json
import json, sys

durata = float(sys.argv[1]) if len(sys.argv) > 1 else 55
ordine = [(0, 0), (-1, 1), (1, 1), (-1, -1), (1, -1), (0, 1), (-1, 0), (1, 0), (0, -1)]
eventi = []
t, i = 2.6, 0
while t < durata:
    dx, dy = ordine[i % len(ordine)]
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": 270 + 134 * dx, "y": 480 + 134 * dy})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t, i = t + 0.35, i + 1
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

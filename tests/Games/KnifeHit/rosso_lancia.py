#!/usr/bin/env python3
# Writes the input script of a red player who throws whenever it can: a tap of red's half of the
# screen every 0.45 s from the end of the countdown on, whatever stands at its landing place.
# Taps while red's knife is still flying, or between rounds, do nothing. The tap is a pixel of
# red's half (360, 250) of the 540 x 960 headless screen.
# Usage: rosso_lancia.py [DURATA] > rosso_lancia.json
import json, sys

durata = float(sys.argv[1]) if len(sys.argv) > 1 else 330
eventi = []
t = 2.6
while t < durata:
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": 360, "y": 250})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += 0.45
print(json.dumps(eventi))

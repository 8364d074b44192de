#!/usr/bin/env python3
# Writes the input script of a red player who taps its half of the screen every 0.37 s from the
# end of the countdown on, whatever its character faces: a red holder throws at once, so its
# throws fly wherever it happens to face (and snap to the next character when close enough).
# Taps while blue holds the potato do nothing. The tap is a pixel of red's half (360, 300) of the
# 540 x 960 headless screen.
# Usage: rosso_tocca_spesso.py [DURATA] > rosso_tocca_spesso.json
import json, sys

durata = float(sys.argv[1]) if len(sys.argv) > 1 else 200
eventi = []
t = 2.6
while t < durata:
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": 360, "y": 300})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += 0.37
sys.stdout.write(json.dumps(eventi))

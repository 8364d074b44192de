#!/usr/bin/env python3
# Writes the input script of a red player who keeps pressing its three buttons, one press every
# 0.45 s from the end of the countdown on, in the order rock, scissors, paper, paper: the last
# press before the fourth swing of a round is red's choice, so the choices change from round to
# round. Presses between rounds do nothing. Pixels on the 540 x 960 headless screen (48 pixels a
# unit; red's buttons at x = -3.3, 0, 3.3 and y = -7.5).
# Usage: rosso_preme.py [DURATA] > rosso_preme.json
import json, sys

durata = float(sys.argv[1]) if len(sys.argv) > 1 else 90
sasso, carta, forbici = -3.3, 0.0, 3.3
ordine = [sasso, forbici, carta, carta]
eventi = []
t, i = 2.0, 0
while t < durata:
    x = ordine[i % len(ordine)]
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 - 48 * 7.5)})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t, i = t + 0.45, i + 1
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

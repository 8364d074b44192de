#!/usr/bin/env python3
# Writes torneo_contro_computer.json: consent, the tournament button, against the computer at Easy,
# then three games in which red plays at random (a finger that touches down somewhere in red's
# half every 0.3 s and slides to another place before lifting), each followed by the interval
# screen's "next game" after a fixed window, then the result screen's return to the menu.
# The seed the run uses (torneo.sh) must draw three games that end without a thinking red within
# their window: real-time or tapping games.  Usage: genera_torneo.py [WINDOW_SECONDS] > file.json
import json, random, sys

finestra = float(sys.argv[1]) if len(sys.argv) > 1 else 75
rnd = random.Random(11)
px = lambda x, y: (round(270 + 48 * x), round(480 + 48 * y))
ev = [
    {"t": 3, "type": "press", "method": "MenuStart.PlayPressed"},
    {"t": 30, "type": "press", "path": "Menu/Schermata/Lista/Viewport/Content/Torneo"},
    {"t": 31.5, "type": "press", "method": "Tournament.SetPlayerVsCPU"},
    {"t": 33, "type": "press", "path": "Menu/Torneo/Difficolta/Carta/Slider/PuntoEasy"},
    {"t": 34.5, "type": "press", "method": "TournamentDifficulty.SetTournamentDifficulty"},
]
t = 37.0
for partita in range(3):
    ev.append({"t": round(t, 2), "type": "press", "method": "Tournament.PlayNextGame"})
    s = t + 0.5
    while s < t + finestra - 2:
        a = px(rnd.uniform(-5, 5), rnd.uniform(-9, -0.6))
        b = px(rnd.uniform(-5, 5), rnd.uniform(-9, -0.6))
        ev += [{"t": round(s, 2), "type": "down", "id": 0, "x": a[0], "y": a[1]},
               {"t": round(s + 0.12, 2), "type": "move", "id": 0, "x": b[0], "y": b[1]},
               {"t": round(s + 0.24, 2), "type": "up", "id": 0}]
        s += 0.3
    t += finestra
ev.append({"t": round(t, 2), "type": "press", "method": "TournamentResult.ReturnToMainMenu"})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in ev) + "\n]")

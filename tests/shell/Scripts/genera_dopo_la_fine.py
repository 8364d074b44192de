#!/usr/bin/env python3
# Writes the input scripts of the command-line game's end (partita_dopo_la_fine.sh):
#   dopo_la_fine.json: red taps the nine cells of tic-tac-toe in turn (as rosso_tocca_tutto.json
#     does) to the end of a game against the computer, from 125 s on: a game that ends after the
#     session's first two minutes is followed by the house ad, and the menu is back while the
#     close still runs. All along, every 0.2 s, the script presses the menu's
#     tic-tac-toe button and 0.1 s later the play panel's two-player button. Those presses miss
#     while the game runs; as soon as the menu is back they open a second game from it, before
#     the first one's close has finished.
#   chiude.json: the game's own close button, pressed once the countdown is over.
# Usage: genera_dopo_la_fine.py  (writes both beside itself)
import json, os

qui = os.path.dirname(os.path.abspath(__file__))

def scrivi(nome, eventi):
    eventi.sort(key=lambda e: e["t"])
    with open(os.path.join(qui, nome), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]\n")

celle = [(0, 0), (-1, 1), (1, 1), (-1, -1), (1, -1), (0, 1), (-1, 0), (1, 0), (0, -1)]
eventi = []
t, i = 125.0, 0
while t < 180:
    dx, dy = celle[i % len(celle)]
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": 270 + 134 * dx, "y": 480 + 134 * dy})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t, i = t + 0.35, i + 1
t = 3.0
while t < 180:
    eventi.append({"t": round(t, 2), "type": "press", "path": "Menu/Schermata/Lista/Viewport/Content/GiochiDue/04_TRIS"})
    eventi.append({"t": round(t + 0.1, 2), "type": "press", "method": "MenuGiocoSelezionato.PremiPulsanteVSHuman"})
    t += 0.2
scrivi("dopo_la_fine.json", eventi)
scrivi("chiude.json", [{"t": 4, "type": "press", "method": "Controller.ChiudiScena"}])

#!/usr/bin/env python3
# Writes the input script of a red player who steers at random, for the steering games' runs from
# the command line: one finger goes down in red's half of the 540 x 960 headless screen (where
# red's stick shows up under it) once the countdown is over and every 0.3 s moves to a random point
# 60 pixels from where it went down (a full deflection), lifting and coming back down now and then,
# until `durata` s. With --su S it first pushes straight up for S seconds (king of the yard: the
# crown lies up the middle, and the computer chases red, never the crown).
# Usage: rosso_a_caso.py [--su S] SEED [DURATA] > script.json
#   rosso_a_caso.json          seed 1 (cops and robbers, dung beetles)
#   rosso_su_poi_a_caso.json   --su 2.8, seed 1 (king of the yard)
import json, math, random, sys

argomenti = sys.argv[1:]
su = 0.0
if argomenti[:1] == ["--su"]:
    su = float(argomenti[1])
    argomenti = argomenti[2:]
seme = int(argomenti[0]) if argomenti else 1
durata = float(argomenti[1]) if len(argomenti) > 1 else 600
rnd = random.Random(seme)
cx, cy = 270, 240
eventi = []
t, giu = 2.5, False
if su > 0:
    eventi += [{"t": t, "type": "down", "id": 0, "x": cx, "y": cy},
               {"t": round(t + 0.05, 2), "type": "move", "id": 0, "x": cx, "y": cy + 60}]
    t, giu = round(t + su, 2), True
while t < durata:
    if not giu:
        eventi.append({"t": round(t, 2), "type": "down", "id": 0, "x": cx, "y": cy})
        giu = True
    elif rnd.random() < 0.08:
        eventi.append({"t": round(t, 2), "type": "up", "id": 0})
        giu = False
    else:
        a = rnd.uniform(0, 2 * math.pi)
        eventi.append({"t": round(t, 2), "type": "move", "id": 0,
                       "x": round(cx + 60 * math.cos(a)), "y": round(cy + 60 * math.sin(a))})
    t += 0.3
if giu:
    eventi.append({"t": round(t, 2), "type": "up", "id": 0})
print("[\n" + ",\n".join("  " + json.dumps(e) for e in eventi) + "\n]")

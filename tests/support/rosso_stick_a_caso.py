#!/usr/bin/env python3
# Writes the input script of a red player who steers at random, for the steering games' runs from
# the command line: one finger goes down in red's half of the 540 x 960 headless screen (where
# red's stick shows up under it) once the countdown is over and every 0.3 s moves to a random point
# 60 pixels from where it went down (a full deflection), lifting and coming back down now and then,
# until `durata` s. With --su S it first pushes straight up for S seconds (king of the yard: the
# crown lies up the middle, and the computer chases red, never the crown).
# Each steering game's rosso_a_caso.py calls this with its own default length.
# Usage: rosso_stick_a_caso.py [--su S] SEED [DURATA] > script.json
import json, math, random, sys


def scrivi(argomenti, durata_di_base=600.0):
    su = 0.0
    if argomenti[:1] == ["--su"]:
        su = float(argomenti[1])
        argomenti = argomenti[2:]
    seme = int(argomenti[0]) if argomenti else 1
    durata = float(argomenti[1]) if len(argomenti) > 1 else durata_di_base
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


if __name__ == "__main__":
    scrivi(sys.argv[1:])

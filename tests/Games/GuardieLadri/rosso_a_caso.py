#!/usr/bin/env python3
# Writes the input script of this game's run from the command line: a red player who steers at
# random for 600 s unless told otherwise (tests/support/rosso_stick_a_caso.py says how it steers).
# Usage: rosso_a_caso.py [--su S] SEED [DURATA] > rosso_a_caso.json
#   rosso_a_caso.json          seed 1 (cops and robbers, dung beetles)
#   rosso_su_poi_a_caso.json   --su 2.8, seed 1 (king of the yard)
import os, sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import rosso_stick_a_caso

rosso_stick_a_caso.scrivi(sys.argv[1:], 600)

#!/usr/bin/env python3
# Writes the input script of this game's run from the command line: a red player who steers at
# random for 180 s unless told otherwise (tests/support/rosso_stick_a_caso.py says how it steers).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import os, sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import rosso_stick_a_caso

rosso_stick_a_caso.scrivi(sys.argv[1:], 180)

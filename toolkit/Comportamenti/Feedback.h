#pragma once
// Feedback behaviours:
// - Punch: one uniform scale pulse (on demand, at the first frame or whenever enabled).
// - SquashStretch: deforms a uniformly scaled object along one axis keeping its volume, driven by
//   the progress cycle's curve or by the object's own motion.
// - SpriteMotionBlur: a short trail of faded copies of a sprite between its last two sampled poses.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/Punch.h"
#include "toolkit/Comportamenti/SquashStretch.h"
#include "toolkit/Comportamenti/SpriteMotionBlur.h"

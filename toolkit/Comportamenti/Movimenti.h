#pragma once
// The authored motion behaviours: Muovi (position), Rotazione (spin, or turn along a curve),
// Scala (scale pulse or growth) and Pendolo (swing of one angle). Each captures its starting pose
// at its first frame and runs the progress cycle of CicloProgresso while isPlaying.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/Muovi.h"
#include "toolkit/Comportamenti/Rotazione.h"
#include "toolkit/Comportamenti/Scala.h"
#include "toolkit/Comportamenti/Pendolo.h"

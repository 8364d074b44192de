#pragma once
// A constant extra force on a 3D body, and a scene-level gravity setting.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/ApplicaForzaCostante.h"
#include "toolkit/Comportamenti/GravitySetter.h"

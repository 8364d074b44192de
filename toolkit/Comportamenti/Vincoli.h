#pragma once
// Orienting and limiting: LookAt turns an object toward (or away from) a target; LimitaVelocita
// caps a rigid body's speed; LimitaPosizione keeps a node inside per-axis bounds; ModificaAsse
// pins world coordinates; BloccaRotazione holds a node's world rotation.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/LimitaPosizione.h"
#include "toolkit/Comportamenti/LookAt.h"
#include "toolkit/Comportamenti/LimitaVelocita.h"
#include "toolkit/Comportamenti/ModificaAsse.h"
#include "toolkit/Comportamenti/BloccaRotazione.h"

#pragma once
// Fitting objects to the camera and the screen, and platform switches.
// - AncoraAiBordi: pins the object to chosen edges of a camera's view (plus a world offset).
// - AspectRatioScala: sizes a backdrop (a child of a perspective camera) to fill its view.
// - AspectRatioFitter3D: sizes an orthographic camera so that a sprite fits the screen.
// - ScalaInBaseAdAltezza: scales the object by its world coordinate along one axis.
// - AttivaSePlatform / DisattivaSePlatform: keep or drop an object by the running platform.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/AncoraAiBordi.h"
#include "toolkit/Comportamenti/AspectRatioScala.h"
#include "toolkit/Comportamenti/AspectRatioFitter3D.h"
#include "toolkit/Comportamenti/ScalaInBaseAdAltezza.h"
#include "toolkit/Comportamenti/AttivaSePlatform.h"
#include "toolkit/Comportamenti/DisattivaSePlatform.h"

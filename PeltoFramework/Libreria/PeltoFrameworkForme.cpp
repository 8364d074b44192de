/*
 * Box calls forward to the box's own methods, while the sphere tests meet in one comparison of
 * distance and radius.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkForme.h"

namespace PeltoFramework {

engine::Vector3 ClampBox(engine::Vector3 v, const Box& box) { return box.Clampa(v); }

bool IsInside(engine::Vector3 posizione, const Box& box) { return box.IsPositionInside(posizione); }

bool IsInside(engine::Vector3 posizione, const Sfera& sfera, bool superficie) {
  return IsInside(posizione, sfera.origineSfera, sfera.raggioSfera, superficie);
}

bool IsInside(engine::Vector3 posizione, engine::Vector3 centro, float raggio, bool superficie) {
  float d = engine::Vector3::Distance(posizione, centro);
  // An exact float comparison without tolerance: a surface point whose computed distance rounds
  // just above the radius counts as outside.
  return d < raggio || (superficie && d == raggio);
}

}  // namespace PeltoFramework

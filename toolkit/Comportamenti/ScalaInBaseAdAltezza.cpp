/*
 * Picks the world coordinate on the chosen axis after the frame's updates and maps it, through
 * each interval that contains it, to one uniform local scale. Outside all intervals the last scale
 * stays. Where intervals overlap, each raises its event and the last in the list decides the
 * scale.
 */
#include "toolkit/Comportamenti/ScalaInBaseAdAltezza.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- ScalaInBaseAdAltezza ----

void ScalaInBaseAdAltezza::AggiungiElemento() { intervalli.emplace_back(); }

void ScalaInBaseAdAltezza::LateUpdate() {
  const Vector3 p = transform().position();
  switch (asse) {
    case Asse::X: coordinata_ = p.x; break;
    case Asse::Z: coordinata_ = p.z; break;
    default: coordinata_ = p.y; break;
  }
  for (auto& i : intervalli) {
    // The ends may be given in either order; both bounds are inclusive.
    const float lo = std::min(i.coordinataA, i.coordinataB), hi = std::max(i.coordinataA, i.coordinataB);
    if (coordinata_ < lo || coordinata_ > hi) continue;
    const float ampiezza = i.coordinataB - i.coordinataA;
    // From 0 to 10, a coordinate of 2.5 gives t = 0.25, and scales 1 to 2 with a linear curve give
    // 1.25. An interval of zero width uses t = 0 to avoid the division.
    const float t = ampiezza != 0 ? (coordinata_ - i.coordinataA) / ampiezza : 0.0f;
    const float s = i.scalaA + (i.scalaB - i.scalaA) * engine::Math::Clamp(i.curvaScala.Evaluate(t), 0.0f, 1.0f);
    transform().SetLocalScale(Vector3(s, s, s));
    i.eventoOnUpdate.Invoke(t);
  }
}

void ScalaInBaseAdAltezza::IntervalloScala::Reflect(engine::Reflector<IntervalloScala>& r) {
  ENGINE_FIELDS(r, coordinataA, scalaA, coordinataB, scalaB, curvaScala, eventoOnUpdate);
}

void ScalaInBaseAdAltezza::Reflect(engine::Reflector<ScalaInBaseAdAltezza>& r) {
  ENGINE_FIELDS(r, asse, intervalli);
  r.Method("AggiungiElemento", &ScalaInBaseAdAltezza::AggiungiElemento);
}
ENGINE_REGISTER_TYPE(ScalaInBaseAdAltezza::IntervalloScala)
ENGINE_REGISTER_COMPONENT(ScalaInBaseAdAltezza, engine::Component)

#pragma once
// Widens a trail from its width at creation: CambiaWidth(w) sets the start width to that width
// plus `larghezzaFinale` x w (the template drives it when the ball drops through a hoop).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class TrailRenderer;
}

namespace Quorvane::Vessaros::Basket {

class CambiaTrailWidth : public engine::Component {
 public:
  engine::Ref<engine::TrailRenderer> trail;
  float larghezzaFinale = 2;

  void CambiaWidth(float larghezza);
  float larghezzaIniziale() const { return larghezzaIniziale_; }

  void Awake() override;

  static void Reflect(engine::Reflector<CambiaTrailWidth>& r);

 private:
  engine::ResetOnCopy<float> larghezzaIniziale_ = 0;
};

}  // namespace Quorvane::Vessaros::Basket

#pragma once
// The penalty ball. While it flies it grows with its height over the pitch (a lob seen from
// above), its shadow sliding away from it; meeting anything solid on the way (the keeper) it
// bounces back towards the spot and shrinks. When it comes to rest the kick is judged: a goal
// when it lies on one of the three inner aims.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class TrailRenderer;
}

namespace Quorvane::Vessaros::Rigori {

class ControllerRigori;

class PallaCalcio : public engine::Component {
 public:
  engine::Ref<ControllerRigori> controllerLivello;
  float potenzaRimbalzo = 5;     // how far a saved ball bounces back
  float velocitaRimbalzo = 0.2f; // in seconds
  float offsetOmbra = 1;
  engine::Curve curvaAnimazioneRimbalzo = engine::Curve::Linear(0, 0, 1, 1);
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Ref<engine::Transform> ombra;
  float raggio = 0.4f;                                  // its contact radius
  engine::LayerMask layerMaskSolidi = engine::LayerMask(1 << 8);  // what stops it

  void Lanciata();
  void Ferma();
  // The ball met something solid at `punto`.
  void Parata(const engine::Vector3& punto);

  void Update() override;
  void LateUpdate() override;

  static void Reflect(engine::Reflector<PallaCalcio>& r);
};

}  // namespace Quorvane::Vessaros::Rigori

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// Replays the target's path a fixed number of physics steps late.
class SeguiCatenaFisso : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  int posizioniPerFrame = 60;  // length of the history
  int frameDiDistacco = 30;    // delay, in physics steps
  std::vector<engine::Vector3> listaPosizioniPassate;  // newest first
  bool attivo = true;

  // Forgets the recorded path: the follower waits frameDiDistacco steps again.
  void SvuotaLista();

  void FixedUpdate() override;
  static void Reflect(engine::Reflector<SeguiCatenaFisso>& r);
};

#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// When a limit runs: each frame, late in each frame, each physics step, or only when called.
enum class TipoUpdate : int { Update = 0, LateUpdate = 1, FixedUpdate = 2, Nessuno = 3 };

// LimitaPosizione keeps a node inside per-axis bounds.
class LimitaPosizione : public engine::Component {
 public:
  bool isAttivo = true;
  TipoUpdate tipoUpdate = TipoUpdate::LateUpdate;
  bool limitaMassimaX = false, limitaMinimaX = false;
  float limiteMassimoX = 0, limiteMinimoX = 0;
  bool limitaMassimaY = false, limitaMinimaY = false;
  float limiteMassimoY = 0, limiteMinimoY = 0;
  bool limitaMassimaZ = false, limitaMinimaZ = false;
  float limiteMassimoZ = 0, limiteMinimoZ = 0;
  engine::Ref<engine::Transform> transformDaLimitare;  // the own node when none

  // Brings the node back inside the enabled bounds (the minimum wins over the maximum).
  void Limita();

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  static void Reflect(engine::Reflector<LimitaPosizione>& r);
};

#pragma once
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/platform/Application.h"
#include "toolkit/Interfaccia/EventoWrapped.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// Sizes an orthographic camera so that a sprite fits the screen.
class AspectRatioFitter3D : public engine::Component {
 public:
  bool onStart = true;
  bool onUpdate = false;
  engine::Ref<engine::SpriteRenderer> quadratoDaTenereNellaVista;
  engine::Ref<engine::Camera> telecamera;  // orthographic

  // Sets the camera's orthographic size so that the whole sprite is in view.
  void Regola();

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<AspectRatioFitter3D>& r);
};

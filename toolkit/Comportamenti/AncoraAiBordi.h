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
}  // namespace engine

// Pins the object to chosen edges of a camera's view (plus a world offset).
class AncoraAiBordi : public engine::Component {
 public:
  engine::Ref<engine::Camera> telecamera;  // the main camera when none
  bool onStart = true;
  EventoTransform callbackPosizionato;  // raised after the first placing, when authored
  bool onUpdate = false;
  bool up = false, down = false, right = false, left = false;
  engine::Vector3 offset;

  // Moves the object onto the chosen edges at its current depth, plus offset.
  void Posiziona();

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<AncoraAiBordi>& r);
};

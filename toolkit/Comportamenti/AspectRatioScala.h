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

// Sizes a backdrop (a child of a perspective camera) to fill its view.
class AspectRatioScala : public engine::Component {
 public:
  bool attivo = true;
  bool rapportoQuadrato = false;
  float distanzaDaNearClipPlane = 0.001f;
  engine::Ref<engine::Camera> telecamera;  // a perspective camera, parent of the object

  // Places the object just past the near plane and scales it to the view's size there.
  void Scala();
  // Takes the main camera (warns when there is none).
  void Reset();

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<AspectRatioScala>& r);

 private:
  float ultimoAspect_ = -1;
  float ultimoFov_ = -1;
  float ultimaDistanza_ = -1;
  float nearPlane_ = 0;
  float metaAltezza_ = 0;
};

#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// BloccaRotazione holds a node's world rotation.
class BloccaRotazione : public engine::Component {
 public:
  engine::Ref<engine::Transform> myTransform;  // the own node when none

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<BloccaRotazione>& r);

 private:
  engine::Quaternion rotazioneIniziale_ = engine::Quaternion::identity();
};

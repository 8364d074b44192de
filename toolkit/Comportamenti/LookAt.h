#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// LookAt turns an object toward (or away from) a target.
class LookAt : public engine::Component {
 public:
  bool guardaCamera = false;
  engine::Ref<engine::Transform> target;
  bool allineaAsseTarget = false;
  Asse asseLocalUp = Asse::Z;
  bool soloOnStart = false;
  bool invertiAsse = false;
  bool x = false, y = false, z = false;  // aim-point axes that keep the object's own coordinate
  bool eseguiInEditMode = true;

  // One orientation step (nothing without a target).
  void Look();

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<LookAt>& r);
};

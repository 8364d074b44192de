/*
 * Declares a component that restores selected world coordinates after each frame's updates.
 */
#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// ModificaAsse pins world coordinates.
class ModificaAsse : public engine::Component {
 public:
  bool bloccaX = false, bloccaY = false, bloccaZ = false;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<ModificaAsse>& r);

 private:
  // World position captured by Start; later changes to the flags still lock to this point.
  engine::Vector3 posizioneIniziale_;
};

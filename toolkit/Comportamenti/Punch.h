#pragma once
#include <memory>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

// One uniform scale pulse (on demand, at the first frame or whenever enabled).
class Punch : public engine::Component {
 public:
  bool onStart = false;
  bool onEnable = false;
  float scalaDaRaggiungere = 1.2f;
  float tempo = 0.2f;
  engine::Curve curvaAnimazione{std::vector<engine::CurveKey>{engine::CurveKey(0, 0, 0, 4), engine::CurveKey(1, 0, -4, 0)}};

  // Plays the pulse from the starting scale, restarting it when one runs.
  void Play();
  float scalaIniziale() const { return scalaIniziale_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void Reflect(engine::Reflector<Punch>& r);

 private:
  float scalaIniziale_ = 1;
  Tween::Ptr tween_;
};

#pragma once
// An in-game sign that hides itself (turn markers, the countdown signs): once shown it stays for
// `durata` seconds of game time and then disappears through its transition.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros {

class AutoNascondi : public engine::Component {
 public:
  float durata = 1.5f;

  void OnEnable() override;
  static void Reflect(engine::Reflector<AutoNascondi>& r);

 private:
  engine::Routine Nascondi();
};

}  // namespace Quorvane::Vessaros

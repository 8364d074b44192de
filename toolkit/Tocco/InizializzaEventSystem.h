#pragma once
// Wakes the UI event system shortly after a scene starts by sending one synthetic click
// (pointer enter, submit, pointer down, pointer up) to a button.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class InizializzaEventSystem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bottone;
  float delayInizializzazione = 0.1f;  // seconds of real time

  void Start() override;

  static void Reflect(engine::Reflector<InizializzaEventSystem>& r);

 private:
  engine::Routine Inizializza();
};

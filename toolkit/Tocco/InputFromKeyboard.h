#pragma once
// Raises an authored event when a key goes down (the back key arrives as Escape).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"

class InputFromKeyboard : public engine::Component {
 public:
  engine::KeyCode tasto = engine::KeyCode::Escape;
  engine::Event<> callback;

  void Update() override;

  static void Reflect(engine::Reflector<InputFromKeyboard>& r);
};

/*
 * Polls one key every frame and invokes the callback only on the frame it goes down, so holding
 * does not repeat.
 */
#include "toolkit/Tocco/InputFromKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

void InputFromKeyboard::Update() {
  if (engine::Input::GetKeyDown(tasto)) callback.Invoke();
}

void InputFromKeyboard::Reflect(engine::Reflector<InputFromKeyboard>& r) {
  ENGINE_FIELDS(r, tasto, callback);
}

ENGINE_REGISTER_COMPONENT(InputFromKeyboard, engine::Component)

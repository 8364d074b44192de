#pragma once
// A joystick in the game world: a touchable base object and a handle object.
//
// The scene binds the base's onPress, onKeep and onRelease to OnPress, OnKeep and OnRelease; the
// direction is the finger's world offset from the base, at most 1 long, and the handle follows
// it. Only the first finger holds the joystick; a record that is cancelled instead of released
// leaves it held with its last direction. With WASD the direction comes from the keyboard axes.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class Transform;
}

class Joystick : public engine::Component {
 public:
  Joystick() = default;

  bool WASD = false;
  Giocatore giocatore = Giocatore::ROSSO;  // for the minigame; the joystick does not read it
  engine::Vector2 direzione;
  engine::Ref<engine::Transform> manopola;
  float modificatoreManopola = 1;
  float tempoRitorno = 0.3f;
  bool orientatoSuAsseY = true;  // horizontal layout (world x and z); false: the x-y plane
  engine::Event<> eventoOnPress, eventoOnKeep, eventoOnRelease;
  engine::ResetOnCopy<bool> premuto = false;

  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<Joystick>& r);

 private:
  engine::ResetOnCopy<engine::Ref<Tocco>> toccoCheHaPremuto;
};

#pragma once
// The dragonfly of the chameleon game, flying inside its box (areaMovimento). The player who is
// not the chameleon flies it with their stick (OnMuovi, bound to both sticks; only the flier's is
// on): it moves velocita units a second along the stick, reversed while blue is the chameleon so
// that on the turned screen it goes the way the stick points, and its body turns toward the way
// it flies. Against the computer it flies itself while red is the chameleon, turning to a random
// way every few seconds, sooner the stronger the computer. isAttiva (authored) lets the
// chameleon's eyes follow it and the computer fly it.
#include "PeltoFramework/Libreria/Box.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Camaleonti {

class ControllerCamaleonti;

class LibellulaCamaleonte : public engine::Component {
 public:
  float velocita = 4;
  float raggio = 0.8f;
  engine::Ref<engine::GameObject> transizione;  // the object that appears and disappears
  engine::Ref<ControllerCamaleonti> controller;
  Box areaMovimento;
  engine::Ref<engine::Transform> ombra;
  engine::Ref<engine::Transform> mesh;
  bool isAttiva = true;
  engine::Vector3 posizioneWanted;

  engine::ResetOnCopy<engine::Vector2> direzioneMovimento;
  engine::ResetOnCopy<float> timerFrequenzaCPU = 0;

  // One frame of flight along `direzione` (world terms, reversed while blue is the chameleon).
  void OnMuovi(engine::Vector2 direzione);
  // Back to the middle (at once when hidden); the computer's timer restarts.
  void TornaAlCentro();
  // The box's corners from its markers.
  void AggiornaBox() { areaMovimento.Aggiorna(); }
  // One frame of the computer's flight.
  void PassoCPU(float dt);

  void Update() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<LibellulaCamaleonte>& r);
};

}  // namespace Quorvane::Vessaros::Camaleonti

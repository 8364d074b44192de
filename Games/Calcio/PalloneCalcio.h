#pragma once
// The ball: any contact pushes it off along the contact's normal, a post shows a spark and rings;
// a footballer's trigger ("TestaSerpente") entering it kicks it at the centre of the goal that
// footballer attacks; entering a goal's trigger ("Porta") is a goal for the side whose opponent
// owns that goal. Its picture spins with its speed.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

namespace Quorvane::Vessaros::Calcio {

class ControllerCalcio;

class PalloneCalcio : public engine::Component {
 public:
  engine::Ref<ControllerCalcio> controller;
  float potenzaRimbalzo = 20;   // force off any contact
  float potenzaCalcio = 600;    // the kick's force
  float velocitaRotazione = 40; // the picture's spin, degrees per unit of speed
  engine::Ref<engine::Transform> mesh;
  std::vector<ClipAudio> suonoImpatto;
  ClipAudio suonoPalo;

  engine::ResetOnCopy<engine::Rigidbody2D*> corpo = nullptr;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(engine::Collision2D& collisione) override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<PalloneCalcio>& r);
};

}  // namespace Quorvane::Vessaros::Calcio

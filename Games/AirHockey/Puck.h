#pragma once
// The air-hockey puck. Every contact faster than `velocitaSuono` knocks with one of its clips;
// a paddle hit faster than `velocitaVFX` also shows a small impact ring and counts as a rally hit
// (walls never do). Entering a goal (a trigger tagged "Porta") stops it, clears its trail and
// scores for red in the upper half (y above 0), for blue otherwise.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LineRenderer.h"

namespace Quorvane::Vessaros::AirHockey {

class ControllerHockey;

class Puck : public engine::Component {
 public:
  float velocitaSuono = 1;  // minimum contact speed for a knock
  float velocitaVFX = 3;    // minimum paddle-contact speed for the impact ring and a rally hit
  engine::Ref<ControllerHockey> controllerLivello;
  std::vector<ClipAudio> suono;  // one drawn at random per contact
  engine::Ref<engine::TrailRenderer> trailRenderer;

  void OnCollisionEnter2D(engine::Collision2D& collisione) override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<Puck>& r);
};

}  // namespace Quorvane::Vessaros::AirHockey

#pragma once
// The 3-2-1 countdown before play, on the countdown overlay of the "Gioco" scene.
//
// Play(rotation, callback) turns the overlay to `rotation` degrees (absolute, about the screen's
// normal), then in game time: one step of `durataSecondo`, "3" and a tick, a step, "2" and a tick,
// a step, "1" and a tick, a step, the start sign with the whistle, the overlay fades out and the
// callback runs: 4 steps (2 s by default) after the call. While a countdown runs, Play is
// ignored and its callback never called. StopCooldown ends the running one without its callback.
#include <functional>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros {

class Cooldown : public engine::Component {
 public:
  float durataSecondo = 0.5f;  // each of the four steps
  ClipAudio suonoTic;          // at 3, 2 and 1
  ClipAudio suonoFischio;      // at the start sign
  engine::Ref<engine::GameObject> overlay;  // the dimming layer (with an Image) behind the signs
  engine::Ref<engine::GameObject> tre, due, uno, via;
  bool isPlaying = false;  // games read it to know whether play has begun

  void Play(float rotation, std::function<void()> callback = nullptr);
  float GetDurataComplessiva() const { return 4 * durataSecondo; }
  void StopCooldown();
  // The overlay at half opacity, every sign hidden.
  void Inizializza();

  static void Reflect(engine::Reflector<Cooldown>& r);

 private:
  engine::Routine Conta(float rotation, std::function<void()> callback);
  engine::RoutineHandle routine_;
};

}  // namespace Quorvane::Vessaros

#pragma once
// One arrow of a bow's pool. Lancia flies it `distanza` units straight ahead along its up axis in
// the given seconds, stepped with the physics and shaped by `curvaSparo`; at the end it tells its
// bow, goes out and back to the pool with a zero scale. It does not stop on a target: every
// target whose area it enters is destroyed for `giocatore`, so one arrow can take several.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::Archery {

class ArcoArchery;

class FrecciaArchery : public engine::Component {
 public:
  float distanza = 10;  // length of a flight
  engine::Curve curvaSparo = engine::Curve::Linear(0, 0, 1, 1);  // easing of the flight
  engine::Ref<ArcoArchery> owner;      // the bow that shoots it
  Giocatore giocatore = Giocatore::ROSSO;  // copied from the bow onto the pool's template

  void Lancia(float secondi);
  // The flight is over: the bow is told, the arrow goes back to the pool.
  void Disattiva();
  // Turns the arrow so that its up axis points along `direzione`, in the screen plane.
  void ImpostaDirezione(engine::Vector3 direzione);
  // Whether it is flying.
  bool InVolo() const { return run_.inVolo; }

  void OnTriggerEnter2D(engine::Collider2D& altro) override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<FrecciaArchery>& r);

 private:
  struct Run {
    bool inVolo = false;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::Archery

#pragma once
// A tank shell: it grows in over 0.2 s when handed out, flies along its own up axis at velocita,
// and goes back to its pool (Disattiva: switched off, scale 0) once outside the world's box, built
// from its two corner markers when it is made. Whatever trigger call it gets, it breaks there
// (Esplodi, size 0.2), with the breaking sound when the other is a shell ("Proiettile"), which
// then breaks as well; a tank it reaches counts the hit itself (Tank::OnTriggerEnter2D).
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/Box.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Tank {

class ProiettileTank : public engine::Component {
 public:
  float velocita = 9;
  ClipAudio suonoProiettileRotto;
  engine::Ref<engine::Transform> limiteAltoDestra, limiteBassoSinistra;
  Box limitiMondo;

  // A small black burst where it is, then back to the pool; nothing for a shell already put away.
  void Esplodi(float dimensioneEsplosione);
  void Disattiva();
  // Two shells met: the breaking sound and the burst.
  void Rompi();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<ProiettileTank>& r);
};

}  // namespace Quorvane::Vessaros::Tank

#pragma once
// Sits on a shield's collision shape: whose it is, and the point past which a ball can no longer
// be turned back.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Pirati {

class NavePirata;

class Scudo : public engine::Component {
 public:
  engine::Ref<NavePirata> nave;
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<engine::Transform> puntoDiNonRitornoPalla;

  // The shield was struck: its ship reacts; returns the owner.
  Giocatore Colpito();

  static void Reflect(engine::Reflector<Scudo>& r);
};

}  // namespace Quorvane::Vessaros::Pirati

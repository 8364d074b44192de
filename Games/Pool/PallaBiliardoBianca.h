#pragma once
// The cue ball. It judges the first ball it touches in each shot: contacts with objects without a
// 2D body (the cushions) are ignored, and only the first body contact of a shot counts. That
// ball's type is kept in `primaPallaColpita` and is a foul when it is the opponent's ball (except
// on the break) or the black while the shooter has not yet potted all seven of their balls (even
// on the break). Every ball contact faster than `sogliaVelocita` shows a small impact ring.
#include "Games/Pool/TagPallaBiliardo.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Pool {

class ControllerPool;

class PallaBiliardoBianca : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> myRigidbody;
  float sogliaVelocita = 4;  // cue-ball speed above which a contact shows the impact ring
  engine::Ref<ControllerPool> controllerLivello;
  TipoPallaBiliardo primaPallaColpita = TipoPallaBiliardo::NESSUNA;  // the first ball touched in this shot

  void OnCollisionEnter2D(engine::Collision2D& collisione) override;

  // Whether touching `prima` first is a foul for `tiratore` with `puntiTiratore` points, on the
  // break (`numeroTiri` 0) or later.
  static bool PrimoContattoFallo(Giocatore tiratore, TipoPallaBiliardo prima, int puntiTiratore, int numeroTiri);

  static void Reflect(engine::Reflector<PallaBiliardoBianca>& r);
};

}  // namespace Quorvane::Vessaros::Pool

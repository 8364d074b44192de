#pragma once
// Star chase: two spaceships float in a field seen from above, each thrusting with the on-screen
// stick of its player's half. A star comes up at a random spot of the star box (never within 2 of
// a ship at the first draw); the first ship to touch it scores a point, the star flies off toward
// that player's side, and the next one comes 2 to 5 s later. Ships leaving the field come back on
// the opposite side; an asteroid drifts across the field and bounces ships away; a black hole
// fades in and out at intervals and, while it is there, pulls the ships round and in. The first to
// punteggioPerVincere wins.
//
// Against the computer blue flies itself: at the star while there is one, with a thrust factor of
// its strength (recomputed from the score at every star, so it thrusts harder while red leads),
// at the red ship with half thrust otherwise.
//
// Wiring: each ship is one sub-template placed twice (blue turned 180 degrees); each player's
// JoystickMobile raises its press, keep (on the physics step) and release events, bound to the
// ship's OnPress, OnKeep and OnRelease. Against the computer blue's stick is hidden.
//
// The first star is scheduled when play starts (Inizializza), so that the countdown never hides a
// star that has already come up.
//
// The template (Resources/44_ASTRONAVI.json) authors the field's corners, the star box, the star
// (tag "Porta"), the asteroid (tag "Palla") on its looping path, the black hole and its pull, the
// ships and the tuning. A template without a ship, the star, the black hole (each with its round
// collision shape), the asteroid's motion, a corner or a box corner, with the field's corners the
// wrong way round, a black-hole time that is not above 0, a target score below 1, or a ship whose
// two aura speeds are equal, is refused with an error naming the field, and the game closes.
#include <string>

#include "Games/Astronavi/Astronave.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class Muovi;

namespace engine {
class AudioSource;
class CircleCollider2D;
}  // namespace engine

namespace Quorvane::Vessaros::Astronavi {

class ControllerAstronavi : public ControllerLivello {
 public:
  float sogliaBucoNero = 6;       // seconds from the black hole's leaving to its next coming
  float tempoRimaneBucoNero = 5;  // seconds it stays
  engine::Ref<engine::Transform> limiteAltoDx, limiteBassoSx;  // the wrap-around field
  engine::Ref<engine::GameObject> stella;
  float velocitaEntrata = 0.4f, velocitaUscita = 0.4f;
  engine::Ref<engine::Transform> limiteBox1, limiteBox2;  // where stars come up
  engine::Ref<Astronave> astronaveBlu, astronaveRosso;
  engine::Ref<Muovi> movimentoAsteroide;
  engine::Ref<engine::GameObject> bucoNero;
  engine::Ref<engine::AudioSource> suonoBucoNero;
  ClipAudio suonoStella, suonoStellaCreata;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<engine::CircleCollider2D>> stellaCollider, bucoNeroCollider;
  engine::ResetOnCopy<float> timerBucoNero = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // The star was touched by the ship of `giocatore`, whose stick is `joystick`.
  void PrendiStella(engine::GameObject* joystick, Giocatore giocatore);
  void CreaStella();
  void CreaBucoNero();
  void ScompariBucoNero();
  // The next star, 2 to 5 s from now.
  void ProgrammaStella();
  // Where a star is put: a random point of the star box, drawn once more (and then kept) when the
  // first lies within 2 of a ship.
  engine::Vector3 PosizioneStella() const;

  static void Reflect(engine::Reflector<ControllerAstronavi>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine CreaStellaCo();
  engine::Routine CreaBucoNeroCo();
  // The world point the star flies to: the taker's stick seen through the game's camera.
  engine::Vector3 PuntoDelJoystick(engine::GameObject* joystick) const;
};

}  // namespace Quorvane::Vessaros::Astronavi

#pragma once
// One hole of the whack-a-mole board with its mole.
//
// A mole comes out wearing its player's bandana (EsciTalpa), can be hit while it is out, and goes
// back by itself when its lifetime is spent (Ritorna) or one second after a hit (Colpita). Its
// body (`mesh`) grows along its local x axis from 0 (hidden) to 1 (out) over `velocitaUscita`
// seconds; the state follows `velocitaEntrata` seconds after each movement starts. A hole is free
// for the next mole from the moment its mole starts going back, so a mole still on its way down
// can be sent out again at once.
//
// The hole enters the game one second (unscaled) after it is created.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::WhackAMole {

class ControllerWhackAMole;

class BucaTalpa : public engine::Component {
 public:
  enum class PosizioneTalpa { Nascosta = 0, Uscita = 1, Stordita = 2, Transizione = 3 };

  Giocatore coloreTalpa = Giocatore::ROSSO;        // colour of the current mole
  engine::Ref<ControllerWhackAMole> controller;    // the game (the controller sets it at creation)
  float velocitaUscita = 0.2f;                     // seconds of the scale movement, out and back
  float velocitaEntrata = 0.15f;                   // seconds from a movement's start to the new state
  engine::Ref<engine::GameObject> mesh;            // the mole's body, scaled (0,1,1) hidden to (1,1,1) out
  engine::Ref<engine::SpriteRenderer> bandana;     // takes the colour of the mole's player
  engine::Ref<engine::ParticleSystem> particelle, particelleRitorno, particelleColpito;  // out, back, hit
  engine::Ref<engine::GameObject> occhioSX, occhioDX;  // the stunned eyes, shown only after a hit

  // ---- run-time ----
  engine::ResetOnCopy<PosizioneTalpa> posizioneTalpa = PosizioneTalpa::Nascosta;
  engine::ResetOnCopy<float> timerVita = 0;  // seconds out so far
  engine::ResetOnCopy<float> vita = 0;       // seconds this mole stays out
  engine::ResetOnCopy<engine::Color> coloreTrasparente;  // the bandana after a hit: (0, 0, 0, 0)

  bool IsFuori() const { return posizioneTalpa.get() == PosizioneTalpa::Uscita; }
  bool IsNascosta() const { return posizioneTalpa.get() == PosizioneTalpa::Nascosta; }
  void EsciTalpa(Giocatore g);
  void Colpita();
  void Ritorna();

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<BucaTalpa>& r);

 private:
  engine::Routine Entra();
  void MostraOcchi(bool mostra);
  void Scala(float x, bool daZero);
};

}  // namespace Quorvane::Vessaros::WhackAMole

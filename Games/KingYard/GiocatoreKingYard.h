#pragma once
// One character of king of the yard, riding the cops-and-robbers runner (Personaggio) through
// Corri, Fermati, Blocca, Sposta and its canTap, modificatoreVelocita and velocitaMassima.
//
// Wearing the crown scores a point for every full second worn (a part of a second stays for the
// next time). Mud slows the runner to modificatoreRallentamento for tempoRallentamento seconds,
// an energy drink speeds it up to modificatoreVelocita for tempoVelocita seconds; each ends the
// other. A knock-back (a theft, or the mower) stuns it for 2 s. Against the computer, blue steers
// with PersonaggioCPU on each physics step through the runner's Corri, the call a stick makes:
// it chases red, or an energy drink out within reach, and runs away while it wears the crown.
#include <vector>

#include "Games/GuardieLadri/Personaggio.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class Transizione;

namespace engine {
class ParticleSystem;
}

namespace Quorvane::Vessaros::KingYard {

class ControllerKingYard;
class PersonaggioCPU;

class GiocatoreKingYard : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float raggioGiocatore = 2;  // contact radius; a theft needs a distance below twice blue's
  float modificatoreRallentamento = 0.6f, tempoRallentamento = 3;
  float modificatoreVelocita = 1.4f, tempoVelocita = 4;
  float distanzaMassimaPerPrendereEnergyDrinkCPU = 10;
  float potenzaDannoGiocatore = 10;  // knock-back of a theft (blue's value for both)
  float potenzaDannoTagliaErba = 10;
  engine::Ref<PersonaggioCPU> scriptCPU;
  engine::Ref<engine::ParticleSystem> particelleStelline, particelleSudore, ormeDx, ormeSx;
  engine::Ref<ControllerKingYard> controller;
  engine::Ref<GuardieLadri::Personaggio> personaggio;
  engine::Ref<Transizione> coronaInTesta;
  ClipAudio suonoColpito, suonoCoronaPresa, suonoVelocita, suonoTic;
  std::vector<ClipAudio> suoniFango;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isRallentato = false, isVelocizzato = false, hasCorona = false, isPrendendoDanno = false;
  engine::ResetOnCopy<float> timerRallentato = 0, timerVelocizzato = 0, timerCorona = 0;

  void PrendiCorona();
  void LasciaCorona();
  // Starts a knock-back along `direzione` (its length is the speed given); false, and nothing
  // happens, while a knock-back is already running.
  bool PrendiDanno(engine::Vector3 direzione);
  void Infangati();
  void Sfangati();
  void Velocizzati();
  void VelocizzatiFinito();

  engine::Vector2 Posizione2D() const;

  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Reflect(engine::Reflector<GiocatoreKingYard>& r);

 private:
  engine::Routine Danno(engine::Vector3 direzione);
  static void Particelle(const engine::Ref<engine::ParticleSystem>& p, bool accese);
  bool PartitaInCorso() const;
};

}  // namespace Quorvane::Vessaros::KingYard

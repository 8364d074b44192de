/*
 * Turns what happens to one character into flags and timers, and those into commands for its
 * runner. Trigger contacts and the controller's thefts set the mud, drink, crown and knock-back
 * states; Update counts them down, derives the runner's speed multiplier and scores for the crown.
 * When the computer plays, FixedUpdate picks blue's target and steers the same runner. The
 * controller keeps what both characters share, such as whether a drink is out and whether the game
 * is won.
 */
#include "Games/KingYard/GiocatoreKingYard.h"

#include "Games/KingYard/ControllerKingYard.h"
#include "Games/KingYard/PersonaggioCPU.h"
#include "Games/KingYard/PowerUpYard.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::KingYard {

using engine::Vector2;
using engine::Vector3;

Vector2 GiocatoreKingYard::Posizione2D() const { return {transform().position().x, transform().position().y}; }

// True only with a controller whose template was accepted. Callers rely on this to dereference the
// controller afterwards without another check.
bool GiocatoreKingYard::PartitaInCorso() const {
  const ControllerKingYard* c = controller.get();
  return c && c->TemplateAccettato();
}

void GiocatoreKingYard::Particelle(const engine::Ref<engine::ParticleSystem>& p, bool accese) {
  if (engine::ParticleSystem* s = p.get()) {
    if (accese) s->Play();
    else s->Stop();
  }
}

// ---- crown ----

void GiocatoreKingYard::PrendiCorona() {
  const ControllerKingYard* c = controller.get();
  // Only a blue character played by the computer has a state to switch: wearing the crown makes it
  // run away, and LasciaCorona sets it chasing again.
  if (giocatore == Giocatore::BLU && c && c->CPU)
    if (PersonaggioCPU* cpu = scriptCPU.get()) cpu->CambiaStato(PersonaggioCPU::Stato::Runaway);
  AudioManagerExtensionMethod::Play(suonoCoronaPresa);
  if (c)
    if (Transizione* corona = c->corona.get()) TransizioneExtensionMethod::Scompari(&corona->gameObject(), true);
  if (Transizione* t = coronaInTesta.get()) t->Appari();
  hasCorona = true;
}

void GiocatoreKingYard::LasciaCorona() {
  const ControllerKingYard* c = controller.get();
  if (giocatore == Giocatore::BLU && c && c->CPU)
    if (PersonaggioCPU* cpu = scriptCPU.get()) cpu->CambiaStato(PersonaggioCPU::Stato::Chase);
  hasCorona = false;
  if (Transizione* t = coronaInTesta.get()) t->Scompari(true);
}

// ---- knock-back ----

bool GiocatoreKingYard::PrendiDanno(Vector3 direzione) {
  if (isPrendendoDanno) return false;
  // Raised before the routine starts, so that another hit during the knock-back is refused instead
  // of starting a second routine over the same runner.
  isPrendendoDanno = true;
  StartCoroutine(Danno(direzione));
  return true;
}

engine::Routine GiocatoreKingYard::Danno(Vector3 direzione) {
  GuardieLadri::Personaggio* p = personaggio.get();
  if (!p) co_return;
  p->canTap = false;
  // The normal cap is held in the routine across the 2 second wait and put back afterwards.
  // Because PrendiDanno refuses overlapping knock-backs, the value saved here cannot be the raised
  // 40 set below.
  const float velocitaMassima = p->velocitaMassima;
  p->Fermati();
  p->Blocca();
  p->velocitaMassima = 40;
  p->Sposta(direzione);
  AudioManagerExtensionMethod::Play(suonoColpito);
  Particelle(particelleStelline, true);
  co_await engine::WaitForSeconds{2};
  Particelle(particelleStelline, false);
  p->velocitaMassima = velocitaMassima;
  // A game already won keeps its runners still.
  const ControllerKingYard* c = controller.get();
  p->canTap = !(c && c->vinto);
  isPrendendoDanno = false;
}

// ---- mud and energy drink ----

void GiocatoreKingYard::Infangati() {
  AudioManagerExtensionMethod::Play(suoniFango);
  // The speed-up has to end here: Update tests isVelocizzato first, so mud would have no effect
  // until the drink ran out. Touching mud again while slowed restarts the full tempoRallentamento.
  VelocizzatiFinito();
  isRallentato = true;
  timerRallentato = tempoRallentamento;
  Particelle(ormeDx, true);
  Particelle(ormeSx, true);
}

void GiocatoreKingYard::Sfangati() {
  isRallentato = false;
  Particelle(ormeDx, false);
  Particelle(ormeSx, false);
}

void GiocatoreKingYard::Velocizzati() {
  Particelle(particelleSudore, true);
  AudioManagerExtensionMethod::Play(suonoVelocita);
  isVelocizzato = true;
  timerVelocizzato = tempoVelocita;
  // Clears the mud state and its footprints, so that at most one of the two effects is active.
  Sfangati();
}

void GiocatoreKingYard::VelocizzatiFinito() {
  isVelocizzato = false;
  Particelle(particelleSudore, false);
}

// ---- per frame ----

void GiocatoreKingYard::Update() {
  if (!PartitaInCorso()) return;
  const float dt = engine::Time::deltaTime();
  // Worked out afresh from 1 on each frame rather than multiplied into the runner's value, so
  // effects cannot pile up and the runner returns to normal speed once neither flag is set.
  float moltiplicatore = 1;
  if (isVelocizzato) {
    timerVelocizzato -= dt;
    if (timerVelocizzato <= 0) VelocizzatiFinito();
    moltiplicatore = modificatoreVelocita;
  } else if (isRallentato) {
    timerRallentato -= dt;
    if (timerRallentato <= 0) Sfangati();
    moltiplicatore = modificatoreRallentamento;
  }
  if (GuardieLadri::Personaggio* p = personaggio.get()) p->modificatoreVelocita = moltiplicatore;

  ControllerKingYard* c = controller.get();
  // Scoring stops for good once the game is won, even though the winner still wears the crown.
  if (!hasCorona || c->vinto) return;
  timerCorona += dt;
  if (timerCorona > 1) {
    AudioManagerExtensionMethod::Play(suonoTic, giocatore == Giocatore::BLU ? 0.9f : 1.0f, 0, 0.3f, 0, false, true);
    // A true result is taken as the end of the game, and both runners are stopped, not just this
    // one.
    if (c->AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 1.3f, TipoCalcoloDifficolta::Elastico)) c->BloccaTutto();
    timerCorona = 0;
  }
}

void GiocatoreKingYard::FixedUpdate() {
  ControllerKingYard* c = controller.get();
  // PartitaInCorso comes first because it proves the controller is there for the tests after it.
  // The canTap read here is the controller's, separate from the runner's own.
  if (!PartitaInCorso() || giocatore != Giocatore::BLU || !c->CPU || !c->canTap) return;
  PersonaggioCPU* cpu = scriptCPU.get();
  GuardieLadri::Personaggio* p = personaggio.get();
  if (!cpu || !p) return;
  // A drink that is out and nearer than distanzaMassimaPerPrendereEnergyDrinkCPU takes precedence
  // over red, however close red is: with the limit at 10, a drink 8 away is chosen over red 3
  // away. A drink at exactly 10 is not.
  engine::Transform* bersaglio = nullptr;
  if (Transizione* drink = c->energyDrink.get(); drink && c->isEnergyDrinkAttivo &&
      Vector2::Distance({drink->transform().position().x, drink->transform().position().y}, Posizione2D()) <
          distanzaMassimaPerPrendereEnergyDrinkCPU)
    bersaglio = &drink->transform();
  else if (GiocatoreKingYard* rosso = c->giocatoreRosso.get())
    bersaglio = &rosso->transform();
  // Target and accuracy must be set before Aggiorna, which is called for this step's direction.
  cpu->targetChase = engine::Ref<engine::Transform>(bersaglio);
  cpu->percentualeAccuratezza = c->difficoltaCalcolata;
  // Difficulty counts twice, as the script's accuracy and as a scale on its direction: at 0.5 the
  // runner receives half of the vector Aggiorna returned.
  p->Corri(cpu->Aggiorna() * c->difficoltaCalcolata);
}

void GiocatoreKingYard::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!PartitaInCorso()) return;
  // Colliders without a PowerUpYard, such as walls or the other character, are ignored here;
  // thefts are found by distance in the controller instead.
  const PowerUpYard* power = other.GetComponent<PowerUpYard>();
  if (!power) return;
  ControllerKingYard* c = controller.get();
  switch (power->tipoPowerUp) {
    case PowerUpYard::TipoPowerUp::Fango: Infangati(); break;
    case PowerUpYard::TipoPowerUp::EnergyDrink:
      // A drink on its way out (taken by the other one in the same step) is gone.
      if (!c->isEnergyDrinkAttivo) break;
      Velocizzati();
      c->PrendiEnergyDrink();
      break;
    case PowerUpYard::TipoPowerUp::Corona:
      // The crown leaves the yard with the first one to touch it, even when both do in one step.
      if (!other.enabled()) break;
      // Switching the collider off is what marks the crown as taken. From then on it passes from
      // one character to the other through the controller's theft.
      other.SetEnabled(false);
      PrendiCorona();
      break;
    case PowerUpYard::TipoPowerUp::Tagliaerba: {
      const Vector3 tagliaerba = other.transform().position();
      const Vector3 verso = (tagliaerba - transform().position());
      // The z part is dropped before normalizing, so a difference in depth cannot shorten the push
      // and its length is exactly potenzaDannoTagliaErba. The impact effect shows only when a
      // knock-back really starts, not on contacts during one.
      if (PrendiDanno(Vector3(verso.x, verso.y, 0).normalized() * potenzaDannoTagliaErba))
        if (VFXManager* vfx = VFXManager::Instance())
          vfx->EsplosioneFrontView(TipoImpatto::Radiale, (tagliaerba + transform().position()) * 0.5f, 1, 100);
      break;
    }
  }
}

void GiocatoreKingYard::Reflect(engine::Reflector<GiocatoreKingYard>& r) {
  ENGINE_FIELDS(r, giocatore, raggioGiocatore, modificatoreRallentamento, tempoRallentamento, modificatoreVelocita,
                tempoVelocita, distanzaMassimaPerPrendereEnergyDrinkCPU, potenzaDannoGiocatore, potenzaDannoTagliaErba,
                scriptCPU, particelleStelline, particelleSudore, ormeDx, ormeSx, controller, personaggio, coronaInTesta,
                suonoColpito, suonoCoronaPresa, suonoVelocita, suonoTic, suoniFango);
  // Registered by name, so renaming one of these methods also means changing whatever refers to it
  // by that name.
  r.Method("PrendiCorona", &GiocatoreKingYard::PrendiCorona)
      .Method("LasciaCorona", &GiocatoreKingYard::LasciaCorona)
      .Method("Infangati", &GiocatoreKingYard::Infangati)
      .Method("Sfangati", &GiocatoreKingYard::Sfangati)
      .Method("Velocizzati", &GiocatoreKingYard::Velocizzati)
      .Method("VelocizzatiFinito", &GiocatoreKingYard::VelocizzatiFinito);
}

}  // namespace Quorvane::Vessaros::KingYard

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KingYard::GiocatoreKingYard, engine::Component)

/*
 * Runs the rounds of a pushing match: it watches the two pivots against the north and south
 * limits, counts the rounds won and taps for the computer. Punto closes a round and, unless it
 * decided the game, calls Resetta 1 s later; Resetta puts both sumokas back and starts a cool-down
 * whose callback, Inizializza, opens the next round. Between such rounds vinto stays set. Update
 * reads the sumokas and limits without testing them, relying on the template check made in Awake.
 */
#include "Games/Sumo/ControllerSumo.h"

#include "Games/Sumo/Sumoka.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Punch.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Sumo {

namespace {

// Returns the first problem as a path, such as "sumokaBlu.pivot is missing", or an empty string.
// The colour test catches two sumokas assigned the wrong way round.
std::string ErroreSumoka(const char* nome, const engine::Ref<Sumoka>& s, Giocatore colore) {
  if (!s) return std::string(nome) + " is missing";
  if (s->giocatore != colore) return std::string(nome) + ".giocatore must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  const std::pair<const char*, bool> pezzi[] = {
      {"myRigidbody", static_cast<bool>(s->myRigidbody)},
      {"braccioSX", static_cast<bool>(s->braccioSX)},
      {"braccioDX", static_cast<bool>(s->braccioDX)},
      {"pancia", static_cast<bool>(s->pancia)},
      {"posizioneBraccioSX_SU", static_cast<bool>(s->posizioneBraccioSX_SU)},
      {"posizioneBraccioSX_GIU", static_cast<bool>(s->posizioneBraccioSX_GIU)},
      {"posizioneBraccioDX_SU", static_cast<bool>(s->posizioneBraccioDX_SU)},
      {"posizioneBraccioDX_GIU", static_cast<bool>(s->posizioneBraccioDX_GIU)},
      {"pivot", static_cast<bool>(s->pivot)},
      {"pulsantePunch", static_cast<bool>(s->pulsantePunch)}};
  for (const auto& [pezzo, c] : pezzi)
    if (!c) return std::string(nome) + "." + pezzo + " is missing";
  return {};
}

}  // namespace

std::string ControllerSumo::ErroreTemplate() const {
  if (std::string e = ErroreSumoka("sumokaRosso", sumokaRosso, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreSumoka("sumokaBlu", sumokaBlu, Giocatore::BLU); !e.empty()) return e;
  if (!limiteNord) return "limiteNord is missing";
  if (!limiteSud) return "limiteSud is missing";
  // This also makes distanzaTraLimiti positive, and Update divides by it.
  if (!(limiteNord->position().y > limiteSud->position().y)) return "limiteNord must lie above limiteSud";
  if (!flash) return "flash is missing";
  if (vittorieNecessarie <= 0) return "vittorieNecessarie must be above 0, found " + std::to_string(vittorieNecessarie);
  return {};
}

void ControllerSumo::Awake() {
  if (RifiutaTemplate("ControllerSumo", ErroreTemplate())) return;
  ControllerLivello::Awake();
  distanzaTraLimiti = limiteNord->position().y - limiteSud->position().y;
  // Against the computer blue's button shows the computer's taps and takes no real finger.
  if (CPU)
    if (Touchable* t = sumokaBlu->pulsantePunch->GetComponent<Touchable>()) t->permettiSoloTocchiVirtuali = true;
}

void ControllerSumo::Inizializza() {
  ControllerLivello::Inizializza();
  vinto = false;
}

void ControllerSumo::Update() {
  if (!TemplateAccettato()) return;
  if (CPU) {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    timerCambioRitmo += dt;
    if (timerCambioRitmo > sogliaCambioRitmo) {
      timerCambioRitmo = 0;
      // The range reaches further down than up, so a change of rhythm can slow the computer by
      // more than it can speed it up.
      modificatoreDifficolta = PeltoFramework::Random(-0.3f, 0.15f);
    }
    const engine::Vector2 intervallo = PrendiIntervalloDifficolta();
    const engine::Vector3 p = sumokaBlu->pivot->position(), sud = limiteSud->position();
    // Measured from limiteSud: it grows as blue is pushed north, towards losing the round, so the
    // computer taps faster the worse it stands.
    distanzaTraNordSumoka = engine::Vector2{p.x - sud.x, p.y - sud.y}.magnitude();
    const float quota = distanzaTraNordSumoka / distanzaTraLimiti;
    // With a range of 0.4 to 0.8, a modifier of -0.1 and a quota of 0.5, this gives -0.1 + 0.4 +
    // 0.5 * 0.4 = 0.5, so a tap about every 0.5 s. The clamp keeps the modifier, or a quota above
    // 1, from leaving the range.
    difficolta = engine::Math::Clamp(modificatoreDifficolta + intervallo.x + quota * (intervallo.y - intervallo.x),
                                     intervallo.x, intervallo.y);
    timerCPU += dt;
    if (timerCPU > 1 - difficolta) {
      sumokaBlu->AvanzaCPU();
      timerCPU = 0;
    }
  }
  // A pivot still past its limit would otherwise score again in each frame before the reset.
  if (vinto) return;
  if (sumokaBlu->pivot->position().y > limiteNord->position().y) Punto(Giocatore::ROSSO);
  else if (sumokaRosso->pivot->position().y < limiteSud->position().y) Punto(Giocatore::BLU);
}

void ControllerSumo::Punto(Giocatore giocatore) {
  // A reference, so that the increment reaches the stored score and not a copy.
  int& punti = giocatore == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
  ++punti;
  AudioManagerExtensionMethod::Play(suonoFischio, 1, 0, 1, 1, false, false);
  vinto = true;
  canTap = false;
  if (Controller* c = controller.get()) c->Punto(giocatore, punti, true);
  if (punti >= vittorieNecessarie) {
    VittoriaSumo(giocatore);
    return;
  }
  // The callback keeps a Ref and tests it, since the controller may be gone when the second is
  // over.
  engine::Ref<ControllerSumo> self(this);
  PeltoTween::DelayedCall(&gameObject(), [self] {
    if (ControllerSumo* k = self.get()) k->Resetta();
  }, 1)->SetOwner(this);
}

void ControllerSumo::VittoriaSumo(Giocatore giocatore) {
  vinto = false;
  AudioManagerExtensionMethod::Play(suonoFischio, 1, 0, 1, 1, false, false);
  ControllerLivello::Vittoria(giocatore, 1);
}

void ControllerSumo::Resetta() {
  TransizioneExtensionMethod::Appari(flash.get());
  sumokaRosso->Resetta();
  sumokaBlu->Resetta();
  if (Controller* c = controller.get()) {
    engine::Ref<ControllerSumo> self(this);
    // The next round opens only when the cool-down calls back; until then vinto stays set and the
    // limits are not tested.
    c->AttivaCoolDown(0, [self] {
      if (ControllerSumo* k = self.get()) k->Inizializza();
    });
  }
}

void ControllerSumo::Reflect(engine::Reflector<ControllerSumo>& r) {
  ENGINE_FIELDS(r, sumokaRosso, sumokaBlu, vittorieNecessarie, limiteNord, limiteSud, flash, suonoFischio, difficolta,
                difficoltaMassima, difficoltaMinima, sogliaCambioRitmo);
  r.Method("Resetta", &ControllerSumo::Resetta);
}

}  // namespace Quorvane::Vessaros::Sumo

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sumo::ControllerSumo, Quorvane::Vessaros::ControllerLivello)

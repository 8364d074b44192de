/*
 * Sets up the match and then paces it frame by frame. Awake checks the authored template, gives
 * both cannons a reference back to this controller, fills in the lives and finally initialises the
 * cannons. Update turns elapsed time into a single ramp value and derives from it the march time,
 * the swing speed of both pendulums and the gap before the next wave. Soldiers read the march time
 * back through their cannon's controller reference, so it has to be current before a wave is
 * spawned.
 */
#include "Games/Bombarda/ControllerBombarda.h"

#include <algorithm>

#include "Games/Bombarda/Bombarda.h"
#include "Games/Bombarda/SoldatoMedievale.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Pendolo.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Comportamenti/SquashStretch.h"
#include "PeltoFramework/Tween/PoolSystem.h"

namespace Quorvane::Vessaros::Bombarda {

namespace {

// Returns the message of the first failed check, or an empty string. The order matters: the null
// test on b comes before its fields are read, and poolSoldati is tested before its prefab is
// looked into.
std::string ErroreCannone(const Bombarda* b, const char* nome, Giocatore atteso) {
  const std::string n = nome;
  if (!b) return n + " is missing";
  if (b->giocatore != atteso) return n + ".giocatore is the wrong player";
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(b->velocitaRiempimentoCannone > 0)) return n + ".velocitaRiempimentoCannone must be above 0";
  if (!b->boccaCannone) return n + ".boccaCannone is missing";
  if (!b->pendolo) return n + ".pendolo is missing";
  if (!b->poolPalle) return n + ".poolPalle is missing";
  if (!b->poolSoldati) return n + ".poolSoldati is missing";
  if (!b->poolPolverone) return n + ".poolPolverone is missing";
  if (!b->listaMerletti.empty() && b->spriteMerlettiRotti.empty())
    return n + ".spriteMerlettiRotti is empty while it has battlements";
  for (const auto& m : b->listaMerletti)
    if (!m) return n + ".listaMerletti has a missing battlement";
  const PoolSystem* soldati = b->poolSoldati.get();
  // A pool without a prefab and a prefab without the soldier component both leave s null, so one
  // message covers both.
  const engine::GameObject* modello = soldati->prefab.get();
  const SoldatoMedievale* s = modello ? modello->GetComponent<SoldatoMedievale>() : nullptr;
  if (!s) return n + ".poolSoldati needs a soldier template";
  if (s->elmo && s->spriteElmi.empty()) return n + ".poolSoldati's soldier has a helmet but no spriteElmi";
  return {};
}

}  // namespace

std::string ControllerBombarda::ErroreTemplate() const {
  if (!puntoCampoAltoSinistra) return "puntoCampoAltoSinistra is missing";
  if (!puntoCampoBassoDestra) return "puntoCampoBassoDestra is missing";
  if (!(puntoCampoAltoSinistra->position().y > puntoCampoBassoDestra->position().y))
    return "puntoCampoAltoSinistra must lie above puntoCampoBassoDestra (the castle lines must be apart)";
  if (!(tempoPerDifficoltaMassima > 0)) return "tempoPerDifficoltaMassima must be above 0";
  if (vitaIniziale < 1) return "vitaIniziale must be at least 1";
  if (std::string e = ErroreCannone(giocatoreRosso.get(), "giocatoreRosso", Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreCannone(giocatoreBlu.get(), "giocatoreBlu", Giocatore::BLU); !e.empty()) return e;
  return {};
}

void ControllerBombarda::Awake() {
  // After a refusal nothing below runs. Update and SpawnaSoldati test TemplateAccettato again,
  // which is why they can use the corners and cannons without null checks.
  if (RifiutaTemplate("ControllerBombarda", ErroreTemplate())) return;
  // Linked before Inizializza is called further down, so the cannons already have their controller
  // at that point.
  giocatoreRosso->controller = engine::Ref<ControllerBombarda>(this);
  giocatoreBlu->controller = engine::Ref<ControllerBombarda>(this);
  ControllerLivello::Awake();
  punteggioRosso = punteggioBlu = vitaIniziale;
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
    c->Punto(Giocatore::ROSSO, punteggioRosso, true);
    c->Punto(Giocatore::BLU, punteggioBlu, true);
  }
  // The first wave waits the start-of-ramp interval, 2 seconds with the defaults, whatever value
  // sogliaSpawn was authored with.
  sogliaSpawn = intervalloTempoSpawn.x;
  velocitaSoldati = velocitaSoldatiMinima;
  if (CPU) giocatoreBlu->cpu = true;
  giocatoreRosso->Inizializza();
  giocatoreBlu->Inizializza();
}

void ControllerBombarda::Update() {
  if (!TemplateAccettato() || !canTap) return;
  const float dt = engine::Time::deltaTime();
  if (timer < tempoPerDifficoltaMassima) timer += dt;
  // The last addition can carry timer slightly past the ramp length, for example 30.01 of 30; the
  // clamp holds the result at 1.
  tempoGiocoNormalizzato = std::clamp(timer / tempoPerDifficoltaMassima, 0.0f, 1.0f);
  difficoltaGiocoNormalizzato = curvaAumentoDifficolta.Evaluate(tempoGiocoNormalizzato);
  const float rampa = difficoltaGiocoNormalizzato;
  // Both ends are durations, so a smaller value means a faster soldier: at ramp 0.5 the defaults
  // give 7 seconds, between 9 and 5. Soldiers already marching keep the time they started with.
  velocitaSoldati = engine::Math::Lerp(velocitaSoldatiMinima, velocitaSoldatiMassima, rampa);
  const float pendolo = engine::Math::Lerp(intervalloVelocitaPendolo.x, intervalloVelocitaPendolo.y, rampa);
  for (Bombarda* b : {giocatoreRosso.get(), giocatoreBlu.get()})
    if (b && b->pendolo) b->pendolo->velocita = pendolo;
  timerSpawn += dt;
  if (timerSpawn >= sogliaSpawn) {
    SpawnaSoldati();
    // Restarting from zero drops any overshoot, so after a long frame there is one wave and no
    // burst to catch up.
    timerSpawn = 0;
    sogliaSpawn = engine::Math::Lerp(intervalloTempoSpawn.x, intervalloTempoSpawn.y, rampa);
  }
}

float ControllerBombarda::LineaAlta() const {
  const engine::Transform* t = puntoCampoAltoSinistra.get();
  return t ? t->position().y : 0.0f;
}

float ControllerBombarda::LineaBassa() const {
  const engine::Transform* t = puntoCampoBassoDestra.get();
  return t ? t->position().y : 0.0f;
}

void ControllerBombarda::SpawnaSoldati() {
  if (!TemplateAccettato()) return;
  // One x serves both sides. A draw of 3 puts blue's soldier at x 3, two units above the top line,
  // and red's at x -3, two units below the bottom line.
  const float x = engine::Random::Range(puntoCampoAltoSinistra->position().x, puntoCampoBassoDestra->position().x);
  giocatoreBlu->SpawnaSoldato({x, LineaAlta() + 2, 0});
  giocatoreRosso->SpawnaSoldato({-x, LineaBassa() - 2, 0});
}

Bombarda* ControllerBombarda::PrendiGiocatoreInverso(const Bombarda* bombarda) const {
  // Anything other than red's cannon, null included, gives red's cannon, so callers should pass
  // one of the two.
  return bombarda == giocatoreRosso.get() ? giocatoreBlu.get() : giocatoreRosso.get();
}

void ControllerBombarda::Reflect(engine::Reflector<ControllerBombarda>& r) {
  ENGINE_FIELDS(r, velocitaSoldatiMinima, velocitaSoldatiMassima, velocitaSoldati, sogliaSpawn, vitaIniziale,
                tempoPerDifficoltaMassima, curvaAumentoDifficolta, intervalloTempoSpawn, intervalloVelocitaPendolo,
                puntoCampoAltoSinistra, puntoCampoBassoDestra, giocatoreRosso, giocatoreBlu, shaker);
  r.Limit(&ControllerBombarda::velocitaSoldatiMinima, 0, 1000).Limit(&ControllerBombarda::velocitaSoldatiMassima, 0, 1000);
}

}  // namespace Quorvane::Vessaros::Bombarda

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bombarda::ControllerBombarda, Quorvane::Vessaros::ControllerLivello)

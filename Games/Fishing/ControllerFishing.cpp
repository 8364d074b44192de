/*
 * Checks the level's setup, then sends fish and a jellyfish across the field at random intervals
 * and counts the rods' catches. Awake stops at the first setup error, and the later entry points
 * test TemplateAccettato before they use the checked references. Update runs a separate timer for
 * each kind of animal, and both take their entry side from Lato. The rods call back through Limita
 * to stay in the field and through Punto to score.
 */
#include "Games/Fishing/ControllerFishing.h"

#include <algorithm>
#include <cmath>

#include "Games/Fishing/CannaDaPesca.h"
#include "Games/Fishing/Medusa.h"
#include "Games/Fishing/Pesce.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Fishing {

namespace {
// Returns the first problem found, or an empty string when the rod is usable. The null check comes
// first because the later tests read through the pointer.
std::string ErroreCanna(const CannaDaPesca* c, const char* nome, Giocatore giocatore) {
  const std::string n = nome;
  if (!c) return n + " is missing";
  if (c->giocatore != giocatore) return n + " belongs to the other player";
  if (!c->amo) return n + ".amo is missing";
  if (!c->lineRenderer) return n + ".lineRenderer is missing";
  if (!c->curvaFilo.puntoInizialeTransform || !c->curvaFilo.manigliaInizialeTransform ||
      !c->curvaFilo.manigliaFinaleTransform || !c->curvaFilo.puntoFinaleTransform)
    return n + ".curvaFilo needs its four points";
  if (!c->bordoSchermo) return n + ".bordoSchermo is missing";
  if (!c->rete) return n + ".rete is missing";
  // Lancia schedules the splash 0.02 s before the end of a cast, so a cast has to last longer than
  // that. The negated comparison also rejects NaN.
  if (!(c->velocitaLancio > 0.02f)) return n + ".velocitaLancio must be above 0.02, found " + std::to_string(c->velocitaLancio);
  return {};
}
std::string ErroreIntervallo(engine::Vector2 v, const char* nome) {
  // (2, 5) passes, (3, 3) passes as a fixed interval, and (5, 2) fails. A minimum above 0 prevents
  // a spawn on every frame.
  if (!(v.x > 0 && v.x <= v.y)) return std::string(nome) + " needs 0 < min <= max";
  return {};
}
}  // namespace

// The order matters: the pool and its template are confirmed before the Pesce on the template is
// read, and medusa before its limit.
std::string ControllerFishing::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  if (std::string e = ErroreCanna(cannaRossa.get(), "cannaRossa", Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreCanna(cannaBlu.get(), "cannaBlu", Giocatore::BLU); !e.empty()) return e;
  if (std::string e = ErroreIntervallo(sogliaTimerPesceLimiti, "sogliaTimerPesceLimiti"); !e.empty()) return e;
  if (std::string e = ErroreIntervallo(sogliaTimerMedusaLimiti, "sogliaTimerMedusaLimiti"); !e.empty()) return e;
  if (!spawnPesciDestra || !spawnPesciSinistra) return "spawnPesciDestra and spawnPesciSinistra are needed";
  if (!poolPesci || !poolPesci->prefab) return "poolPesci needs a fish template";
  const Pesce* p = poolPesci->prefab->GetComponent<Pesce>();
  if (!p) return "poolPesci's template has no Pesce";
  if (!(p->sogliaPresoDallaCanna > 0.2f))
    return "Pesce.sogliaPresoDallaCanna must be above 0.2, found " + std::to_string(p->sogliaPresoDallaCanna);
  if (!(p->velocitaMassimaAnimazionePendolo > 0))
    return "Pesce.velocitaMassimaAnimazionePendolo must be above 0, found " +
           std::to_string(p->velocitaMassimaAnimazionePendolo);
  if (!medusa) return "medusa is missing";
  if (!medusa->limiteDestro) return "medusa.limiteDestro is missing";
  if (std::fabs(medusa->limiteDestro->position().x) < 1e-4f) return "medusa.limiteDestro must be off x = 0";
  return {};
}

void ControllerFishing::Awake() {
  // Nothing below runs on a rejected setup, which is why the rods are used further down without
  // null checks.
  if (RifiutaTemplate("ControllerFishing", ErroreTemplate())) return;
  ControllerLivello::Awake();
  limitiCampo.Aggiorna();
  // The first thresholds are drawn here, replacing values stored in the fields.
  sogliaTimerPesce = engine::Random::Range(sogliaTimerPesceLimiti.x, sogliaTimerPesceLimiti.y);
  sogliaTimerMedusa = engine::Random::Range(sogliaTimerMedusaLimiti.x, sogliaTimerMedusaLimiti.y);
  cannaBlu->CPU = CPU;
  // Red is played by a person even in a match against the computer.
  cannaRossa->CPU = false;
  for (CannaDaPesca* c : {cannaRossa.get(), cannaBlu.get()}) c->controller = engine::Ref<ControllerFishing>(this);
  StartCoroutine(Avvio());
}

engine::Routine ControllerFishing::Avvio() {
  co_await engine::WaitForSeconds{0.1f};
  // The limits are read again after 0.1 s, and only then does the flag let the rods clamp their
  // hooks every frame.
  limitiCampo.Aggiorna();
  inizializzato = true;
}

// Each minimum must not exceed its maximum, as std::clamp requires; z passes through unchanged.
engine::Vector3 ControllerFishing::Limita(engine::Vector3 p) const {
  p.x = std::clamp(p.x, limitiCampo.xMinima, limitiCampo.xMassima);
  p.y = std::clamp(p.y, limitiCampo.yMinima, limitiCampo.yMassima);
  return p;
}

void ControllerFishing::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  timerSpawnPesce += dt;
  timerSpawnMedusa += dt;
  if (timerSpawnPesce >= sogliaTimerPesce) {
    SpawnaPesce();
    // A new interval is drawn even if SpawnaPesce found no free fish, so the next try comes after
    // a full wait and not on the next frame.
    sogliaTimerPesce = engine::Random::Range(sogliaTimerPesceLimiti.x, sogliaTimerPesceLimiti.y);
    timerSpawnPesce = 0;
  }
  if (timerSpawnMedusa >= sogliaTimerMedusa) {
    SpawnaMedusa();
    sogliaTimerMedusa = engine::Random::Range(sogliaTimerMedusaLimiti.x, sogliaTimerMedusaLimiti.y);
    timerSpawnMedusa = 0;
  }
}

// Picks either side with equal chance and fills all three outputs. The end point lies 2 units
// beyond the opposite spawn point: with that point at x = 12, an animal heading right ends at x =
// 14.
void ControllerFishing::Lato(engine::Vector3& entrata, engine::Vector3& verso, engine::Vector3& morte) const {
  if (engine::Random::value() < 0.5f) {
    entrata = spawnPesciSinistra->position();
    verso = {1, 0, 0};
    morte = spawnPesciDestra->position() + engine::Vector3{2, 0, 0};
  } else {
    entrata = spawnPesciDestra->position();
    verso = {-1, 0, 0};
    morte = spawnPesciSinistra->position() + engine::Vector3{-2, 0, 0};
  }
  // Only the entry height is random; the end point keeps the height of its spawn point.
  entrata.y = engine::Random::Range(-3.0f, 3.0f);
}

void ControllerFishing::SpawnaPesce() {
  PoolSystem* pool = poolPesci.get();
  // With no free fish in the pool this spawn is skipped.
  if (!TemplateAccettato() || !pool || !pool->GetItemDisponibile()) return;
  engine::Vector3 entrata, verso, morte;
  Lato(entrata, verso, morte);
  const float angolo = verso.x > 0 ? -90.0f : 90.0f;  // the up axis along the heading
  engine::GameObject* g = pool->Instantiate(entrata, engine::Quaternion::Euler(0, 0, angolo));
  Pesce* p = g ? g->GetComponent<Pesce>() : nullptr;
  if (!p) return;
  // Pooled fish are reused, so the rods are assigned and the state reset at each spawn, not once
  // at creation.
  p->cannaDaPescaRossa = cannaRossa;
  p->cannaDaPescaBlu = cannaBlu;
  p->Resetta(verso, morte);
}

void ControllerFishing::SpawnaMedusa() {
  Medusa* m = medusa.get();
  // There is one jellyfish, and while it is still active a new spawn is refused.
  if (!TemplateAccettato() || !m || m->gameObject().activeSelf()) return;
  engine::Vector3 entrata, verso, morte;
  Lato(entrata, verso, morte);
  m->Spawna(entrata, verso, morte);
}

void ControllerFishing::Punto(Giocatore giocatore) {
  // Catches after the match is won no longer count.
  if (!TemplateAccettato() || vinto) return;
  AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerFishing::Reflect(engine::Reflector<ControllerFishing>& r) {
  ENGINE_FIELDS(r, cannaBlu, cannaRossa, sogliaTimerPesceLimiti, sogliaTimerMedusaLimiti, sogliaTimerPesce,
                sogliaTimerMedusa, limitiCampo, spawnPesciDestra, spawnPesciSinistra, poolPesci, medusa, timerSpawnPesce,
                timerSpawnMedusa);
  r.Method("SpawnaPesce", &ControllerFishing::SpawnaPesce).Method("SpawnaMedusa", &ControllerFishing::SpawnaMedusa);
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::ControllerFishing, Quorvane::Vessaros::ControllerLivello)

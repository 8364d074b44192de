/*
 * Runs the money game's table: it checks the template, spawns money on a timer, hands a pooled
 * claw to each touch and passes banked points to the score. Awake has to accept the template
 * before anything else works, since later code uses the checked references without testing them
 * again. A touch, human or computer, enters through AggiungiTocco and leaves through RimuoviTocco,
 * which finds its claw by comparing touch pointers. The count of pieces in play links spawning,
 * which raises it, to Punto, which lowers it.
 */
#include "Games/Rubasoldi/ControllerRubasoldi.h"

#include <algorithm>

#include "Games/Rubasoldi/BanconotaStrappata.h"
#include "Games/Rubasoldi/Cassaforte.h"
#include "Games/Rubasoldi/RampinoRubasoldi.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Rubasoldi {

namespace {

// The fingers a piece of money takes at once (its Touchable's limits), or -1 without one.
int DitaSu(const engine::GameObject& modello) {
  // The smaller limit decides: 5 touches in all but 3 on this object gives 3. The -1 for a missing
  // Touchable fails the three-finger test in ErroreSoldo, so that case needs no message of its
  // own.
  const Touchable* t = modello.GetComponent<Touchable>();
  return t ? std::min(t->tocchiMassimiConsentiti, t->tocchiMassimiConsentitiSuQuestoTouchable) : -1;
}

// Returns the first problem found, or an empty string when the piece is usable. Each pointer is
// tested before the checks that read through it, so the order matters.
std::string ErroreSoldo(const engine::GameObject* modello, const char* nome, bool banconota) {
  const std::string n = nome;
  if (!modello) return n + " is missing";
  const Trascinabile* t = modello->GetComponent<Trascinabile>();
  if (!t) return n + " needs a Trascinabile";
  if (t->isBanconota != banconota) return n + (banconota ? " must be a banknote" : " must be a coin");
  if (!t->mesh) return n + ".mesh is missing";
  if (!t->colliderOggetto) return n + ".colliderOggetto is missing";
  if (DitaSu(*modello) < 3) return n + "'s Touchable must take at least 3 fingers";
  if (banconota) {
    const engine::GameObject* s = t->prefabBanconotaStrappata.get();
    if (!s || !s->GetComponent<BanconotaStrappata>()) return n + ".prefabBanconotaStrappata needs a BanconotaStrappata";
  }
  return {};
}

}  // namespace

std::string ControllerRubasoldi::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  if (!telecamera) return "telecamera is missing";
  if (std::string e = ErroreSoldo(prefabMoneta.get(), "prefabMoneta", false); !e.empty()) return e;
  if (std::string e = ErroreSoldo(prefabBanconota.get(), "prefabBanconota", true); !e.empty()) return e;
  if (!latoSinistro || !latoDestro) return "latoSinistro and latoDestro are needed";
  if (!containerSoldi) return "containerSoldi is missing";
  // The safe's own `giocatore` decides who scores, so two safes wired the wrong way round would
  // credit the wrong player; both are refused here.
  if (!cassaforteRossa || cassaforteRossa->giocatore != Giocatore::ROSSO) return "cassaforteRossa needs a red safe";
  if (!cassaforteBlu || cassaforteBlu->giocatore != Giocatore::BLU) return "cassaforteBlu needs a blue safe";
  const std::pair<const char*, int> limiti[] = {{"rampiniMassimiEasyModeCPU", rampiniMassimiEasyModeCPU},
                                                {"rampiniMassimiMediumModeCPU", rampiniMassimiMediumModeCPU},
                                                {"rampiniMassimiHardModeCPU", rampiniMassimiHardModeCPU}};
  // Collects the largest of the three limits, not the current setting's, so that one pool size
  // fits every difficulty. A limit of 0 is accepted.
  int limiteMassimo = 0;
  for (const auto& [nome, v] : limiti) {
    if (v < 0) return std::string(nome) + " must not be negative";
    limiteMassimo = std::max(limiteMassimo, v);
  }
  const std::pair<const char*, engine::Vector2> intervalli[] = {
      {"intervalloTempoReazioneEasyCPU", intervalloTempoReazioneEasyCPU},
      {"intervalloTempoReazioneMediumCPU", intervalloTempoReazioneMediumCPU},
      {"intervalloTempoReazioneHardCPU", intervalloTempoReazioneHardCPU}};
  // The test is written as a negated "good" condition so that a NaN bound, for which every
  // comparison is false, is refused too.
  for (const auto& [nome, v] : intervalli)
    if (!(v.x >= 0 && v.x <= v.y)) return std::string(nome) + " needs 0 <= min <= max";
  const PoolSystem* pool = poolRampini.get();
  if (!pool || !pool->prefab || !pool->prefab->GetComponent<RampinoRubasoldi>()) return "poolRampini needs a claw template";
  // Every finger on the money and every computer claw holds a claw of its own.
  const int servono = std::max(DitaSu(*prefabMoneta), DitaSu(*prefabBanconota)) + limiteMassimo;
  if (pool->numeroOggetti < servono)
    return "poolRampini.numeroOggetti must be at least " + std::to_string(servono) + " (a claw for every finger plus the computer's limit), found " +
           std::to_string(pool->numeroOggetti);
  return {};
}

// A refused template returns before the base Awake and before the safes are touched. The safes get
// their reference back to this controller here; without it they would bank money but score
// nothing.
void ControllerRubasoldi::Awake() {
  if (RifiutaTemplate("ControllerRubasoldi", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  cassaforteRossa->controllerLivello = engine::Ref<ControllerRubasoldi>(this);
  cassaforteBlu->controllerLivello = engine::Ref<ControllerRubasoldi>(this);
}

// The claw list can only be built from objects the pool has already made, so it is filled at once
// if the pool is ready and otherwise from the pool's completion callback.
void ControllerRubasoldi::Start() {
  if (!TemplateAccettato()) return;
  PoolSystem* pool = poolRampini.get();
  if (pool->inizializzato) PrendiRampini();
  else pool->Inizializza([this] { PrendiRampini(); });
}

// The timer stands still while taps are off or more than three pieces are in play: at 3 a fourth
// can still come, at 4 nothing is added. It restarts from 0 after each attempt, even one that
// SpawnaOggetto ignores because a spawn is under way.
void ControllerRubasoldi::Update() {
  if (!TemplateAccettato() || !canTap || moneteInGioco > 3) return;
  timerSpawn += engine::Time::deltaTime();
  if (timerSpawn > sogliaSpawn) {
    SpawnaOggetto();
    timerSpawn = 0;
  }
}

int ControllerRubasoldi::PrendiRampiniMassimiCPU() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Hard: return rampiniMassimiHardModeCPU;
    case Difficolta::Medium: return rampiniMassimiMediumModeCPU;
    default: return rampiniMassimiEasyModeCPU;
  }
}

engine::Vector2 ControllerRubasoldi::PrendiIntervalloTempoReazioneCPU() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Hard: return intervalloTempoReazioneHardCPU;
    case Difficolta::Medium: return intervalloTempoReazioneMediumCPU;
    default: return intervalloTempoReazioneEasyCPU;
  }
}

// Clearing first keeps a repeated call from listing a claw twice. Pool objects without a claw
// component are skipped.
void ControllerRubasoldi::PrendiRampini() {
  rampini.clear();
  if (const PoolSystem* pool = poolRampini.get())
    for (const auto& g : pool->oggettiPool)
      if (RampinoRubasoldi* r = g ? g->GetComponent<RampinoRubasoldi>() : nullptr) rampini.emplace_back(r);
}

RampinoRubasoldi* ControllerRubasoldi::PrendiRampinoLibero() {
  PoolSystem* pool = poolRampini.get();
  engine::GameObject* g = pool ? pool->Istanzia(engine::Vector3::zero()) : nullptr;
  return g ? g->GetComponent<RampinoRubasoldi>() : nullptr;
}

// The touch is recorded even when no claw can be had; it then simply has no claw to follow it.
void ControllerRubasoldi::AggiungiTocco(Tocco* tocco) {
  if (!tocco) return;
  listaTocchiPresenti.emplace_back(tocco);
  if (RampinoRubasoldi* r = PrendiRampinoLibero()) r->AssegnaTocco(tocco);
}

void ControllerRubasoldi::AggiungiTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco) {
  if (!tocco) return;
  listaTocchiCPUPresenti.push_back(tocco);
  if (RampinoRubasoldi* r = PrendiRampinoLibero()) r->AssegnaTocco(tocco);
}

// The claw is released by deactivating its object, not destroying it, so it stays in the pool and
// in `rampini`. A touch that is not in the list is ignored there, but its claw is still looked
// for.
void ControllerRubasoldi::RimuoviTocco(Tocco* tocco) {
  auto& l = static_cast<std::vector<ToccoTenuto>&>(listaTocchiPresenti);
  if (auto it = std::find_if(l.begin(), l.end(), [tocco](const ToccoTenuto& t) { return t == tocco; }); it != l.end()) l.erase(it);
  if (RampinoRubasoldi* r = TrovaRampinoConToccoAssociato(tocco)) r->gameObject().SetActive(false);
}

void ControllerRubasoldi::RimuoviTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco) {
  auto& l = static_cast<std::vector<std::shared_ptr<Trascinabile::ToccoCPU>>&>(listaTocchiCPUPresenti);
  if (auto it = std::find(l.begin(), l.end(), tocco); it != l.end()) l.erase(it);
  if (RampinoRubasoldi* r = TrovaRampinoConToccoAssociato(tocco.get())) r->gameObject().SetActive(false);
}

// The null test is needed: a claw without a touch also yields a null pointer and would count as a
// match.
RampinoRubasoldi* ControllerRubasoldi::TrovaRampinoConToccoAssociato(const Tocco* tocco) const {
  if (!tocco) return nullptr;
  for (const auto& ref : rampini)
    if (RampinoRubasoldi* r = ref.get(); r && r->toccoAssociato.get() == tocco) return r;
  return nullptr;
}

RampinoRubasoldi* ControllerRubasoldi::TrovaRampinoConToccoAssociato(const Trascinabile::ToccoCPU* tocco) const {
  if (!tocco) return nullptr;
  for (const auto& ref : rampini)
    if (RampinoRubasoldi* r = ref.get(); r && r->toccoCPUAssociato.get() == tocco) return r;
  return nullptr;
}

void ControllerRubasoldi::SpawnaOggetto() {
  // Drops the request, without queuing it, while an earlier piece is still in its one-second wait.
  if (isSpawning) return;
  StartCoroutine(SpawnaOggettoCoroutine());
}

// The piece is counted before the wait, so Update's limit already includes money that has yet to
// appear. The place is drawn once and shared by the piece and its particles.
engine::Routine ControllerRubasoldi::SpawnaOggettoCoroutine() {
  isSpawning = true;
  ++moneteInGioco;
  const engine::Vector3 dove{engine::Random::Range(latoSinistro->position().x, latoDestro->position().x),
                             engine::Random::Range(-3.0f, 3.0f), 0};
  // A draw below 0.2 picks the banknote, so about one piece in five: 0.15 gives a banknote, 0.6 a
  // coin.
  engine::GameObject* modello = engine::Random::Range(0.0f, 1.0f) < 0.2f ? prefabBanconota.get() : prefabMoneta.get();
  engine::GameObject* copia =
      modello ? engine::Instantiate(*modello, dove, engine::Quaternion::identity(), &containerSoldi->transform()) : nullptr;
  co_await engine::WaitForSeconds{1};
  if (copia) copia->SetActive(true);
  if (engine::ParticleSystem* p = particellaSpawn.get()) {
    p->transform().SetPosition(dove);
    p->Play();
  }
  isSpawning = false;
}

// Frees the piece's place in the count first, whatever the score does. When the score call returns
// true, all colliders on both safes are switched off, so money still moving can't be banked after
// that.
void ControllerRubasoldi::Punto(Giocatore giocatore, int punti) {
  --moneteInGioco;
  if (AumentaPunteggioGiocatore(giocatore, punti, true, nullptr, 0, TipoCalcoloDifficolta::Elastico)) {
    for (Cassaforte* c : {cassaforteRossa.get(), cassaforteBlu.get()})
      if (c)
        for (engine::Collider2D* col : c->gameObject().GetComponents<engine::Collider2D>()) col->SetEnabled(false);
  }
}

void ControllerRubasoldi::PrendiCPU(Trascinabile* moneta) {
  if (moneta) moneta->OnPressCPU();
}

void ControllerRubasoldi::Reflect(engine::Reflector<ControllerRubasoldi>& r) {
  ENGINE_FIELDS(r, rampiniMassimiEasyModeCPU, rampiniMassimiMediumModeCPU, rampiniMassimiHardModeCPU,
                intervalloTempoReazioneEasyCPU, intervalloTempoReazioneMediumCPU, intervalloTempoReazioneHardCPU, telecamera,
                poolRampini, prefabMoneta, prefabBanconota, latoSinistro, latoDestro, particellaSpawn, sogliaSpawn,
                cassaforteRossa, cassaforteBlu, containerSoldi);
  // Bounds the authored spawn interval to between 0 and 3600 seconds, one hour.
  r.Limit(&ControllerRubasoldi::sogliaSpawn, 0, 3600);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::ControllerRubasoldi, Quorvane::Vessaros::ControllerLivello)

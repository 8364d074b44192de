/*
 * Vets the authored template, then feeds insects into the pond on a timer. Awake refuses a faulty
 * template before anything is built, otherwise makes one record per spot and draws the first
 * pause. From then on Update adds up frame time, and each time the pause runs out CompariMosca
 * picks a spot and SpawnaMosca fills it from a pool. The spot records are the shared state:
 * SvuotaPosizioniLibere has to refresh them before they are counted or filled, because nothing
 * tells the controller that an insect was eaten.
 */
#include "Games/Rane/ControllerRane.h"

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Rotazione.h"

namespace Quorvane::Vessaros::Rane {

namespace {

// Returns the first fault as text, or an empty string when the frog passes. The null test comes
// first because the later ones read through the pointer.
std::string ErroreRana(const char* nome, const engine::Ref<Rana>& ref, Giocatore colore) {
  const Rana* r = ref.get();
  if (!r) return std::string(nome) + " is missing";
  const std::string n = nome;
  if (r->giocatore != colore) return n + ".giocatore must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  const std::pair<const char*, bool> pezzi[] = {{"myCollider", static_cast<bool>(r->myCollider)},
                                                {"posizioneBocca", static_cast<bool>(r->posizioneBocca)},
                                                {"scriptRotazione", static_cast<bool>(r->scriptRotazione)},
                                                {"posizioneNascostaSpawn", static_cast<bool>(r->posizioneNascostaSpawn)}};
  for (const auto& [pezzo, c] : pezzi)
    if (!c) return n + "." + pezzo + " is missing";
  if (r->layerMaskNinfee == 0) return n + ".layerMaskNinfee names no layer";
  if (r->layerMaskInsetti == 0) return n + ".layerMaskInsetti names no layer";
  // Written as a negation so that NaN is refused too; a plain `<= 0` would let it through.
  if (!(r->distanzaMassimaSalto > 0)) return n + ".distanzaMassimaSalto must be above 0";
  if (!(r->velocitaSalto > 0)) return n + ".velocitaSalto must be above 0";
  if (!(r->raggioRana > 0)) return n + ".raggioRana must be above 0";
  return {};
}

}  // namespace

std::string ControllerRane::ErroreTemplate() const {
  if (std::string e = ErroreRana("ranaRossa", ranaRossa, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreRana("ranaBlu", ranaBlu, Giocatore::BLU); !e.empty()) return e;
  if (posizioniSpawnMosca.empty()) return "posizioniSpawnMosca is empty";
  for (size_t i = 0; i < posizioniSpawnMosca.size(); ++i)
    if (!posizioniSpawnMosca[i]) return "posizioniSpawnMosca[" + std::to_string(i) + "] is missing";
  if (!poolMosche || !poolMosche->prefab) return "poolMosche has no insect to copy";
  if (!poolLibellule || !poolLibellule->prefab) return "poolLibellule has no insect to copy";
  // These two tests together keep the pause drawn by ImpostaSogliaSpawn above 0, and Update
  // divides by that pause.
  if (!(sogliaSpawnMinima > 0)) return "sogliaSpawnMinima must be above 0";
  if (!(sogliaSpawnMinima <= sogliaSpawnMassima)) return "sogliaSpawnMinima must not exceed sogliaSpawnMassima";
  const std::pair<const char*, float> soglie[] = {{"valoreSogliaCPU.valoreEasy", valoreSogliaCPU.valoreEasy},
                                                  {"valoreSogliaCPU.valoreMedium", valoreSogliaCPU.valoreMedium},
                                                  {"valoreSogliaCPU.valoreHard", valoreSogliaCPU.valoreHard}};
  for (const auto& [nome, v] : soglie)
    if (!(v > 0)) return std::string(nome) + " must be above 0";
  if (moscheMassimeContemporaneamente < 0) return "moscheMassimeContemporaneamente must not be negative";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerRane::Awake() {
  if (RifiutaTemplate("ControllerRane", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  // Dereferenced without a test because ErroreTemplate has already refused a missing frog.
  // Rana::Awake reads both this flag and TemplateAccettato, so it depends on this method having
  // run first.
  ranaBlu->cpu = CPU;
  posizioniMosca.clear();
  for (const auto& p : posizioniSpawnMosca) posizioniMosca.emplace_back(p.get());
  // sogliaSpawn starts at 0; without this draw the first Update would take a remainder by 0.
  ImpostaSogliaSpawn();
  randomizzatore.emplace(0, static_cast<int>(posizioniMosca.size()));
}

void ControllerRane::ImpostaSogliaSpawn() { sogliaSpawn = engine::Random::Range(sogliaSpawnMinima, sogliaSpawnMassima); }

void ControllerRane::Update() {
  if (!TemplateAccettato()) return;
  timerSpawn += static_cast<float>(engine::Time::deltaTime());
  if (timerSpawn < sogliaSpawn) return;
  // Carries the overshoot into the next pause: 4.02 s against a pause of 4 leaves 0.02. It must
  // come before the new draw, since the remainder belongs to the old pause. A frame of 9 s leaves
  // 1 and still gives a single spawn attempt.
  timerSpawn = PeltoFramework::Modulo(timerSpawn, sogliaSpawn);
  ImpostaSogliaSpawn();
  CompariMosca();
}

// Rana switches an eaten insect off rather than destroying it, so an inactive or vanished one
// means a free spot. Dropping the reference matters as well: a pooled object reused elsewhere
// would otherwise keep its old spot taken.
void ControllerRane::SvuotaPosizioniLibere() {
  for (PosizioneMosca& p : posizioniMosca) {
    engine::GameObject* m = p.mosca.get();
    if (m && m->activeSelf()) continue;
    p.mosca = {};
    p.occupata = false;
  }
}

int ControllerRane::ContaMosche() const {
  int n = 0;
  for (const PosizioneMosca& p : posizioniMosca) n += p.occupata ? 1 : 0;
  return n;
}

void ControllerRane::CompariMosca() {
  SvuotaPosizioniLibere();
  if (ContaMosche() > moscheMassimeContemporaneamente) return;
  // Drawn after the cap test, so a full pond uses up no draw. A draw that lands on a taken spot is
  // lost without a retry, and the next attempt waits for another full pause.
  const int i = randomizzatore->Estrai();
  if (i < 0 || i >= static_cast<int>(posizioniMosca.size())) return;
  PosizioneMosca& p = posizioniMosca[static_cast<size_t>(i)];
  if (p.occupata) return;
  SpawnaMosca(p);
}

void ControllerRane::SpawnaMosca(PosizioneMosca& posizione) {
  PoolSystem* pool = engine::Random::value() < 0.2f ? poolLibellule.get() : poolMosche.get();
  engine::GameObject* spot = posizione.posizione.get();
  if (!pool || !spot) return;
  engine::GameObject* insetto = pool->Istanzia(spot->transform().position());
  // Leaving here keeps the spot marked free, so a pool that gives nothing doesn't block it.
  if (!insetto) return;
  posizione.mosca = engine::Ref<engine::GameObject>(insetto);
  posizione.occupata = true;
}

// Lists the authored fields only; the run-time state is built in Awake.
void ControllerRane::Reflect(engine::Reflector<ControllerRane>& r) {
  ENGINE_FIELDS(r, sogliaSpawnMinima, sogliaSpawnMassima, moscheMassimeContemporaneamente, valoreSogliaCPU, ranaBlu,
                ranaRossa, posizioniSpawnMosca, poolMosche, poolLibellule);
}

}  // namespace Quorvane::Vessaros::Rane

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rane::ControllerRane, Quorvane::Vessaros::ControllerLivello)

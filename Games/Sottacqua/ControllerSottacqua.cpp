/*
 * Builds the underwater course block by block ahead of a scrolling camera, with harder blocks and
 * a changing speed as time passes. Awake refuses a bad template; otherwise it sets the lives, the
 * first block slot and the starting speed. Update turns timerGioco into difficoltaPercorso, which
 * picks the block set in CreaBlocco and, through a curve, the camera speed that LateUpdate
 * applies. The camera's x in turn tells Update when more blocks are due.
 */
#include "Games/Sottacqua/ControllerSottacqua.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Muovi.h"

namespace Quorvane::Vessaros::Sottacqua {

using engine::Vector3;

namespace {

std::string ErroreSet(const std::vector<engine::Ref<engine::GameObject>>& set, const std::string& nome) {
  if (set.empty()) return nome + " is empty";
  for (size_t i = 0; i < set.size(); ++i) {
    const engine::GameObject* g = set[i].get();
    if (!g || !g->GetComponent<BloccoOstacoliSottacqua>())
      return nome + "[" + std::to_string(i) + "] needs a BloccoOstacoliSottacqua";
  }
  return {};
}

}  // namespace

// The order matters: both fish are known to exist before the loop reads their speed. Tests written
// as !(x > 0) also catch NaN, which x <= 0 would let through.
std::string ControllerSottacqua::ErroreTemplate() const {
  if (!pesceRosso) return "pesceRosso is missing";
  if (!pesceBlu) return "pesceBlu is missing";
  for (const PesceSottacqua* p : {pesceRosso.get(), pesceBlu.get()})
    if (!(p->velocitaMassima > 0))
      return std::string(p == pesceRosso.get() ? "pesceRosso" : "pesceBlu") + ".velocitaMassima must be above 0, found " +
             std::to_string(p->velocitaMassima);
  if (!containerCamera) return "containerCamera is missing";
  if (!posizioneBordoSinistro) return "posizioneBordoSinistro is missing";
  if (!containerBlocchi) return "containerBlocchi is missing";
  if (vitaMassima < 1) return "vitaMassima must be at least 1, found " + std::to_string(vitaMassima);
  if (!(distanzaBlocchi > 0)) return "distanzaBlocchi must be above 0, found " + std::to_string(distanzaBlocchi);
  if (numeroBlocchiConsecutiviDaCreare < 1)
    return "numeroBlocchiConsecutiviDaCreare must be at least 1, found " + std::to_string(numeroBlocchiConsecutiviDaCreare);
  if (!(secondiPerDifficoltaMassima > 0))
    return "secondiPerDifficoltaMassima must be above 0, found " + std::to_string(secondiPerDifficoltaMassima);
  if (std::string e = ErroreSet(prefabBlocchiFacili, "prefabBlocchiFacili"); !e.empty()) return e;
  if (std::string e = ErroreSet(prefabBlocchiMedi, "prefabBlocchiMedi"); !e.empty()) return e;
  if (std::string e = ErroreSet(prefabBlocchiDifficili, "prefabBlocchiDifficili"); !e.empty()) return e;
  return {};
}

void ControllerSottacqua::Awake() {
  if (RifiutaTemplate("ControllerSottacqua", ErroreTemplate())) return;
  ControllerLivello::Awake();
  RandomizzaPirana();
  // The first slot lies one block length from the origin, so at x = 6 for a length of 6.
  spawnerBlocchi = Vector3(distanzaBlocchi, 0, 0);
  velocitaMovimentoCamera = intervalloVelocitaCamera.x;
  pesceRosso->Inizializza();
  pesceBlu->Inizializza();
  punteggioRosso = punteggioBlu = vitaMassima;
  if (Controller* c = controller.get()) {
    c->Punto(Giocatore::ROSSO, vitaMassima, false);
    c->Punto(Giocatore::BLU, vitaMassima, false);
  }
}

void ControllerSottacqua::Inizializza() { ControllerLivello::Inizializza(); }

void ControllerSottacqua::RandomizzaPirana() {
  for (const auto& m : listaMovimentoPirana)
    if (::Muovi* mv = m.get()) mv->offsetAnimazione = engine::Random::value();
}

void ControllerSottacqua::CreaBlocco() {
  // With secondiPerDifficoltaMassima at 60, the medium set starts at about 19.8 s of play and the
  // hard one at about 39.6 s.
  const auto& set = difficoltaPercorso < 0.33f   ? prefabBlocchiFacili
                    : difficoltaPercorso < 0.66f ? prefabBlocchiMedi
                                                 : prefabBlocchiDifficili;
  const engine::GameObject* modello = PeltoFramework::ElementoCasuale(set).get();
  // Leaving here keeps the slot where it is, so the next call tries the same place again.
  if (!modello) return;
  engine::GameObject* g = engine::Instantiate(*modello, spawnerBlocchi, engine::Quaternion::identity(), containerBlocchi.get());
  if (!g) return;
  // Each copy's piranhas swim out of step with the other copies of its template.
  for (::Muovi* mv : g->GetComponentsInChildren<::Muovi>(true)) mv->offsetAnimazione = engine::Random::value();
  if (auto* b = g->GetComponent<BloccoOstacoliSottacqua>()) {
    // PrendiBolle must come first: InizializzaBlocco may swap containerBolle for the controller's
    // holder, and the list would then be filled from there instead of from the block's own holder.
    b->PrendiBolle();
    b->InizializzaBlocco(posizioneBordoSinistro.get(), difficoltaPercorso, containerBolle.get());
  }
  g->SetActive(true);
  ++blocchiCreati;
  Vector3 s = spawnerBlocchi;
  s.x += distanzaBlocchi;
  spawnerBlocchi = s;
}

void ControllerSottacqua::Update() {
  if (!TemplateAccettato()) return;
  const float x = containerCamera->position().x;
  // This comes before the inizializzato test, so the course is laid before play starts. With a
  // length of 6 and 3 blocks a batch, a camera at 0 is past 6 - 12 = -6 and gets blocks at 6, 12
  // and 18; the slot is then 24, and the next batch waits until x exceeds 12.
  if (x > static_cast<Vector3>(spawnerBlocchi).x - 2 * distanzaBlocchi)
    for (int i = 0; i < numeroBlocchiConsecutiviDaCreare; ++i) CreaBlocco();
  if (!inizializzato) return;
  timerGioco += engine::Time::deltaTime();
  // At 30 s of 60 the progress is 0.5; past 60 s the clamp holds it at 1.
  difficoltaPercorso = std::clamp(timerGioco / secondiPerDifficoltaMassima, 0.0f, 1.0f);
  velocitaMovimentoCamera = engine::Math::Lerp(intervalloVelocitaCamera.x, intervalloVelocitaCamera.y,
                                                curvaVelocitaCamera.Evaluate(difficoltaPercorso));
}

void ControllerSottacqua::LateUpdate() {
  // While canTap is false the camera stands still, although Update goes on counting time.
  if (!TemplateAccettato() || !inizializzato || !canTap) return;
  Vector3 p = containerCamera->position();
  p.x += velocitaMovimentoCamera * engine::Time::deltaTime();
  containerCamera->SetPosition(p);
}

// The run-time values held in ResetOnCopy, such as timerGioco and spawnerBlocchi, are left out of
// this list.
void ControllerSottacqua::Reflect(engine::Reflector<ControllerSottacqua>& r) {
  ENGINE_FIELDS(r, velocitaMovimentoCamera, vitaMassima, distanzaBlocchi, numeroBlocchiConsecutiviDaCreare,
                secondiPerDifficoltaMassima, intervalloVelocitaCamera, curvaVelocitaCamera, frequenzaControlloCPUEasy,
                frequenzaControlloCPUMedium, frequenzaControlloCPUHard, containerBolle, pesceRosso, pesceBlu,
                containerCamera, posizioneBordoSinistro, shakerCamera, listaMovimentoPirana, containerBlocchi,
                prefabBlocchiFacili, prefabBlocchiMedi, prefabBlocchiDifficili);
  r.Method("CreaBlocco", &ControllerSottacqua::CreaBlocco).Method("RandomizzaPirana", &ControllerSottacqua::RandomizzaPirana);
}

}  // namespace Quorvane::Vessaros::Sottacqua

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sottacqua::ControllerSottacqua, Quorvane::Vessaros::ControllerLivello)

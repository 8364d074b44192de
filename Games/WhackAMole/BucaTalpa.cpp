/*
 * Takes one mole through hidden, moving, out and stunned, driven by the controller's spawn and hit
 * calls and by its own lifetime timer. Delayed calls set the state, independently of the scale
 * tween that moves the body. The hole also keeps the controller's list of free holes current: it
 * leaves the list in EsciTalpa and rejoins it in Ritorna.
 */
#include "Games/WhackAMole/BucaTalpa.h"

#include "Games/WhackAMole/ControllerWhackAMole.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::WhackAMole {

namespace {

void Suona(const engine::Ref<engine::ParticleSystem>& effetto) {
  if (engine::ParticleSystem* p = effetto.get()) p->Play();
}

}  // namespace

void BucaTalpa::Awake() { StartCoroutine(Entra()); }

engine::Routine BucaTalpa::Entra() {
  // By the end of this wait the controller's Awake can have set `controller` and cleared its list;
  // a hole that registered earlier would be lost from it.
  co_await engine::WaitForSecondsRealtime{1};
  Ritorna();
  coloreTrasparente = engine::Color{0, 0, 0, 0};
}

void BucaTalpa::MostraOcchi(bool mostra) {
  if (engine::GameObject* o = occhioSX.get()) o->SetActive(mostra);
  if (engine::GameObject* o = occhioDX.get()) o->SetActive(mostra);
}

void BucaTalpa::Scala(float x, bool daZero) {
  engine::GameObject* m = mesh.get();
  if (!m) return;
  // Drops a scale movement still running, so that two tweens do not drive the same body. Without
  // `daZero` the new one starts from the current scale.
  PeltoTween::Cancella(m, PeltoTween::TipoTween::Scala);
  if (daZero) m->transform().SetLocalScale({0, 1, 1});
  PeltoTween::Scala(m, engine::Vector3{x, 1, 1}, velocitaUscita);
}

void BucaTalpa::EsciTalpa(Giocatore g) {
  ControllerWhackAMole* c = controller.get();
  // Leaving the list at once keeps the second mole of the same spawn event out of this hole.
  if (c) c->TogliNascosta(this);
  coloreTalpa = g;
  if (engine::SpriteRenderer* s = bandana.get()) {
    Controller* shell = c ? c->controller.get() : nullptr;
    if (shell) s->color = shell->PrendiColoreGiocatore(g);
    else s->color = g == Giocatore::ROSSO ? engine::Color{0.898f, 0.2235f, 0.2078f, 1} : engine::Color{0.1176f, 0.5333f, 0.898f, 1};
  }
  MostraOcchi(false);
  Suona(particelle);
  posizioneTalpa = PosizioneTalpa::Transizione;
  // Ritorna uses the same delay, so when a mole is sent out while going down, the older call lands
  // first and the state ends as Uscita.
  PeltoTween::DelayedCall(&gameObject(), [this] { posizioneTalpa = PosizioneTalpa::Uscita; }, velocitaEntrata);
  // A mole still on its way down starts again from the bottom.
  Scala(1, true);
  const float d = c ? c->difficolta.get() : 0.0f;
  // On the ramp's first step (d = 0) the mole stays 1.35 to 1.9 s; at its end (d = 1), 0.35 to 0.9
  // s.
  vita = engine::Random::Range(1 - d + 0.35f, 1 - d + 0.9f);
  timerVita = 0;
}

void BucaTalpa::Update() {
  if (!IsFuori()) return;
  if (timerVita < vita) timerVita += engine::Time::deltaTime();
  else Ritorna();
}

void BucaTalpa::Ritorna() {
  if (ControllerWhackAMole* c = controller.get()) c->AggiungiNascosta(this);
  Suona(particelleRitorno);
  posizioneTalpa = PosizioneTalpa::Transizione;
  PeltoTween::DelayedCall(&gameObject(), [this] { posizioneTalpa = PosizioneTalpa::Nascosta; }, velocitaEntrata);
  Scala(0, false);
}

void BucaTalpa::Colpita() {
  ControllerWhackAMole* c = controller.get();
  Suona(particelleColpito);
  if (c) {
    AudioManagerExtensionMethod::Play(c->suonoColpito, coloreTalpa == Giocatore::ROSSO ? 1.0f : 1.1f, 0, 1, 0, false,
                                      true);
    c->Punto(coloreTalpa);
  }
  // Leaving Uscita makes further touches miss this mole and stops its lifetime in Update, so only
  // the delayed call below sends it back.
  posizioneTalpa = PosizioneTalpa::Stordita;
  MostraOcchi(true);
  if (engine::SpriteRenderer* s = bandana.get()) s->color = coloreTrasparente;
  PeltoTween::DelayedCall(&gameObject(), [this] { Ritorna(); }, 1);
}

void BucaTalpa::Reflect(engine::Reflector<BucaTalpa>& r) {
  ENGINE_FIELDS(r, coloreTalpa, controller, velocitaUscita, velocitaEntrata, mesh, bandana, particelle,
                particelleRitorno, particelleColpito, occhioSX, occhioDX);
}

}  // namespace Quorvane::Vessaros::WhackAMole

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::WhackAMole::BucaTalpa, engine::Component)

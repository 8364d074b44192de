/*
 * Works one bow, for a person or for the computer, from filling the quiver to releasing the arrow.
 * Riempi lays out the arrows shown in the quiver, Incocca trades one of them for a real arrow on
 * the string, and LanciaFreccia shoots it and asks for the next while ammunition lasts. Touches
 * and TurnoCPU are two ways of aiming that meet in GiraVerso and LanciaFreccia. The pull,
 * caricamento, is shared by the string and the nocked arrow so that they move together, and the
 * flags in run_ keep the coroutines from overlapping.
 */
#include "Games/Archery/ArcoArchery.h"

#include <algorithm>

#include "Games/Archery/ControllerArchery.h"
#include "Games/Archery/FrecciaArchery.h"
#include "Games/Archery/SchemaArchery.h"
#include "Games/Archery/BersaglioArchery.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Archery {

namespace {

// Keeps the object's forward axis on z and turns its up axis towards the direction, so the bow's
// local y is its line of fire. The direction must not be zero, which GiraVerso checks first.
engine::Quaternion RotazioneVerso(engine::Vector3 direzione) {
  return engine::Quaternion::LookRotation(engine::Vector3::forward(), direzione.normalized());
}

}  // namespace

void ArcoArchery::Awake() {
  // The string's resting height is recorded before any pull; OnKeep measures from it and
  // LanciaFreccia returns to it.
  run_.restoCorda = ancoraCordaCentrale ? ancoraCordaCentrale->localPosition().y : 0;
  // Every arrow of the pool is copied from this template: it carries its shooter.
  if (PoolSystem* pool = poolFrecce.get())
    if (engine::GameObject* modello = pool->prefab.get())
      if (FrecciaArchery* f = modello->GetComponent<FrecciaArchery>()) f->giocatore = giocatore;
  // LateUpdate writes points 0, 1 and 2, so the line needs its three points beforehand.
  if (engine::LineRenderer* c = corda.get()) c->SetPositionCount(3);
}

void ArcoArchery::ImpostaCPU() {
  run_.cpu = true;
  // Switching the area off stops new touches on it, and the touch handlers also test run_.cpu
  // themselves.
  if (Touchable* t = triggerTouchable.get()) t->gameObject().SetActive(false);
}

void ArcoArchery::ImpostaGiocatore() {
  if (!Controller::IsCreato()) return;
  const engine::Color colore = Controller::Instance()->PrendiColoreGiocatore(giocatore);
  for (const auto* s : {&spriteDestro, &spriteSinistro, &faretra})
    if (engine::SpriteRenderer* r = s->get()) r->color = colore;
}

bool ArcoArchery::PuoTirare() const {
  const ControllerArchery* k = controller.get();
  return k && k->TemplateAccettato() && k->canTap;
}

// ---- the quiver ----

void ArcoArchery::SvuotaFaretra() {
  // Clears what is shown but leaves munizioni as it is, so a refill after this lays out the number
  // still held there.
  for (const auto& ref : run_.faretra)
    if (engine::GameObject* g = ref.get()) TransizioneExtensionMethod::Scompari(g, true);
  run_.faretra.clear();
  if (FrecciaArchery* f = frecciaIncoccata.get()) TransizioneExtensionMethod::Scompari(&f->gameObject(), true);
  frecciaIncoccata = {};
}

void ArcoArchery::RiempiFaretra(std::function<void()> callback) {
  // A call made while a refill is running is dropped together with its callback.
  if (run_.riempendo) return;
  StartCoroutine(Riempi(std::move(callback)));
}

engine::Routine ArcoArchery::Riempi(std::function<void()> callback) {
  run_.riempendo = true;
  run_.faretra.clear();
  PoolSystem* pool = poolFrecceFaretra.get();
  // The count is fixed at the start, so the spacing stays even if munizioni changes while the
  // arrows appear over several frames.
  const int n = munizioni;
  for (int i = 0; pool && i < n; ++i) {
    // A single arrow has its own branch because the spacing below divides by n - 1. It sits at the
    // container, turned 180 degrees for blue.
    if (n == 1) {
      const engine::Quaternion verso =
          engine::Quaternion::Euler(0, 0, giocatore == Giocatore::ROSSO ? 0.0f : 180.0f);
      if (engine::GameObject* g = pool->Instantiate(containerFrecceFaretra->position(), verso)) {
        g->transform().SetLocalScale(engine::Vector3::one());
        run_.faretra.emplace_back(g);
      }
      break;
    }
    // Spreads the arrows evenly from the first marker to the last: five of them get t = 0, 0.25,
    // 0.5, 0.75 and 1.
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
    const engine::Vector3 p =
        engine::Vector3::Lerp(posizionePrimaFreccia->position(), posizioneUltimaFreccia->position(), t);
    const engine::Quaternion q =
        engine::Quaternion::Slerp(posizionePrimaFreccia->rotation(), posizioneUltimaFreccia->rotation(), t);
    if (engine::GameObject* g = pool->Instantiate(p, q)) {
      g->transform().SetLocalScale(engine::Vector3::one());
      TransizioneExtensionMethod::Appari(g);
      run_.faretra.emplace_back(g);
    }
    co_await engine::NextFrame{};
  }
  // Real time, so the wait does not stretch or stop with the game's time scale.
  co_await engine::WaitForSecondsRealtime{0.3f};
  // Runs while riempendo is still true, so a RiempiFaretra called from inside the callback is
  // ignored.
  if (callback) callback();
  run_.riempendo = false;
  run_.timerCPU = tempoCooldownCPU;
}

// ---- the string ----

void ArcoArchery::SpawnaFreccia() {
  if (run_.spawnando) return;
  StartCoroutine(Incocca());
}

engine::Routine ArcoArchery::Incocca() {
  run_.spawnando = true;
  // The flag must be lowered on this exit too, or no later nock could start.
  if (run_.faretra.empty()) {
    run_.spawnando = false;
    co_return;
  }
  // The shown arrow goes at once and the real one arrives after secondiCooldown, so quiver and
  // string are both without it for that time.
  if (engine::GameObject* ultima = run_.faretra.back().get()) TransizioneExtensionMethod::Scompari(ultima, true);
  run_.faretra.pop_back();
  co_await engine::WaitForSecondsRealtime{secondiCooldown};
  // A string already holds an arrow when a nock of the last layout came late: one is enough.
  if (!frecciaIncoccata && poolFrecce && arco) {
    if (engine::GameObject* g = poolFrecce->Instantiate(arco->position(), arco->rotation())) {
      g->transform().SetParent(arco.get(), true);
      g->transform().SetLocalScale(engine::Vector3::one());
      // Uses the present pull, because the string may already be drawn when the arrow arrives; at
      // caricamento 0 it sits at the starting coordinate.
      g->transform().SetLocalPosition({0, kCoordinataInizialeFreccia - caricamento * tensioneMassimaCorda, 0});
      g->transform().SetLocalRotation(engine::Quaternion::identity());
      frecciaIncoccata = engine::Ref<FrecciaArchery>(g->GetComponent<FrecciaArchery>());
    }
  }
  run_.spawnando = false;
}

void ArcoArchery::LanciaFreccia() {
  if (engine::Transform* centrale = ancoraCordaCentrale.get()) {
    // A return still running from the last shot would compete with the new one for the same
    // anchor.
    if (run_.tweenRitornoCorda) PeltoTween::Cancella(run_.tweenRitornoCorda);
    engine::Vector3 riposo = centrale->localPosition();
    riposo.y = run_.restoCorda;
    run_.tweenRitornoCorda = PeltoTween::Muovi(&centrale->gameObject(), riposo, 0.1f)
                                 ->SetLocalCoordinate(true)
                                 ->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  }
  // Reset before the test for an arrow, so a release with an empty string also ends the pull. That
  // case plays its own sound and spends no ammunition.
  caricamento = 0;
  FrecciaArchery* freccia = frecciaIncoccata.get();
  if (!freccia) {
    AudioManagerExtensionMethod::Play(suonoCordaVuota, 1, 0.1f, 0.3f, 0, false, true);
    return;
  }
  AudioManagerExtensionMethod::Play(suonoFrecciaLanciata, 1, 0, 1, 0, false, true);
  --munizioni;
  // Taken off the bow before it flies, keeping its world position, so later turns of the bow do
  // not swing it.
  if (PoolSystem* pool = poolFrecce.get()) freccia->transform().SetParent(&pool->transform(), true);
  freccia->Lancia(velocitaThrow);
  // Cleared before the next nock is asked for, since Incocca adds an arrow only to an empty
  // string.
  frecciaIncoccata = {};
  // With the last arrow munizioni goes from 1 to 0 and nothing more is nocked. The active test is
  // there because a coroutine needs an active object to run on.
  if (munizioni > 0 && gameObject().activeInHierarchy()) SpawnaFreccia();
}

void ArcoArchery::FrecciaConclusa() {
  if (ControllerArchery* k = controller.get()) k->FrecciaLanciata();
}

void ArcoArchery::LasciaTouchable() {
  if (Touchable* t = triggerTouchable.get()) t->CancellaTuttiTocchi();
  // Without this, OnPress would refuse new fingers while the old one is still on record.
  run_.ditoDown = false;
}

// ---- human aiming ----

void ArcoArchery::OnPress(Tocco* tocco) {
  if (!tocco || run_.cpu || !PuoTirare() || !arco || !posizioneToccoIniziale) return;
  // The first finger down on the area works the bow until it lifts; any other finger (on this
  // area or elsewhere on the screen) is ignored.
  if (run_.ditoDown) return;
  run_.ditoDown = true;
  run_.dito = tocco->fingerId;
  // The return tween would otherwise go on moving the string while OnKeep sets it from the finger.
  if (run_.tweenRitornoCorda) {
    PeltoTween::Cancella(run_.tweenRitornoCorda);
    run_.tweenRitornoCorda = nullptr;
  }
  engine::Vector3 dito = tocco->posizioneWorld;
  // Put at the bow's depth, so the mark that OnKeep takes as the zero of the pull lies in the
  // bow's plane.
  dito.z = arco->position().z;
  posizioneToccoIniziale->SetPosition(dito);
}

void ArcoArchery::GiraVerso(engine::Vector3 direzione, float quota) {
  direzione.z = 0;
  // A finger exactly on the centre gives no direction, so the bow keeps its rotation.
  if (direzione.sqrMagnitude() < 1e-10f) return;
  arco->SetRotation(engine::Quaternion::Slerp(arco->rotation(), RotazioneVerso(direzione), quota));
}

void ArcoArchery::OnKeep(Tocco* tocco) {
  if (!tocco || run_.cpu || !PuoTirare() || !run_.ditoDown || tocco->fingerId != run_.dito || !arco || !centro) return;
  const engine::Vector3 dito = tocco->posizioneWorld;
  const engine::Vector3 d = dito - centro->position();
  const bool oltre = giocatore == Giocatore::ROSSO ? d.y > 0 : d.y < 0;
  // The bow points away from the finger, like a slingshot, but stays turned up the field. For red,
  // a finger at (1, -2) from the centre aims at (-1, 2), and one past the centre at (1, 2) also
  // gives (-1, 2).
  const engine::Vector3 mira = oltre ? engine::Vector3{-d.x, d.y, 0} : engine::Vector3{-d.x, -d.y, 0};
  GiraVerso(mira, engine::Time::deltaTime() * lerpRotazione);
  const float premuto = posizioneToccoIniziale->localPosition().y;
  const float adesso = arco->InverseTransformPoint(dito).y;
  // Moving back from the mark draws the string, and moving forward counts as 0. With a sensitivity
  // of 0.5, going from y = -1 to -2 gives 0.5; at a maximum tension of 0.4 the string then sits
  // 0.2 below rest.
  caricamento = std::clamp(sensibilitaCaricamento * (premuto - adesso), 0.0f, 1.0f);
  if (engine::Transform* centrale = ancoraCordaCentrale.get()) {
    engine::Vector3 p = centrale->localPosition();
    p.y = run_.restoCorda - caricamento * tensioneMassimaCorda;
    centrale->SetLocalPosition(p);
  }
  if (FrecciaArchery* f = frecciaIncoccata.get())
    f->transform().SetLocalPosition({0, kCoordinataInizialeFreccia - caricamento * tensioneMassimaCorda, 0});
}

void ArcoArchery::OnRelease(Tocco* tocco) {
  if (!tocco || run_.cpu || !PuoTirare() || !run_.ditoDown || tocco->fingerId != run_.dito) return;
  LanciaFreccia();
  run_.ditoDown = false;
}

// ---- the computer ----

void ArcoArchery::Update() {
  if (run_.cpu) TurnoCPU();
}

void ArcoArchery::TurnoCPU() {
  const ControllerArchery* k = controller.get();
  if (!PuoTirare() || !arco) return;
  const SchemaArchery* schema = k->schemaAttivo.get();
  if (!schema) return;
  const BersaglioArchery* bersaglio = schema->PrendiBersaglioAttivo();
  if (!bersaglio) return;
  const float dt = engine::Time::deltaTime();
  // Counts down while there is an active target and shooting is allowed; the early returns above
  // leave the wait unchanged.
  if (run_.timerCPU > 0) run_.timerCPU -= dt;
  engine::Vector3 mira = bersaglio->transform().position() - arco->position();
  // The error drawn at the last shot is kept until the next, so the bow settles on one wrong point
  // instead of trembling.
  mira.x += run_.incertezza;
  mira.z = 0;
  GiraVerso(mira, dt * velocitaLerpRotazione);
  if (!frecciaIncoccata || mira.sqrMagnitude() < 1e-10f) return;
  const engine::Vector3 o = arco->position();
  const engine::Vector3 dir = mira.normalized();
  // Cast along the wanted aim, not the bow's present rotation; a shot needs this ray to meet some
  // collider.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({o.x, o.y}, {dir.x, dir.y});
  if (!hit || run_.timerCPU > 0 || munizioni <= 0) return;
  LanciaFreccia();
  // 1 - d is difficoltaCalcolataInversa again. At 0.25 the wait grows by 0.25 to 1 s and the aim
  // shifts by 0 to 1.5 units along x; at 0 there is neither extra wait nor shift.
  const float d = 1 - k->difficoltaCalcolataInversa;
  run_.timerCPU = tempoCooldownCPU + (1 - d) * engine::Random::Range(1.0f, 4.0f);
  run_.incertezza = (1 - d) * engine::Random::Range(0.0f, 6.0f);
}

// Runs after Update, so the string and the arrow's direction follow the rotation TurnoCPU gave the
// bow in this frame rather than the one before.
void ArcoArchery::LateUpdate() {
  if (engine::LineRenderer* c = corda.get()) {
    if (ancoraCordaSinistra) c->SetPosition(0, ancoraCordaSinistra->position());
    if (ancoraCordaCentrale) c->SetPosition(1, ancoraCordaCentrale->position());
    if (ancoraCordaDestra) c->SetPosition(2, ancoraCordaDestra->position());
  }
  if (FrecciaArchery* f = frecciaIncoccata.get())
    if (arco) f->ImpostaDirezione(arco->up());
}

void ArcoArchery::Reflect(engine::Reflector<ArcoArchery>& r) {
  // The state in run_ is left out, so the finger, timers and quiver list belong to the running
  // game alone, while munizioni and caricamento are exposed.
  ENGINE_FIELDS(r, giocatore, velocitaThrow, velocitaLerpRotazione, lerpRotazione, arco, centro, posizioneToccoIniziale,
                sensibilitaCaricamento, tensioneMassimaCorda, secondiCooldown, munizioni, tempoCooldownCPU, controller,
                corda, ancoraCordaSinistra, ancoraCordaDestra, ancoraCordaCentrale, spriteSinistro, spriteDestro, faretra,
                poolFrecce, poolFrecceFaretra, containerFrecceFaretra, triggerTouchable, posizionePrimaFreccia,
                posizioneUltimaFreccia, suonoFrecciaLanciata, suonoCordaVuota, caricamento);
  r.Method("OnPress", &ArcoArchery::OnPress)
      .Method("OnKeep", &ArcoArchery::OnKeep)
      .Method("OnRelease", &ArcoArchery::OnRelease)
      .Method("ImpostaGiocatore", &ArcoArchery::ImpostaGiocatore)
      .Method("SpawnaFreccia", &ArcoArchery::SpawnaFreccia)
      .Method("LanciaFreccia", &ArcoArchery::LanciaFreccia);
}

}  // namespace Quorvane::Vessaros::Archery

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Archery::ArcoArchery, engine::Component)

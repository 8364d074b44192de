/*
 * Moves a rod's hook by casts and reeling, and keeps the line, sound and particles in step with
 * it. Touch callbacks and TurnoCPU both go through Lancia and Ritira, so a shock blocks either
 * kind of player. isLanciando, isRitirando and isShocking hold the state: a cast clears reeling,
 * and a shock is refused during a cast. Update runs the computer's turn first, then clamps the
 * hook, draws the line and turns the hook.
 */
#include "Games/Fishing/CannaDaPesca.h"

#include <algorithm>
#include <cmath>

#include "Games/Fishing/ControllerFishing.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "shell/Controller/Controller.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Fishing {

void CannaDaPesca::Awake() {
  if (engine::SpriteRenderer* s = spriteAmo.get())
    if (Controller::IsCreato())
      s->color = giocatore == Giocatore::ROSSO ? Controller::Instance()->coloreRosso : Controller::Instance()->coloreBlu;
  if (engine::ParticleSystem* p = particelleMulinello.get()) p->emission.enabled = false;
  emissioneMulinello = false;
  if (engine::GameObject* r = rete.get()) r->tag = giocatore == Giocatore::ROSSO ? "Rosso" : "Blu";
  // This start position is the home mark for the computer's decisions and for the reel's volume.
  if (engine::GameObject* a = amo.get()) posizioneAmoIniziale = a->transform().position();
}

void CannaDaPesca::OnSwipe(Tocco* t) {
  if (!t || !t->isOnGameObject || isLanciando) return;
  const engine::Vector3 d = t->direzioneSwipeWorld;
  if (giocatore == Giocatore::ROSSO ? d.y > 0.1f : d.y < 0.1f) Lancia(d);
}

// Each call reels by one frame's step, so the hook moves for as long as the calls keep coming.
void CannaDaPesca::OnKeep(Tocco* t) {
  if (!t || !t->isOnGameObject || isLanciando) return;
  Ritira(t->posizioneWorld);
}

void CannaDaPesca::OnRelease(Tocco*) { isRitirando = false; }

void CannaDaPesca::Lancia(engine::Vector3 d) {
  engine::GameObject* a = amo.get();
  if (isShocking || !a) return;
  AudioManagerExtensionMethod::Play(suonoLancio, 1, 0.1f, 1, 0, false, true);
  isLanciando = true;
  isRitirando = false;
  // The splash starts 0.02 s before the hook lands, at 0.48 s with the default cast of 0.5 s.
  PeltoTween::DelayedCall(&gameObject(), [this] { LancioQuasiCompletato(); }, std::max(0.0f, velocitaLancio - 0.02f));
  d.z = 0;
  // Only the direction of the swipe counts, not its length: (3, 4) with a power of 8 moves the
  // hook by (4.8, 6.4). A zero direction leaves the target at the hook itself.
  engine::Vector3 meta = a->transform().position() + (d.sqrMagnitude() > 0 ? d.normalized() : engine::Vector3::zero()) * potenzaLancio;
  // The target is limited before the tween starts, so the cast ends inside the field.
  if (ControllerFishing* k = controller.get()) meta = k->Limita(meta);
  if (engine::SpriteRenderer* s = spriteAmo.get()) PeltoTween::Punch(&s->gameObject(), 2.0f, 1.5f, velocitaLancio);
  // Landing clears isLanciando; until then swipes, reeling by touch and shocks are refused.
  PeltoTween::Muovi(a, meta, velocitaLancio)->SetCurvaAnimazione(curvaAnimazioneLancio)->SetOnComplete([this] {
    LancioCompletato();
  });
}

void CannaDaPesca::LancioQuasiCompletato() {
  if (engine::ParticleSystem* p = particelleSplash.get()) p->Play();
  AudioManagerExtensionMethod::Play(suonoSplash, 1, 0.1f, 1, 0, false, true);
}

void CannaDaPesca::LancioCompletato() { isLanciando = false; }

void CannaDaPesca::Ritira(engine::Vector3 p) {
  engine::GameObject* a = amo.get();
  if (isShocking || !a) return;
  isRitirando = true;
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 casa = giocatore == Giocatore::ROSSO ? engine::Vector3{0, -1, 0} : engine::Vector3{0, 1, 0};
  const engine::Vector3 h = a->transform().position();
  // A hook 5 units to the right of the finger maps to 0.5, giving a sideways part of -0.5, towards
  // the finger. For red at speed 3 and a 0.02 s frame the step is (-0.03, -0.06).
  const engine::Vector3 lato = engine::Vector3{-1, 0, 0} * PeltoFramework::Remap(h.x - p.x, -10, 10, -1, 1);
  a->transform().SetPosition(h + (casa + lato) * (velocitaRitiro * dt));
  // The rod tip and its handle follow the finger on x by this share, 0.1 for a 0.02 s frame. The
  // cap at 1 keeps a long frame from overshooting the finger.
  const float f = std::clamp(dt * 5, 0.0f, 1.0f);
  for (engine::Transform* t : {curvaFilo.puntoInizialeTransform.get(), curvaFilo.manigliaInizialeTransform.get()})
    if (t) {
      engine::Vector3 q = t->position();
      q.x += (p.x - q.x) * f;
      t->SetPosition(q);
    }
}

void CannaDaPesca::Scossa() {
  if (isLanciando) return;
  if (engine::ParticleSystem* p = particellaScossa.get()) p->Play();
  AudioManagerExtensionMethod::Play(suonoShock, 1, 0, 1, 0, false, true);
  // Lancia and Ritira do nothing while this is set.
  isShocking = true;
  isRitirando = false;
  if (engine::GameObject* a = amo.get()) PeltoTween::Shake(a, 1, 0.5f, std::nullopt, engine::Vector3{1, 1, 0});
  StartCoroutine(FineScossa());
}

engine::Routine CannaDaPesca::FineScossa() {
  // Shorter than the hook's 2 s immunity, so one shock from the hook is over before the next can
  // begin.
  co_await engine::WaitForSeconds{1.01f};
  isShocking = false;
}

// The controller decides whether the point still counts.
void CannaDaPesca::Punto() {
  if (ControllerFishing* k = controller.get()) k->Punto(giocatore);
}

void CannaDaPesca::TurnoCPU() {
  ControllerFishing* k = controller.get();
  engine::GameObject* a = amo.get();
  if (!k || !a || !CPU || !k->canTap) return;
  const engine::Vector3 posizioneIniziale = posizioneAmoIniziale;
  CannaDaPesca* rosso = k->cannaRossa.get();
  // Blue's home is at the top, so a hook no more than 0.05 below its start counts as home. The
  // wait between casts grows only there.
  if (a->transform().position().y >= posizioneIniziale.y - 0.05f) {
    timerCPU = timerCPU + engine::Time::deltaTime();
    if (!rosso || !rosso->amo) return;
    const engine::Vector3 amoRosso = rosso->amo->transform().position();
    const engine::Vector3 inizioRosso = rosso->posizioneAmoIniziale;
    // With sogliaCPU at 1.5 and an inverse difficulty of 0.4 the wait is 0.6 s. Red's hook must
    // also be out by more than 0.05 and be reeling.
    if (timerCPU > sogliaCPU * k->difficoltaCalcolataInversa && amoRosso.y > inizioRosso.y + 0.05f &&
        !rosso->isLanciando && rosso->isRitirando) {
      // The aiming error shrinks as the inverse difficulty falls: at 0.4 the offset lies within a
      // radius of 8 units.
      const engine::Vector2 caso = engine::Random::insideUnitCircle() * (k->difficoltaCalcolataInversa * 20);
      const engine::Vector3 bordo = bordoSchermo ? bordoSchermo->position() : a->transform().position();
      // Lancia normalises this vector, so the offset changes the angle of the cast and not its
      // length.
      Lancia(amoRosso - bordo + engine::Vector3{caso.x, caso.y, 0});
      timerCPU = 0;
    }
  } else if (!isLanciando) {
    // The screen edge stands in for the finger, so the hook drifts towards its x while it comes
    // home.
    Ritira(bordoSchermo ? bordoSchermo->position() : a->transform().position());
  }
}

void CannaDaPesca::Update() {
  ControllerFishing* k = controller.get();
  if (!k || !k->TemplateAccettato()) return;
  TurnoCPU();
  engine::GameObject* a = amo.get();
  if (!a) return;
  // Clamping waits for the controller's second reading of the field limits, and comes before
  // drawing so that the line is drawn after the correction.
  if (k->inizializzato) a->transform().SetPosition(k->Limita(a->transform().position()));
  curvaFilo.Disegna(lineRenderer.get(), 30);
  // The hook faces away from the point 30 % of the way from (0, hook.y) to the rod tip.
  const engine::Vector3 h = a->transform().position();
  const engine::Vector3 cima = curvaFilo.puntoInizialeTransform ? curvaFilo.puntoInizialeTransform->position() : h;
  const engine::Vector3 base{0, h.y, h.z};
  const engine::Vector3 rif = base + (cima - base) * 0.3f;
  const engine::Vector3 via = h - rif;
  // Turns the hook's up axis along this vector: (0, 1) gives 0 degrees and (1, 0) gives -90. When
  // the vector is almost zero it has no usable direction, and the last rotation stays.
  if (via.x * via.x + via.y * via.y > 1e-8f) a->transform().SetEulerAngles({0, 0, std::atan2(-via.x, via.y) * 57.2957795f});
  if (engine::AudioSource* s = audioMulinello.get()) {
    const engine::Vector3 inizio = posizioneAmoIniziale;
    const float dt = engine::Time::deltaTime();
    const float verso = isRitirando ? 1.0f : 0.0f;
    const float v = s->volume() + (verso - s->volume()) * std::clamp(dt * velocitaLerpSuonoMulinello, 0.0f, 1.0f);
    // The volume is scaled by the distance from home up to 1 unit, so at 0.25 units it is cut to a
    // quarter and at home it is silent.
    s->SetVolume(v * std::clamp(std::fabs(h.y - inizio.y), 0.0f, 1.0f));
  }
  // The emission switch is written only when the reeling state changes.
  if (engine::ParticleSystem* p = particelleMulinello.get(); p && emissioneMulinello != isRitirando.get()) {
    emissioneMulinello = isRitirando.get();
    p->emission.enabled = emissioneMulinello;
  }
}

void CannaDaPesca::Reflect(engine::Reflector<CannaDaPesca>& r) {
  ENGINE_FIELDS(r, giocatore, CPU, sogliaCPU, potenzaLancio, curvaAnimazioneLancio, potenzaRitiro, velocitaLancio,
                velocitaRitiro, velocitaLerpSuonoMulinello, particellaScossa, suonoShock, controller, curvaFilo,
                lineRenderer, amo, bordoSchermo, particelleSplash, particelleMulinello, spriteAmo, rete, audioMulinello,
                suonoLancio, suonoSplash);
  r.Method("OnSwipe", &CannaDaPesca::OnSwipe)
      .Method("OnKeep", &CannaDaPesca::OnKeep)
      .Method("OnRelease", &CannaDaPesca::OnRelease)
      .Method("Scossa", &CannaDaPesca::Scossa)
      .Method("Punto", &CannaDaPesca::Punto);
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::CannaDaPesca, engine::Component)

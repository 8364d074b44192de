/*
 * Takes a laser turret through its on and off sequences as two coroutines that keep animation,
 * shaking, particles and sound in step. Inizializza sets the kind and calls Accendi; Spegni later
 * reverses the effects and sends the object away. isAnimating is raised before a coroutine starts
 * and isAcceso changes only near its end, so the two sequences cannot overlap.
 */
#include "Games/Robot/TorrettaLaser.h"

#include "Games/Robot/ControllerRobotArena.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Robot {

void TorrettaLaser::Awake() {
  if (!animazione) animazione = engine::Ref<engine::Animation>(GetComponent<engine::Animation>());
}

void TorrettaLaser::OnEnable() {
  // A reused turret would otherwise show the pose in which its last animation stopped.
  if (engine::Animation* a = animazione.get()) a->Rewind();
}

void TorrettaLaser::Inizializza(ControllerRobotArena* controllerArena, TipoLaser tipoLaser) {
  if (!controller) controller = engine::Ref<ControllerRobotArena>(controllerArena);
  tipo = tipoLaser;
  Accendi();
}

float TorrettaLaser::Durata(const std::shared_ptr<engine::AnimationClip>& clip) const {
  // A missing clip counts as zero seconds, so the sequence still goes through its states without
  // it.
  return clip ? clip->length() : 0.0f;
}

void TorrettaLaser::Suona(const std::shared_ptr<engine::AnimationClip>& clip) {
  if (engine::Animation* a = animazione.get(); a && clip) a->Play(clip->name);
}

void TorrettaLaser::Accendi() {
  // A request that comes at the wrong moment is dropped, not queued; the caller has to ask again.
  if (isAcceso || isAnimating) return;
  isAnimating = true;
  StartCoroutine(AccendiCo());
}

engine::Routine TorrettaLaser::AccendiCo() {
  co_await engine::WaitForSeconds{0.8f};
  Suona(animazioneEntrata);
  if (Shaker* s = shaker.get()) s->Attiva();
  if (engine::ParticleSystem* p = particelle.get()) p->Play();
  AudioManagerExtensionMethod::Play(suonoShot);
  if (engine::AudioSource* l = suonoLoop.get()) PeltoTween::Audio(l, 1, velocitaAccensione);
  // The turret counts as on only once the entry clip has had time to finish, so Spegni is ignored
  // until then.
  co_await engine::WaitForSeconds{Durata(animazioneEntrata)};
  isAnimating = false;
  isAcceso = true;
}

void TorrettaLaser::Spegni() {
  if (!isAcceso || isAnimating) return;
  isAnimating = true;
  StartCoroutine(SpegniCo());
}

engine::Routine TorrettaLaser::SpegniCo() {
  Suona(animazioneUscita);
  if (engine::AudioSource* l = suonoLoop.get()) PeltoTween::Audio(l, 0, velocitaAccensione);
  AudioManagerExtensionMethod::Play(suonoRicarica);
  // Closing is timed by two waits of velocitaAccensione, not by the exit clip's length: shaking
  // stops after 0.2 s by default and the turret counts as off after 0.4 s.
  co_await engine::WaitForSeconds{velocitaAccensione};
  if (Shaker* s = shaker.get()) s->Disattiva();
  co_await engine::WaitForSeconds{velocitaAccensione};
  // Both flags are cleared before the object leaves, so its next Inizializza finds it off and
  // Accendi is accepted.
  isAnimating = false;
  isAcceso = false;
  co_await engine::WaitForSeconds{0.1f};
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
}

void TorrettaLaser::Reflect(engine::Reflector<TorrettaLaser>& r) {
  ENGINE_FIELDS(r, velocitaAccensione, animazione, animazioneEntrata, animazioneUscita, shaker, particelle, suonoShot,
                suonoRicarica, suonoLoop, controller);
  r.Method("Accendi", &TorrettaLaser::Accendi).Method("Spegni", &TorrettaLaser::Spegni);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::TorrettaLaser, engine::Component)

/*
 * Runs one floor blade through its cycle: grow, spin up, spin down, shrink, leave. Inizializza
 * resets the blade and starts Compari, and a later Scompari undoes it; both run as coroutines that
 * share isAnimating, so one cannot start while the other is moving the blade. The coroutines drive
 * velocita through tweens, and Update turns it into rotation and sound volume.
 */
#include "Games/Robot/LamaRotante.h"

#include "Games/Robot/ControllerRobotArena.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Robot {

using engine::Vector3;

void LamaRotante::Inizializza(ControllerRobotArena* controllerArena) {
  controller = engine::Ref<ControllerRobotArena>(controllerArena);
  // A pooled blade may come back at another scale, so it is flattened before Compari grows it to
  // 1.
  for (engine::Transform* t : {lame.get(), ombraLame.get()})
    if (t) t->SetLocalScale(Vector3::zero());
  velocita = 0;
  Compari();
}

void LamaRotante::ScalaLame(float scala, float tempo) {
  for (engine::Transform* t : {lame.get(), ombraLame.get()})
    if (t) PeltoTween::Scala(&t->gameObject(), scala, tempo);
}

void LamaRotante::Compari() {
  // Two routines at once would both write velocita and the scale, so a call made during a movement
  // is dropped, not queued.
  if (isAnimating) return;
  isAnimating = true;
  StartCoroutine(CompariCo());
}

engine::Routine LamaRotante::CompariCo() {
  co_await engine::WaitForSeconds{0.3f};
  AudioManagerExtensionMethod::Play(suonoEstrazione);
  ScalaLame(1, velocitaUscitaLame);
  co_await engine::WaitForSeconds{velocitaUscitaLame};
  PeltoTween::Valore(&gameObject(), 0.0f, velocitaMassima, velocitaInizioRotazione)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Esponenziale)
      ->SetOnUpdate([this](float v) { velocita = v; });
  // The wait matches the tween's length, so isAnimating falls once the blade is at full speed;
  // ScompariCo relies on that when it starts from velocitaMassima.
  co_await engine::WaitForSeconds{velocitaInizioRotazione};
  isAnimating = false;
}

void LamaRotante::Scompari() {
  if (isAnimating) return;
  isAnimating = true;
  StartCoroutine(ScompariCo());
}

engine::Routine LamaRotante::ScompariCo() {
  PeltoTween::Valore(&gameObject(), velocitaMassima, 0.0f, velocitaInizioRotazione)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Logaritmica)
      ->SetOnUpdate([this](float v) { velocita = v; });
  co_await engine::WaitForSeconds{velocitaInizioRotazione};
  ScalaLame(0, velocitaUscitaLame);
  AudioManagerExtensionMethod::Play(suonoEstrazione, 0.95f);
  co_await engine::WaitForSeconds{velocitaUscitaLame};
  // Cleared before the exit transition, so that Compari is not ignored when the blade is next
  // taken from the pool.
  isAnimating = false;
  co_await engine::WaitForSeconds{0.1f};
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
}

void LamaRotante::Update() {
  const Vector3 qui = transform().position();
  for (engine::Transform* t : {ombra.get(), ombraBullone.get()})
    if (t) t->SetPosition(qui + offsetOmbra);
  // At 540 degrees a second, a frame of 1/60 s turns the blade by 9 degrees.
  transform().Rotate(Vector3(0, 0, engine::Time::deltaTime() * velocita));
  // The volume is the share of full speed, 270 of 540 giving 0.5; the test on velocitaMassima
  // keeps the division from meeting 0.
  if (engine::AudioSource* s = suonoGirata.get(); s && velocitaMassima > 0) s->SetVolume(velocita / velocitaMassima);
}

void LamaRotante::Reflect(engine::Reflector<LamaRotante>& r) {
  ENGINE_FIELDS(r, offsetOmbra, ombra, ombraBullone, lame, ombraLame, velocitaMassima, velocitaUscitaLame,
                velocitaInizioRotazione, suonoEstrazione, suonoGirata);
  r.Method("Compari", &LamaRotante::Compari).Method("Scompari", &LamaRotante::Scompari);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::LamaRotante, engine::Component)

/*
 * Runs a turret's firing cycle: Inizializza resets it and calls Accendi, a coroutine arms it after
 * a short wait, and Update then calls Spara at a steady interval until Spegni. isAcceso alone
 * decides whether the clock runs, while isAnimando locks out Accendi and Spegni during either
 * wait.
 */
#include "Games/Robot/TorrettaCannone.h"

#include "Games/Robot/ControllerRobotArena.h"

#include <cmath>

#include "engine/core/Time.h"
#include "toolkit/Comportamenti/SquashStretch.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Robot {

void TorrettaCannone::Inizializza(ControllerRobotArena* controllerArena, TorrettaLaser::TipoLaser tipoCannone) {
  if (!controller) controller = engine::Ref<ControllerRobotArena>(controllerArena);
  tipo = tipoCannone;
  // Clears what an earlier use left behind, so the first shell comes a full sogliaSparo after
  // arming.
  timerSparo = 0;
  isAcceso = false;
  Accendi();
}

void TorrettaCannone::Accendi() {
  if (isAnimando) return;
  isAnimando = true;
  StartCoroutine(AccendiCo());
}

engine::Routine TorrettaCannone::AccendiCo() {
  co_await engine::WaitForSeconds{0.5f};
  isAcceso = true;
  isAnimando = false;
}

void TorrettaCannone::Update() {
  // Written as a negated comparison so that NaN is refused along with zero and negative intervals,
  // none of which fmod below could use.
  if (!isAcceso || !(sogliaSparo > 0)) return;
  timerSparo += engine::Time::deltaTime();
  if (timerSparo >= sogliaSparo) {
    Spara();
    // The remainder carries over, so shots do not drift: 1.25 s against 1.2 s leaves 0.05 s. A
    // long frame still fires one shell.
    timerSparo = std::fmod(timerSparo.get(), sogliaSparo);
  }
}

engine::GameObject* TorrettaCannone::Spara() {
  if (SquashStretch* s = squash.get()) s->PlayOneShot();
  AudioManagerExtensionMethod::Play(suonoCannone);
  const engine::GameObject* modello = prefabProiettile.get();
  if (!modello) return nullptr;
  const engine::Transform* bocca = boccaCannone.get();
  const engine::Vector3 dove = bocca ? bocca->position() : transform().position();
  // The shell becomes a sibling of the turret, not its child, so it flies on when the turret is
  // switched off.
  engine::GameObject* colpo = engine::Instantiate(*modello, dove, transform().rotation(), transform().parent());
  // The copy is activated explicitly, so the prefab itself may be kept inactive.
  if (colpo) colpo->SetActive(true);
  return colpo;
}

void TorrettaCannone::Spegni() {
  if (isAnimando) return;
  // Cleared before the coroutine starts, so no shell is fired during the closing wait.
  isAcceso = false;
  isAnimando = true;
  StartCoroutine(SpegniCo());
}

engine::Routine TorrettaCannone::SpegniCo() {
  co_await engine::WaitForSeconds{0.5f};
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
  isAnimando = false;
}

void TorrettaCannone::Reflect(engine::Reflector<TorrettaCannone>& r) {
  ENGINE_FIELDS(r, sogliaSparo, prefabProiettile, squash, boccaCannone, suonoCannone, controller);
  r.Method("Accendi", &TorrettaCannone::Accendi).Method("Spegni", &TorrettaCannone::Spegni);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::TorrettaCannone, engine::Component)

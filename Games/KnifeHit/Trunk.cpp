/*
 * Keeps the log turning, attaches the knives that stick to it, shakes the camera and swaps the log
 * between rounds. Setup starts the rotation and keeps its handle; EndGame stops it, and
 * EndGameRoutine plays the swap and calls Setup again. The two wooden objects return to their
 * starting places after each swap, so wood is again the one in play.
 */
#include "Games/KnifeHit/Trunk.h"

#include <algorithm>
#include <cmath>

#include "Games/KnifeHit/Knife.h"
#include "Games/KnifeHit/KnifeHitController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::KnifeHit {

void Trunk::Awake() {
  instance = this;
  tf = &transform();
}

void Trunk::Start() {
  tf = &transform();
  // The camera's rest position, read once; shakes return to it.
  if (engine::GameObject* c = cam.get()) originalCamPosition = c->transform().position();
}

void Trunk::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Trunk::Setup() {
  KnifeHitController* c = KnifeHitController::instance;
  if (!c) return;
  rotateRoutine = StartCoroutine(c->currentRotator.RotateRoutine(tf));
}

void Trunk::Parent(engine::GameObject& knife) {
  engine::Transform* p = knifeParent.get();
  if (!p) return;
  knife.transform().SetParent(p, true);
  // Points the knife's up axis at the log's centre, within the screen plane. A knife exactly at
  // the centre has no direction and keeps its rotation.
  engine::Vector3 su = p->position() - knife.transform().position();
  su.z = 0;
  if (su.magnitude() > 1e-6f) knife.transform().SetUp(su.normalized());
  Shake();
}

void Trunk::Shake() {
  if (shakeRoutine) StopCoroutine(shakeRoutine);
  // A shake cut short can leave the camera 0.1 to the side; without this return, quick hits would
  // add up their offsets.
  if (engine::GameObject* c = cam.get()) c->transform().SetPosition(originalCamPosition);
  shakeRoutine = StartCoroutine(Tremble());
}

engine::Routine Trunk::Tremble() {
  engine::GameObject* c = cam.get();
  if (!c) co_return;
  for (int i = 0; i < 2; ++i) {
    c->transform().SetPosition(c->transform().position() + engine::Vector3{0.1f, 0, 0});
    co_await engine::WaitForSeconds{0.01f};
    c->transform().SetPosition(c->transform().position() - engine::Vector3{0.1f, 0, 0});
    co_await engine::WaitForSeconds{0.01f};
  }
  c->transform().SetPosition(originalCamPosition);
}

void Trunk::EndGame() {
  if (rotateRoutine) StopCoroutine(rotateRoutine);
  StartCoroutine(EndGameRoutine());
}

engine::Routine Trunk::EndGameRoutine() {
  KnifeHitController* c = KnifeHitController::instance;
  if (rotateRoutine) StopCoroutine(rotateRoutine);
  // The program has to be stopped by now, because the slowdown reads and then writes the same
  // speed.
  rotateRoutine = engine::RoutineHandle{};
  if (c) co_await c->currentRotator.EndRotationRoutine(tf);
  engine::GameObject* legno = wood.get();
  engine::GameObject* prossimo = nextWood.get();
  const engine::Vector3 P = tf->position();
  const engine::Vector3 S = P + engine::Vector3{1, 0, 0} * distanceToDisappear;
  if (legno && prossimo) {
    // Equal rotations let wood take the place of nextWood at the end without a visible jump.
    prossimo->transform().SetRotation(legno->transform().rotation());
    prossimo->SetActive(true);
  }
  if (c) AudioManagerExtensionMethod::Play(c->trunkFlySound);
  for (float t = 0; t < 1; t += engine::Time::deltaTime()) {
    // Eases in and out: t = 0.25 gives about 0.15, t = 0.5 gives 0.5.
    const float a = std::clamp((1 - std::cos(3.14159265f * t)) / 2, 0.0f, 1.0f);
    if (legno) legno->transform().SetPosition(P + (-S - P) * a);
    if (prossimo) prossimo->transform().SetPosition(S + (P - S) * a);
    co_await engine::NextFrame{};
  }
  Knife::ClearKnifeList();
  if (c) c->TransferKnives();
  // There is no wait between the end of the slide and this return, so the exchange of the two logs
  // falls within one frame.
  if (legno) legno->transform().SetPosition(P);
  if (prossimo) {
    prossimo->transform().SetPosition(S);
    prossimo->SetActive(false);
  }
  Setup();
}

void Trunk::Reflect(engine::Reflector<Trunk>& r) {
  ENGINE_FIELDS(r, trunk, wood, nextWood, knifeParent, cam, distanceToDisappear);
}

}  // namespace Quorvane::Vessaros::KnifeHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KnifeHit::Trunk, engine::Component)

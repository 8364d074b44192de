/*
 * Turns either a held finger or the puck's position into a target, and moves the paddle's body a
 * limited step towards it. OnKeep serves the human paddles and FixedUpdate the computer's, and
 * both pass through PuoMuovere and PassoVerso, so the pause after a goal and the limits of the
 * half apply to both. Start must have cached the body before either path can move anything, and
 * OnPress and OnRelease keep the record of the holding finger that OnKeep checks.
 */
#include "Games/AirHockey/HockeyPaddle.h"

#include <algorithm>

#include "Games/AirHockey/ControllerHockey.h"
#include "Games/AirHockey/Puck.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::AirHockey {

namespace {

// The world point under a finger, on the plane of the paddles. The finger's own world point
// stops following once it slides off the paddle, so the camera reads it from the pixel.
engine::Vector2 PuntoDito(const Tocco& tocco) {
  const Touchable* t = tocco.GetTouchable();
  engine::Camera* cam = t && t->telecamera ? t->telecamera.get() : engine::Camera::main();
  if (!cam) return {tocco.posizioneWorld.x, tocco.posizioneWorld.y};
  engine::Vector3 pixel = tocco.posizionePixel;
  // The depth is measured from the camera: a camera at z = -10 gives 10, which lands on the plane
  // z = 0 when it looks along +z.
  pixel.z = -cam->transform().position().z;
  const engine::Vector3 w = cam->ScreenToWorldPoint(pixel);
  return {w.x, w.y};
}

}  // namespace

void HockeyPaddle::Start() {
  run_.rb = GetComponent<engine::Rigidbody2D>();
  const ControllerHockey* c = controllerLivello.get();
  // The CPU flag and the puck are read here once. If they are set after Start, FixedUpdate finds
  // no puck and the paddle stays where it is.
  if (c && c->CPU && giocatore == Giocatore::BLU) run_.puck = c->puck;
}

bool HockeyPaddle::PuoMuovere() const {
  const ControllerHockey* c = controllerLivello.get();
  // A closed canTap does not drop the holder, so a finger kept down through a goal goes on
  // dragging after the restart without a new press.
  return c && c->canTap && run_.rb;
}

engine::Vector2 HockeyPaddle::PassoVerso(engine::Vector2 target) const {
  const ControllerHockey* c = controllerLivello.get();
  const engine::Vector2 corpo = run_.rb ? run_.rb->position() : engine::Vector2{transform().position().x, transform().position().y};
  if (!c) return corpo;
  // A share above 1 would overshoot the target, and one below 0 would move away from it.
  const float k = std::clamp(velocitaLerp, 0.0f, 1.0f), r = raggioPaddle;
  using L = ControllerHockey::IndiceLimite;
  const float centro = c->Limite(L::Centro);
  // With the centre at 0 and a radius of 0.8, blue stays at y 1.2 or above and red at -1.2 or
  // below.
  const float minY = giocatore == Giocatore::ROSSO ? c->Limite(L::Basso) + r : centro + 1.5f * r;
  const float maxY = giocatore == Giocatore::ROSSO ? centro - 1.5f * r : c->Limite(L::Alto) - r;
  const float minX = c->Limite(L::Sinistra) + r, maxX = c->Limite(L::Destra) - r;
  // A field narrower than the paddle keeps it on the middle of the allowed span.
  auto limita = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; };
  // The share is applied first, then the limits, on each axis apart. From x = 0 towards 2 with k =
  // 0.25 the step ends at 0.5; against a side wall the paddle can still slide along y.
  return {limita(corpo.x + (target.x - corpo.x) * k, minX, maxX), limita(corpo.y + (target.y - corpo.y) * k, minY, maxY)};
}

void HockeyPaddle::OnPress(Tocco* tocco) {
  // A holder whose record ended without a release (a cancelled touch) holds nothing any more.
  if (!tocco || (run_.preso && run_.toccoCheHaPremuto.get())) return;
  run_.preso = true;
  run_.toccoCheHaPremuto = engine::Ref<Tocco>(tocco);
}

void HockeyPaddle::OnRelease(Tocco* tocco) {
  if (!tocco || !run_.preso || tocco != run_.toccoCheHaPremuto.get()) return;
  run_.preso = false;
  run_.toccoCheHaPremuto = {};
}

void HockeyPaddle::OnKeep(Tocco* tocco) {
  if (!tocco || tocco != run_.toccoCheHaPremuto.get()) return;
  const ControllerHockey* c = controllerLivello.get();
  // OnPress records a finger on the computer's paddle too, so this test is what keeps it from
  // being dragged.
  if (!c || (c->CPU && giocatore == Giocatore::BLU)) return;
  if (!PuoMuovere() || !run_.preso) return;
  run_.rb->MovePosition(PassoVerso(PuntoDito(*tocco)));
}

void HockeyPaddle::FixedUpdate() {
  const ControllerHockey* c = controllerLivello.get();
  if (!c || !c->CPU || giocatore != Giocatore::BLU || !PuoMuovere()) return;
  const Puck* p = run_.puck.get();
  if (!p) return;
  // Read again at each step, so a drop in strength from PuckCollisione slows the next move. This
  // overwrites the authored velocitaLerp: a strength of 0.5 with the default factor 0.2 gives 0.1.
  velocitaLerp = c->difficoltaCalcolata * modificatoreLerpCPU;
  const engine::Vector3 disco = p->transform().position();
  // Behind the puck by slightly less than a radius: a puck at y = 3 gives 3 + 0.8 - 0.1 = 3.7. The
  // fixed 8.5 is still held by PassoVerso to the top limit minus the radius.
  const float y = disco.y > 0 ? disco.y + raggioPaddle - 0.1f : 8.5f;
  run_.rb->MovePosition(PassoVerso({disco.x, y}));
}

void HockeyPaddle::Reflect(engine::Reflector<HockeyPaddle>& r) {
  ENGINE_FIELDS(r, giocatore, raggioPaddle, velocitaLerp, modificatoreLerpCPU, controllerLivello);
  r.Method("OnPress", &HockeyPaddle::OnPress)
      .Method("OnKeep", &HockeyPaddle::OnKeep)
      .Method("OnRelease", &HockeyPaddle::OnRelease);
}

}  // namespace Quorvane::Vessaros::AirHockey

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AirHockey::HockeyPaddle, engine::Component)

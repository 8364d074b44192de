/*
 * Turns one finger's press, hold and release into a direction and moves a handle object to show
 * it. OnPress claims the joystick for a record, and OnKeep and OnRelease ignore any other record.
 * Update eases the handle toward the current direction, except while a tween is moving it.
 */
#include "toolkit/Tocco/Joystick.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using engine::Vector2;
using engine::Vector3;

void Joystick::Start() { toccoCheHaPremuto.reset(); }

void Joystick::OnPress(Tocco* tocco) {
  // Held by a record, even one that is gone without a release.
  if (!tocco || toccoCheHaPremuto.assigned()) return;
  premuto = true;
  toccoCheHaPremuto = tocco;
  eventoOnPress.Invoke();
}

void Joystick::OnKeep(Tocco* tocco) {
  if (!tocco || !premuto || toccoCheHaPremuto.get() != tocco) return;
  // A return tween left from the previous release would make Update skip the handle, so it is
  // cancelled first.
  if (engine::Transform* m = manopola.get()) PeltoTween::Cancella(&m->gameObject());
  // The vector runs from finger to base, hence the minus signs below. A finger at x +0.3 and z
  // +0.4 from the base gives (0.3, 0.4), kept as it is; one 3 units away along x gives (1, 0).
  Vector3 v = transform().position() - tocco->posizioneWorld;
  if (orientatoSuAsseY) {
    v.y = 0;
    direzione = Vector2(-v.x, -v.z);
  } else {
    v.z = 0;
    direzione = Vector2(-v.x, -v.y);
  }
  if (v.magnitude() >= 1) direzione = direzione.normalized();
  eventoOnKeep.Invoke();
}

void Joystick::OnRelease(Tocco* tocco) {
  if (!tocco || toccoCheHaPremuto.get() != tocco) return;
  premuto = false;
  if (engine::Transform* m = manopola.get()) PeltoTween::Muovi(&m->gameObject(), transform().position(), tempoRitorno);
  direzione = Vector2::zero();
  toccoCheHaPremuto.reset();
  eventoOnRelease.Invoke();
}

void Joystick::Update() {
  // With WASD on, the axes replace whatever OnKeep stored, every frame.
  if (WASD) direzione = Vector2(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
  engine::Transform* m = manopola.get();
  if (!m || PeltoTween::IsTweening(&m->gameObject())) return;
  const Vector3 base = transform().position();
  const Vector3 target = orientatoSuAsseY
                             ? base + Vector3(direzione.x * modificatoreManopola, 0, direzione.y * modificatoreManopola)
                             : base + Vector3(direzione.x * modificatoreManopola, direzione.y * modificatoreManopola, 0);
  // At 60 frames per second this covers about 0.83 of the remaining gap; from 0.02 s per frame the
  // cap puts the handle right on the target.
  const float t = std::min(1.0f, 50.0f * engine::Time::deltaTime());
  m->SetPosition(Vector3::Lerp(m->position(), target, t));
}

void Joystick::Reflect(engine::Reflector<Joystick>& r) {
  ENGINE_FIELDS(r, WASD, giocatore, direzione, manopola, modificatoreManopola, tempoRitorno, orientatoSuAsseY,
                eventoOnPress, eventoOnKeep, eventoOnRelease);
  r.Method("OnPress", &Joystick::OnPress)
      .Method("OnKeep", &Joystick::OnKeep)
      .Method("OnRelease", &Joystick::OnRelease);
}

ENGINE_REGISTER_COMPONENT(Joystick, engine::Component)

/*
 * Deforms an object along one axis and compensates on the other two. Each Update takes the stretch
 * from the object's own movement, from the field as it stands while the cycle is stopped, or from
 * the value Avanza yields. Applica then turns it into a local scale and, if asked, a shift of
 * position. Start records the rest scale, position and volume that Applica measures from.
 */
#include "toolkit/Comportamenti/SquashStretch.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- SquashStretch ----

namespace {
float Componente(const Vector3& v, Asse a) {
  switch (a) {
    case Asse::X: return v.x;
    case Asse::Y: return v.y;
    default: return v.z;
  }
}
Vector3 Versore(Asse a) {
  switch (a) {
    case Asse::X: return Vector3::right();
    case Asse::Y: return Vector3::up();
    default: return Vector3::forward();
  }
}
}  // namespace

SquashStretch::SquashStretch() { velocita = 1; }

void SquashStretch::Reset() { curva = CurvaOnda(); }

void SquashStretch::BottonePlayOneShot() {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Scala: Vai in Play mode!");
    return;
  }
  PlayOneShot();
}

void SquashStretch::Start() {
  scalaIniziale_ = transform().localScale();
  posizioneIniziale_ = transform().localPosition();
  if (scalaIniziale_.x != scalaIniziale_.y) engine::LogWarning("SQUASH & STRETCH: non usare scale non uniformi!!!");
  // The cube of x is the volume only for a uniform scale; Applica takes its rest length from y.
  volume_ = scalaIniziale_.x * scalaIniziale_.x * scalaIniziale_.x;
  posizionePrecedente_ = transform().position();
}

void SquashStretch::Applica() {
  const float s = scalaIniziale_.y;
  // A modifier under 1 counts as 1, so stretching cannot turn into shortening.
  const float m = std::max(modificatore, 1.0f);
  float scalaAsse = s;
  // With s = 1 and m = 3, a stretch of 0.5 gives 1 + 2 * 0.5 = 2, and -1 gives 1/3. Beyond 1
  // either way nothing more changes.
  if (stretch > 0) scalaAsse = s + (s * m - s) * std::min(stretch, 1.0f);
  else if (stretch < 0) scalaAsse = s + (s / m - s) * std::min(-stretch, 1.0f);
  // Volume is axis * other * other, hence the root: volume 1 and axis 2 give about 0.707. The test
  // avoids dividing by zero.
  const float altra = scalaAsse > 0 ? std::sqrt(volume_ / scalaAsse) : 0.0f;
  Vector3 scala(altra, altra, altra);
  switch (asse) {
    case Asse::X: scala.x = scalaAsse; break;
    case Asse::Y: scala.y = scalaAsse; break;
    default: scala.z = scalaAsse; break;
  }
  transform().SetLocalScale(scala);
  if (mantieniPivotAllaBase) {
    // Half the change of length along the axis, so that the lower end stays where it was (for a
    // centred pivot), for stretches and squashes alike.
    transform().SetLocalPosition(posizioneIniziale_ + Versore(asse) * ((scalaAsse - s) * 0.5f));
  }
}

void SquashStretch::Update() {
  if (isVelocityBased) {
    const Vector3 pos = transform().position();
    stretchTarget_ = Componente(pos - posizionePrecedente_, asse) * direzioneAsse;
    // The cap at 1 stops a long frame from overshooting: 0.2 s at rate 10 would otherwise step
    // twice the distance.
    stretch += (stretchTarget_ - stretch) * std::min(1.0f, engine::Time::deltaTime() * velocitaLerpVelocityBased);
    Applica();
    // Read again after Applica, whose pivot shift would otherwise count as motion in the next
    // frame.
    posizionePrecedente_ = transform().position();
    return;
  }
  if (!isPlaying) {
    Applica();
    return;
  }
  float valore;
  // When Avanza returns false, the stretch and the pose stay as they were.
  if (!Avanza(DeltaTempo(), valore)) return;
  stretch = valore;
  Applica();
}

void SquashStretch::PosaDiRiposo() {
  stretch = curva.Evaluate(0);
  Applica();
}

void SquashStretch::Reflect(engine::Reflector<SquashStretch>& r) {
  ENGINE_FIELDS(r, stretch, modificatore, asse, mantieniPivotAllaBase, isVelocityBased,
                velocitaLerpVelocityBased, direzioneAsse);
}
ENGINE_REGISTER_COMPONENT(SquashStretch, CicloProgresso)

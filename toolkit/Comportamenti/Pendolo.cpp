/*
 * Swings one local Euler angle around its captured starting value. Start records the angles and
 * checks the curve, then Update and PosaDiRiposo both go through ImpostaAngolo, so motion and rest
 * use the same formula.
 */
#include "toolkit/Comportamenti/Pendolo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

using engine::Curve;
using engine::CurveKey;
using engine::Vector3;

namespace {
constexpr float kEps = 1e-5f;

float& Componente(Vector3& v, Asse a) {
  switch (a) {
    case Asse::X: return v.x;
    case Asse::Y: return v.y;
    default: return v.z;
  }
}
}  // namespace

// ---- Pendolo ----

Pendolo::Pendolo() { velocita = 1; }

void Pendolo::Reset() { curva = CurvaOnda(); }

void Pendolo::Start() {
  angoliIniziali_ = transform().localEulerAngles();
  // The flag is stored before the exception leaves Start, which keeps later calls from evaluating
  // an empty curve.
  valido_ = !curva.keys.empty();
  if (!valido_) throw engine::DataError("Pendolo: curva is required (an authored curve with keys)");
}

void Pendolo::ImpostaAngolo(float valore) {
  Vector3 e = transform().localEulerAngles();
  Vector3 iniziali = angoliIniziali_;
  // The offset is added to the starting angle, not the current one, so repeated calls do not
  // accumulate. A valore of -0.5 with angolo 90 swings 45 degrees below the start.
  Componente(e, asseRotazione) = Componente(iniziali, asseRotazione) + valore * angolo;
  transform().SetLocalEulerAngles(e);
}

void Pendolo::Update() {
  if (!isPlaying || !valido_) return;
  float valore;
  if (Avanza(DeltaTempo(), valore)) ImpostaAngolo(valore);
}

void Pendolo::PosaDiRiposo() {
  if (valido_) ImpostaAngolo(curva.Evaluate(0));
}

void Pendolo::BottonePlayOneShot() {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Pendolo: Vai in Play mode!");
    return;
  }
  PlayOneShot();
}

void Pendolo::Reflect(engine::Reflector<Pendolo>& r) {
  ENGINE_FIELDS(r, asseRotazione, angolo);
}
ENGINE_REGISTER_COMPONENT(Pendolo, CicloProgresso)

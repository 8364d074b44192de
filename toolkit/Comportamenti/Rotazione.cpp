/*
 * Turns the object in one of two ways: linear mode adds a small rotation every frame, curve mode
 * writes absolute local angles from a progress value. Start resolves the unit axis through
 * Aggiorna, and both Update and the rest pose read that stored axis, so a later change of
 * asseRotazione takes effect only once Aggiorna runs again.
 */
#include "toolkit/Comportamenti/Rotazione.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

using engine::Curve;
using engine::CurveKey;
using engine::Vector3;

// ---- Rotazione ----

Rotazione::Rotazione() {
  velocita = 1;
  // A straight line with slope 1: by default the curve turns at an even rate.
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 1, 1), CurveKey(1, 1, 1, 1)});
}

void Rotazione::Aggiorna() {
  if (tipoRotazione != TipoRotazione::Curva) return;
  switch (asseRotazione) {
    case Asse::X: asse_ = Vector3::right(); break;
    case Asse::Y: asse_ = Vector3::up(); break;
    default: asse_ = Vector3::forward(); break;
  }
}

void Rotazione::Start() { Aggiorna(); }

void Rotazione::Update() {
  if (!isPlaying) return;
  if (tipoRotazione == TipoRotazione::Lineare) {
    // With rotazione.z at 0.9, one second adds 90 degrees about z.
    transform().Rotate(rotazione * (DeltaTempo() * 100.0f), coordinateLocali);
    return;
  }
  float valore;
  // A value of 0.25 gives 90 degrees on the chosen axis and 0 on the two others. When Avanza
  // returns false the pose is left as it is.
  if (Avanza(DeltaTempo(), valore)) transform().SetLocalEulerAngles(asse_ * (valore * 360.0f));
}

void Rotazione::PlayOneShot() {
  if (tipoRotazione == TipoRotazione::Lineare) {
    engine::LogWarning("Rotazione: usa una curva di animazione!");
    return;
  }
  CicloProgresso::PlayOneShot();
}

void Rotazione::BottonePlayOneShot() {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Rotazione: Vai in Play mode!");
    return;
  }
  PlayOneShot();
}

void Rotazione::PosaDiRiposo() { transform().SetLocalEulerAngles(asse_ * (curva.Evaluate(0) * 360.0f)); }

void Rotazione::Reflect(engine::Reflector<Rotazione>& r) {
  ENGINE_FIELDS(r, tipoRotazione, rotazione, coordinateLocali, asseRotazione);
  r.Method("Aggiorna", &Rotazione::Aggiorna);
}
ENGINE_REGISTER_ENUM(Rotazione::TipoRotazione)
ENGINE_REGISTER_COMPONENT(Rotazione, CicloProgresso)

/*
 * Moves an object by offsetting a captured starting position along a vector, or by interpolating
 * between two transforms. Start chooses the coordinate space and records the origin, Update feeds
 * the cycle's value to Applica, and PosaDiRiposo returns to the origin through the same choice of
 * branches. The two functions must keep matching branches, or resting would write a different
 * property from the one being moved.
 */
#include "toolkit/Comportamenti/Muovi.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

using engine::Curve;
using engine::CurveKey;
using engine::Vector3;

// ---- Muovi ----

Muovi::Muovi() {
  velocita = 5;
  curva = Curve(std::vector<CurveKey>{CurveKey(0, 0, 0, 0), CurveKey(0.5f, 1, 0, 0), CurveKey(1, 0, 0, 0)});
  progressoPrecedente_ = 0;
}

void Muovi::Reset() { curva = CurvaOnda(); }

void Muovi::Start() {
  // For UI objects the anchored position recorded below is used instead of this one.
  posizioneDiPartenza_ = isLocale ? transform().localPosition() : transform().position();
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&transform())) {
    isUI_ = true;
    anchoredDiPartenza_ = rt->anchoredPosition();
  }
  // Missing endpoints are reported at the first frame; Applica by itself would just leave the
  // object still.
  if (tipoMovimento == TipoMovimento::Posizione && (!posizioneIniziale || !posizioneFinale))
    throw engine::DataError("Muovi: tipoMovimento Posizione needs posizioneIniziale and posizioneFinale");
}

void Muovi::Applica(float valore) {
  if (tipoMovimento == TipoMovimento::Posizione) {
    engine::Transform* a = posizioneIniziale.get();
    engine::Transform* b = posizioneFinale.get();
    if (!a || !b) return;
    const Vector3 pa = a->position();
    // The value is not clamped, so a curve above 1 carries the object past posizioneFinale.
    transform().SetPosition(pa + (b->position() - pa) * valore);
  } else if (isUI_) {
    auto* rt = static_cast<engine::RectTransform*>(&transform());
    // UI movement is two-dimensional, so the z of vettoreMovimento is ignored, and isLocale has no
    // effect.
    rt->SetAnchoredPosition(anchoredDiPartenza_ + engine::Vector2(vettoreMovimento.x, vettoreMovimento.y) * valore);
  } else if (isLocale) {
    transform().SetLocalPosition(posizioneDiPartenza_ + vettoreMovimento * valore);
  } else {
    transform().SetPosition(posizioneDiPartenza_ + vettoreMovimento * valore);
  }
}

void Muovi::Update() {
  if (!isPlaying) return;
  float valore;
  if (Avanza(DeltaTempo(), valore)) Applica(valore);
}

void Muovi::PosaDiRiposo() {
  if (tipoMovimento == TipoMovimento::Posizione) {
    if (engine::Transform* a = posizioneIniziale.get()) transform().SetPosition(a->position());
  } else if (isUI_) {
    static_cast<engine::RectTransform*>(&transform())->SetAnchoredPosition(anchoredDiPartenza_);
  } else if (isLocale) {
    transform().SetLocalPosition(posizioneDiPartenza_);
  } else {
    transform().SetPosition(posizioneDiPartenza_);
  }
}

void Muovi::Reflect(engine::Reflector<Muovi>& r) {
  ENGINE_FIELDS(r, tipoMovimento, isLocale, vettoreMovimento, posizioneIniziale, posizioneFinale);
}

ENGINE_REGISTER_ENUM(Muovi::TipoMovimento)
ENGINE_REGISTER_COMPONENT(Muovi, CicloProgresso)

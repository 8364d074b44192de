/*
 * Evaluates a cubic Bezier curve from two end points and two handles. When usaTransform is set,
 * GetPosizione first copies the positions of the four followed objects into those points, so every
 * sample uses their latest places; otherwise the stored points are used as they are.
 */
#include "PeltoFramework/Tween/CurvaBezier.h"

#include "engine/core/GameObject.h"

using engine::Transform;
using engine::Vector3;

CurvaBezier::CurvaBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
    : puntoIniziale(p0), manigliaIniziale(p1), manigliaFinale(p2), puntoFinale(p3) {}

CurvaBezier::CurvaBezier(Transform* p0, Transform* p1, Transform* p2, Transform* p3) {
  AssegnaTransform(p0, p1, p2, p3);
  // Reads the positions at once, so the points are filled before the first sample.
  Aggiorna();
}

void CurvaBezier::AssegnaTransform(Transform* p0, Transform* p1, Transform* p2, Transform* p3) {
  puntoInizialeTransform = p0;
  manigliaInizialeTransform = p1;
  manigliaFinaleTransform = p2;
  puntoFinaleTransform = p3;
  usaTransform = true;
}

void CurvaBezier::Aggiorna() {
  if (!usaTransform) return;
  // An object that is gone leaves its point where it was last seen.
  if (Transform* t = puntoInizialeTransform.get()) puntoIniziale = t->position();
  if (Transform* t = manigliaInizialeTransform.get()) manigliaIniziale = t->position();
  if (Transform* t = manigliaFinaleTransform.get()) manigliaFinale = t->position();
  if (Transform* t = puntoFinaleTransform.get()) puntoFinale = t->position();
}

Vector3 CurvaBezier::GetPosizione(float percentuale) {
  // This refresh writes to the points, which is why the method is not const.
  Aggiorna();
  const float t = percentuale;
  const float u = 1.0f - t;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The
  // percentage is not clamped, so values outside 0 to 1 continue the cubic beyond its ends.
  return u * u * u * puntoIniziale + 3.0f * u * u * t * manigliaIniziale + 3.0f * u * t * t * manigliaFinale +
         t * t * t * puntoFinale;
}

std::shared_ptr<const CurvaBezier::Seguito> CurvaBezier::Segui() const {
  // The record holding this curve's address is made at the first request and shared by later ones,
  // so a curve that is never followed allocates nothing.
  if (!ancora_.seguito) ancora_.seguito = std::make_shared<Seguito>(Seguito{this});
  return ancora_.seguito;
}

void CurvaBezier::Reflect(engine::Reflector<CurvaBezier>& r) {
  ENGINE_FIELDS(r, usaTransform, puntoIniziale, manigliaIniziale, manigliaFinale, puntoFinale,
                puntoInizialeTransform, manigliaInizialeTransform, manigliaFinaleTransform,
                puntoFinaleTransform);
}
ENGINE_REGISTER_TYPE(CurvaBezier)

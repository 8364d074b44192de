/*
 * Lays the points of a line as a sine wave along the segment between two anchors, once per frame.
 * Update measures the segment, turns its length into an amplitude and picks an offset direction
 * before it touches the line, so the values behind the getters are refreshed even when there is no
 * line to draw.
 */
#include "toolkit/Comportamenti/Corda.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using engine::Vector3;

void Corda::Start() {
  if (engine::LineRenderer* lr = lineRenderer.get()) lr->SetPositionCount(risoluzione > 0 ? risoluzione : 0);
}

void Corda::Update() {
  engine::Transform* a = puntoIniziale.get();
  engine::Transform* b = puntoFinale.get();
  engine::Transform* guida = direzioneCordaTransform.get();
  if (!a || !b) return;
  const Vector3 pa = a->position();
  const Vector3 pb = b->position();
  Vector3 d = pb - pa;
  // When the anchors coincide the guide's own forward stands in, so LookRotation is not given a
  // zero direction.
  if (d == Vector3::zero() && guida) d = guida->forward();
  if (guida && d.sqrMagnitude() > 0) guida->SetRotation(engine::Quaternion::LookRotation(d));

  lunghezza_ = d.magnitude();
  const float intervallo = estensioneMassima - estensioneMinima;
  if (intervallo > 0)
    lunghezzaNormalizzata_ = engine::Math::Clamp((lunghezza_ - estensioneMinima) / intervallo, 0.0f, 1.0f);
  else  // no range: straight from the minimum on
    lunghezzaNormalizzata_ = lunghezza_ >= estensioneMinima ? 1.0f : 0.0f;
  // With the default limits 1 and 4 and amplitude 1, a length of 2.5 normalises to 0.5 and leaves
  // an amplitude of 0.5; from 4 on it is 0.
  ampiezza_ = ampiezzaMassima * (1 - lunghezzaNormalizzata_);

  if (offsetGuardaTelecamera) {
    // The cross product is perpendicular to both the rope and the view direction, so the waves
    // show sideways on screen.
    direzioneOffset_ = telecamera ? Vector3::Cross(d.normalized(), telecamera->forward()) : Vector3::zero();
  } else {
    const float rad = angoloRotazione * engine::Math::Deg2Rad;
    Vector3 base = guida ? guida->localPosition() : Vector3::zero();
    base.x = std::cos(rad);
    base.z = std::sin(rad);
    direzioneOffset_ = base;
  }

  engine::LineRenderer* lr = lineRenderer.get();
  if (!lr || risoluzione <= 0) return;
  // risoluzione can change after Start, so the count is realigned before points are written by
  // index.
  if (lr->positionCount() != risoluzione) lr->SetPositionCount(risoluzione);
  const float fattoreCurva = curvaAmpiezza.Evaluate(lunghezzaNormalizzata_);
  const float duePi = 2.0f * engine::Math::PI;
  for (int i = 0; i < risoluzione; ++i) {
    // f runs over [0, 1): the last point sits one step before puntoFinale.
    const float f = static_cast<float>(i) / static_cast<float>(risoluzione);
    const Vector3 p = pa + (pb - pa) * f +
                      direzioneOffset_ * (std::sin(f * static_cast<float>(frequenzaCreste) * duePi) * ampiezza_ * fattoreCurva);
    lr->SetPosition(i, p);
  }
}

void Corda::Reflect(engine::Reflector<Corda>& r) {
  ENGINE_FIELDS(r, risoluzione, frequenzaCreste, ampiezzaMassima, curvaAmpiezza, estensioneMassima,
                estensioneMinima, offsetGuardaTelecamera, telecamera, angoloRotazione, lineRenderer,
                direzioneCordaTransform, puntoIniziale, puntoFinale);
}

ENGINE_REGISTER_COMPONENT(Corda, engine::Component)

/*
 * Rebuilds this object's line from the target line every late frame, after ordinary updates may
 * have moved the target's points. Start sizes the line early, while LateUpdate repeats the lookup
 * and the sizing so that it copes with a lost component or a changing point count.
 */
#include "toolkit/Comportamenti/OmbraLineRenderer.h"

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- OmbraLineRenderer ----

void OmbraLineRenderer::Start() {
  mio_ = GetComponent<engine::LineRenderer>();
  if (mio_ && target) mio_->SetPositionCount(target->positionCount());
}

void OmbraLineRenderer::LateUpdate() {
  // The cached pointer does not own the component, so it is looked up again once that component is
  // gone.
  if (!mio_ || !engine::IsAlive(mio_)) mio_ = GetComponent<engine::LineRenderer>();
  engine::LineRenderer* t = target.get();
  if (!mio_ || !t) return;
  const int n = t->positionCount();
  // The counts must agree before the loop writes point i; resizing is skipped when they already
  // do.
  if (mio_->positionCount() != n) mio_->SetPositionCount(n);
  for (int i = 0; i < n; ++i) {
    Vector3 p = t->GetPosition(i);
    if (modalita == ModalitaOmbra::Offset) {
      p += offset;
    } else {
      // Each active axis is flattened to a constant: point (3,5,1) with overrideY at 0 becomes
      // (3,0,1).
      if (overrideX.attivo) p.x = overrideX.valore;
      if (overrideY.attivo) p.y = overrideY.valore;
      if (overrideZ.attivo) p.z = overrideZ.valore;
    }
    mio_->SetPosition(i, p);
  }
  // With usaBordo off the line's existing width is left alone.
  if (usaBordo) mio_->widthMultiplier = spessoreBordo;
}

void OmbraLineRenderer::ComponenteOverride::Reflect(engine::Reflector<ComponenteOverride>& r) {
  ENGINE_FIELDS(r, attivo, valore);
}

void OmbraLineRenderer::Reflect(engine::Reflector<OmbraLineRenderer>& r) {
  ENGINE_FIELDS(r, target, modalita, offset, overrideX, overrideY, overrideZ, usaBordo, spessoreBordo);
}

ENGINE_REGISTER_TYPE(OmbraLineRenderer::ComponenteOverride)
ENGINE_REGISTER_ENUM(OmbraLineRenderer::ModalitaOmbra)
ENGINE_REGISTER_COMPONENT(OmbraLineRenderer, engine::Component)

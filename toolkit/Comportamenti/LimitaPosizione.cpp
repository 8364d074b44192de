/*
 * Clamps a node's world position axis by axis, with a separate switch for each bound. The three
 * frame callbacks all lead to Limita, but tipoUpdate lets at most one of them through; with
 * Nessuno it runs only when called from elsewhere.
 */
#include "toolkit/Comportamenti/LimitaPosizione.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- LimitaPosizione ----

void LimitaPosizione::Limita() {
  if (!isAttivo) return;
  engine::Transform* t = transformDaLimitare.get();
  if (!t) t = &transform();
  Vector3 p = t->position();
  // The minimum is tested on the value the maximum may just have changed, so the order matters
  // when bounds cross: with a maximum of 2 and a minimum of 5, a coordinate of 3 becomes 2 and
  // then 5.
  auto limita = [](float& c, bool max, float vmax, bool min, float vmin) {
    if (max && c >= vmax) c = vmax;
    if (min && c <= vmin) c = vmin;
  };
  limita(p.x, limitaMassimaX, limiteMassimoX, limitaMinimaX, limiteMinimoX);
  limita(p.y, limitaMassimaY, limiteMassimoY, limitaMinimaY, limiteMinimoY);
  limita(p.z, limitaMassimaZ, limiteMassimoZ, limitaMinimaZ, limiteMinimoZ);
  t->SetPosition(p);
}

void LimitaPosizione::Update() {
  if (tipoUpdate == TipoUpdate::Update) Limita();
}
void LimitaPosizione::LateUpdate() {
  if (tipoUpdate == TipoUpdate::LateUpdate) Limita();
}
void LimitaPosizione::FixedUpdate() {
  if (tipoUpdate == TipoUpdate::FixedUpdate) Limita();
}

void LimitaPosizione::Reflect(engine::Reflector<LimitaPosizione>& r) {
  ENGINE_FIELDS(r, isAttivo, tipoUpdate, limitaMassimaX, limiteMassimoX, limitaMinimaX, limiteMinimoX,
                limitaMassimaY, limiteMassimoY, limitaMinimaY, limiteMinimoY, limitaMassimaZ, limiteMassimoZ,
                limitaMinimaZ, limiteMinimoZ, transformDaLimitare);
  r.Method("Limita", &LimitaPosizione::Limita);
}

ENGINE_REGISTER_ENUM(TipoUpdate)
ENGINE_REGISTER_COMPONENT(LimitaPosizione, engine::Component)

/*
 * Gives the cheese a fresh tilt and a live collider on activation, and withdraws the collider
 * before the exit begins. Topolino reads that collider's enabled flag before scoring, so the order
 * in Scompari matters.
 */
#include "Games/Topolini/FormaggioTopolini.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Topolini {

void FormaggioTopolini::OnEnable() {
  if (engine::Transform* m = mesh.get()) {
    // With the default 15 the angle falls between 75 and 105 degrees.
    m->SetRotation(engine::Quaternion::Euler({0, 0, 90 + engine::Random::Range(-variazioneAngolo, variazioneAngolo)}));
    if (engine::Transform* o = ombra.get()) o->SetRotation(m->rotation());
  }
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(true);
}

void FormaggioTopolini::Scompari() {
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(false);
  // Without a transition the object is deactivated at once.
  if (Transizione* t = transizione.get()) t->Scompari();
  else gameObject().SetActive(false);
}

void FormaggioTopolini::Reflect(engine::Reflector<FormaggioTopolini>& r) {
  ENGINE_FIELDS(r, variazioneAngolo, transizione, myCollider, mesh, ombra);
  r.Limit(&FormaggioTopolini::variazioneAngolo, 0, 90);
}

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::FormaggioTopolini, engine::Component)

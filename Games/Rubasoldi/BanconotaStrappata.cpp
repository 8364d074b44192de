/*
 * Gives the two halves of the torn note equal and opposite pushes and fades both at the same pace.
 * The first half's fade also serves as the clock that ends the whole object.
 */
#include "Games/Rubasoldi/BanconotaStrappata.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Rubasoldi {

void BanconotaStrappata::Start() {
  const engine::Vector3 su = transform().up() * potenzaGravita;
  if (engine::Rigidbody2D* p = pezzoUno.get()) p->AddForce({su.x, su.y});
  if (engine::Rigidbody2D* p = pezzoDue.get()) p->AddForce({-su.x, -su.y});
  const engine::Ref<BanconotaStrappata> io(this);
  // Only this fade carries the callback, so the switch-off runs once and depends on this renderer
  // being set. The callback holds a Ref, not `this`, because the component may be gone when the
  // fade ends.
  if (engine::SpriteRenderer* s = pezzoUnoSpriteRenderer.get())
    PeltoTween::Alpha(s, 0, 1.5f)->SetOnComplete([io] {
      if (BanconotaStrappata* b = io.get()) b->Distruggi();
    });
  if (engine::SpriteRenderer* s = pezzoDueSpriteRenderer.get()) PeltoTween::Alpha(s, 0, 1.5f);
}

void BanconotaStrappata::Distruggi() { gameObject().SetActive(false); }

void BanconotaStrappata::Reflect(engine::Reflector<BanconotaStrappata>& r) {
  ENGINE_FIELDS(r, pezzoUno, pezzoDue, pezzoUnoSpriteRenderer, pezzoDueSpriteRenderer, potenzaGravita);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::BanconotaStrappata, engine::Component)

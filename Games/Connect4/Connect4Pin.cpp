/*
 * Turns a disc's first contact with a "Muro" collider into one ring and one callback, and keeps
 * hasCollided, which the controller polls to learn that the disc has landed.
 */
#include "Games/Connect4/Connect4Pin.h"

#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"

namespace Quorvane::Vessaros::Connect4 {

void Connect4Pin::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (run_.hasCollided || !collision.collider || !collision.collider->gameObject().CompareTag("Muro")) return;
  // Never cleared here, so the bounces that follow stop at the test above.
  run_.hasCollided = true;
  const engine::Vector3 where = hitPosition ? hitPosition->position() : transform().position();
  if (VFXManager::IsCreato())
    if (VFXManager* vfx = VFXManager::Instance()) vfx->EsplosioneFrontView(TipoImpatto::Radiale, where, HitEffectSize * 0.1f, 100);
  if (AudioPlayAction) AudioPlayAction();
}

}  // namespace Quorvane::Vessaros::Connect4

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Connect4::Connect4Pin, engine::Component)

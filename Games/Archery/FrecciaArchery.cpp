/*
 * Moves an arrow with a tween and turns its trigger contacts into hits. Lancia fixes the end point
 * from the pose at release, and the tween's completion calls Disattiva, which reports to the bow
 * and hides the arrow.
 */
#include "Games/Archery/FrecciaArchery.h"

#include "Games/Archery/ArcoArchery.h"
#include "Games/Archery/BersaglioArchery.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Archery {

void FrecciaArchery::Lancia(float secondi) {
  const engine::Vector3 da = transform().position();
  // From (0, -4) with up (0, 1) and distanza 10, the flight ends at (0, 6).
  const engine::Vector3 a = da + transform().up() * distanza;
  run_.inVolo = true;
  PeltoTween::Muovi(&gameObject(), a, secondi)
      ->SetRunOnFixedUpdate(true)
      ->SetCurvaAnimazione(curvaSparo)
      ->SetOnComplete([this] { Disattiva(); });
}

void FrecciaArchery::Disattiva() {
  run_.inVolo = false;
  if (ArcoArchery* arco = owner.get()) arco->FrecciaConclusa();
  gameObject().SetActive(false);
  transform().SetLocalScale(engine::Vector3::zero());
}

void FrecciaArchery::ImpostaDirezione(engine::Vector3 direzione) {
  direzione.z = 0;
  // A direction shorter than 0.00001 has no usable heading, so the present rotation is kept.
  if (direzione.sqrMagnitude() < 1e-10f) return;
  transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3::forward(), direzione.normalized()));
}

void FrecciaArchery::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (BersaglioArchery* b = altro.GetComponent<BersaglioArchery>()) b->Colpito(giocatore);
}

// Also clears the flag when the arrow is switched off in mid-flight, before its tween completes.
void FrecciaArchery::OnDisable() { run_.inVolo = false; }

void FrecciaArchery::Reflect(engine::Reflector<FrecciaArchery>& r) { ENGINE_FIELDS(r, distanza, curvaSparo, owner, giocatore); }

}  // namespace Quorvane::Vessaros::Archery

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Archery::FrecciaArchery, engine::Component)

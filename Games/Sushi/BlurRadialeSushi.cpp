/*
 * Ties a sprite's opacity to how fast another object turns, polled once per frame.
 */
#include "Games/Sushi/BlurRadialeSushi.h"

#include <cmath>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/Rotazione.h"

namespace Quorvane::Vessaros::Sushi {

void BlurRadialeSushi::Update() {
  const Rotazione* r = scriptRotazione.get();
  engine::SpriteRenderer* s = spriteEffettoVelocita.get();
  // Equal bounds would make the remap divide by zero.
  if (!r || !s || !(rotazioneMassimaPerEffetto > rotazioneMinimaPerEffetto)) return;
  // The sign is dropped, so both directions blur alike.
  const float v = std::fabs(r->rotazione.z);
  if (!PeltoFramework::IsCompreso(v, rotazioneMinimaPerEffetto, rotazioneMassimaPerEffetto)) return;
  // With bounds 1 and 6, a spin of 3.5 gives alpha 0.5.
  PeltoFramework::SetAlpha(s, PeltoFramework::Remap(v, rotazioneMinimaPerEffetto, rotazioneMassimaPerEffetto, 0, 1));
}

void BlurRadialeSushi::Reflect(engine::Reflector<BlurRadialeSushi>& r) {
  ENGINE_FIELDS(r, scriptRotazione, spriteEffettoVelocita, rotazioneMinimaPerEffetto, rotazioneMassimaPerEffetto);
}

}  // namespace Quorvane::Vessaros::Sushi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sushi::BlurRadialeSushi, engine::Component)

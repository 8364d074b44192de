/*
 * Keeps the shadow tied to its target: Awake records the authored scale and offset, and Segui
 * rebuilds position and scale from those values each time. Working from the stored values, not the
 * current ones, keeps repeated calls from drifting.
 */
#include "Games/PingPong/OmbraPallina.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::PingPong {

namespace {
constexpr float kAltezzaMassima = 10;      // above it the shadow slides no further
constexpr float kAltezzaScalaMinima = 5;   // at this height the shadow is half its size
}  // namespace

void OmbraPallina::Awake() {
  scalaIniziale = transform().localScale();
  if (const engine::Transform* t = target.get()) offset = transform().position() - t->position();
}

void OmbraPallina::Segui() {
  const engine::Transform* t = target.get();
  if (!t) return;
  const engine::Vector3 palla = t->position();
  altezzaPallinaDalSuolo = palla.y - coordinataYSuolo;
  const float h = altezzaPallinaDalSuolo;
  // Height is held to 0 to 10 first: at 12 with a modifier of 0.5 the shadow slides 5.
  transform().SetPosition(palla + offset + engine::Vector3(std::clamp(h, 0.0f, kAltezzaMassima) * modificatoreAltezza, 0, 0));
  // At a height of 2.5 the factor is 0.75, then multiplied by riduzioneScala.
  const float s = palla.y < 0 ? 0 : PeltoFramework::Remap(h, 0, kAltezzaScalaMinima, 1, 0.5f) * riduzioneScala;
  transform().SetLocalScale(scalaIniziale * s);
}

void OmbraPallina::Reflect(engine::Reflector<OmbraPallina>& r) {
  ENGINE_FIELDS(r, target, modificatoreAltezza, coordinataYSuolo, riduzioneScala);
}

}  // namespace Quorvane::Vessaros::PingPong

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PingPong::OmbraPallina, engine::Component)

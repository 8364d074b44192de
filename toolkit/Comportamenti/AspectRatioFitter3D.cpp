/*
 * Derives the camera's orthographic size, which is half the visible height, from the sprite's
 * world bounds and the screen's proportions. Start and Update run the same calculation, each
 * behind its own flag.
 */
#include "toolkit/Comportamenti/AspectRatioFitter3D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- AspectRatioFitter3D ----

void AspectRatioFitter3D::Regola() {
  engine::SpriteRenderer* sprite = quadratoDaTenereNellaVista.get();
  engine::Camera* cam = telecamera.get();
  if (!sprite || !cam) return;
  if (engine::Screen::height() <= 0) return;
  const float s = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const Vector3 dimensione = sprite->bounds().size();
  const float w = dimensione.x, hgt = dimensione.y;
  // The height is a divisor below, as is the screen's above, so zero leaves the camera unchanged.
  if (hgt <= 0) return;
  const float rapportoSprite = w / hgt;
  // A screen at least as wide as the sprite is limited by height. Otherwise width decides: a 4x2
  // sprite on a square screen gives 2 / 1 * 2 / 2 = 2, a view 4 high and 4 wide.
  if (s >= rapportoSprite) cam->orthographicSize = hgt / 2;
  else cam->orthographicSize = rapportoSprite / s * hgt / 2;
}

void AspectRatioFitter3D::Start() {
  if (onStart) Regola();
}

void AspectRatioFitter3D::Update() {
  if (onUpdate) Regola();
}

void AspectRatioFitter3D::Reflect(engine::Reflector<AspectRatioFitter3D>& r) {
  ENGINE_FIELDS(r, onStart, onUpdate, quadratoDaTenereNellaVista, telecamera);
  r.Method("Regola", &AspectRatioFitter3D::Regola);
}
ENGINE_REGISTER_COMPONENT(AspectRatioFitter3D, engine::Component)

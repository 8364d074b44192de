/*
 * Picks a sprite from a list and shows it on a renderer, on request or when the object is enabled
 * or started. CambiaSprite treats the first successful pick specially, then cycles or draws at
 * random, using the change counter to tell these cases apart.
 */
#include "toolkit/Comportamenti/RandomSpriteCasuale.h"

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

// ---- RandomSpriteCasuale ----

void RandomSpriteCasuale::Awake() {
  // An empty list passes this check because CambiaSprite does nothing with it.
  if (specificaInizio && !listaSprite.empty() &&
      (indiceIniziale < 0 || indiceIniziale >= static_cast<int>(listaSprite.size())))
    throw engine::DataError("RandomSpriteCasuale: indiceIniziale " + std::to_string(indiceIniziale) +
                            " is outside listaSprite (" + std::to_string(listaSprite.size()) + " sprites)");
}

void RandomSpriteCasuale::OnEnable() {
  // The two flags exclude each other: with both set, neither OnEnable nor Start changes the
  // sprite.
  if (onEnable && !onStart) CambiaSprite();
}

void RandomSpriteCasuale::Start() {
  if (onStart && !onEnable) CambiaSprite();
}

void RandomSpriteCasuale::CambiaSprite() {
  const int n = static_cast<int>(listaSprite.size());
  if (n == 0) return;
  if (cambi_ == 0) {
    indice_ = specificaInizio ? indiceIniziale : engine::Random::Range(0, n);
  } else if (ciclo) {
    PeltoFramework::Incrementa(indice_, n);
  } else {
    // Successive draws are independent, so the same sprite can come up twice in a row.
    indice_ = engine::Random::Range(0, n);
  }
  // Returning before the counter grows means the next call still counts as the first pick.
  if (indice_ < 0 || indice_ >= n) return;  // an out-of-range start index (reported at creation)
  engine::SpriteRenderer* sr = spriteRenderer.get();
  if (!sr) sr = GetComponent<engine::SpriteRenderer>();
  if (sr) sr->sprite = listaSprite[static_cast<size_t>(indice_)];
  // The pick is counted even when no renderer was found.
  ++cambi_;
}

void RandomSpriteCasuale::Reflect(engine::Reflector<RandomSpriteCasuale>& r) {
  ENGINE_FIELDS(r, onStart, onEnable, specificaInizio, indiceIniziale, ciclo, spriteRenderer, listaSprite);
  r.Method("CambiaSprite", &RandomSpriteCasuale::CambiaSprite);
}
ENGINE_REGISTER_COMPONENT(RandomSpriteCasuale, engine::Component)

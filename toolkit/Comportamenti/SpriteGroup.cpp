/*
 * Applies one alpha or one colour to a list of sprite renderers, and can put back the colours
 * captured earlier. PrendiChildren fills the list and ImpostaValoriIniziali stores a colour for
 * each entry at the same index, so the capture has to be repeated whenever the list changes.
 * Renderers that no longer exist are skipped.
 */
#include "toolkit/Comportamenti/SpriteGroup.h"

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

// ---- SpriteGroup ----

void SpriteGroup::PrendiChildren() {
  listaSpriteRenderer.clear();
  // Inactive children are left out; once activated they join only through another call.
  for (engine::SpriteRenderer* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(false))
    listaSpriteRenderer.emplace_back(sr);
}

void SpriteGroup::ImpostaValoriIniziali() {
  // White fills the slots of missing renderers, so the two lists keep matching indices.
  coloriIniziali.assign(listaSpriteRenderer.size(), engine::Color::white());
  for (size_t i = 0; i < listaSpriteRenderer.size(); ++i)
    if (engine::SpriteRenderer* sr = listaSpriteRenderer[i].get()) coloriIniziali[i] = sr->color;
}

void SpriteGroup::ReimpostaValoriIniziali() {
  // Bounded by both sizes, since either list can be edited on its own: entries without a stored
  // colour keep their present one.
  for (size_t i = 0; i < listaSpriteRenderer.size() && i < coloriIniziali.size(); ++i)
    if (engine::SpriteRenderer* sr = listaSpriteRenderer[i].get()) PeltoFramework::SetColore(sr, coloriIniziali[i]);
}

void SpriteGroup::SetAlfa(float a) {
  for (auto& ref : listaSpriteRenderer)
    if (engine::SpriteRenderer* sr = ref.get()) PeltoFramework::SetAlpha(sr, a);
  // Keeps the stored colour's alpha equal to the one just applied.
  colore.a = a;
}

void SpriteGroup::SetColore(engine::Color c) {
  for (auto& ref : listaSpriteRenderer)
    if (engine::SpriteRenderer* sr = ref.get()) PeltoFramework::SetColore(sr, c);
  alfa = c.a;
}

// The order matters: the colours are captured from the list that was just rebuilt.
void SpriteGroup::Reset() {
  PrendiChildren();
  ImpostaValoriIniziali();
}

void SpriteGroup::Reflect(engine::Reflector<SpriteGroup>& r) {
  ENGINE_FIELDS(r, alfa, colore, listaSpriteRenderer, coloriIniziali);
  r.Method("PrendiChildren", &SpriteGroup::PrendiChildren)
      .Method("ImpostaValoriIniziali", &SpriteGroup::ImpostaValoriIniziali)
      .Method("ReimpostaValoriIniziali", &SpriteGroup::ReimpostaValoriIniziali)
      .Method("SetAlfa", &SpriteGroup::SetAlfa)
      .Method("SetColore", &SpriteGroup::SetColore);
}
ENGINE_REGISTER_COMPONENT(SpriteGroup, engine::Component)

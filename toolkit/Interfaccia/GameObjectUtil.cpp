/*
 * Scene object helpers built as static calls that keep no state of their own between calls. The
 * opacity overloads funnel into each other: the object form passes its transform on, the transform
 * form walks the tree and hands each sprite to the sprite form, and the fade routine calls the
 * transform form once a frame. Effect playback copies a template and books its destruction by the
 * length read from the copy. Null or destroyed arguments mostly end a call early with a neutral
 * result.
 */
#include "toolkit/Interfaccia/GameObjectUtil.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "PeltoFramework/Base/Log.h"

namespace Quorvane::Shared::Utils {

std::string GameObjectUtil::GetPath(const engine::GameObject* oggetto) {
  // The literal differs from the "[null]" of the transform form, so a message shows which kind of
  // reference was missing.
  if (!oggetto || !engine::IsAlive(oggetto)) return "null";
  return GetPath(&oggetto->transform());
}

std::string GameObjectUtil::GetPath(const engine::Transform* nodo) {
  if (!nodo || !engine::IsAlive(nodo)) return "[null]";
  std::vector<const engine::Transform*> catena;
  // The walk climbs from the node to the root, so the names are collected backwards and joined in
  // reverse: a chain of Icon, Panel, Menu gives "Menu/Panel/Icon".
  for (const engine::Transform* t = nodo; t; t = t->parent()) catena.push_back(t);
  std::string percorso;
  for (auto it = catena.rbegin(); it != catena.rend(); ++it) {
    if (!percorso.empty()) percorso += '/';
    percorso += (*it)->gameObject().name;
  }
  return percorso;
}

void GameObjectUtil::DeleteAllChildren(engine::Transform* nodo) {
  if (!nodo) return;
  // The child list is copied, so the loop does not depend on the node's own list while objects are
  // being destroyed.
  const std::vector<engine::Transform*> figli = nodo->children();
  for (engine::Transform* f : figli) engine::Destroy(&f->gameObject());
  nodo->DetachChildren();
}

void GameObjectUtil::SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic || !engine::IsAlive(graphic)) return;
  if (engine::CanvasRenderer* cr = graphic->GetComponent<engine::CanvasRenderer>()) cr->SetAlpha(alpha);
}

void GameObjectUtil::SetAlpha(engine::SpriteRenderer* spriteRenderer, float alpha) {
  if (!spriteRenderer || !engine::IsAlive(spriteRenderer)) return;
  spriteRenderer->color.a = alpha;
}

void GameObjectUtil::SetAlpha(engine::Transform* nodo, float alpha) {
  if (!nodo || !engine::IsAlive(nodo)) return;
  engine::GameObject& go = nodo->gameObject();
  if (engine::CanvasGroup* gruppo = go.GetComponent<engine::CanvasGroup>()) gruppo->alpha = alpha;
  // The test is strict: 0.79 clears the particles and exactly 0.8 keeps them. During a fade in
  // from 0 they are cleared again at every step until the cap is reached.
  const bool pulisci = alpha < PARTICLE_SYSTEM_ALPHA_CAP;
  go.VisitTree(true, [&](const engine::GameObject& g) {
    for (engine::Component* c : g.components()) {
      if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(c)) SetAlpha(sprite, alpha);
      else if (pulisci)
        if (auto* particelle = dynamic_cast<engine::ParticleSystem*>(c)) particelle->Clear(true);
    }
    // Returning true lets the walk go on to the next object.
    return true;
  });
}

void GameObjectUtil::SetAlpha(engine::GameObject* oggetto, float alpha) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  SetAlpha(&oggetto->transform(), alpha);
}

void GameObjectUtil::CrossFadeAlpha(engine::Graphic* graphic, float from, float to, float duration) {
  if (!graphic || !engine::IsAlive(graphic)) return;
  // The graphic's own fade takes only a target, so the starting alpha has to be in place before it
  // begins.
  SetAlpha(graphic, from);
  graphic->CrossFadeAlpha(to, duration, false);
}

engine::Routine GameObjectUtil::CrossFadeAlphaCo(engine::Transform* nodo, float from, float to, float duration) {
  // The routine lives across frames, so it holds a reference and looks it up at each step; once
  // the node is destroyed the fade just ends.
  const engine::Ref<engine::Transform> bersaglio(nodo);
  const double inizio = engine::Time::time();
  for (;;) {
    engine::Transform* t = bersaglio.get();
    if (!t) co_return;
    const double trascorso = engine::Time::time() - inizio;
    // Fading 0 to 1 over 0.5 seconds, 0.2 seconds in, gives a progress of 0.4 and an alpha of 0.4.
    // A duration of 0 or less counts as finished, so the first step applies `to` directly and
    // nothing is divided by zero.
    const float progresso = duration > 0 ? static_cast<float>(std::min(trascorso / duration, 1.0)) : 1.0f;
    SetAlpha(t, progresso >= 1 ? to : from + (to - from) * progresso);
    co_await engine::NextFrame{};
    if (progresso >= 1) co_return;
  }
}

float GameObjectUtil::GetPrefabDuration(const engine::GameObject* oggetto) {
  if (!oggetto) return 1;
  if (const auto* particelle = oggetto->GetComponent<engine::ParticleSystem>()) return particelle->main.duration;
  return 1;
}

engine::GameObject* GameObjectUtil::PlayPrefab(const engine::GameObject* prefab, engine::Transform* parent) {
  if (!prefab || !engine::IsAlive(prefab)) {
    Log::Error("Missing animation prefab!");
    return nullptr;
  }
  engine::GameObject* copia = engine::Instantiate(*prefab, parent, false);
  if (!copia) return nullptr;
  // A copy with a particle system lasting 2 seconds goes after 2 seconds, one without after 1.
  engine::Destroy(copia, GetPrefabDuration(copia));
  return copia;
}

int GameObjectUtil::UpdateLayerOrder(engine::Transform* nodo, int topmostLayerOrder) {
  if (!nodo || !engine::IsAlive(nodo)) return -1;
  const engine::Canvas* base = nodo->gameObject().GetComponentInParent<engine::Canvas>(true);
  if (!base) return -1;  // the node must lie within a canvas
  // Taken once, before anything moves, because the base canvas may itself be among the shifted
  // items. With the base at 5 and a target of 20 the offset is 15, so a renderer at 7 ends at 22
  // and keeps its distance.
  const int offset = topmostLayerOrder - base->sortingOrder;
  int massimo = -1;
  const auto aggiorna = [&](auto* voce) {
    // Items on other sorting layers keep their order and do not count towards the returned
    // maximum.
    if (voce->sortingLayerName() != "Popups") return;
    voce->sortingOrder += offset;
    massimo = std::max(massimo, voce->sortingOrder);
  };
  engine::GameObject& go = nodo->gameObject();
  for (engine::Canvas* c : go.GetComponentsInChildren<engine::Canvas>(true)) aggiorna(c);
  for (engine::SortingGroup* g : go.GetComponentsInChildren<engine::SortingGroup>(true)) aggiorna(g);
  for (engine::Renderer* r : go.GetComponentsInChildren<engine::Renderer>(true)) aggiorna(r);
  return massimo;
}

// Each object is checked separately, so a missing one does not stop the other from being switched.
void GameObjectUtil::ActivateIfElse(bool active, engine::GameObject* primo, engine::GameObject* secondo) {
  if (primo && engine::IsAlive(primo)) primo->SetActive(active);
  if (secondo && engine::IsAlive(secondo)) secondo->SetActive(!active);
}

}  // namespace Quorvane::Shared::Utils

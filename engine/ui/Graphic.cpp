/*
 * Registers graphics with the UI system, builds and tints their meshes, draws them, and answers
 * pointer tests. A graphic joins the system's list in OnEnable and leaves it in OnDisable,
 * OnDestroy and the destructor. Render fills scratch_ through the virtual OnPopulateMesh,
 * multiplies in RenderTint, and draws shadow copies before the graphic itself. Fades only write
 * the CanvasRenderer's colour, which RenderTint reads at the next Render, so a fade never touches
 * the mesh or `color`.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UISystem.h"

namespace engine {

using ui_detail::FindSystem;
using ui_detail::System;
using ui_detail::UISystem;

// ---- VertexHelper ----

void VertexHelper::AddQuad(const Vector2 pos[4], Color color, const Vector2 uv[4]) {
  // Taken before any vertex is added, so the triangles refer to this quad even when the helper
  // already holds others: with 4 vertices present the indices become 4, 5, 6 and 6, 7, 4.
  int start = currentVertCount();
  for (int i = 0; i < 4; ++i) AddVert(pos[i], color, uv[i]);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddRect(const Rect& r, Color color, const Rect& uv) {
  const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  const Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  AddQuad(p, color, t);
}

// ---- CanvasRenderer ----

float CanvasRenderer::GetInheritedAlpha() const { return CanvasGroup::InheritedAlpha(gameObject()); }

void CanvasRenderer::Reflect(Reflector<CanvasRenderer>& r) { ENGINE_FIELDS(r, cull); }

// ---- Graphic ----

Graphic::Graphic() = default;
Graphic::~Graphic() {
  // Remove is also called from OnDisable and OnDestroy, so it has to accept a graphic that has
  // already left the list.
  if (UISystem* s = FindSystem()) UISystem::Remove(s->graphics, this);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
  // A disabled canvas doesn't end the walk; the search goes on through its parents. Nothing is
  // cached, so each call pays for the whole climb.
  for (const GameObject* g = &gameObject(); g; g = g->parentObject())
    for (Component* c : g->components())
      if (auto* cv = dynamic_cast<Canvas*>(c))
        if (cv->isActiveAndEnabled()) return cv;
  return nullptr;
}

CanvasRenderer* Graphic::canvasRenderer() {
  // The cached Ref is tried first; once it yields null the component is looked up again, and added
  // if the object has none.
  if (CanvasRenderer* r = renderer_.get()) return r;
  CanvasRenderer* r = GetComponent<CanvasRenderer>();
  if (!r) r = &gameObject().AddComponent<CanvasRenderer>();
  renderer_ = r;
  return r;
}

// Unlike the non-const version this one can't add a component, so it may return null; GetAlpha and
// RenderTint then fall back to 1 and white.
const CanvasRenderer* Graphic::canvasRenderer() const {
  if (CanvasRenderer* r = renderer_.get()) return r;
  CanvasRenderer* r = GetComponent<CanvasRenderer>();
  renderer_ = r;
  return r;
}

float Graphic::GetAlpha() const {
  const CanvasRenderer* r = canvasRenderer();
  return r ? r->GetAlpha() : 1.0f;
}
void Graphic::SetAlpha(float alpha) { canvasRenderer()->SetAlpha(alpha); }

void Graphic::CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  CanvasRenderer* r = canvasRenderer();
  Color from = r->GetColor();
  // `from` holds the colour reached so far, so a new fade continues from there without a jump. The
  // running fade is stopped before the equality test, otherwise asking for the colour shown at
  // this moment would let the old fade carry on.
  if (tween_) {
    StopCoroutine(tween_);
    tween_ = {};
  }
  if (from == targetColor) return;
  Color to = targetColor;
  // Channels that aren't faded take their current value as the target. CrossFadeAlpha passes white
  // with useRGB off: from (0.5, 0.5, 0.5, 1) to alpha 0 the target is (0.5, 0.5, 0.5, 0), not
  // white.
  if (!useRGB) to = Color(from.r, from.g, from.b, targetColor.a);
  if (!useAlpha) to.a = from.a;
  // An inactive object runs no routine: the fade jumps to its end.
  if (duration <= 0 || !gameObject().activeInHierarchy() || !enabled()) {
    r->SetColor(to);
    return;
  }
  tween_ = StartCoroutine(ColorTween(from, to, duration, ignoreTimeScale, useAlpha, useRGB));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

// The two flags are unused because `to` already has the unfaded channels filled in. Time is added
// before the colour is set: with duration 0.5 and frames of 0.2, t runs 0.4, 0.8, then 1 after
// clamping.
Routine Graphic::ColorTween(Color from, Color to, float duration, bool ignoreTimeScale, bool, bool) {
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = Math::Clamp01(elapsed / duration);
    if (CanvasRenderer* r = renderer_.get()) r->SetColor(Color::Lerp(from, to, t));
    if (elapsed >= duration) break;
    co_await NextFrame{};
  }
  if (CanvasRenderer* r = renderer_.get()) r->SetColor(to);
  tween_ = {};
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  for (const GameObject* g = &gameObject(); g; g = g->parentObject()) {
    bool stop = false;
    for (Component* c : g->components()) {
      // Only marks the end of the climb; the remaining components of this object are still asked
      // before the loop breaks.
      if (auto* cv = dynamic_cast<Canvas*>(c))
        if (cv->isActiveAndEnabled() && cv->overrideSorting) stop = true;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      if (!filter) continue;
      bool valid = true;
      if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        if (!group->enabled()) continue;
        // The group that sets ignoreParentGroups is still asked itself. Groups found after it are
        // skipped, while filters that aren't groups keep their say all the way up.
        if (!ignoreParentGroups && group->ignoreParentGroups) {
          ignoreParentGroups = true;
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        } else if (!ignoreParentGroups) {
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        }
      } else {
        valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
      }
      if (!valid) return false;
    }
    if (stop) break;
  }
  return true;
}

// Leaves out `color`, which the mesh vertices already carry. Group alpha scales only the alpha:
// renderer alpha 0.5 under groups of 0.5 gives 0.25.
Color Graphic::RenderTint(float inheritedAlpha) const {
  Color c = Color::white();
  if (const CanvasRenderer* r = canvasRenderer()) c = r->GetColor();
  if (material) c = c * material->tint();
  c.a *= inheritedAlpha;
  return c;
}

Color Graphic::FinalColor(float inheritedAlpha) const { return color * RenderTint(inheritedAlpha); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (RectTransform* rt = rectTransform()) vh.AddRect(rt->rect(), color, Rect(0, 0, 1, 1));
}

void Graphic::Render(DrawContext& ctx, float inheritedAlpha, float) {
  OnPopulateMesh(scratch_);
  if (scratch_.currentIndexCount() == 0) return;
  // The mesh carries `color`; the canvas renderer, material and groups multiply it.
  Color tint = RenderTint(inheritedAlpha);
  std::vector<DrawVertex>& verts = scratch_.vertices();
  // Tints in place, so an override of OnPopulateMesh must clear the helper first, or last frame's
  // vertices would be tinted and drawn again.
  for (DrawVertex& v : verts) v.color = v.color * tint;
  // Shadows and outlines first, behind the graphic.
  for (Component* c : gameObject().components()) {
    auto* fx = dynamic_cast<Shadow*>(c);
    if (!fx || !fx->enabled()) continue;
    for (int k = 0; k < fx->copyCount(); ++k) {
      Vector2 d = fx->copyOffset(k);
      // Each copy starts afresh from the tinted vertices, so offsets don't add up. Order and count
      // stay the same, which lets every copy share the indices.
      effectScratch_.assign(verts.begin(), verts.end());
      for (DrawVertex& v : effectScratch_) {
        // The vertex alpha already includes the tint, so the effect fades with the graphic: effect
        // alpha 0.5 over vertex alpha 0.4 gives 0.2.
        float a = fx->useGraphicAlpha ? v.color.a : 1.0f;
        v.position = v.position + d;
        v.color = Color(fx->effectColor.r, fx->effectColor.g, fx->effectColor.b, fx->effectColor.a * a);
      }
      ctx.DrawTriangles(effectScratch_.data(), static_cast<int>(effectScratch_.size()), scratch_.indices().data(),
                        scratch_.currentIndexCount(), mainTexture());
    }
  }
  ctx.DrawTriangles(verts.data(), scratch_.currentVertCount(), scratch_.indices().data(), scratch_.currentIndexCount(),
                    mainTexture());
}

// Creates the renderer up front, since the const accessor and ColorTween only use one that exists.
void Graphic::Awake() { canvasRenderer(); }

void Graphic::OnEnable() { UISystem::Add(System().graphics, this); }

void Graphic::OnDisable() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->graphics, this);
  depth_ = -1;
}

void Graphic::OnDestroy() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->graphics, this);
}

void Graphic::Reflect(Reflector<Graphic>& r) {
  ENGINE_FIELDS(r, color, raycastTarget, raycastPadding, material);
  r.Method("SetNativeSize", &Graphic::SetNativeSize)
      .Method("SetAlpha", &Graphic::SetAlpha);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CanvasRenderer, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::Graphic, engine::Component)

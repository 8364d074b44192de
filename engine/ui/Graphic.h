#pragma once
// The base of every visible UI element (Image, RawImage, Text), and its canvas renderer.
//
// A graphic draws its RectTransform's rectangle through the render module's draw API, inside the
// nearest Canvas above it. The colour drawn is
//   color x canvasRenderer colour x material tint x the alpha of the CanvasGroups above it.
// CrossFadeAlpha / CrossFadeColor fade the canvas renderer's colour (the graphic's own `color`
// is untouched), on game time or, with ignoreTimeScale, on real time.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Canvas;
class Texture;

// Geometry a graphic fills for drawing: triangles in the graphic's local space (canvas units)
// with per-vertex colours and texture coordinates.
class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(Vector2 position, Color color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
  void AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  // A quad from its corners (bottom-left, top-left, top-right, bottom-right) and their uvs.
  void AddQuad(const Vector2 pos[4], Color color, const Vector2 uv[4]);
  void AddRect(const Rect& r, Color color, const Rect& uv);

  std::vector<DrawVertex>& vertices() { return vertices_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
};

// Per-graphic draw state: a colour (alpha) set by fades and by code, and culling. Added to the
// graphic's object automatically.
class CanvasRenderer : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // The alpha of the CanvasGroups above (product), as drawn.
  float GetInheritedAlpha() const;
  bool cull = false;  // when set the graphic is neither drawn nor hit

  static void Reflect(Reflector<CanvasRenderer>& r);

 private:
  Color color_ = Color::white();
};

class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::white();
  bool raycastTarget = true;
  Vector4 raycastPadding;  // left, bottom, right, top, shrinking the hit rectangle
  // Optional; its tint() multiplies the colour.
  std::shared_ptr<Material> material;

  RectTransform* rectTransform() const;
  // The nearest enabled Canvas on this object or above it (null when none).
  Canvas* canvas() const;
  // The canvas renderer on this object (added when missing).
  CanvasRenderer* canvasRenderer();
  const CanvasRenderer* canvasRenderer() const;

  // Drawing order inside the canvas: later siblings and children draw above (higher depth);
  // -1 until the graphic has been drawn (or while it is not drawn).
  int depth() const { return depth_; }

  // Fades the canvas renderer's colour to `targetColor` over `duration` seconds (game time, or
  // real time with ignoreTimeScale). useAlpha / useRGB choose the channels faded.
  void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                      bool useRGB = true);
  // Fades the canvas renderer's alpha to `alpha`.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // Shorthands for the canvas renderer's alpha.
  float GetAlpha() const;
  void SetAlpha(float alpha);

  // The pointer test of this graphic at a screen point (its rectangle has already matched):
  // false when inactive, else asks every ICanvasRaycastFilter (masks, groups, images) on this
  // object and its parents, up to a canvas that overrides sorting.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Sets the rectangle to the content's own size (images, raw images, texts).
  virtual void SetNativeSize() {}

  // Geometry changes are picked up every frame; these exist for graphics that draw nothing.
  virtual void SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
  }
  virtual void SetLayoutDirty() {}
  virtual void SetVerticesDirty() {}
  virtual void SetMaterialDirty() {}

  // The texture the populated mesh samples (null: colours alone).
  virtual const Texture* mainTexture() const { return nullptr; }
  // The colour drawn (see the top of this file), and the part of it beyond `color`.
  Color FinalColor(float inheritedAlpha) const;
  Color RenderTint(float inheritedAlpha) const;

  // ---- for the UI draw pass ----
  // Fills `vh` with this graphic's triangles in local space (default: its rectangle in `color`).
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Draws through `ctx`, whose current transform maps this graphic's local space to the target;
  // `pixelsPerUnit` is the target pixels per local unit (for text sharpness).
  virtual void Render(DrawContext& ctx, float inheritedAlpha, float pixelsPerUnit);
  void SetDepth(int d) { depth_ = d; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Awake() override;

  static void Reflect(Reflector<Graphic>& r);

 private:
  Routine ColorTween(Color from, Color to, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);

  engine::ResetOnCopy<int> depth_ = -1;
  engine::ResetOnCopy<RoutineHandle> tween_;
  mutable engine::ResetOnCopy<Ref<CanvasRenderer>> renderer_;

 protected:
  engine::ResetOnCopy<VertexHelper> scratch_;  // reused every frame
  engine::ResetOnCopy<std::vector<DrawVertex>> effectScratch_;
};

}  // namespace engine

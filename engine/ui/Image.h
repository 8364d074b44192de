#pragma once
// Pictures in the UI: Image (a sprite, simple, 9-sliced, tiled or filled) and RawImage (any
// texture with a uv rectangle).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// fillOrigin values by method:
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90: the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
//   Radial180: the edge 0 bottom, 1 left, 2 top, 3 right.
//   Radial360: the edge 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic, public ICanvasRaycastFilter {
 public:
  using Type = ImageType;

  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // drawn instead of `sprite` when set
  ImageType type = ImageType::Simple;      // authored as "imageType" ("type" names the component)
  bool preserveAspect = false;  // Simple and Filled: fit the sprite's aspect inside the rectangle
  bool fillCenter = true;       // Sliced and Tiled: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;      // 0..1
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.0f;
  // Pointer hits need at least this alpha of the sprite under the point (0: the whole rectangle).
  float alphaHitTestMinimumThreshold = 0.0f;

  const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  bool hasBorder() const;
  // Canvas units per sprite pixel: the canvas's reference pixels per unit over the sprite's.
  float pixelsPerUnit() const;

  void SetNativeSize() override;
  float preferredWidth() const;
  float preferredHeight() const;

  const Texture* mainTexture() const override;
  void OnPopulateMesh(VertexHelper& vh) override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  static void Reflect(Reflector<Image>& r);

 private:
  void SimpleMesh(VertexHelper& vh, const Rect& r, const Rect& uv, Color c) const;
  void SlicedMesh(VertexHelper& vh, const Rect& r, Color c, bool tiled) const;
  void FilledMesh(VertexHelper& vh, const Rect& r, const Rect& uv, Color c) const;
  Rect DrawingRect(bool shouldPreserveAspect) const;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void SetNativeSize() override;
  const Texture* mainTexture() const override { return texture ? texture.get() : Texture2D::whiteTexture().get(); }
  void OnPopulateMesh(VertexHelper& vh) override;

  static void Reflect(Reflector<RawImage>& r);
};

}  // namespace engine

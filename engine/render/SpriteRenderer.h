#pragma once
// Sprites in the world, sprite masks and sorting groups.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its object's transform, tinted by `color` (times the material's tint).
// Sliced and Tiled modes draw it at `size` (world units, local to the object) keeping the
// sprite's border at its natural size; Tiled repeats the middle instead of stretching it.
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // The drawn size in local units: the sprite's own size until a size is set.
  Vector2 size() const;
  void SetSize(Vector2 s);

  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;

  static void Reflect(Reflector<SpriteRenderer>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  Vector2 size_;
  bool hasSize_ = false;
};

// Limits where masked sprites show: sprites with maskInteraction VisibleInsideMask draw only
// inside the mask's rectangle on screen, VisibleOutsideMask only outside it. The mask itself is
// not drawn. (Masks clip by the bounding rectangle of their sprite on screen.)
class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  // World bounds of the mask's sprite.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<SpriteMask>& r);
};

// Draws every renderer under its object together, placed in the drawing order by the group's
// own sorting layer and order.
class SortingGroup : public Component {
 public:
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id);
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<SortingGroup>& r);

 private:
  int sortingLayerId_ = 0;
};

}  // namespace engine

#pragma once
// The base of every component that draws in the world: materials, sorting and visibility.
//
// Drawing order inside a camera: sorting layer, then order in layer, then sorting group (all
// renderers under one SortingGroup are drawn together, placed by the group's own layer and
// order), then distance along the camera's z (farther first), then creation order.
//
// Visibility: a renderer is visible while its bounds are inside the view of some enabled camera
// that renders its object's layer. When that changes, OnBecameVisible / OnBecameInvisible run on
// every component of the object (checked once per frame, in the render phase; disabling a
// visible renderer makes it invisible).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class DrawContext;
class SortingGroup;

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& o);  // shares the materials; own copies are not copied as own
  ~Renderer() override;

  // ---- materials ----
  // The first shared material (null when none).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  int materialCount() const;
  // The renderer's own copy of its first material, made on first access (it then replaces the
  // shared one in this renderer only). Null when the renderer has no material.
  std::shared_ptr<Material> material();
  // Own copies of every material, made on first access.
  std::vector<std::shared_ptr<Material>> materials();
  // Assigns `m` as this renderer's own material (no copy is made of it).
  void SetMaterial(std::shared_ptr<Material> m);
  // Whether slot `index` holds a copy owned by this renderer.
  bool HasOwnMaterial(int index = 0) const;

  // ---- sorting ----
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id);
  int sortingOrder = 0;

  // ---- geometry and visibility ----
  // World-space bounding box of what the renderer draws.
  virtual Bounds bounds() const = 0;
  bool isVisible() const { return visible_; }

  // ---- for the render system ----
  // Draws the renderer through the camera pass of `ctx`.
  virtual void Draw(DrawContext& ctx) = 0;
  // Mesh-like renderers are depth sorted together by triangle when adjacent in the order.
  virtual bool drawsTriangles3D() const { return false; }
  // Creation order among renderers (the last tie-breaker of the drawing order).
  uint64_t rendererSequence() const { return sequence_; }
  void SetVisibleState(bool v) { visible_ = v; }
  // The tint of the first material (white when none).
  Color materialTint() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<Renderer>& r);

 protected:
  // The material the renderer starts with (its kind's default).
  virtual std::shared_ptr<Material> DefaultMaterial() const = 0;
  // A renderer nobody gave materials starts with DefaultMaterial() on first use.
  void EnsureMaterial() const;

 private:
  mutable std::vector<std::shared_ptr<Material>> materials_;
  std::vector<const Material*> own_;  // copies made by (or given to) this renderer, by slot
  int sortingLayerId_ = 0;
  uint64_t sequence_ = 0;
  bool visible_ = false;
  mutable bool materialsSet_ = false;
};

}  // namespace engine

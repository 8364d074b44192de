/*
 * Keeps a renderer's material slots, sorting layer and registration with the context's render
 * world. Getters call EnsureMaterial first, so the default material is made only once materials
 * are touched. own_ runs beside materials_ and marks the slots whose material belongs to this
 * renderer; a slot counts as owned only while both pointers match. OnEnable puts the renderer in
 * the world's list, and OnDisable takes it out and reports lost visibility.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer() = default;

// The copy's own_ slots start null, so its first material() call clones again instead of handing
// out the source's instance. sequence_ and visible_ stay at their defaults, because the copy
// registers for itself in OnEnable.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      sortingOrder(o.sortingOrder),
      materials_(o.materials_),
      own_(o.materials_.size(), nullptr),
      sortingLayerId_(o.sortingLayerId_),
      materialsSet_(o.materialsSet_) {}

Renderer::~Renderer() = default;

void Renderer::EnsureMaterial() const {
  // The flag decides, not an empty list: after SetSharedMaterials({}) the renderer has no material
  // and the default does not come back.
  if (materialsSet_) return;
  materialsSet_ = true;
  materials_ = {DefaultMaterial()};
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  EnsureMaterial();
  return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  EnsureMaterial();
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_[0] = std::move(m);
  own_.resize(materials_.size(), nullptr);
  own_[0] = nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  EnsureMaterial();
  return materials_;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materialsSet_ = true;
  materials_ = std::move(m);
  own_.assign(materials_.size(), nullptr);
}

int Renderer::materialCount() const {
  EnsureMaterial();
  return static_cast<int>(materials_.size());
}

std::shared_ptr<Material> Renderer::material() {
  EnsureMaterial();
  if (materials_.empty() || !materials_[0]) return nullptr;
  own_.resize(materials_.size(), nullptr);
  // A mismatch means slot 0 still holds a shared material. After the clone both pointers agree, so
  // later calls return the same instance.
  if (own_[0] != materials_[0].get()) {
    auto copy = std::make_shared<Material>(*materials_[0]);
    copy->name = materials_[0]->name + " (Instance)";
    materials_[0] = copy;
    own_[0] = copy.get();
  }
  return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  EnsureMaterial();
  own_.resize(materials_.size(), nullptr);
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (!materials_[i] || own_[i] == materials_[i].get()) continue;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->name = materials_[i]->name + " (Instance)";
    materials_[i] = copy;
    own_[i] = copy.get();
  }
  return materials_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // Must follow SetSharedMaterial, which makes sure slot 0 exists and clears its mark. A null
  // material leaves the slot unowned.
  own_[0] = materials_[0].get();
}

bool Renderer::HasOwnMaterial(int index) const {
  return index >= 0 && static_cast<size_t>(index) < own_.size() && static_cast<size_t>(index) < materials_.size() &&
         own_[static_cast<size_t>(index)] && own_[static_cast<size_t>(index)] == materials_[static_cast<size_t>(index)].get();
}

Color Renderer::materialTint() const {
  auto m = sharedMaterial();
  return m ? m->tint() : Color::white();
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerId_); }
void Renderer::SetSortingLayerName(std::string name) { sortingLayerId_ = SortingLayer::NameToID(name); }
void Renderer::SetSortingLayerID(int id) { sortingLayerId_ = SortingLayer::IsValid(id) ? id : 0; }

void Renderer::OnEnable() {
  auto& w = render_detail::World();
  // 0 means not numbered yet, as the counter starts at 1. The number survives disabling, so
  // switching a renderer off and on keeps its place in ties.
  if (sequence_ == 0) sequence_ = w.nextRendererSequence++;
  if (std::find(w.renderers.begin(), w.renderers.end(), this) == w.renderers.end()) w.renderers.push_back(this);
}

void Renderer::OnDisable() {
  auto* w = render_detail::FindWorld();
  if (w) std::erase(w->renderers, this);
  if (visible_) {
    // Cleared before the callbacks, so that they already see isVisible() as false. They are
    // skipped while the engine quits or the object awaits destruction.
    visible_ = false;
    Engine* e = Engine::CurrentOrNull();
    if (e && !e->isQuitting() && !gameObject().destroyPending()) render_detail::NotifyVisibility(*this, false);
  }
}

void Renderer::Reflect(Reflector<Renderer>& r) {
  r.Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
      .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName)
      .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::SetSortingLayerID);
  ENGINE_FIELDS(r, sortingOrder);
}

ENGINE_REGISTER_COMPONENT(engine::Renderer, engine::Component)

}  // namespace engine

/*
 * Gives access to the tray in the scene: Awake looks up the slot markers and the holder by child
 * name, and the other methods work from those references. Views are matched to model tiles by
 * object name, so a view must bear its tile's name to be found.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"

#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileView.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

void LevelStackView::Awake() {
  instance = this;
  slots.clear();
  engine::Transform* container = transform().Find("Container");
  if (!container) return;
  if (engine::Transform* holder = container->Find("LevelStackItemHolder"))
    itemHolderChild = engine::Ref<engine::GameObject>(&holder->gameObject());
  if (engine::Transform* bg = container->Find("StackItemBackgroundContainer"))
    for (engine::Transform* c : bg->children()) slots.emplace_back(&c->gameObject());
}

void LevelStackView::OnDestroy() {
  // A newer tray may already have taken over the instance, and must keep it when the old one goes.
  if (instance == this) instance = nullptr;
}

// Extends the step between the first two markers, so an index beyond the last marker still gets a
// position: with x at 0 and 2, index 7 gives 14.
engine::Vector3 LevelStackView::GetSlotPosition(int index) const {
  if (slots.size() < 2 || !slots[0] || !slots[1]) throw std::out_of_range("the tray needs two slot markers");
  const engine::Vector3 p0 = slots[0]->transform().position();
  const engine::Vector3 p1 = slots[1]->transform().position();
  return p0 + (p1 - p0) * static_cast<float>(index);
}

TileView* LevelStackView::GetTileView(const Model::Tile* tile) const {
  engine::GameObject* holder = itemHolderChild.get();
  if (!holder || !tile) return nullptr;
  for (engine::Transform* c : holder->transform().children())
    if (c->gameObject().name == tile->name)
      if (TileView* v = c->gameObject().GetComponent<TileView>()) return v;
  return nullptr;
}

void LevelStackView::Clear() {
  engine::GameObject* holder = itemHolderChild.get();
  if (!holder) return;
  // Iterates over a copy, because detaching changes the holder's own list.
  std::vector<engine::Transform*> children = holder->transform().children();
  for (engine::Transform* c : children) {
    // Renamed and detached at once, so GetTileView cannot return a view that is on its way out.
    c->gameObject().name += "_deleted";
    c->SetParent(nullptr, true);
    c->gameObject().SetActive(false);
    engine::Destroy(&c->gameObject());
  }
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::LevelStackView, engine::Component)

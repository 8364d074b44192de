/*
 * Keeps one item on the table and replaces it when its idle time runs out. CreateNewItem draws an
 * index, instantiates that template, restarts the idle time and raises OnCreatedNewItem; Update
 * counts the time and, at the end, destroys the item and creates the next. Start has to run before
 * the first draw, since it fills the index list the draw picks from.
 */
#include "Games/Duell/ItemsController.h"

#include "Games/Duell/FruitController.h"
#include "Games/Duell/ICuttableItem.h"
#include "Games/Duell/IUncuttableItem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Duell {

void ItemsController::Start() {
  _updateIdleTimer = false;
  _itemsListIndexes.clear();
  for (size_t i = 0; i < _itemsList.size(); ++i) _itemsListIndexes.push_back(static_cast<int>(i));
}

ICuttableItem* ItemsController::_currentCuttableItem() const {
  engine::GameObject* g = _currentItem.get();
  return g ? g->GetComponent<ICuttableItem>() : nullptr;
}

IUncuttableItem* ItemsController::_currentUncuttableItem() const {
  engine::GameObject* g = _currentItem.get();
  return g ? g->GetComponent<IUncuttableItem>() : nullptr;
}

FruitController* ItemsController::GetCurrentItemAsFruit() const {
  engine::GameObject* g = _currentItem.get();
  return g ? g->GetComponent<FruitController>() : nullptr;
}

// This only selects the range; an item already lying on the table keeps the duration drawn for it.
void ItemsController::SetIdleDurationByDifficulty(Difficolta d) {
  switch (d) {
    case Difficolta::Hard: _idleDurationRange = _idleDurationRangeOnHard; break;
    case Difficolta::Medium: _idleDurationRange = _idleDurationRangeOnMedium; break;
    case Difficolta::Easy: _idleDurationRange = _idleDurationRangeOnEasy; break;
  }
}

int ItemsController::GetRandomIndexNotSortedYet() {
  std::vector<int> scelta = _itemsListIndexes;
  // The value -1 means nothing has been drawn yet, so the first draw has the whole list to choose
  // from.
  if (_lastIndexSorted >= 0) std::erase(scelta, _lastIndexSorted.get());
  // With three items and 1 drawn last, the choice is {0, 2}. A one-item list leaves the choice
  // empty and falls back to index 0.
  const int indice = scelta.empty() ? 0 : scelta[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(scelta.size())))];
  _lastIndexSorted = indice;
  return indice;
}

// The timer and the current item are set before the event is raised, so a listener can query the
// new item or stop its timer. If there is no template at the index, the current item is empty and
// the event is still raised.
void ItemsController::CreateNewItem() {
  _idleTimer = 0;
  _idleDuration = engine::Random::Range(_idleDurationRange.x, _idleDurationRange.y);
  _updateIdleTimer = true;
  const int indice = GetRandomIndexNotSortedYet();
  engine::GameObject* modello =
      static_cast<size_t>(indice) < _itemsList.size() ? _itemsList[static_cast<size_t>(indice)].get() : nullptr;
  engine::GameObject* g = modello ? engine::Instantiate(*modello, &transform()) : nullptr;
  if (g) g->SetActive(true);
  _currentItem = engine::Ref<engine::GameObject>(g);
  OnCreatedNewItem.Invoke();
}

void ItemsController::DestroyCurrentItem() {
  if (engine::GameObject* g = _currentItem.get()) engine::Destroy(g);
  // The reference is cleared at once, so queries made before the next item is created find none.
  _currentItem = {};
}

void ItemsController::UpdateIdleTimer() {
  _idleTimer += engine::Time::deltaTime();
  if (_idleTimer >= _idleDuration) {
    DestroyCurrentItem();
    CreateNewItem();
  }
}

void ItemsController::Update() {
  if (_updateIdleTimer) UpdateIdleTimer();
}

void ItemsController::Reflect(engine::Reflector<ItemsController>& r) {
  ENGINE_FIELDS(r, _itemsList, _idleDurationRangeOnEasy, _idleDurationRangeOnMedium, _idleDurationRangeOnHard,
                _idleDurationRange);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::ItemsController, engine::Component)

#pragma once
// The table: one item at a time lies at its centre.
//
// CreateNewItem draws a template of `_itemsList` other than the last one drawn (a one-item list
// repeats its item), creates it as a child of the table, and starts its idle time, drawn from the
// range of the difficulty. When nobody stops the idle time (StopTimer, at the first press of a
// turn) before it runs out, the item is replaced.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Duell {

class FruitController;
class ICuttableItem;
class IUncuttableItem;

class ItemsController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> _itemsList;  // item templates: a fruit or an uncuttable item each
  engine::Vector2 _idleDurationRangeOnEasy{3, 4}, _idleDurationRangeOnMedium{2, 3}, _idleDurationRangeOnHard{1, 2};
  engine::Vector2 _idleDurationRange{2, 3};  // the range in use (seconds)

  // ---- run-time ----
  engine::ResetOnCopy<float> _idleDuration = 0, _idleTimer = 0;
  engine::ResetOnCopy<std::vector<int>> _itemsListIndexes;
  engine::ResetOnCopy<int> _lastIndexSorted = -1;
  engine::Ref<engine::GameObject> _currentItem;
  engine::ResetOnCopy<bool> _updateIdleTimer = false;
  engine::Event<> OnCreatedNewItem;

  // The current item's parts, or none.
  ICuttableItem* _currentCuttableItem() const;
  IUncuttableItem* _currentUncuttableItem() const;

  void CreateNewItem();
  void DestroyCurrentItem();
  void StopTimer() { _updateIdleTimer = false; }
  bool CurrentItemIsCuttable() const { return _currentCuttableItem() != nullptr; }
  FruitController* GetCurrentItemAsFruit() const;
  void SetIdleDurationByDifficulty(Difficolta d);
  int GetRandomIndexNotSortedYet();
  void UpdateIdleTimer();

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<ItemsController>& r);
};

}  // namespace Quorvane::Vessaros::Duell

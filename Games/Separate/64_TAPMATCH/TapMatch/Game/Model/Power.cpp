/*
 * Keeps one Power object per kind in a registry that is built and loaded on first lookup. Callers
 * get plain pointers from the Find methods, while the registry owns the objects. Changes to the
 * counts go through Save, which writes both counters and then notifies the listeners of that power
 * and of all powers.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"

#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"

namespace Quorvane::Vessaros::TapMatch::Game::Model {

namespace {
// The vector owns the powers and the maps only point at them. Holding each through a unique_ptr
// keeps its address fixed while the vector grows.
struct Registry {
  std::vector<std::unique_ptr<Power>> all;
  std::map<PowerType, Power*> byType;
  std::map<std::string, Power*> byShortType;
};
std::unique_ptr<Registry>& registry() {
  static std::unique_ptr<Registry> r;
  return r;
}
}  // namespace

// All powers share one storageName, so the short type serves as the id that tells their stored
// counts apart.
Power::Power(PowerType t, std::string s) : type(t), shortType(std::move(s)) { SetStorageId(shortType); }

std::string Power::typeName() const {
  switch (type) {
    case PowerType::BackPower:
      return "BackPower";
    case PowerType::CompletePower:
      return "CompletePower";
    case PowerType::ReshufflePower:
      return "ReshufflePower";
  }
  return "Power";
}

int Power::unlockLevelNumber() const {
  switch (type) {
    case PowerType::BackPower:
      return static_cast<int>(TutorialLevel::BackPower);
    case PowerType::CompletePower:
      return static_cast<int>(TutorialLevel::CompletePower);
    case PowerType::ReshufflePower:
      return static_cast<int>(TutorialLevel::ReshufflePower);
  }
  return 0;
}

// The unlock level itself counts as open: the complete power, with 9, is locked at level 8 and
// unlocked at 9.
bool Power::locked() const { return TapMatchUser::instance()->currentLevelNumberUncapped() < unlockLevelNumber(); }

void Power::Load() {
  increasedCount = GetPrefInt(INCREASED_COUNT_PREF, INITIAL_AMOUNT);
  usedCount = GetPrefInt(USED_COUNT_PREF, 0);
}

void Power::Save() {
  SetPrefInt(INCREASED_COUNT_PREF, increasedCount);
  SetPrefInt(USED_COUNT_PREF, usedCount);
  ModelBase::Save();
  // Listeners run last, when the counts are already written.
  OnSaved.Invoke(*this);
  OnSavedAny.Invoke(*this);
}

void Power::Increase(int n) {
  increasedCount += n;
  Save();
}

void Power::Use(bool free) {
  if (free)
    increasedCount += 1;
  else if (amount() <= 0)
    throw std::runtime_error("Not enough " + shortType + ": " + std::to_string(amount()));
  usedCount += 1;
  Save();
}

void Power::ResetToZero() {
  // Lowers the increased count and keeps usedCount, because PowerView::available reads usedCount
  // to tell whether the power was ever used.
  increasedCount = usedCount;
  Save();
}

void Power::VideoWatched() {
  increasedCount += videoAmount;
  Save();
}

void Power::EnsureRegistry() {
  auto& r = registry();
  if (r) return;
  r = std::make_unique<Registry>();
  const std::pair<PowerType, const char*> kinds[] = {
      {PowerType::BackPower, "back"}, {PowerType::CompletePower, "complete"}, {PowerType::ReshufflePower, "reshuffle"}};
  for (const auto& [type, shortType] : kinds) {
    auto p = std::make_unique<Power>(type, shortType);
    p->Load();
    // The maps take their pointer before the move empties p.
    r->byType[type] = p.get();
    r->byShortType[shortType] = p.get();
    r->all.push_back(std::move(p));
  }
}

Power* Power::FindByType(PowerType type) {
  EnsureRegistry();
  auto it = registry()->byType.find(type);
  if (it == registry()->byType.end()) throw std::runtime_error(std::to_string(static_cast<int>(type)) + " was not intialized!");
  return it->second;
}

Power* Power::FindByShortType(const std::string& shortType) {
  EnsureRegistry();
  auto it = registry()->byShortType.find(shortType);
  if (it == registry()->byShortType.end()) throw std::runtime_error(shortType + " was not intialized!");
  return it->second;
}

std::vector<Power*> Power::FindAll() {
  EnsureRegistry();
  std::vector<Power*> out;
  for (auto& p : registry()->all) out.push_back(p.get());
  return out;
}

// Destroys the powers too, so pointers from earlier lookups, such as PowerView::power, must not be
// used afterwards.
void Power::ClearRegistry() { registry().reset(); }

}  // namespace Quorvane::Vessaros::TapMatch::Game::Model

#pragma once
// The three powers and their persisted counts: back (the last tile put into the tray returns to
// the board), complete (tiles pulled from the board complete a tray triple) and reshuffle (the
// board's icons dealt again). amount = increasedCount - usedCount. A power unlocks at the level of
// its tutorial; on that level its uses are free.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/SharedEvent.h"
#include "shared/Models/ModelBase.h"

namespace Quorvane::Vessaros::TapMatch::Game::Model {

enum class TutorialLevel : int { SolveTriple = 1, BackPower = 5, CompletePower = 9, ReshufflePower = 12 };

enum class PowerType : int { BackPower = 0, CompletePower = 1, ReshufflePower = 2 };

class Power : public Shared::Models::ModelBase {
 public:
  static constexpr int INITIAL_AMOUNT = 0;
  static inline const std::string INCREASED_COUNT_PREF = "increasedCount";
  static inline const std::string USED_COUNT_PREF = "usedCount";

  Power(PowerType type, std::string shortType);

  const PowerType type;
  const std::string shortType;
  int videoAmount = 1;
  int increasedCount = INITIAL_AMOUNT;
  int usedCount = 0;
  Quorvane::Shared::SharedEvent<Power&> OnSaved;
  static inline Quorvane::Shared::SharedEvent<Power&> OnSavedAny;

  int amount() const { return increasedCount - usedCount; }
  int unlockLevelNumber() const;
  bool locked() const;
  std::string typeName() const;

  void Increase(int n);
  void Use(bool free);
  void ResetToZero();
  void VideoWatched();

  std::string storageName() const override { return "TapMatch.Power"; }
  void Save() override;
  void Load() override;

  static Power* FindByType(PowerType type);
  static Power* FindByShortType(const std::string& shortType);
  // Back, complete, reshuffle.
  static std::vector<Power*> FindAll();
  // Forgets the registry: the next lookup loads the counts from the preference store again.
  static void ClearRegistry();

 private:
  static void EnsureRegistry();
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::Model

#pragma once
// GameUser: the player's level in one game, one record per game id for the whole process.
#include <memory>
#include <string>
#include <unordered_map>

#include "PeltoFramework/Base/SharedEvent.h"
#include "shared/Models/ModelBase.h"

namespace Quorvane::Vessaros::Model {

class GameUser : public Shared::Models::ModelBase {
 public:
  static inline const std::string LEVEL_NUMBER_PREF = "levelNumber";

  // The record of `gameId`, created and loaded on the first request, then shared.
  static GameUser* FindOrInitialize(const std::string& gameId);

  const std::string& gameId() const { return *storageId(); }
  int levelNumber = 0;
  // Raised after every save.
  Shared::SharedEvent<> OnSaved;

  void IncreaseLevelNumber();

  std::string storageName() const override { return "GameUser"; }
  void Save() override;
  void Load() override;

  // Forgets the cached records (a new engine context starts without any).
  static void ClearCache();

 private:
  explicit GameUser(const std::string& gameId);
  static std::unordered_map<std::string, std::unique_ptr<GameUser>>& gameUserByStorageId();
};

}  // namespace Quorvane::Vessaros::Model

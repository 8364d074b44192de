/*
 * Keeps one GameUser per game id in a process-wide map that owns the records, and writes each
 * level change straight to the preference store.
 */
#include "shared/Models/GameUser.h"

#include "PeltoFramework/Base/DelegateUtil.h"
#include "engine/core/Engine.h"

namespace Quorvane::Vessaros::Model {

namespace {
void ResetForContext(engine::Engine&) { GameUser::ClearCache(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

std::unordered_map<std::string, std::unique_ptr<GameUser>>& GameUser::gameUserByStorageId() {
  static std::unordered_map<std::string, std::unique_ptr<GameUser>> map;
  return map;
}

// Destroys the records, so pointers handed out by FindOrInitialize must not be used afterwards.
void GameUser::ClearCache() { gameUserByStorageId().clear(); }

GameUser* GameUser::FindOrInitialize(const std::string& gameId) {
  auto& map = gameUserByStorageId();
  auto it = map.find(gameId);
  if (it != map.end()) return it->second.get();
  std::unique_ptr<GameUser> record(new GameUser(gameId));
  GameUser* raw = record.get();
  map.emplace(gameId, std::move(record));
  return raw;
}

// The base receives the id first because Load builds its key from it, such as
// "GameUser.chess.levelNumber" for the id "chess".
GameUser::GameUser(const std::string& gameId) : ModelBase(gameId) { GameUser::Load(); }

void GameUser::IncreaseLevelNumber() {
  ++levelNumber;
  Save();
}

void GameUser::Save() {
  SetPrefInt(LEVEL_NUMBER_PREF, levelNumber);
  ModelBase::Save();
  // Raised last, so listeners find the new level already stored.
  Shared::DelegateUtil::Invoke(OnSaved);
}

void GameUser::Load() {
  ModelBase::Load();
  levelNumber = GetPrefInt(LEVEL_NUMBER_PREF, 0);
}

}  // namespace Quorvane::Vessaros::Model

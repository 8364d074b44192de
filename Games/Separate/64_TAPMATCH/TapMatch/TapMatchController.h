#pragma once
// The tile-matching game ("64_TAPMATCH"): one game plays one level. The creation step tops up the
// powers the difficulty offers, builds the player's level and hands it to the board view; the end
// of the shell's countdown brings the tiles in and starts play. Success raises the player's level
// and ends the game as a win; a full tray opens the rescue panel (rewarded video, else the house
// ad), from which the level continues or the game ends as a loss.
//
// The level is built at the start step, once every part of the template has run its creation
// step (the board, the tray and the tutorials are children of the controller's object).
//
// A template without its board (with "Content" and the 13 chapter tile sets), its tray (with at
// least two slot markers), the tray controller or the rescue panel is refused at creation with an
// error naming the part, and the game closes; so does a level file that cannot be read or built
// (its error names the file and what in it is wrong).
#include <memory>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "PeltoFramework/Base/SharedEvent.h"
#include "engine/core/Reflection.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Text;
}
namespace toolkit {}

namespace Quorvane::Vessaros::TapMatch {

class TapMatchGameOver;

class TapMatchController : public ControllerLivello, public Levels::View::LevelViewHandler {
 public:
  static inline TapMatchController* instance = nullptr;
  // Raised once per level when it is loaded and shown, before the countdown ends.
  static inline Quorvane::Shared::SharedEvent<Levels::Model::Level&> OnBeforePlay;

  engine::Ref<engine::Text> levelInfoValueText;
  engine::Ref<TapMatchGameOver> gameOver;
  engine::ResetOnCopy<std::shared_ptr<Levels::Model::Level>> lastPlayedLevel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Inizializza() override;

  engine::Routine PlayLevelCo();
  void UpdateScore();

  void HapticFeedback() override {}
  void OnLevelFinished(Levels::Model::Level& level) override;
  void TilesSolved() override { UpdateScore(); }
  engine::Routine UsePowerCo(Game::View::PowerView* powerView) override;

  // The score shown: tiles left on the board plus tiles in the tray.
  int tilesLeft() const;
  // The first part of the template the game cannot run without, or empty.
  std::string TemplateError() const;

  static void Reflect(engine::Reflector<TapMatchController>& r);

 private:
  void LoadLevel();
  bool loaded_ = false;
};

}  // namespace Quorvane::Vessaros::TapMatch

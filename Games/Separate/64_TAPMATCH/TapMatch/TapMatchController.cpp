/*
 * Runs one game from template check to result. Awake validates the template and sets up the
 * powers, Start loads the level into the board with input blocked, and Inizializza starts the
 * coroutine that brings the tiles in and opens play. From then on the board calls back through the
 * LevelViewHandler methods for score, powers and the end of the level. The controller owns the
 * level through lastPlayedLevel while the board holds a plain pointer, so OnDestroy has to detach
 * the board.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"

#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetsView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchGameOver.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "shared/Ads/AdsManager.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::TapMatch {

using Game::Model::Power;
using Game::Model::PowerType;
using Game::Model::TapMatchUser;
using Levels::Model::Level;
using Levels::Model::LevelLoader;
using Levels::View::LevelView;

// Checks run from the board down to the rescue panel and stop at the first fault, so one message
// is reported at a time. An empty string means the template can be used.
std::string TapMatchController::TemplateError() const {
  auto* board = gameObject().GetComponentInChildren<LevelView>(true);
  if (!board) return "the board view (LevelView) is missing";
  if (!board->transform().Find("Content")) return "the board view has no \"Content\"";
  auto* sets = board->gameObject().GetComponentInChildren<Levels::View::TileSetsView>(true);
  if (!sets) return "the board view has no tile sets (TileSetsView under \"Prefabs\")";
  for (int chapter = 1; chapter <= Levels::Model::Chapter::CHAPTERS_COUNT; ++chapter) {
    // Numbers below ten get a leading zero: 7 gives "Chapter07", 13 gives "Chapter13". Every
    // chapter needs its own set, even if some of its levels have one too.
    const std::string name = std::string("Chapter") + (chapter < 10 ? "0" : "") + std::to_string(chapter);
    engine::Transform* set = sets->transform().Find(name);
    if (!set || !set->gameObject().GetComponent<Levels::View::TileSetView>()) return "the tile set " + name + " is missing";
  }
  auto* tray = gameObject().GetComponentInChildren<Levels::View::LevelStackView>(true);
  if (!tray) return "the tray (LevelStackView) is missing";
  engine::Transform* slots = tray->transform().Find("Container/StackItemBackgroundContainer");
  if (!slots || slots->childCount() < 2) return "the tray needs at least two slot markers";
  if (!tray->transform().Find("Container/LevelStackItemHolder")) return "the tray has no \"LevelStackItemHolder\"";
  if (!gameObject().GetComponentInChildren<Levels::Controllers::LevelStackController>(true))
    return "the tray controller (LevelStackController) is missing";
  if (!gameOver) return "gameOver (the rescue panel) is not set";
  return {};
}

void TapMatchController::Awake() {
  instance = this;
  // A refused template leaves before the base class's Awake. LoadLevel and Inizializza test
  // TemplateAccettato, so they stay idle afterwards.
  if (RifiutaTemplate("TapMatchController", TemplateError())) return;
  ControllerLivello::Awake();
  canTap = false;
  if (Controller* c = controller.get()) {
    c->ShowBannerAd();
    c->HideUIPunteggio();
    c->MettiUIPunteggioInBasso();
    c->MettiUIEsciInBasso();
  }
  // Counts are read again from the preference store for every game.
  Power::ClearRegistry();
  TapMatchUser::ClearInstance();
  std::vector<PowerType> offered;
  // Each step up in difficulty takes one power away: three at 0, two at 1, one at 2, none for
  // other values.
  switch (static_cast<int>(impostazioneDifficolta)) {
    case 0:
      offered = {PowerType::BackPower, PowerType::CompletePower, PowerType::ReshufflePower};
      break;
    case 1:
      offered = {PowerType::BackPower, PowerType::CompletePower};
      break;
    case 2:
      offered = {PowerType::BackPower};
      break;
    default:
      break;
  }
  // Only an empty stock is topped up: 0 becomes 1, while 3 stays 3.
  for (PowerType t : offered)
    if (Power* p = Power::FindByType(t); p->amount() == 0) p->Increase(1);
  // Powers outside the offer lose their whole stock. At difficulty 2 that is everything except
  // BackPower.
  for (Power* p : Power::FindAll())
    if (std::find(offered.begin(), offered.end(), p->type) == offered.end()) p->ResetToZero();
  TapMatchUser* user = TapMatchUser::instance();
  // A player still at level 0 is moved on before the number is shown. The label uses the uncapped
  // number, while LoadLevel picks the level file by the capped one.
  if (user->currentLevelNumberUncapped() == 0) user->IncreaseLevelNumber();
  if (engine::Text* t = levelInfoValueText.get()) t->text = std::to_string(user->currentLevelNumberUncapped());
}

void TapMatchController::Start() { LoadLevel(); }

void TapMatchController::LoadLevel() {
  if (loaded_ || !TemplateAccettato()) return;
  // Set before the work, so a load that fails or throws is not tried again.
  loaded_ = true;
  LevelView* board = LevelView::instance;
  if (!board) throw std::runtime_error("TapMatchController: no board view");
  // The board and the tutorials may not have had their own Start yet, and the steps below rely on
  // them.
  board->EnsureStarted();
  if (Tutorials::TutorialsView* tutorials = Tutorials::TutorialsView::instance) tutorials->EnsureStarted();
  TapMatchUser* user = TapMatchUser::instance();
  const std::string path = LevelLoader::levelConfigs().GetLevelPath(user->currentLevelNumberCapped());
  board->ClearLevel();
  board->levelViewHandler = this;
  // The tile set has to be chosen before the level is loaded, because the level's initializer is
  // built from it.
  if (board->tileSetsView) board->tileSetView = engine::Ref<Levels::View::TileSetView>(board->tileSetsView->GetTileSetView(path));
  // Keeps taps out during loading and the countdown; PlayLevelCo calls UnblockInput once PlayCo
  // has finished.
  board->BlockInput();
  Levels::View::TileSetView* set = board->tileSetView.get();
  if (!set) throw std::runtime_error("TapMatchController: no tile set for " + path);
  lastPlayedLevel = std::shared_ptr<Level>(
      LevelLoader::TryLoadLevel(path, std::make_unique<Levels::Model::GameLevelInitializer>(set->tileSet)).release());
  // A level file that cannot be played (its fault is logged with the file) closes the game.
  if (!lastPlayedLevel) {
    RifiutaTemplate("TapMatchController", "the level " + LevelLoader::LEVELS_FOLDER + path + " cannot be played");
    return;
  }
  board->Initialize(lastPlayedLevel.get(), true, true);
  board->Show(true);
  Level& level = *lastPlayedLevel;
  // Listeners are called one by one, each in its own try block: one that throws a standard
  // exception is logged, and the rest still get the level.
  for (const auto& l : *OnBeforePlay.Listeners()) {
    if (!l.fn || !l.live()) continue;
    try {
      l.fn(level);
    } catch (const std::exception& e) {
      engine::LogError(std::string("OnBeforePlay: ") + e.what());
    }
  }
}

void TapMatchController::OnDestroy() {
  if (LevelView* board = LevelView::instance)
    if (board->levelViewHandler == this) {
      board->levelViewHandler = nullptr;
      board->level = nullptr;
    }
  if (instance == this) instance = nullptr;
}

void TapMatchController::Inizializza() {
  ControllerLivello::Inizializza();
  // lastPlayedLevel is empty when the level file was refused, and then there is nothing to play.
  if (TemplateAccettato() && lastPlayedLevel) StartCoroutine(PlayLevelCo());
}

engine::Routine TapMatchController::PlayLevelCo() {
  // Controller and board can both be destroyed during a wait, so each co_await is followed by a
  // check of both references before any member is touched.
  engine::Ref<TapMatchController> self(this);
  LevelView* board = LevelView::instance;
  if (!board || !board->level) co_return;
  engine::Ref<LevelView> boardRef(board);
  // A start is counted here, when play begins, not when the level is loaded.
  if (auto* progress = board->level->levelProgress()) progress->startedCount += 1;
  UpdateScore();
  if (Controller* c = controller.get()) c->ShowUIPunteggio(true);
  co_await board->AddTileViewsCo(true);
  if (!self.get() || !boardRef.get()) co_return;
  board->BlockInput();
  co_await board->PlayCo();
  if (!self.get() || !boardRef.get()) co_return;
  board->UnblockInput();
}

int TapMatchController::tilesLeft() const {
  LevelView* board = LevelView::instance;
  if (!board || !board->level) return 0;
  // 40 tiles on the board and 3 in the tray show as 43, so moving a tile to the tray leaves the
  // score unchanged.
  return static_cast<int>(board->level->remainingTiles.size() + board->level->stack->tiles().size());
}

void TapMatchController::UpdateScore() {
  if (Controller* c = controller.get()) c->PuntoSingle(tilesLeft(), true);
}

// Progress is recorded first for either outcome. A full tray does not end the game here: the
// rescue panel decides between going on and losing. A finish reason other than the two handled
// throws.
void TapMatchController::OnLevelFinished(Level& level) {
  Game::Model::LevelProgress::LevelFinished(level);
  switch (level.finishReason) {
    case Level::FinishReason::StackIsFull: {
      TapMatchUser* user = TapMatchUser::instance();
      // Saved only on the first loss; later ones leave the stored user alone.
      if (!user->hasEverLost) {
        user->hasEverLost = true;
        user->Save();
      }
      if (TapMatchGameOver* panel = gameOver.get()) panel->Open();
      return;
    }
    case Level::FinishReason::Success:
      // Raised before the game is closed, so the next game loads the following level.
      TapMatchUser::instance()->IncreaseLevelNumber();
      GameFinishedSingle(GameFinishedState::SINGLE_WIN, true, 0, true);
      return;
  }
  throw std::runtime_error("Unsupported finishedReason: " + std::to_string(static_cast<int>(level.finishReason)));
}

engine::Routine TapMatchController::UsePowerCo(Game::View::PowerView* powerView) {
  engine::Ref<Game::View::PowerView> ref(powerView);
  Power* p = powerView->power;
  if (p->locked() && !powerView->forceAvailable) throw std::runtime_error("Locked!");
  // In a tutorial level the power works even with a stock of 0, unless the view is forced
  // available.
  const bool free = powerView->isTutorialLevel() && !powerView->forceAvailable;
  if (p->amount() > 0 || free) {
    // An action that reports false costs nothing, since Use is called only after it succeeds.
    if (powerView->PerformAction()) {
      p->Use(free);
      powerView->UpdateState();
    }
    co_return;
  }
  auto& ads = Quorvane::Shared::Ads::AdsManager::instance();
  if (!ads.IsRewardedAdReady(REWARDED_AD_PLACEMENT_STRING)) throw std::runtime_error("No video available!");
  // Shared with the callback, which may run after this coroutine is gone. It is set on failure as
  // well, otherwise the loop below would wait forever.
  auto done = std::make_shared<bool>(false);
  ads.ShowRewardedAd(REWARDED_AD_PLACEMENT_STRING, [done, ref, p](bool success, const std::optional<std::string>&) {
    *done = true;
    if (!success) return;
    // The earned power is credited even if its view has disappeared during the video. View and
    // board are looked up again, and only when both exist is the power used at once.
    p->Increase(1);
    if (Game::View::PowerView* v = ref.get()) {
      v->UpdateState();
      if (LevelView* board = LevelView::instance) board->UsePower(v);
    }
  });
  while (!*done) co_await engine::NextFrame{};
}

void TapMatchController::Reflect(engine::Reflector<TapMatchController>& r) { ENGINE_FIELDS(r, levelInfoValueText, gameOver); }

}  // namespace Quorvane::Vessaros::TapMatch

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::TapMatchController, Quorvane::Vessaros::ControllerLivello)

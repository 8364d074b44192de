/*
 * Runs a connect-four match between two players or against the computer. Awake checks the template
 * and prepares the scene, StartGame resets the match and Inizializza opens the input. Update
 * follows the pointer over InputBoard and, on release, hands the column to PlayTurn, which drops
 * the disc in the board model first and on screen second. Coroutines then wait for the landing,
 * pass the turn and reopen the input. Against the computer a worker thread searches meanwhile and
 * leaves its column in lastPlayedCulomn for PlayColumnAi; StopSearch must join it before the state
 * it uses goes away.
 */
#include "Games/Connect4/ControllerConnect4.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Connect4 {

namespace {

constexpr int kTriggerLayerIndex = 8;  // given the name "Trigger" when the project has none

// x - 1 rounded half to even, as a column index.
int ColumnAt(float x) { return std::clamp(static_cast<int>(std::nearbyint(x - 1.0f)), 0, ControllerConnect4::kColumns - 1); }

// The primary pointer: the first finger on the screen, else the left mouse button.
bool PrimaryPointer(engine::Vector2& at) {
  // A finger that is lifting no longer counts as down, which is how Update learns of the release.
  for (const engine::Touch& t : engine::Input::touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) {
      at = t.position;
      return true;
    }
  if (engine::Input::GetMouseButton(0)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    at = {m.x, m.y};
    return true;
  }
  return false;
}

}  // namespace

// Names the first field that fails; an empty string means the template is accepted.
std::string ControllerConnect4::ErroreTemplate() const {
  if (!_gameCamera) return "_gameCamera is missing";
  if (!InputBoard) return "InputBoard is missing";
  if (!InputBoard->GetComponent<engine::Collider>()) return "InputBoard needs a 3D collider";
  for (const auto* p : {&_rPiece, &_bPiece})
    if (!*p || !(*p)->GetComponent<engine::Collider2D>())
      return std::string(p == &_rPiece ? "_rPiece" : "_bPiece") + " needs a disc template with a 2D collider";
  if (!_floatingPiece || _floatingPiece->childCount() < 2) return "_floatingPiece needs two children (red, blue)";
  if (!_winnerLine) return "_winnerLine is missing";
  const auto set = std::count_if(_BoardBackgroudHighlights.begin(), _BoardBackgroudHighlights.end(),
                                 [](const auto& r) { return static_cast<bool>(r); });
  if (_BoardBackgroudHighlights.size() != kColumns || set != kColumns)
    return "_BoardBackgroudHighlights needs " + std::to_string(kColumns) + " highlights, found " + std::to_string(set);
  if (!(_cameraSize > 0)) return "_cameraSize must be above 0";
  if (!(_pinSpeed > 0)) return "_pinSpeed must be above 0";
  return {};
}

void ControllerConnect4::Awake() {
  if (RifiutaTemplate("ControllerConnect4", ErroreTemplate())) return;
  ControllerLivello::Awake();
  Controller* c = controller.get();
  if (CPU && c) c->ShowBannerAd();
  run_.rnd.seed(engine::Random::NextUInt());
  run_.triggerLayer = engine::LayerMask::NameToLayer("Trigger");
  if (run_.triggerLayer < 0) {
    engine::Layers::Define(kTriggerLayerIndex, "Trigger");
    run_.triggerLayer = kTriggerLayerIndex;
  }
  InputBoard->layer = run_.triggerLayer;

  // At gameRotation 0 the camera rolls to -90 degrees, at 90 to -180.
  const float r = -90.0f - gameRotation;
  _gameCamera->transform().SetEulerAngles({0, 0, r});
  if (_exitBlocker && c && c->posizioneEsciInAlto)
    if (engine::Camera* main = engine::Camera::main()) {
      engine::Vector3 p = main->ScreenToWorldPoint(c->posizioneEsciInAlto->position());
      p.z = -7;
      _exitBlocker->SetPosition(p);
      _exitBlocker->SetEulerAngles({0, r, r});
    }
  StartGame();
  _gameCamera->orthographicSize = _cameraSize;
  if (c) {
    c->HideUIPunteggio();
    c->AttivaMenu(Controller::TipoMenuUI::SoloUscita);
    c->MettiUIEsciInAlto();
  }
  // 2D gravity belongs to the whole physics world, not to this game, which is why OnDestroy sets
  // it back.
  engine::Physics2D::SetGravity({0, -_pinSpeed});
  auto material = std::make_shared<engine::PhysicsMaterial2D>();
  material->bounciness = _pinBounciness;
  // Set on the two templates, so the discs CreatePin copies from them carry the same bounce and
  // ring size.
  for (Connect4Pin* pin : {_rPiece.get(), _bPiece.get()}) {
    pin->GetComponent<engine::Collider2D>()->sharedMaterial = material;
    pin->HitEffectSize = _pinHitEffectSize;
  }
}

// The search is joined first because its thread writes into run_. Gravity is put back only if the
// template was accepted, as a refused one left Awake before changing it.
void ControllerConnect4::OnDestroy() {
  StopSearch();
  if (TemplateAccettato()) engine::Physics2D::SetGravity({0, -9.81f});
}

void ControllerConnect4::StopSearch() {
  if (!run_.search) return;
  // The order matters: the flag makes the worker give up, the join waits for it to leave, and only
  // then may the Search it points to be freed. Destroying a thread that is still joinable would
  // end the program.
  run_.search->stop.store(true, std::memory_order_relaxed);
  if (run_.search->worker.joinable()) run_.search->worker.join();
  run_.search.reset();
}

void ControllerConnect4::Dopo(float secondi, std::function<void()> azione) {
  PeltoTween::DelayedCall(&gameObject(), std::move(azione), secondi)->SetOwner(this);
}

void ControllerConnect4::StartGame() {
  // Takes the board's present place as its resting place, so this must run while InputBoard stands
  // there and not while SetInputEnabled has it parked at x = -50.
  run_.defaultInputBoardPos = InputBoard->transform().position();
  run_.isVsAi = CPU;
  for (const auto& pin : run_.placedPinsList)
    if (engine::GameObject* g = pin.get()) engine::DestroyImmediate(g);
  run_.placedPinsList.clear();
  run_.currentTurn = 1;
  // Waiting coroutines go before the board is replaced; one that resumed later could drop a disc
  // into the new match.
  StopAllCoroutines();
  StopSearch();
  run_.lastPlayedCulomn.store(-1, std::memory_order_release);
  run_.board = Connect4Board(kColumns, kRows);
  run_.placedPinMatrix.assign(kColumns, {});
  run_.winnerEnds.clear();
  run_.weAreOnCountDown = true;
  InputBoard->SetActive(false);
}

void ControllerConnect4::Inizializza() {
  canTap = true;
  inizializzato = true;
  ChangeCameraColorAndShowTurnAnimation(run_.currentTurn);
  SetInputEnabled(true, 0);
  run_.weAreOnCountDown = false;
}

void ControllerConnect4::ChangeCameraColorAndShowTurnAnimation(int turn) {
  if (run_.board.Winner()) return;
  if (run_.cameraColorTween) run_.cameraColorTween->Cancella();
  Controller* c = controller.get();
  if (!c) return;
  const Giocatore player = turn == 1 ? Giocatore::ROSSO : Giocatore::BLU;
  if (engine::Camera* cam = _gameCamera.get())
    run_.cameraColorTween = TingiSfondoTelecamera(cam, cam->backgroundColor, turn == 1 ? c->coloreRosso : c->coloreBlu,
                                                  _changeTurnAnimationDuration, _changeTurnAnimationDuration);
  Dopo(_changeTurnAnimationDuration, [this, player] {
    if (Controller* k = controller.get()) k->Turno(player);
  });
}

// Turning input on has two stages: InputBoard is active at once, but reaches its resting place
// only after the delay, so a parked board stays out of reach until then. Turning it off takes
// effect at once.
void ControllerConnect4::SetInputEnabled(bool e, float delay) {
  InputBoard->SetActive(e);
  if (!e) {
    InputBoard->transform().SetPosition({-50, 0, 0});
    return;
  }
  Dopo(delay, [this] {
    if (InputBoard->activeSelf()) InputBoard->transform().SetPosition(run_.defaultInputBoardPos);
  });
}

bool ControllerConnect4::inputEnabled() const {
  // -40 lies between the parked x of -50 and the board's resting place, so an active board still
  // waiting for its delay does not count as enabled.
  return InputBoard && InputBoard->activeSelf() && InputBoard->transform().position().x > -40;
}

void ControllerConnect4::FadeHighlights(int column) {
  for (int i = 0; i < kColumns; ++i) {
    engine::SpriteRenderer* h = _BoardBackgroudHighlights[static_cast<size_t>(i)].get();
    PeltoTween::Colore(h, engine::Color{0, 0, 0, i == column ? 0.5f : 0.0f}, _highlightTime)->SetOwner(this);
  }
  // Forgetting the column lets the sound play again when the same one is touched next.
  if (column < 0) run_.lastHighlightedCol = -1;
}

void ControllerConnect4::ShowFloatingPiece(bool) {
  for (int i = 0; i < _floatingPiece->childCount(); ++i)
    _floatingPiece->GetChild(i)->gameObject().SetActive(i == run_.currentTurn - 1);
}

void ControllerConnect4::Update() {
  if (!TemplateAccettato()) return;
  const bool visible = InputBoard->activeSelf() || run_.weAreOnCountDown;
  engine::Vector2 at;
  if (PrimaryPointer(at)) {
    const engine::Ray ray = _gameCamera->ScreenPointToRay({at.x, at.y, 0});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit) && hit.collider && hit.collider->gameObject().layer == run_.triggerLayer) {
      ShowFloatingPiece(true);
      // Column c is centred at x = c + 1, and the piece is held between 1 and 7. At x = 4.6,
      // ColumnAt rounds 3.6 to column 4.
      const float x = std::clamp(hit.point.x, 1.0f, 7.0f);
      _floatingPiece->SetPosition({x, _pieceStartPosition, _floatingPiece->position().z});
      run_.boardTouched = true;
      const int column = ColumnAt(x);
      FadeHighlights(column);
      if (column != run_.lastHighlightedCol) {
        AudioManagerExtensionMethod::Play(_highlightingColumnSoundEffect, 1, 0, 0.5f, 3, false, true);
        run_.lastHighlightedCol = column;
      }
      _floatingPiece->gameObject().SetActive(visible);
      return;
    }
    // Still pressed but off the board: the touch is forgotten, so lifting there plays nothing.
    if (run_.boardTouched || run_.lastHighlightedCol >= 0) FadeHighlights(-1);
    run_.boardTouched = false;
  } else {
    if (run_.boardTouched) {
      // Must come before the piece returns to x = 4 below, since PinRelease reads the column from
      // where the last touch left it.
      PinRelease();
      FadeHighlights(-1);
    }
    ShowFloatingPiece(false);
  }
  _floatingPiece->SetPosition({4, _pieceStartPosition, _floatingPiece->position().z});
  _floatingPiece->gameObject().SetActive(InputBoard->activeSelf() || run_.weAreOnCountDown);
}

void ControllerConnect4::PinRelease() {
  run_.boardTouched = false;
  PlayTurn(ColumnAt(_floatingPiece->position().x));
}

int ControllerConnect4::SearchDepth() const { return Ai::DepthFor(PrendiIntervalloDifficolta().y); }

int ControllerConnect4::PlayMinMaxAi(const Connect4Board& board) {
  return Ai::ChooseColumn(SearchDepth(), board, run_.rnd);
}

bool ControllerConnect4::PlayTurn(int index) {
  // A won match or a full column leaves everything as it was, and the turn stays with the same
  // player.
  if (run_.board.Winner() || !PlayColumnPlayer(index, run_.currentTurn)) return false;
  if (!run_.isVsAi) return true;
  // An older worker is joined before the slot is reset, so its result cannot arrive later and pass
  // for this turn's.
  StopSearch();
  run_.lastPlayedCulomn.store(-2, std::memory_order_release);
  SetInputEnabled(false, 0);
  auto search = std::make_unique<Search>();
  search->board = run_.board;
  search->depth = SearchDepth();
  Search* s = search.get();
  std::atomic<int>* slot = &run_.lastPlayedCulomn;
  std::mt19937* rnd = &run_.rnd;
  // The worker reads only its own copy and the generator, and writes only the slot; the
  // controller stops and joins it before any of them goes away.
  search->worker = std::thread([s, slot, rnd] {
    const int column = Ai::ChooseColumn(s->depth, s->board, *rnd, &s->stop);
    // -1, given when red has just won or the board is full, is not stored: the slot stays negative
    // and PlayColumnAi drops nothing.
    if (column >= 0 && !s->stop.load(std::memory_order_relaxed)) slot->store(column, std::memory_order_release);
  });
  run_.search = std::move(search);
  StartCoroutine(PlayColumnAi());
  return true;
}

engine::GameObject* ControllerConnect4::CreatePin(int turn, int column) {
  Connect4Pin* model = (turn == 1 ? _rPiece : _bPiece).get();
  engine::GameObject* g = engine::Instantiate(model->gameObject(), {column + 1.0f, _pieceStartPosition, 0},
                                              engine::Quaternion::identity(), &transform());
  g->SetActive(true);
  if (Connect4Pin* pin = g->GetComponent<Connect4Pin>())
    pin->AudioPlayAction = [this] {
      AudioManagerExtensionMethod::Play(_pinHittingBottomSoundEffect, run_.currentTurn == 1 ? 1.0f : 1.2f, 0, 0.5f, 3,
                                        false, true);
    };
  engine::Ref<engine::GameObject> ref(g);
  // placedPinsList keeps drop order, its back() being the disc the coroutines wait for;
  // placedPinMatrix stacks each column from the bottom up, as DrawWinnerLine expects.
  run_.placedPinsList.push_back(ref);
  run_.placedPinMatrix[static_cast<size_t>(column)].push_back(ref);
  return g;
}

bool ControllerConnect4::Landed(const engine::Ref<engine::GameObject>& pin) const {
  engine::GameObject* g = pin.get();
  const Connect4Pin* p = g ? g->GetComponent<Connect4Pin>() : nullptr;
  // A disc that is gone or has no Connect4Pin counts as landed, so no turn waits for it for ever.
  return !p || p->HasCollided();
}

bool ControllerConnect4::PlayColumnPlayer(int index, int currentTurn) {
  if (!run_.board.DropCoin(currentTurn, index)) return false;
  CreatePin(currentTurn, index);
  if (CheckGameEnd()) {
    EndGame();
  } else {
    SetInputEnabled(false, 0);
    StartCoroutine(SetInputActiveAfterPinHitBottom());
  }
  return true;
}

engine::Routine ControllerConnect4::SetInputActiveAfterPinHitBottom() {
  const engine::Ref<engine::GameObject> last = run_.placedPinsList.back();
  engine::WaitUntil landed{[this, last] { return Landed(last); }};
  co_await landed;
  co_await engine::WaitForSeconds{_waitAfterPinHitsTheBottom};
  // Against the computer PlayColumnAi opens the input instead, after blue's disc has landed.
  if (!run_.isVsAi) SetInputEnabled(true, _delayForEnablingInputAfterTurnAnimation);
  run_.currentTurn = run_.currentTurn == 1 ? 2 : 1;
  ChangeCameraColorAndShowTurnAnimation(run_.currentTurn);
}

engine::Routine ControllerConnect4::PlayColumnAi() {
  const engine::Ref<engine::GameObject> redPin = run_.placedPinsList.back();
  engine::WaitUntil redLanded{[this, redPin] { return Landed(redPin); }};
  co_await redLanded;
  co_await engine::WaitForSeconds{_waitAfterPinHitsTheBottom};
  // This extra second lets SetInputActiveAfterPinHitBottom, which has the same two waits, pass the
  // turn from 1 to 2 first; the flip further down then brings it from 2 back to 1.
  co_await engine::WaitForSeconds{1};
  // The search has had the whole fall and both waits; only a search slower than that holds the
  // computer's pin, so the game's timing does not depend on how fast this machine searched.
  int column = -1;
  for (;;) {
    column = run_.lastPlayedCulomn.load(std::memory_order_acquire);
    if (column >= 0) break;
    co_await engine::WaitForEndOfFrame{};
  }
  // Storing the column is the worker's last step, so this join is short; it is still needed before
  // the thread object goes.
  if (run_.search && run_.search->worker.joinable()) run_.search->worker.join();
  run_.search.reset();
  run_.board.DropCoin(2, column);
  CreatePin(2, column);
  const engine::Ref<engine::GameObject> bluePin = run_.placedPinsList.back();
  engine::WaitUntil blueLanded{[this, bluePin] { return Landed(bluePin); }};
  co_await blueLanded;
  co_await engine::WaitForSeconds{_waitAfterPinHitsTheBottom};
  run_.currentTurn = run_.currentTurn == 1 ? 2 : 1;
  ChangeCameraColorAndShowTurnAnimation(run_.currentTurn);
  SetInputEnabled(true, _delayForEnablingInputAfterTurnAnimation);
  // Comes after input is enabled, so that EndGame has the last word and turns it off again.
  if (CheckGameEnd()) EndGame();
}

bool ControllerConnect4::CheckGameEnd() { return run_.board.Winner().has_value() || run_.board.IsFull(); }

// Fixes the line's ends now and schedules the rest: the line after 1 second when someone won, the
// result after _delayBeforeWinnerAnimation. A draw passes no winner to Vittoria and wipes the
// discs.
void ControllerConnect4::EndGame() {
  const std::optional<int> winner = run_.board.Winner();
  if (winner) run_.winnerEnds = run_.board.ReturnWinnerPins();
  SetInputEnabled(false, 0);
  Dopo(_delayBeforeWinnerAnimation, [this, winner] {
    if (winner) {
      Vittoria(*winner == 1 ? Giocatore::ROSSO : Giocatore::BLU, 1);
    } else {
      PlayWipeAnimation();
      Vittoria(std::nullopt, 1);
    }
  });
  if (winner) Dopo(1, [this] { DrawWinnerLine(); });
}

void ControllerConnect4::DrawWinnerLine() {
  if (run_.winnerEnds.size() != 2) return;
  auto disc = [this](const Connect4Board::Cell& cell) -> engine::GameObject* {
    const auto& list = run_.placedPinMatrix[static_cast<size_t>(cell.first)];
    // The list runs from the bottom up while rows count from the top: row kRows - 1 is entry 0,
    // the row above it entry 1.
    const int i = kRows - 1 - cell.second;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
  };
  engine::GameObject* a = disc(run_.winnerEnds[0]);
  engine::GameObject* b = disc(run_.winnerEnds[1]);
  if (!a || !b) return;
  const engine::Vector3 pa = a->transform().position(), pb = b->transform().position();
  _winnerLine->gameObject().SetActive(true);
  // The line sits midway between the end discs: ends at x = 1 and 4 in one row give centre 2.5 and
  // length 3.
  _winnerLine->SetPosition({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, _winnerLine->position().z});
  _winnerLine->SetLocalScale({0, 0.2f, 1});
  // Horizontal, 90, becomes 0 and vertical, 0, becomes -90; 45 becomes -45, falling to the right,
  // and -45 becomes -135, falling to the left.
  _winnerLine->SetLocalEulerAngles({0, 0, static_cast<float>(run_.board.WinningRotation - 90)});
  const float length = engine::Vector2(pb.x - pa.x, pb.y - pa.y).magnitude();
  PeltoTween::Scala(&_winnerLine->gameObject(), engine::Vector3{length, 0.2f, 1}, 0.25f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)
      ->SetOwner(this);
  AudioManagerExtensionMethod::Play(_winnerLineSoundEffect);
}

void ControllerConnect4::PlayWipeAnimation() {
  // A draw clears the board: every disc shrinks away before the result.
  for (const auto& pin : run_.placedPinsList)
    if (engine::GameObject* g = pin.get()) PeltoTween::Scala(g, 0.0f, 1)->SetOwner(this);
}

void ControllerConnect4::Reflect(engine::Reflector<ControllerConnect4>& r) {
  ENGINE_FIELDS(r, _highlightTime, _pieceStartPosition, _cameraSize, _pinSpeed, _pinBounciness,
                _changeTurnAnimationDuration, _pinHitEffectSize, _waitAfterPinHitsTheBottom,
                _delayBeforeWinnerAnimation, _delayForEnablingInputAfterTurnAnimation, _gameCamera, InputBoard,
                _rPiece, _bPiece, _floatingPiece, _winnerLine, _BoardBackgroudHighlights,
                _pinHittingBottomSoundEffect, _highlightingColumnSoundEffect, _winnerLineSoundEffect, _exitBlocker);
  // _cameraSize and _pinSpeed get no range here; ErroreTemplate refuses them at or below 0.
  r.Limit(&ControllerConnect4::_highlightTime, 0, 10)
      .Limit(&ControllerConnect4::_changeTurnAnimationDuration, 0, 10)
      .Limit(&ControllerConnect4::_waitAfterPinHitsTheBottom, 0, 10)
      .Limit(&ControllerConnect4::_delayBeforeWinnerAnimation, 0, 10)
      .Limit(&ControllerConnect4::_delayForEnablingInputAfterTurnAnimation, 0, 10)
      .Limit(&ControllerConnect4::_pinBounciness, 0, 1);
}

}  // namespace Quorvane::Vessaros::Connect4

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Connect4::ControllerConnect4, Quorvane::Vessaros::ControllerLivello)

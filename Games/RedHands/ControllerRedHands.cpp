/*
 * Runs a slapping duel in which one player attacks and the other dodges. Touches, keys and the
 * computer's timers all reach GameAction, which starts a slap or a dodge depending on whose turn
 * it is. Either one opens a window that lasts until reviewActionTime; halfway through the slap
 * CheckHit only records whether it landed, and Update calls ActionsReview when the window ends to
 * give the point or swap the roles. Red is index 0 and blue index 1 in every pair, and _turn and
 * _counterTurn must be kept in step with GiacatoreTurn.
 */
#include "Games/RedHands/ControllerRedHands.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::RedHands {

namespace {

constexpr float kScalaRiposo = 0.28f;  // a hand's scale at rest

size_t I(int p) { return static_cast<size_t>(p); }

template <class T>
std::string ErroreCoppia(const char* nome, const std::vector<engine::Ref<T>>& v) {
  // The size is tested first, so the loop can index both entries. The rest of the class then
  // indexes and dereferences these pairs without testing them.
  if (v.size() != 2) return std::string(nome) + " needs 2 entries (red, blue), found " + std::to_string(v.size());
  for (size_t i = 0; i < 2; ++i)
    if (!v[i]) return std::string(nome) + "[" + std::to_string(i) + "] is missing";
  return {};
}

}  // namespace

float ControllerRedHands::Adesso() { return static_cast<float>(engine::Time::time()); }

engine::Vector3 ControllerRedHands::Riposo(int p) const { return _handPoses[I(p)]->position(); }

std::string ControllerRedHands::ErroreTemplate() const {
  // All the pairs are examined before the first message is returned, so the order of this list
  // decides which fault is reported.
  const std::pair<const char*, std::string> coppie[] = {
      {"_hands", ErroreCoppia("_hands", _hands)},
      {"_handShadows", ErroreCoppia("_handShadows", _handShadows)},
      {"_handRedSpots", ErroreCoppia("_handRedSpots", _handRedSpots)},
      {"_turnIndicators", ErroreCoppia("_turnIndicators", _turnIndicators)},
      {"_touchInputs", ErroreCoppia("_touchInputs", _touchInputs)},
      {"_handPoses", ErroreCoppia("_handPoses", _handPoses)},
      {"_handOutsideScreenPoses", ErroreCoppia("_handOutsideScreenPoses", _handOutsideScreenPoses)}};
  for (const auto& [nome, errore] : coppie)
    if (!errore.empty()) return errore;
  if (!_touchCanvas) return "_touchCanvas is missing";
  if (!_gameCamera) return "_gameCamera is missing";
  if (!_hitPrefab) return "_hitPrefab is missing";
  // UpdateRedSpotSize divides by the difference of these two: 10 and 3 spread the growth over 7
  // steps, equal values would divide by 0.
  if (_finishScore <= _redSpotShowAfterHowManyHits)
    return "_finishScore must be above _redSpotShowAfterHowManyHits (" + std::to_string(_redSpotShowAfterHowManyHits) +
           "), found " + std::to_string(_finishScore);
  if (!(_hitAnimationLength > 0)) return "_hitAnimationLength must be above 0";
  if (!(_dodgeAnimationLength > 0)) return "_dodgeAnimationLength must be above 0";
  // Against the computer every slap lasts y x 5 s of the setting's range.
  float piuLungo = 0;
  for (const engine::Vector2& r : {intervalloDifficoltaEasy, intervalloDifficoltaMedium, intervalloDifficoltaHard})
    piuLungo = std::max(piuLungo, r.y * 5);
  // The computer plans its next slap from CheckHit, half a slap after the start. Another 0.6 of a
  // slap makes 1.1, exactly the cool-down in GameAction, so a shorter pause could have its slap
  // refused, and nothing would plan another. With a range whose y is 0.2 the slap lasts 1 s and
  // the minimum must exceed 0.6 s.
  if (!(_attackAttemptDelay.x > 0.6f * piuLungo) || _attackAttemptDelay.y < _attackAttemptDelay.x)
    return "_attackAttemptDelay needs 0.6 x the longest slap (" + std::to_string(0.6f * piuLungo) +
           " s) < min <= max";
  // SetRandomDodgeTimer indexes this list by difficulty, so a shorter one would be read past its
  // end.
  if (_randomDodgeTimeRange.size() != 3)
    return "_randomDodgeTimeRange needs 3 entries (Easy, Medium, Hard), found " +
           std::to_string(_randomDodgeTimeRange.size());
  for (size_t i = 0; i < 3; ++i)
    if (!(_randomDodgeTimeRange[i].x >= 0 && _randomDodgeTimeRange[i].x <= _randomDodgeTimeRange[i].y))
      return "_randomDodgeTimeRange[" + std::to_string(i) + "] needs 0 <= min <= max";
  return {};
}

void ControllerRedHands::Awake() {
  if (RifiutaTemplate("ControllerRedHands", ErroreTemplate())) return;
  ControllerLivello::Awake();
  _isHitDone = _isDodging = _turnChanging = _actionStarted = _wrongDodge = _hit = _miss = false;
  _scores = std::vector<int>(2, 0);
  _timesGotHit = std::vector<int>(2, 0);
  isTheArrowUpdated = std::vector<bool>(2, false);
  // Hidden until UpdateRedSpotSize finds enough hits on that hand.
  for (const auto& s : _handRedSpots) s->SetActive(false);
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInCentro();
    c->MettiUIPunteggioInCentro();
  }
  const int a = engine::Random::Range(0, 2);
  // The cast relies on ROSSO being 0 and BLU being 1, the same mapping that GameAction and
  // ChangeTurn use in the other direction. `1 - a` is then the other player.
  GiacatoreTurn = static_cast<Giocatore>(a);
  _turn = a;
  GiacatoreCounterTurn = static_cast<Giocatore>(1 - a);
  _counterTurn = 1 - a;
  PeltoTween::Colore(_turnIndicators[I(_turn)].get(), _arrowColorWhenTurn, 0.2f);
  PeltoTween::Colore(_turnIndicators[I(_counterTurn)].get(), _arrowColorWhenDisabled, 0.2f);
  // Blue belongs to the computer, so its touch area is switched off.
  if (CPU) _touchInputs[1]->SetActive(false);
  UpdateHandSortingLayer();
}

void ControllerRedHands::Inizializza() {
  if (!TemplateAccettato()) return;
  ControllerLivello::Inizializza();
  Init();
}

// Starts what depends on the difficulty and on who attacks first. The range's x is a fraction, so
// 0.4 becomes a 40 percent chance to dodge. When the computer opens, its first pause starts only
// after the camera has had time to move.
void ControllerRedHands::Init() {
  _dodgeSuccessPercentage = PrendiIntervalloDifficolta().x * 100;
  MuoviTelecamera();
  if (CPU && GiacatoreTurn == Giocatore::BLU)
    PeltoTween::DelayedCall(&gameObject(), [this] { HitCpu(); }, changeTurnAnimationDuration);
  // Update leaves the arrows alone until this is set.
  _initalized = true;
}

void ControllerRedHands::MuoviTelecamera() {
  engine::Camera* cam = _gameCamera.get();
  if (!cam) return;
  // The vertical offset is mirrored by side: an authored 0.5 puts the camera at 0.5 for blue and
  // at -0.5 for red. Its depth is kept.
  const float y = GiacatoreTurn == Giocatore::BLU ? _attackerPosOffset.y : -_attackerPosOffset.y;
  PeltoTween::Muovi(&cam->gameObject(), {_attackerPosOffset.x, y, cam->transform().position().z},
                    changeTurnAnimationDuration);
}

// Takes a plain number, so any value other than 0 and 1 is dropped before the cast.
void ControllerRedHands::Hit(int player) {
  if (!TemplateAccettato() || (player != 0 && player != 1)) return;
  GameAction(static_cast<Giocatore>(player));
}

void ControllerRedHands::GameAction(Giocatore player) {
  if (!TemplateAccettato()) return;
  // Worked out again from the enum on each action, because the methods called below index the
  // pairs with these two.
  _turn = GiacatoreTurn == Giocatore::BLU ? 1 : 0;
  _counterTurn = 1 - _turn;
  const float t = Adesso();
  // With a slap of 0.5 s the next one is accepted only after more than 0.55 s. A miss moves
  // _lastTimeHit forward in CheckHit, which lengthens the wait.
  if (player == GiacatoreTurn) {
    // A slap inside the cool-down does nothing, not even the computer's answer.
    if (!(t > _lastTimeHit + 1.1f * _hitAnimationLength)) return;
    StartHit(_turn);
    if (CPU && GiacatoreTurn == Giocatore::ROSSO) {
      const int r = engine::Random::Range(0, 101);
      // At 40 percent a draw of 39 dodges and a draw of 40 does not.
      if (_dodgeSuccessPercentage > static_cast<float>(r) && !_isDodging) {
        const int difensore = _counterTurn;
        // StartHit has just made the dodge half as long as the slap. For a slap of 1 s the dodge
        // starts at 0.25 s and spends 0.25 s going out, so the hand is fully away at 0.5 s, the
        // moment CheckHit judges. The defender is copied so that the delayed call doesn't depend
        // on later changes to _counterTurn.
        PeltoTween::DelayedCall(&gameObject(), [this, difensore] { StartDodge(difensore); }, 0.25f * _hitAnimationLength);
      }
    }
    return;
  }
  // Dodging is allowed even when no slap is coming; StartDodge marks that as a mistake.
  if (t > _lastTimeDodge + _disableInputAfterDodgeForSeconds) StartDodge(static_cast<int>(player));
}

// Only the first action of an exchange clears the flags. A slap that answers an early dodge joins
// the open window, and must not wipe the _wrongDodge already recorded.
void ControllerRedHands::ApriFinestra() {
  if (_actionStarted) return;
  _actionStarted = true;
  _wrongDodge = _hit = _miss = false;
}

void ControllerRedHands::StartHit(int p) {
  Segna(p);
  // Once someone has reached the final score, no further slap starts.
  if (_scores[0] >= _finishScore || _scores[1] >= _finishScore) return;
  ApriFinestra();
  // Against the computer the difficulty overrides the authored lengths: a y of 0.2 gives a slap of
  // 1 s and a dodge of 0.5 s.
  if (CPU) {
    _hitAnimationLength = PrendiIntervalloDifficolta().y * 5;
    _dodgeAnimationLength = _hitAnimationLength * 0.5f;
  }
  const float h = _hitAnimationLength;
  const float t = Adesso();
  // The window can only grow. A dodge at 0 s lasting 0.5 s followed by a slap at 0.3 s lasting 1 s
  // moves the review to 1.3 s, and a shorter action that starts later can't bring it forward.
  reviewActionTime = std::max<float>(reviewActionTime, t + h);
  _lastTimeHit = t;
  _isHitDone = false;
  _isHitStarted = true;
  engine::GameObject* mano = _hands[I(p)].get();
  const int difensore = _counterTurn;
  // The move: onto the defender's rest pose, the judgement, and back home.
  PeltoTween::Muovi(mano, Riposo(difensore), h / 2)
      ->SetCurvaAnimazione(_handAttackForwardMoveCurve)
      ->SetOnComplete([this, p, h] {
        // Has to run before _isHitDone is set, because CheckHit accepts a hit only while that flag
        // is false; the other way round, every slap would miss.
        CheckHit();
        _isHitDone = true;
        PeltoTween::Muovi(_hands[I(p)].get(), Riposo(p), h / 2)
            ->SetCurvaAnimazione(_handAttackReturnMoveCurve)
            ->SetOnComplete([this, p] {
              // The slap counts as under way until the hand is home, so a dodge during its return
              // is not a wrong one.
              _isHitStarted = false;
              Segna(p);
            });
      });
  // The swell: lifted and put down on the way out, and again on the way back.
  const float alto = _scaleSize * kScalaRiposo;
  PeltoTween::Scala(mano, alto, h / 4)
      ->SetCurvaAnimazione(_handAttackScaleForwardScaleUpCurve)
      ->SetOnComplete([this, p, h, alto] {
        PeltoTween::Scala(_hands[I(p)].get(), kScalaRiposo, h / 4)
            ->SetCurvaAnimazione(_handAttackScaleForwardScaleDownCurve)
            ->SetOnComplete([this, p, h, alto] {
              PeltoTween::Scala(_hands[I(p)].get(), alto, h / 4)
                  ->SetCurvaAnimazione(_handAttackScaleReturnScaleUpCurve)
                  ->SetOnComplete([this, p, h] {
                    PeltoTween::Scala(_hands[I(p)].get(), kScalaRiposo, h / 4)
                        ->SetCurvaAnimazione(_handAttackScaleReturnScaleDownCurve);
                  });
            });
      });
  // The shadow swings away from the hand as it rises.
  const float angolo = p == 0 ? -30.0f : 30.0f;
  PeltoTween::RuotaZ(_handShadows[I(p)].get(), angolo, h / 2)
      ->SetCurvaAnimazione(_shadowRotationForwardCurve)
      ->SetOnComplete([this, p, h, angolo] {
        // When this half ends the angles are set to zero outright, so no leftover turn is carried
        // into the next slap.
        PeltoTween::RuotaZ(_handShadows[I(p)].get(), angolo, h / 2)
            ->SetCurvaAnimazione(_shadowRotationReturnCurve)
            ->SetOnComplete([this, p] { _handShadows[I(p)]->transform().SetLocalEulerAngles({0, 0, 0}); });
      });
}

void ControllerRedHands::StartDodge(int p) {
  ApriFinestra();
  const float t = Adesso();
  reviewActionTime = std::max<float>(reviewActionTime, t + _dodgeAnimationLength);
  _lastTimeDodge = t;
  _isDodging = true;
  // Without a slap under way the dodge is a mistake. It gives the attacker a point at the review,
  // unless a slap in the same window misses.
  if (!_isHitStarted) _wrongDodge = true;
  const float d = _dodgeAnimationLength;
  // The outward movement is kept so that CheckHit can cut it short. The return begins when it
  // completes, and _isDodging stays set until the hand is home.
  _dodgeTween = PeltoTween::Muovi(_hands[I(p)].get(), _handOutsideScreenPoses[I(p)]->position(), d / 2)
                    ->SetCurvaAnimazione(_handDodgeCurve)
                    ->SetOnComplete([this, p, d] {
                      PeltoTween::Muovi(_hands[I(p)].get(), Riposo(p), d / 2)->SetOnComplete([this] { _isDodging = false; });
                    });
}

// Judges by where the defender's hand is, not by whether a dodge was started, so one that began
// too late is still hit. With a required distance of 1, a hand 0.4 from its rest pose is struck
// and one at 1.5 has escaped. Depth is left out of the measure.
void ControllerRedHands::CheckHit() {
  engine::GameObject* difensore = _hands[I(_counterTurn)].get();
  engine::Vector3 scarto = difensore->transform().position() - Riposo(_counterTurn);
  scarto.z = 0;
  if (!_isHitDone && scarto.magnitude() < _xDistanceRequiredForDodging) {
    // The outward movement is cancelled before the hand is sent home, or the two would pull it in
    // different directions.
    if (_dodgeTween) PeltoTween::Cancella(_dodgeTween);
    PeltoTween::Muovi(difensore, Riposo(_counterTurn), 0.1f)->SetCancellaTweenSimili(true);
    // Cleared by hand, because the end of the interrupted dodge, where StartDodge clears it, may
    // not come.
    _isDodging = false;
    // Being struck restarts the pause before the next dodge, as a dodge of one's own would.
    _lastTimeDodge = Adesso();
    AudioManagerExtensionMethod::Play(_hitAudio);
    const engine::Vector3 dove = difensore->transform().position();
    if (VFXManager::IsCreato())
      VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, dove, _hitEffectSize * 0.1f, 100);
    if (engine::GameObject* effetto = engine::Instantiate(*_hitPrefab, dove, engine::Quaternion::identity(), &transform())) {
      effetto->SetActive(true);
      engine::Destroy(effetto, 1);
    }
    CameraShake();
    // Only noted here; the point is given by ActionsReview when the window ends.
    _hit = true;
    ++_timesGotHit[I(_counterTurn)];
    UpdateRedSpotSize();
    // Keeps the computer attacking after a hit. After a miss the roles change, and ChangeTurn
    // plans what comes next.
    if (CPU && GiacatoreTurn == Giocatore::BLU) HitCpu();
    return;
  }
  AudioManagerExtensionMethod::Play(_dodgeAudio);
  _miss = true;
  // Moves the time of the last slap into the future: 10 s with a wait of 1 becomes 11. This holds
  // back both the next slap and the arrow's enabled colour.
  _lastTimeHit += _waitForSecondsAfterSuccessfulDodge;
}

void ControllerRedHands::ActionsReview() {
  // A slap that missed excuses a dodge begun too early, so the turn changes and no point is given.
  if (_miss) _wrongDodge = false;
  // A hit and a wrong dodge in the same window are worth one point together.
  if (_hit || _wrongDodge) {
    ++_scores[I(_turn)];
    AumentaPunteggioGiocatore(GiacatoreTurn, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  } else if (_miss) {
    ChangeTurn();
  }
  // Closes the window, so Update reviews each exchange once and the next action starts with clear
  // flags.
  _actionStarted = false;
  CheckGameEnd();
}

void ControllerRedHands::CheckGameEnd() {
  for (int p = 0; p < 2; ++p) {
    if (_scores[I(p)] < _finishScore) continue;
    for (const auto& area : _touchInputs) area->SetActive(false);
    Vittoria(static_cast<Giocatore>(p), 1);
  }
}

// Works in two delays with the touch canvas off throughout. With waits of 0.5 s, then 0.8 s for
// the camera and 0.2 s before input, touches come back 1.5 s after the miss.
void ControllerRedHands::ChangeTurn() {
  _turnChanging = true;
  _touchCanvas->SetActive(false);
  PeltoTween::DelayedCall(&gameObject(), [this] {
    // The roles are swapped only after the first delay, so whatever runs in the meantime still
    // sees the old attacker. The indices follow at once because the sorting of the hands reads
    // them.
    std::swap(GiacatoreTurn, GiacatoreCounterTurn);
    _turn = GiacatoreTurn == Giocatore::BLU ? 1 : 0;
    _counterTurn = 1 - _turn;
    Segna(0);
    Segna(1);
    UpdateHandSortingLayer();
    MuoviTelecamera();
    if (CPU) {
      // The computer either plans a slap as the new attacker or arms a flinch as the new defender.
      if (GiacatoreTurn == Giocatore::BLU) HitCpu();
      else SetRandomDodgeTimer();
    }
    PeltoTween::DelayedCall(&gameObject(), [this] {
      _touchCanvas->SetActive(true);
      _turnChanging = false;
      Segna(0);
      Segna(1);
    }, changeTurnAnimationDuration + _inputEnableDelayAfterChangeTurn);
  }, _waitForSecondsAfterSuccessfulDodge);
}

void ControllerRedHands::CameraShake() { Scossa(0); }

// Plays one step of the shake and calls itself for the next when the movement ends; step 4 stops
// the chain. The offsets add up to 0, taking the camera to 0.1, -0.1, 0.05 and back to where it
// started in about 0.13 s.
void ControllerRedHands::Scossa(int passo) {
  static constexpr float kPassi[] = {0.1f, -0.2f, 0.15f, -0.05f};
  engine::Camera* cam = _gameCamera.get();
  if (!cam || passo >= 4) return;
  const float x = cam->transform().position().x + kPassi[passo];
  Tween::Ptr t = PeltoTween::MuoviX(&cam->gameObject(), x, 0.1f / 3);
  if (passo == 3) t->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  t->SetOnComplete([this, passo] { Scossa(passo + 1); });
}

void ControllerRedHands::UpdateRedSpotSize() {
  const size_t d = I(_counterTurn);
  if (_timesGotHit[d] < _redSpotShowAfterHowManyHits) return;
  engine::GameObject* macchia = _handRedSpots[d].get();
  macchia->SetActive(true);
  // The growth is spread over the hits left before the final score: from size 1 to 2, with a final
  // score of 10 and the mark shown from hit 3, each hit adds 1/7.
  const engine::Vector2 passo =
      (_redSpotsMaxSize - _redSpotsStartSize) / static_cast<float>(_finishScore - _redSpotShowAfterHowManyHits);
  const engine::Vector3 s = macchia->transform().localScale();
  macchia->transform().SetLocalScale({s.x + passo.x, s.y + passo.y, s.z});
}

void ControllerRedHands::UpdateHandSortingLayer() {
  for (int p = 0; p < 2; ++p) {
    // The attacker's hand is drawn above the one it strikes. A sorting group takes precedence over
    // a single sprite, and a hand with neither is left as it is.
    const int ordine = p == _turn ? 2 : 1;
    engine::GameObject* mano = _hands[I(p)].get();
    if (auto* gruppo = mano->GetComponent<engine::SortingGroup>()) gruppo->sortingOrder = ordine;
    else if (auto* sprite = mano->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = ordine;
  }
}

void ControllerRedHands::HitCpu() {
  const float attesa = engine::Random::Range(_attackAttemptDelay.x, _attackAttemptDelay.y);
  // Goes through GameAction, so the cool-down binds the computer as it does a player.
  PeltoTween::DelayedCall(&gameObject(), [this] { GameAction(GiacatoreTurn); }, attesa);
}

void ControllerRedHands::SetRandomDodgeTimer() {
  // Anything other than Medium and Hard uses the first entry.
  const size_t i = impostazioneDifficolta == Difficolta::Medium ? 1 : impostazioneDifficolta == Difficolta::Hard ? 2 : 0;
  _randomDodgeTime = Adesso() + engine::Random::Range(_randomDodgeTimeRange[i].x, _randomDodgeTimeRange[i].y);
  // Arms a single flinch, which Update spends.
  _cpuHasDodgeCharged = true;
}

void ControllerRedHands::AggiornaFrecce() {
  const size_t attaccante = I(_turn), difensore = I(_counterTurn);
  // A colour change is started only when the flag is down; otherwise a new one would begin every
  // frame and the fade would keep restarting.
  if (!isTheArrowUpdated[attaccante]) {
    isTheArrowUpdated[attaccante] = true;
    // Strictly later than the last slap, so in the frame where a slap starts the two times are
    // equal and the arrow takes the waiting colour.
    const bool pronto = Adesso() > _lastTimeHit && !_turnChanging;
    PeltoTween::Colore(_turnIndicators[attaccante].get(), pronto ? _arrowColorWhenTurnAndEnabled : _arrowColorWhenTurn,
                       0.2f);
  }
  if (!isTheArrowUpdated[difensore]) {
    isTheArrowUpdated[difensore] = true;
    PeltoTween::Colore(_turnIndicators[difensore].get(), _arrowColorWhenDisabled, 0.2f);
  }
}

void ControllerRedHands::Update() {
  if (!TemplateAccettato()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) GameAction(Giocatore::ROSSO);
  if (engine::Input::GetKeyDown(engine::KeyCode::W)) GameAction(Giocatore::BLU);
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) ChangeTurn();
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) CameraShake();
  if (_initalized) AggiornaFrecce();
  if (_actionStarted && Adesso() >= reviewActionTime) ActionsReview();
  // The computer's flinch, held until red has a point and is not one from the end.
  if (CPU && _cpuHasDodgeCharged && Adesso() >= _randomDodgeTime && !_isHitStarted && !_turnChanging &&
      GiacatoreTurn == Giocatore::ROSSO && _scores[0] >= 1 && _scores[0] < _finishScore - 1) {
    // Disarmed before acting, so one charge gives one flinch. Passing the defender makes
    // GameAction take its dodge branch, and as no slap is under way StartDodge counts it as wrong,
    // which offers red a point.
    _cpuHasDodgeCharged = false;
    GameAction(GiacatoreCounterTurn);
  }
}

void ControllerRedHands::Reflect(engine::Reflector<ControllerRedHands>& r) {
  ENGINE_FIELDS(r, _finishScore, _hitAnimationLength, _dodgeAnimationLength, _disableInputAfterDodgeForSeconds,
                _waitForSecondsAfterSuccessfulDodge, _inputEnableDelayAfterChangeTurn, changeTurnAnimationDuration,
                _xDistanceRequiredForDodging, _attackerPosOffset, _scaleSize, _hitEffectSize,
                _redSpotShowAfterHowManyHits, _redSpotsStartSize, _redSpotsMaxSize, _attackAttemptDelay,
                _randomDodgeTimeRange, _hands, _handShadows, _handRedSpots, _touchInputs, _turnIndicators, _handPoses,
                _handOutsideScreenPoses, _touchCanvas, _gameCamera, _hitPrefab, _hitAudio, _dodgeAudio,
                _arrowColorWhenDisabled, _arrowColorWhenTurn, _arrowColorWhenTurnAndEnabled,
                _handAttackForwardMoveCurve, _handAttackReturnMoveCurve, _handAttackScaleForwardScaleUpCurve,
                _handAttackScaleForwardScaleDownCurve, _handAttackScaleReturnScaleUpCurve,
                _handAttackScaleReturnScaleDownCurve, _shadowRotationForwardCurve, _shadowRotationReturnCurve,
                _handDodgeCurve);
  // Registered by name, so that the touch areas can call it with the player's number.
  r.Method("Hit", &ControllerRedHands::Hit);
}

}  // namespace Quorvane::Vessaros::RedHands

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::RedHands::ControllerRedHands, Quorvane::Vessaros::ControllerLivello)

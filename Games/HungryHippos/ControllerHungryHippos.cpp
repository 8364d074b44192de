/*
 * Runs a pond where two hippos lunge at coloured balls. Update drops balls on a timer, nudges slow
 * ones and plays the blue side for the computer; MoveHippo performs a lunge, and HippoAte scores a
 * ball, removes it and ends the game at maxScore. In the paired vectors index 0 is red and 1 is
 * blue. _balls and eachBallColorCount describe the same pond, so SpawnBall and DestroyBall change
 * them together. Awake prepares the state, but eating and the computer's play wait until
 * Inizializza sets _isGameRunning.
 */
#include "Games/HungryHippos/ControllerHungryHippos.h"

#include <algorithm>
#include <memory>

#include "Games/HungryHippos/HippoHead.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::HungryHippos {

namespace {

// Converts the int player numbers and counts for vector indexing. A negative value would become a
// huge index, so it must be ruled out before the call.
size_t I(int p) { return static_cast<size_t>(p); }

float Adesso() { return static_cast<float>(engine::Time::time()); }

// Returns an empty string for a usable pair. The size has to be exactly two because the rest of
// the class indexes these vectors with 0 and 1 without checking again.
template <class T>
std::string ErroreCoppia(const char* nome, const std::vector<engine::Ref<T>>& v) {
  if (v.size() != 2) return std::string(nome) + " needs 2 entries (red, blue), found " + std::to_string(v.size());
  for (size_t i = 0; i < 2; ++i)
    if (!v[i]) return std::string(nome) + "[" + std::to_string(i) + "] is missing";
  return {};
}

// Makes a new material on each call, so the colliders set up in Awake do not share one. With zero
// friction, contact with a wall does not drag on a ball sliding along it.
std::shared_ptr<engine::PhysicsMaterial2D> Materiale(float rimbalzo) {
  auto m = std::make_shared<engine::PhysicsMaterial2D>();
  m->name = "HippoPond";
  m->bounciness = rimbalzo;
  m->friction = 0;
  return m;
}

}  // namespace

std::string ControllerHungryHippos::ErroreTemplate() const {
  // The pairs are checked first because the loop below dereferences _ballPrefab[i] and _hippos[i]
  // directly.
  const std::string coppie[] = {ErroreCoppia("_hipppoIdealPoses", _hipppoIdealPoses), ErroreCoppia("_hippos", _hippos),
                                ErroreCoppia("_defaultColliders", _defaultColliders),
                                ErroreCoppia("_headCloseMouth", _headCloseMouth),
                                ErroreCoppia("_headOpenMouth", _headOpenMouth), ErroreCoppia("_waterPoses", _waterPoses),
                                ErroreCoppia("_ballPrefab", _ballPrefab)};
  for (const std::string& e : coppie)
    if (!e.empty()) return e;
  const char* tag[] = {"Rosso", "Blu"};
  for (size_t i = 0; i < 2; ++i) {
    const std::string nome = "_ballPrefab[" + std::to_string(i) + "]";
    // Colours are told apart by tag after spawning. If prefab 0 were not tagged Rosso, a ball
    // chosen as red would be counted and scored as something else.
    if (!_ballPrefab[i]->CompareTag(tag[i])) return nome + " must be tagged \"" + tag[i] + "\"";
    if (!_ballPrefab[i]->GetComponent<engine::Rigidbody2D>() || !_ballPrefab[i]->GetComponent<engine::Collider2D>())
      return nome + " needs a Rigidbody2D and a collider";
    // Awake repeats this lookup and uses the result without a null test, so it relies on this
    // check.
    if (!_hippos[i]->GetComponentInChildren<HippoHead>(true))
      return "_hippos[" + std::to_string(i) + "] needs a HippoHead";
  }
  // SpawnBall draws a random index into this list, which needs at least one entry.
  if (_ballsSpawnLocations.empty()) return "_ballsSpawnLocations is empty";
  for (size_t i = 0; i < _ballsSpawnLocations.size(); ++i)
    if (!_ballsSpawnLocations[i]) return "_ballsSpawnLocations[" + std::to_string(i) + "] is missing";
  // These references are later dereferenced without a test, for example when a splash or a popup
  // is instantiated.
  const std::pair<const char*, bool> pezzi[] = {
      {"_gameCamera", static_cast<bool>(_gameCamera)},   {"_waterEffect", static_cast<bool>(_waterEffect)},
      {"_splashEffect", static_cast<bool>(_splashEffect)}, {"_pointEffect", static_cast<bool>(_pointEffect)},
      {"_gameCanvas", static_cast<bool>(_gameCanvas)},   {"_blueInput", static_cast<bool>(_blueInput)},
      {"_arenaColliders", static_cast<bool>(_arenaColliders)}};
  for (const auto& [nome, c] : pezzi)
    if (!c) return std::string(nome) + " is missing";
  // The nudges' pace is their time budget divided by the ball count.
  if (minimumBallCountNeededForRandomSpeedsToStart < 1)
    return "minimumBallCountNeededForRandomSpeedsToStart must be at least 1, found " +
           std::to_string(minimumBallCountNeededForRandomSpeedsToStart);
  // Awake converts this count to an unsigned size for the ball list and the query buffer, where a
  // negative number would turn into an enormous allocation.
  if (maxBallCount < 1) return "maxBallCount must be at least 1, found " + std::to_string(maxBallCount);
  return {};
}

void ControllerHungryHippos::Awake() {
  if (RifiutaTemplate("ControllerHungryHippos", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // The material goes on the prefabs before the first spawn, so the balls made from them start
  // with the right bounce.
  for (const auto& palla : _ballPrefab)
    for (engine::Collider2D* c : palla->GetComponentsInChildren<engine::Collider2D>(true))
      c->sharedMaterial = Materiale(_ballsBounciness);
  for (engine::Collider2D* c : _arenaColliders->GetComponentsInChildren<engine::Collider2D>(true))
    c->sharedMaterial = Materiale(_ballsBounciness);
  for (const auto& c : _defaultColliders) c->sharedMaterial = Materiale(_ballsBounciness);
  for (int p = 0; p < 2; ++p) {
    HippoHead* testa = _hippos[I(p)]->GetComponentInChildren<HippoHead>(true);
    testa->_controller = engine::Ref<ControllerHungryHippos>(this);
    OpenMouth(p, false);
  }
  // Starting this timer at the current time delays the first ball by a full spawn interval. The
  // two timers below start at zero, so they impose no such wait once the clock is past their
  // intervals.
  lastTimeBallDropped = Adesso();
  lastTimeForceAddedToBalls = lastTimeHippoAteCpu = 0;
  eachBallColorCount = std::vector<int>(2, 0);
  _canReach = std::vector<bool>(2, true);
  _balls.clear();
  _balls.reserve(I(maxBallCount));
  // Allocated once and reused by the queries in GiocaCPU. Its size matches the largest number of
  // balls that SpawnBall lets into the pond.
  trovate = std::vector<engine::Collider2D*>(I(maxBallCount), nullptr);
  _isGameRunning = false;
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInCentro();
    c->MettiUIPunteggioInCentro();
  }
}

// Opens play. Update may already have been dropping and nudging balls before this, but HippoAte
// and the computer ignore them until _isGameRunning is true.
void ControllerHungryHippos::Inizializza() {
  if (!TemplateAccettato()) return;
  canTap = true;
  inizializzato = true;
  _isGameRunning = true;
  // With the computer on the blue side, blue's input object is switched off so that a person
  // cannot move that hippo too.
  if (CPU) _blueInput->SetActive(false);
}

void ControllerHungryHippos::Update() {
  if (!TemplateAccettato()) return;
  const float t = Adesso();
  // When the pond is full, SpawnBall returns without resetting the timer. The attempt then repeats
  // each frame, and a new ball drops as soon as there is room.
  if (t > lastTimeBallDropped + _spawnABallEverySeconds) SpawnBall();
  const int n = static_cast<int>(_balls.size());
  // The budget is shared among the balls: 2 seconds with 8 balls means one nudge every 0.25
  // seconds, so a given ball is picked about once every 2 seconds on average whatever the count.
  if (n >= minimumBallCountNeededForRandomSpeedsToStart &&
      t > lastTimeForceAddedToBalls + _randomSpeedAddTempo / static_cast<float>(n))
    Spingi();
  if (CPU && _isGameRunning) GiocaCPU();
}

void ControllerHungryHippos::Spingi() {
  const int i = engine::Random::Range(0, static_cast<int>(_balls.size()));
  // The time is stored before the checks below, so picking a ball that is too fast or has no body
  // still uses up this turn.
  lastTimeForceAddedToBalls = Adesso();
  engine::GameObject* palla = _balls[I(i)].get();
  engine::Rigidbody2D* rb = palla ? palla->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (!rb) return;
  const engine::Vector2 v = rb->velocity();
  const float velocita = v.magnitude();
  if (!(velocita < _speedLimit)) return;
  const float f = _randomSpeedAddToBalls;
  // A ball that is almost still has no usable direction, and dividing by its speed could divide by
  // zero, so it gets a random push. Otherwise the push follows its motion: velocity (3, 4) with f
  // = 10 gives (6, 8).
  if (velocita < 0.1f) rb->AddForce({engine::Random::Range(-f, f), engine::Random::Range(-f, f)});
  else rb->AddForce(v / velocita * f);
}

void ControllerHungryHippos::SpawnBall() {
  if (static_cast<int>(_balls.size()) >= maxBallCount) return;
  const std::vector<int>& conta = eachBallColorCount;
  int colore;
  // Keeps the colours balanced. With maxBallDifference 2, five red and two blue force a blue ball,
  // while four red and two blue still leave the choice to chance.
  if (conta[0] - conta[1] > maxBallDifference) colore = 1;
  else if (conta[1] - conta[0] > maxBallDifference) colore = 0;
  else colore = engine::Random::Range(0, 2);
  const int dove = engine::Random::Range(0, static_cast<int>(_ballsSpawnLocations.size()));
  const engine::Vector3 origine = _ballsSpawnLocations[I(dove)]->position();
  engine::GameObject* palla =
      engine::Instantiate(*_ballPrefab[I(colore)], origine, engine::Quaternion::identity(), &transform());
  if (!palla) return;
  // The copy is switched on explicitly, so the prefab itself can be kept inactive.
  palla->SetActive(true);
  _balls.push_back(engine::Ref<engine::GameObject>(palla));
  lastTimeBallDropped = Adesso();
  // Counts by the same tag test as DestroyBall, so each removal undoes exactly what its spawn
  // added.
  ++eachBallColorCount[palla->CompareTag("Rosso") ? 0 : 1];
  // The ball is launched towards the camera's position, with up to 5 units of vertical scatter so
  // that balls from one spawn point take different paths. Depth is left out of the direction.
  engine::Vector3 mira = _gameCamera->transform().position();
  mira.y += engine::Random::Range(-5.0f, 5.0f);
  const engine::Vector2 verso = engine::Vector2{mira.x - origine.x, mira.y - origine.y}.normalized();
  if (auto* rb = palla->GetComponent<engine::Rigidbody2D>())
    rb->AddForce(verso * engine::Random::Range(_initializeSpeed.x, _initializeSpeed.y));
}

// Swaps two objects, so a player shows either the open or the closed head. Any player number other
// than 0 or 1 is ignored.
void ControllerHungryHippos::OpenMouth(int player, bool e) {
  if (player != 0 && player != 1) return;
  if (engine::GameObject* aperta = _headOpenMouth[I(player)].get()) aperta->SetActive(e);
  if (engine::GameObject* chiusa = _headCloseMouth[I(player)].get()) chiusa->SetActive(!e);
}

// Performs one lunge. _canReach blocks the same hippo until its movement has finished; without it,
// a second call would read a starting height in the middle of the lunge and aim too far.
void ControllerHungryHippos::MoveHippo(int player) {
  if (!TemplateAccettato() || (player != 0 && player != 1)) return;
  const size_t p = I(player);
  if (!_canReach[p]) return;
  _canReach[p] = false;
  OpenMouth(player, true);
  // The resting collider stays off for the whole lunge and returns in the completion callback,
  // once the hippo is back in place.
  _defaultColliders[p]->SetEnabled(false);
  // The mouth shuts and the splash appears halfway: a lunge of 0.6 seconds closes it after 0.3.
  // The player number is captured by value because this runs after MoveHippo has returned.
  PeltoTween::DelayedCall(&gameObject(), [this, player] {
    OpenMouth(player, false);
    const engine::Transform& acqua = *_waterPoses[I(player)];
    if (engine::GameObject* spruzzo = engine::Instantiate(*_waterEffect, acqua.position(), acqua.rotation(), &transform())) {
      spruzzo->SetActive(true);
      engine::Destroy(spruzzo, 2);
    }
    AudioManagerExtensionMethod::Play(_splashSoundEffect, 1, 0.1f, 1, 0, false, true);
  }, _reachingAnimationLength / 2);
  engine::GameObject* ippo = _hippos[p].get();
  const float y = ippo->transform().position().y;
  // Red lunges towards larger y and blue towards smaller y.
  const float verso = player == 0 ? 1.0f : -1.0f;
  PeltoTween::MuoviY(ippo, y + verso * _hipposYMoveAmount, _reachingAnimationLength)
      ->SetCurvaAnimazione(_handAttackForwardMoveCurve)
      ->SetOnComplete([this, p] {
        // Puts the hippo exactly on its resting pose whatever value the curve ends on, so small
        // errors cannot add up over many lunges. _canReach is released last, after the position
        // and collider are restored.
        _hippos[p]->transform().SetPosition(_hipppoIdealPoses[p]->position());
        _defaultColliders[p]->SetEnabled(true);
        _canReach[p] = true;
      });
}

// Settles one eaten ball. The splash and the popup read its position and tag, so both must come
// before DestroyBall.
void ControllerHungryHippos::HippoAte(engine::Collider2D& ball, Giocatore hippoColor) {
  // Nothing is eaten before the countdown ends, nor once the game is decided.
  if (!TemplateAccettato() || !_isGameRunning) return;
  engine::GameObject& g = ball.gameObject();
  const bool rosso = g.CompareTag("Rosso");
  if (!rosso && !g.CompareTag("Blu")) return;
  // A ball already eaten this step is gone from the pond.
  const auto& palle = _balls;
  if (std::find_if(palle.begin(), palle.end(), [&](const auto& r) { return r.get() == &g; }) == palle.end()) return;
  // Compares two booleans: a blue ball eaten by the blue hippo gives false == false, which is a
  // correct catch.
  const bool giusta = rosso == (hippoColor == Giocatore::ROSSO);
  int punti;
  if (giusta) {
    punti = scoreForEatingRightBall;
    AumentaPunteggioGiocatore(hippoColor, punti, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
    AudioManagerExtensionMethod::Play(_scoringPointsSoundEffect);
  } else {
    punti = punishmentForEatingWrongBall;
    // A hippo with no points is not charged, although the popup still shows the penalty.
    if (GetPunteggioGiocatore(hippoColor) > 0)
      AumentaPunteggioGiocatore(hippoColor, punti, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
    AudioManagerExtensionMethod::Play(_losingPointsSoundEffect);
  }
  if (engine::GameObject* spruzzo =
          engine::Instantiate(*_splashEffect, g.transform().position(), engine::Quaternion::identity(), &transform())) {
    spruzzo->SetActive(true);
    engine::Destroy(spruzzo, 1);
  }
  ShowScoreEffect(ball, punti, hippoColor);
  DestroyBall(ball);
  Controller* c = controller.get();
  // A catch can overshoot the target: with maxScore 20, a ball worth 3 takes 18 to 21. The score
  // is pulled back to 20 before it is passed to the controller and the winner is declared.
  if (punteggioRosso >= maxScore) {
    punteggioRosso = maxScore;
    if (c) c->Punto(Giocatore::ROSSO, maxScore, false);
    EndGame(Giocatore::ROSSO);
  } else if (punteggioBlu >= maxScore) {
    punteggioBlu = maxScore;
    if (c) c->Punto(Giocatore::BLU, maxScore, false);
    EndGame(Giocatore::BLU);
  }
}

// Zero counts as a gain and gives "+0". Negative numbers already carry their minus sign from
// to_string.
std::string ControllerHungryHippos::TestoPunteggio(int score) const {
  if (onlyShowSignsOnScoreEffect) return score >= 0 ? "+" : "-";
  return score >= 0 ? "+" + std::to_string(score) : std::to_string(score);
}

void ControllerHungryHippos::ShowScoreEffect(engine::Collider2D& ball, int score, Giocatore hippoColor) {
  // A positive score means that ball and hippo share a colour, so the ball's tag is enough to
  // choose between the two gain colours.
  const engine::Color colore = score <= 0                            ? textColorForLosingScore
                               : ball.gameObject().CompareTag("Rosso") ? textColorForGainingScoreForRed
                                                                       : textColorForGainingScoreForBlue;
  const engine::Vector3 dove = ball.gameObject().transform().position();
  engine::GameObject* popup =
      engine::Instantiate(*_pointEffect, dove, engine::Quaternion::identity(), &_gameCanvas->transform());
  if (!popup) return;
  popup->SetActive(true);
  engine::Transform& t = popup->transform();
  // Starts at zero size so that the scale animation below can grow it to 1.
  t.SetLocalScale({0, 0, 0});
  const bool blu = hippoColor == Giocatore::BLU;
  // Blue plays from the opposite side, so its popup is turned half a circle to be read from there.
  if (blu) t.SetLocalEulerAngles({0, 0, 180});
  if (auto* testo = popup->GetComponentInChildren<engine::Text>()) {
    testo->text = TestoPunteggio(score);
    testo->color = colore;
  }
  t.SetAsFirstSibling();
  PeltoTween::Scala(popup, 1, scoreAnimationLength)->SetCurvaAnimazione(scoreScaleCurve);
  if (hasFadeScoreAnimationEffect) {
    if (auto* grafica = gameObject().GetComponentInChildren<engine::Graphic>()) {
      const engine::Color pieno = grafica->color;
      engine::Color trasparente = pieno;
      trasparente.a = 0;
      grafica->color = trasparente;
      PeltoTween::Colore(grafica, pieno, scoreAnimationLength)->SetCurvaAnimazione(scoreAnimationFadeCurve);
    }
  }
  if (hasYMoveScoreAnimationEffect) {
    // The popup drifts away from its own player: from y = 2 with a value of 1, red's goes to 3 and
    // blue's to 1.
    const float y = dove.y + (blu ? -YMoveScoreAnimationEffectValue : YMoveScoreAnimationEffectValue);
    PeltoTween::MuoviY(popup, y, scoreAnimationLength)->SetCurvaAnimazione(scoreAnimationYMoveCurve);
  }
  // The popup lives for 1 second, which is also the upper limit that Reflect sets on
  // scoreAnimationLength.
  engine::Destroy(popup, 1);
}

// Does nothing for a ball that is not in the list, so a repeated call cannot lower the colour
// count twice.
void ControllerHungryHippos::DestroyBall(engine::Collider2D& ball) {
  engine::GameObject& g = ball.gameObject();
  auto& palle = _balls;
  const auto it = std::find_if(palle.begin(), palle.end(), [&](const auto& r) { return r.get() == &g; });
  if (it == palle.end()) return;
  palle.erase(it);
  --eachBallColorCount[g.CompareTag("Rosso") ? 0 : 1];
  engine::Destroy(&g);
}

// Clearing _isGameRunning stops eating and the computer's lunges, while Update goes on dropping
// and nudging balls.
void ControllerHungryHippos::EndGame(Giocatore winner) {
  Vittoria(winner, 0);
  _isGameRunning = false;
}

float ControllerHungryHippos::PausaCPU() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return cpuMinimumDelayBetweenEachAttemptEasy;
    case Difficolta::Medium: return cpuMinimumDelayBetweenEachAttemptMedium;
    case Difficolta::Hard: return cpuMinimumDelayBetweenEachAttemptHard;
    // Any other setting puts no pause between attempts.
    default: return 0;
  }
}

// Weighs the balls in front of the blue hippo and lunges if they are worth it. The pause restarts
// only when the box holds a ball, so an empty box is queried again on the next frame.
void ControllerHungryHippos::GiocaCPU() {
  const float t = Adesso();
  if (t < lastTimeHippoAteCpu + PausaCPU()) return;
  // Decides whether this attempt is a mistake. With difficoltaCalcolata 0.75 the left side is 25,
  // which exceeds 25 of the 101 possible draws from 0 to 100; at 1 it is 0 and no draw produces a
  // mistake.
  const bool sbaglia = 100 - 100 * difficoltaCalcolata > static_cast<float>(engine::Random::Range(0, 101));
  std::vector<engine::Collider2D*>& buffer = trovate;
  const int n = engine::Physics2D::OverlapBoxNonAlloc(overlapPostion, overlapSpace, 0, buffer, ballsLayermask);
  int somma = 0;
  for (int i = 0; i < n; ++i) {
    somma += buffer[I(i)]->gameObject().CompareTag("Blu") ? scoreForEatingRightBall : punishmentForEatingWrongBall;
    // The running sum is tested after each ball, so the order of the hits matters: with values 1
    // and -1, a blue ball first gives 1 and a correct attempt lunges at once. A mistaken attempt
    // reverses the test and lunges at 0 or less. Further calls in the same loop are stopped by
    // _canReach.
    if (sbaglia ? somma < 1 : somma > 0) MoveHippo(1);
    lastTimeHippoAteCpu = t;
  }
}

void ControllerHungryHippos::Reflect(engine::Reflector<ControllerHungryHippos>& r) {
  ENGINE_FIELDS(r, _reachingAnimationLength, _hipposYMoveAmount, _handAttackForwardMoveCurve, _spawnABallEverySeconds,
                _ballsBounciness, _randomSpeedAddToBalls, _randomSpeedAddTempo, _speedLimit, _initializeSpeed,
                minimumBallCountNeededForRandomSpeedsToStart, maxBallCount, scoreForEatingRightBall,
                punishmentForEatingWrongBall, cpuErrorPercentageEasy, cpuErrorPercentageMedium, cpuErrorPercentageHard,
                cpuMinimumDelayBetweenEachAttemptEasy, cpuMinimumDelayBetweenEachAttemptMedium,
                cpuMinimumDelayBetweenEachAttemptHard, maxScore, maxBallDifference, textColorForGainingScoreForRed,
                textColorForGainingScoreForBlue, textColorForLosingScore, onlyShowSignsOnScoreEffect, scoreScaleCurve,
                scoreAnimationLength, hasFadeScoreAnimationEffect, scoreAnimationFadeCurve,
                hasYMoveScoreAnimationEffect, scoreAnimationYMoveCurve, YMoveScoreAnimationEffectValue, overlapPostion,
                overlapSpace, ballsLayermask, _hipppoIdealPoses, _hippos, _ballsSpawnLocations, _ballPrefab,
                _gameCamera, _defaultColliders, _headCloseMouth, _headOpenMouth, _waterPoses, _waterEffect,
                _splashEffect, _pointEffect, _splashSoundEffect, _scoringPointsSoundEffect, _losingPointsSoundEffect,
                _gameCanvas, _blueInput, _arenaColliders);
  // The lower limit keeps a lunge from having no duration, and the bounce range from 0 to 1 keeps
  // a collision from adding speed.
  r.Limit(&ControllerHungryHippos::_reachingAnimationLength, 0.05, 10)
      .Limit(&ControllerHungryHippos::_spawnABallEverySeconds, 0, 3600)
      .Limit(&ControllerHungryHippos::_ballsBounciness, 0, 1)
      .Limit(&ControllerHungryHippos::_randomSpeedAddTempo, 0, 3600)
      .Limit(&ControllerHungryHippos::scoreAnimationLength, 0, 1)
      .Limit(&ControllerHungryHippos::cpuMinimumDelayBetweenEachAttemptEasy, 0, 60)
      .Limit(&ControllerHungryHippos::cpuMinimumDelayBetweenEachAttemptMedium, 0, 60)
      .Limit(&ControllerHungryHippos::cpuMinimumDelayBetweenEachAttemptHard, 0, 60);
  // Registered by name as well, so renaming the string breaks whatever refers to it. MoveHippo
  // checks its player number itself for such calls.
  r.Method("MoveHippo", &ControllerHungryHippos::MoveHippo);
}

}  // namespace Quorvane::Vessaros::HungryHippos

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HungryHippos::ControllerHungryHippos, Quorvane::Vessaros::ControllerLivello)

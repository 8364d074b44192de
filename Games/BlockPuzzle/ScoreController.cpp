/*
 * Keeps the running score and shows the next highscore to beat on two plates that swap roles.
 * Initialize loads the records for the game and difficulty, picks the first step to show and
 * starts the intro, which ends with a roll to that step. AddScore then raises the score, starts
 * the counting animation, saves, and moves to a further step when the shown highscore is passed.
 * The settings are indexed by step, so their order matters throughout. While blocked is set, the
 * intro's text stays on the visible plate and the counters leave it alone.
 */
#include "Games/BlockPuzzle/ScoreController.h"

#include <algorithm>
#include <cmath>

#include "Games/BlockPuzzle/BlockPuzzleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared/Models/TemporalHighscores.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::BlockPuzzle {

namespace {

constexpr const char* kIdGioco = "62_BLOCKPUZZLE";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Step(float duration) { return duration > 0 ? engine::Time::deltaTime() / duration : 1.0f; }
// Rounds the blended value to the nearest whole number: from 10 to 15 at t = 0.5 it is 12.5, which
// becomes 12, while 10 to 13 gives 11.5 and also 12.
int Blend(int a, int b, float t) { return static_cast<int>(std::nearbyint(a + (b - a) * t)); }  // half to even

void Write(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

// The quadratic in the destroyed blocks is floored before the streak multiplies it. With e = (0.1,
// 1, 0), 9 destroyed blocks give 17.1, so 17; a streak of 2 and 4 placed blocks make 4 + 34 = 38.
// A streak of 0 leaves only the placed blocks.
int ScoreController::Gain(const engine::Vector3& e, int streak, int destroyedBlocks, int placedBlocks) {
  const float d = static_cast<float>(destroyedBlocks);
  const float bonus = std::floor(e.x * d * d + e.y * d + e.z);
  return placedBlocks + streak * static_cast<int>(bonus);
}

// Returns the first problem found, or an empty string if there is none. Other methods index
// settings by step and use the group, plates and background without null tests, so they rely on
// this check having passed.
std::string ScoreController::ErroreTemplate() const {
  if (settings.size() != kSteps)
    return "settings needs " + std::to_string(kSteps) + " steps (DAILY, WEEKLY, MONTHLY, ALLTIME, NEWRECORD), found " +
           std::to_string(settings.size());
  for (int i = 0; i < kSteps; ++i)
    if (static_cast<int>(settings[static_cast<size_t>(i)].scoreType) != i)
      return "settings[" + std::to_string(i) + "] must be step " + std::to_string(i) + " of DAILY, WEEKLY, MONTHLY, ALLTIME, NEWRECORD";
  if (!score0 || !score1) return "score0 and score1 (the two plates) are needed";
  if (!titleText0 || !scoreText0 || !titleText1 || !scoreText1) return "titleText0, scoreText0, titleText1 and scoreText1 are needed";
  if (!group) return "group is missing";
  if (!highscoreElement) return "highscoreElement is missing";
  if (!backgroundImage) return "backgroundImage is missing";
  return {};
}

void ScoreController::Awake() { instance = this; }

void ScoreController::Start() {
  // homesKnown also tells whether Initialize has run. If it ran before Start, the panel is already
  // in use and must not be hidden again.
  if (!run_.homesKnown) gameObject().SetActive(false);
}

void ScoreController::OnDestroy() {
  // Cleared only if it still points here, so a controller that registered later keeps its place.
  if (instance == this) instance = nullptr;
}

void ScoreController::Initialize() {
  const Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
  const std::string id = c && c->giocoSelezionato && !c->giocoSelezionato->id.empty() ? c->giocoSelezionato->id : kIdGioco;
  const BlockPuzzleController* bp = BlockPuzzleController::instance;
  // The puzzle's own difficulty wins over the shell's, and Easy is the last resort. Together with
  // the id it selects which highscores are loaded.
  const int livello = static_cast<int>(bp ? bp->impostazioneDifficolta : (c ? c->impostazioneDifficolta : Difficolta::Easy));
  temporalHighscores = Shared::Models::TemporalHighscores::FindOrInitialize(id, livello);
  settings[0].highscore = temporalHighscores->GetToday();
  settings[1].highscore = temporalHighscores->GetWeek();
  settings[2].highscore = temporalHighscores->GetMonth();
  settings[3].highscore = temporalHighscores->allTimeHighscore;
  // The records as they stood before this game; HasNewRecord compares the final score with these.
  for (int i = 0; i < 4; ++i) beginHighscores[static_cast<size_t>(i)] = settings[static_cast<size_t>(i)].highscore;
  currentIndex = 0;
  // Skips empty records and steps whose successor has the same value, so one score never has to
  // beat the same number twice. With 120 today, 120 this week and 300 this month the start is the
  // week; with no records at all it is ALLTIME.
  while (currentIndex + 1 < LastStep() && (settings[static_cast<size_t>(currentIndex + 1)].highscore == currentSettings().highscore ||
                                           currentSettings().highscore == 0))
    ++currentIndex;

  // Recorded once, because rolls move the plates and a later Initialize could otherwise take a
  // moved position for a home.
  if (!run_.homesKnown) {
    run_.currentHome = scoreCurrent()->localPosition();
    run_.hiddenHome = scoreHidden()->localPosition();
    run_.homesKnown = true;
  }
  group->alpha = 0;
  Write(titleTextCurrent(), "");
  Write(scoreTextCurrent(), "");
  gameObject().SetActive(true);
  StartCoroutine(BeginAnimationRoutine());
}

engine::Routine ScoreController::BeginAnimationRoutine() {
  // The score text shows the difficulty's name during the intro, and this flag keeps AddScore and
  // AnimateScore from writing numbers over it.
  blocked = true;
  const engine::Color titolo = titleTextCurrent()->color;
  highscoreElement->SetLocalScale({0, 0, 1});
  const BlockPuzzleController* bp = BlockPuzzleController::instance;
  const Difficolta d = bp ? bp->impostazioneDifficolta : Difficolta::Easy;
  const engine::Color colore = d == Difficolta::Hard ? hardColor : d == Difficolta::Medium ? mediumColor : easyColor;
  const StringaTradotta& livello = d == Difficolta::Hard ? hardText : d == Difficolta::Medium ? mediumText : easyText;
  Write(titleTextCurrent(), highlightText.GetStringaTradotta());
  Write(scoreTextCurrent(), livello.GetStringaTradotta());
  titleTextCurrent()->color = colore;
  scoreTextCurrent()->color = colore;

  float t = 0;
  while (t < 1) {
    // The scale follows the raw curve, so a curve that overshoots 1 makes the element swell, while
    // the alpha rises linearly with t.
    const float k = beginFadeInCurve.Evaluate(t);
    highscoreElement->SetLocalScale({k, k, k});
    group->alpha = Clamp01(t);
    t += Step(beginFadeInDuration);
    co_await engine::NextFrame{};
  }
  const float fine = beginFadeInCurve.Evaluate(1);
  highscoreElement->SetLocalScale({fine, fine, fine});
  group->alpha = 1;
  co_await engine::WaitForSeconds{beginInfoDuration};
  co_await ChangeHighscoreRoutine(currentIndex);
  // The roll has swapped the plates, so the one in the difficulty's colour is now hidden.
  // Resetting all four texts clears both before the next roll.
  for (engine::Text* k : {titleText0.get(), scoreText0.get(), titleText1.get(), scoreText1.get()})
    if (k) k->color = titolo;
  blocked = false;
}

void ScoreController::AddScore(int streak, int destroyedBlocks, int placedBlocks) {
  const int vecchio = score;
  score += Gain(comboEquation, streak, destroyedBlocks, placedBlocks);
  const ScoreType tipo = currentSettings().scoreType;
  if (score > currentSettings().highscore && currentIndex != LastStep())
    if (engine::ParticleSystem* p = scoreParticle.get()) p->Play();

  // With equal ends the plate's text holds still on the highscore to beat; only the two cases
  // below make it count.
  int daTesto = currentSettings().highscore, aTesto = currentSettings().highscore;
  // Passing the all-time record makes the score itself the shown highscore: the text counts up
  // from the old record, and the last step takes over the new value.
  if (tipo == ScoreType::ALLTIME && score > currentSettings().highscore) {
    settings[static_cast<size_t>(LastStep())].highscore = score;
    const std::string migliore = std::to_string(currentSettings().highscore);
    Write(scoreTextHidden(), migliore);
    if (!blocked) Write(scoreTextCurrent(), migliore);
    daTesto = currentSettings().highscore;
    aTesto = score;
  } else if (currentIndex == LastStep()) {
    daTesto = vecchio;
    aTesto = score;
  }
  // A count still under way is dropped. The new one starts from the total before this gain, not
  // from the number on display.
  if (run_.animateScore) StopCoroutine(run_.animateScore);
  run_.animateScore = StartCoroutine(AnimateScore(vecchio, score, daTesto, aTesto));
  SaveScore();
  if (score > currentSettings().highscore) ChangeHighscore();
}

// Runs two counts side by side: the real score for the shell and the plate's text, which may stand
// still. The loop ends before t = 1 is drawn, so the exact end values are written afterwards.
engine::Routine ScoreController::AnimateScore(int oldScore, int newScore, int oldText, int newText) {
  Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
  float t = 0;
  bool primo = true;
  while (t < 1) {
    if (c) c->PuntoSingle(Blend(oldScore, newScore, t), primo);
    primo = false;
    if (!blocked) Write(scoreTextCurrent(), std::to_string(Blend(oldText, newText, t)));
    t += Step(scoreChangeDuration);
    co_await engine::NextFrame{};
  }
  if (c) c->PuntoSingle(newScore, false);
  if (!blocked) Write(scoreTextCurrent(), std::to_string(newText));
}

void ScoreController::SaveScore() {
  // Runs after each gain, so the record does not wait for the end of the game. Before Initialize
  // there is no record to update.
  if (temporalHighscores) temporalHighscores->TrackScore(score);
}

// Finds the longest period beaten without a gap, starting from today. With old records 50, 80, 200
// and 200, a score of 100 returns the weekly step. Equalling a record is not enough. The pointer
// leads into settings and is valid only as long as that list is.
std::pair<bool, const ScoreSettings*> ScoreController::HasNewRecord() const {
  int k = -1;
  while (k + 1 < 4 && beginHighscores[static_cast<size_t>(k + 1)] < score) ++k;
  if (k < 0) return {false, nullptr};
  return {true, &settings[static_cast<size_t>(k)]};
}

// Picks the first step whose highscore the score has not passed, then the last of a run of equal
// ones: with 50, 120, 120 and 300, a score of 90 goes to the monthly step. If none is left, the
// last step is taken.
void ScoreController::ChangeHighscore() {
  const int prima = currentIndex;
  int nuovo = LastStep();
  for (int i = 0; i < LastStep(); ++i)
    if (settings[static_cast<size_t>(i)].highscore >= score) {
      nuovo = i;
      while (nuovo + 1 < LastStep() && settings[static_cast<size_t>(nuovo + 1)].highscore == settings[static_cast<size_t>(nuovo)].highscore)
        ++nuovo;
      break;
    }
  currentIndex = nuovo;
  if (settings[static_cast<size_t>(nuovo)].scoreType != settings[static_cast<size_t>(prima)].scoreType)
    AudioManagerExtensionMethod::Play(settings[static_cast<size_t>(nuovo)].enterStateAudio);
  const ScoreType t = settings[static_cast<size_t>(prima)].scoreType;
  // Leaving ALLTIME needs no roll, because AddScore already has the visible plate counting on from
  // the old record.
  if (t != ScoreType::ALLTIME && t != ScoreType::NEWRECORD) StartCoroutine(ChangeHighscoreRoutine(prima));
}

engine::Routine ScoreController::ChangeHighscoreRoutine(int /*previousIndex*/) {
  // One roll at a time: a roll asked for while another runs follows it.
  engine::WaitWhile attesa{[this] { return run_.rolling; }};
  co_await attesa;
  run_.rolling = true;
  const engine::Vector3 piatta{1, 0, 1};
  engine::RectTransform* vista = scoreCurrent();
  engine::RectTransform* nascosta = scoreHidden();
  const engine::Vector3 H = run_.hiddenHome, C = run_.currentHome;
  // The leaving plate rises by half its height while it flattens: a height of 100 moves it up by
  // 50.
  const engine::Vector3 F = C + engine::Vector3{0, vista->rect().height * 0.5f, 0};
  // Read after the wait, so a roll that had to queue shows the step that is current now, not the
  // one at the time of the request.
  const ScoreSettings& obiettivo = currentSettings();
  Write(titleTextHidden(), obiettivo.title.GetStringaTradotta());
  Write(scoreTextHidden(), std::to_string(obiettivo.highscore));
  const engine::Color sfondo = backgroundImage->color;
  const engine::Color verso = obiettivo.backgroundColor;
  float t = 0;
  while (t < 1) {
    const float a = scoreChangeCurve.Evaluate(t);
    const float k = Clamp01(a);
    vista->SetLocalPosition(engine::Vector3::Lerp(C, F, k));
    vista->SetLocalScale(engine::Vector3::Lerp({1, 1, 1}, piatta, k));
    nascosta->SetLocalPosition(engine::Vector3::Lerp(H, C, k));
    nascosta->SetLocalScale(engine::Vector3::Lerp(piatta, {1, 1, 1}, k));
    // The colour uses the unclamped curve value and may overshoot, while the plates stay between
    // their end positions.
    backgroundImage->color = engine::Color::LerpUnclamped(sfondo, verso, a);
    t += Step(scoreChangeDuration);
    co_await engine::NextFrame{};
  }
  vista->SetLocalPosition(F);
  vista->SetLocalScale(piatta);
  nascosta->SetLocalPosition(C);
  nascosta->SetLocalScale({1, 1, 1});
  backgroundImage->color = verso;
  co_await engine::NextFrame{};
  vista->SetLocalPosition(H);
  // The flattened plate is back at the hidden home, so the roles can swap. This has to happen
  // before rolling is cleared, or a waiting roll would pick the wrong plates.
  scoreIndex = (scoreIndex + 1) % 2;
  run_.rolling = false;
}

void ScoreController::Reflect(engine::Reflector<ScoreController>& r) {
  // scoreIndex is among the authored fields, so the template decides which plate starts as the
  // visible one.
  ENGINE_FIELDS(r, settings, highlightText, easyText, mediumText, hardText, easyColor, mediumColor, hardColor,
                comboEquation, scoreChangeDuration, scoreChangeCurve, highscoreElement, beginFadeInDuration,
                beginFadeInCurve, group, beginInfoDuration, score0, score1, titleText0, scoreText0, titleText1,
                scoreText1, scoreParticle, backgroundImage, scoreIndex);
}

}  // namespace Quorvane::Vessaros::BlockPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BlockPuzzle::ScoreController, engine::Component)

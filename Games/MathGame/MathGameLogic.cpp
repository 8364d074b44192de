/*
 * Draws one arithmetic question at a time, works out its result and puts the text of the question
 * and three options on both halves of the screen. Start fixes the ranges through
 * PreparaIntervalli, then a coroutine waits for the controller to be ready and calls
 * DefineNextOperation. That call picks one of two question kinds, each of which leaves its
 * operands, operator and correctAnswer in the members and shows them through MostraDomanda.
 * DefineAndShuffleAnswer then builds the options from correctAnswer. PreparaIntervalli has to run
 * before the first draw, because until then the defined ranges are unset and the percentages are
 * not fractions.
 */
#include "Games/MathGame/MathGameLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Games/MathGame/AnimationController.h"
#include "Games/MathGame/MathController.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"
#include "shell/Livello/Cooldown.h"

namespace Quorvane::Vessaros::MathGame {

namespace {

// A uniform integer in [min, max).
int Estrai(engine::Vector2Int r) { return engine::Random::Range(r.x, r.y); }

}  // namespace

// Checks the ranges first, then the list sizes, then the entries, and returns at the first
// failure. A range whose two ends are equal passes.
std::string MathGameLogic::ErroreTemplate() const {
  for (auto [nome, r] : {std::pair{"easyTaskRange", easyTaskRange}, std::pair{"mediumTaskRange", mediumTaskRange},
                         std::pair{"hardTaskRange", hardTaskRange}})
    if (r.x > r.y) return std::string(nome) + " has its minimum above its maximum";
  for (auto [nome, r] : {std::pair{"easyDivisionRange", easyDivisionRange},
                         std::pair{"mediumDivisionRange", mediumDivisionRange},
                         std::pair{"hardDivisionRange", hardDivisionRange}})
    if (r.x > r.y) return std::string(nome) + " has its minimum above its maximum";
  if (mathQuestionText.size() != 2) return "mathQuestionText needs 2 texts, found " + std::to_string(mathQuestionText.size());
  if (bluePlayerAnswersText.size() != 3)
    return "bluePlayerAnswersText needs 3 texts, found " + std::to_string(bluePlayerAnswersText.size());
  if (redPlayerAnswersText.size() != 3)
    return "redPlayerAnswersText needs 3 texts, found " + std::to_string(redPlayerAnswersText.size());
  for (const auto* lista : {&mathQuestionText, &bluePlayerAnswersText, &redPlayerAnswersText})
    for (const auto& t : *lista)
      if (!t) return "a question or answer text is missing";
  return {};
}

// The guard matters because the percentages are divided in place: a second run would turn 10
// percent from 0.1 into 0.001.
void MathGameLogic::PreparaIntervalli(bool controCPU, Difficolta difficolta) {
  if (preparato_) return;
  preparato_ = true;
  // Medium serves both the medium setting and a match between two people, where the difficulty is
  // not looked at.
  engine::Vector2Int task = mediumTaskRange, divisione = mediumDivisionRange;
  if (controCPU) {
    if (difficolta == Difficolta::Easy) task = easyTaskRange, divisione = easyDivisionRange;
    else if (difficolta == Difficolta::Hard) task = hardTaskRange, divisione = hardDivisionRange;
  }
  // Estrai leaves out the upper end, so the extra 1 lets the task maximum be drawn: {1, 10}
  // becomes {1, 11} and gives 1 to 10. The division range is taken as it is, so {1, 20} gives 1 to
  // 19.
  definedRange = {task.x, task.y + 1};
  definedDivisionRange = divisione;
  answerRangePercentage /= 100;
  divisionChance /= 100;
}

// With no controller or a refused template nothing starts, so no question is drawn from values
// that failed the check.
void MathGameLogic::Start() {
  MathController* k = mathController.get();
  if (!k || !k->TemplateAccettato()) return;
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr) cooldownObject = c->cooldown;
  PreparaIntervalli(k->CPU, k->impostazioneDifficolta);
  StartCoroutine(PrimaDomanda());
}

// The fade-out begins at once, while the question waits for the controller's inizializzato. The
// return animation is started after the texts are written, so the play area comes back with the
// new question in place.
engine::Routine MathGameLogic::PrimaDomanda() {
  if (AnimationController* a = animationController.get()) a->FadeOutObjectsAnimation();
  MathController* k = mathController.get();
  engine::WaitUntil conto{[k] { return !k || k->inizializzato; }};
  co_await conto;
  DefineNextOperation();
  if (AnimationController* a = animationController.get()) a->ReturnToGameAreaAnimation();
}

// The question comes first because the options are built around the correctAnswer it leaves
// behind.
void MathGameLogic::DefineNextOperation() {
  if (engine::Random::value() <= 0.5f) SubtractionOrAdditionQuestion();
  else MultiplicationOrDivisionQuestion();
  DefineAndShuffleAnswer();
}

// Draws both operands and the operator afresh until the result is above 0: 3 - 7 is thrown away
// whole, and so is 5 - 5. With a positive range every addition passes, so additions come up more
// often than subtractions.
void MathGameLogic::SubtractionOrAdditionQuestion() {
  for (int tentativo = 0; tentativo < kMaxTentativi; ++tentativo) {
    firstValue = Estrai(definedRange);
    operators = engine::Random::value() <= 0.5f ? MathOperators::addition : MathOperators::subtraction;
    secondValue = Estrai(definedRange);
    correctAnswer = operators == MathOperators::addition ? firstValue + secondValue : firstValue - secondValue;
    if (correctAnswer > 0) {
      MostraDomanda();
      return;
    }
  }
  // A range with no positive result (all zero or negative): the smallest positive sum.
  operators = MathOperators::addition;
  firstValue = secondValue = 1;
  correctAnswer = 2;
  MostraDomanda();
}

void MathGameLogic::MultiplicationOrDivisionQuestion() {
  for (int tentativo = 0; tentativo < kMaxTentativi; ++tentativo) {
    // The operator is drawn before the operands because it decides which range they come from.
    // divisionChance is a fraction here, 0.5 for an authored 50.
    operators = engine::Random::value() <= divisionChance ? MathOperators::division : MathOperators::multiplication;
    const engine::Vector2Int r = operators == MathOperators::division ? definedDivisionRange : definedRange;
    firstValue = Estrai(r);
    secondValue = Estrai(r);
    // The zero test stands first so that the remainder is not taken by 0. The remainder test
    // covers products as well: 6 * 3 passes, while 7 * 3 is drawn again.
    if (secondValue == 0 || firstValue % secondValue != 0) continue;
    correctAnswer = operators == MathOperators::division ? firstValue / secondValue : firstValue * secondValue;
    if (correctAnswer > 0) {
      MostraDomanda();
      return;
    }
  }
  // No exact, positive pair came: a product of the range's largest factor with 1.
  operators = MathOperators::multiplication;
  // definedRange.y is one past the task maximum, so an easy range ending at 11 gives 10 * 1. The
  // absolute value and the floor of 1 keep the result positive for a zero or negative range.
  firstValue = std::max(1, std::abs(definedRange.y - 1));
  secondValue = 1;
  correctAnswer = firstValue;
  MostraDomanda();
}

void MathGameLogic::MostraDomanda() {
  const char* segno = operators == MathOperators::addition      ? " + "
                      : operators == MathOperators::subtraction ? " - "
                      : operators == MathOperators::division    ? " / "
                                                                : " * ";
  mathQuestion = std::to_string(firstValue) + segno + std::to_string(secondValue);
  for (const auto& t : mathQuestionText)
    if (t) t->text = mathQuestion;
}

// Starts the list with the result, adds distinct draws near it, fills any gap with neighbours and
// then shuffles, so the place of the right option changes from question to question.
void MathGameLogic::DefineAndShuffleAnswer() {
  const int c = correctAnswer;
  answersList.assign(1, c);
  float basso, alto;
  // For a result of 7 the draw runs from 6 to 9 and is truncated, which gives 6, 7 or 8, and 9
  // only if a draw lands on the upper end itself.
  if (c <= 10) {
    basso = static_cast<float>(c - 1);
    alto = static_cast<float>(c + 2);
  } else {
    // For 12 at 10 percent the bounds are 10.8 and 13.2, rounded up to 11 and 14, so truncated
    // draws give 11 to 13. At 0 percent both would be 12, and the widening makes them 11 and 13.
    const float p = answerRangePercentage;
    // At least one value on each side of the result, whatever the authored percentage.
    basso = std::min(std::ceil(c - p * c), static_cast<float>(c - 1));
    alto = std::max(std::ceil(c + p * c), static_cast<float>(c + 1));
  }
  // A repeated value uses up an attempt too, so a narrow band cannot keep this loop going.
  for (int tentativo = 0; answersList.size() < 3 && tentativo < kMaxTentativi; ++tentativo) {
    const int v = static_cast<int>(std::trunc(engine::Random::Range(basso, alto)));
    if (std::find(answersList.begin(), answersList.end(), v) == answersList.end()) answersList.push_back(v);
  }
  // Draws that kept repeating: the nearest missing neighbours.
  for (int d = 1; answersList.size() < 3; ++d)
    for (int v : {c - d, c + d})
      if (answersList.size() < 3 && std::find(answersList.begin(), answersList.end(), v) == answersList.end())
        answersList.push_back(v);
  PeltoFramework::Mischia(answersList);
  for (size_t i = 0; i < 3; ++i) {
    if (i < bluePlayerAnswersText.size() && bluePlayerAnswersText[i])
      bluePlayerAnswersText[i]->text = std::to_string(answersList[i]);
    // Above 10 red sees the options in the opposite order to blue: 42, 45, 40 on blue's buttons
    // reads 40, 45, 42 on red's. Up to 10 both halves share one order.
    const size_t j = c <= 10 ? i : 2 - i;
    if (i < redPlayerAnswersText.size() && redPlayerAnswersText[i])
      redPlayerAnswersText[i]->text = std::to_string(answersList[j]);
  }
}

void MathGameLogic::Reflect(engine::Reflector<MathGameLogic>& r) {
  ENGINE_FIELDS(r, mathController, animationController, mathQuestionText, bluePlayerAnswersText, redPlayerAnswersText,
                easyTaskRange, mediumTaskRange, hardTaskRange, answerRangePercentage, divisionChance, easyDivisionRange,
                mediumDivisionRange, hardDivisionRange);
  // These limits are in percent, as authored; PreparaIntervalli divides the values by 100 later.
  r.Limit(&MathGameLogic::answerRangePercentage, 0, 1000).Limit(&MathGameLogic::divisionChance, 0, 100);
}

}  // namespace Quorvane::Vessaros::MathGame

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::MathGame::MathGameLogic::MathOperators)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MathGame::MathGameLogic, engine::Component)

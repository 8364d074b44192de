#pragma once
// The questions of the arithmetic race and their three answer options.
//
// A question is an addition or subtraction (operands from the task range of the setting, the
// result always above 0) or, as often, a multiplication or division (the division operands from
// the division range, the quotient always exact). The three options are the result and two
// neighbours: c - 1 .. c + 2 for a result up to 10, otherwise within answerRangePercentage of it,
// that band widened to at least c - 1 .. c + 1 so that three distinct values always exist. Every
// retry is bounded: a range that cannot give a valid question falls back to a fixed one, so the
// next question never hangs the game.
#include <string>
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/VectorInt.h"

namespace engine {
class Text;
}

namespace Quorvane::Vessaros {
class Cooldown;
}

namespace Quorvane::Vessaros::MathGame {

class MathController;
class AnimationController;

class MathGameLogic : public engine::Component {
 public:
  enum class MathOperators : int { subtraction = 0, addition = 1, division = 2, multiplication = 3 };

  static constexpr int kMaxTentativi = 200;  // draws of one question or one option list

  int correctAnswer = 0;
  std::string mathQuestion;
  engine::Ref<MathController> mathController;
  engine::Ref<AnimationController> animationController;
  std::vector<engine::Ref<engine::Text>> mathQuestionText;       // the question on each half
  std::vector<engine::Ref<engine::Text>> bluePlayerAnswersText;  // the numbers on blue's buttons
  std::vector<engine::Ref<engine::Text>> redPlayerAnswersText;
  MathOperators operators = MathOperators::addition;
  int firstValue = 0;
  int secondValue = 0;
  engine::Vector2Int easyTaskRange{1, 10}, mediumTaskRange{2, 20}, hardTaskRange{5, 50};
  float answerRangePercentage = 10;  // percent of the result (a fraction once created)
  float divisionChance = 50;         // percent of the multiplication-or-division questions
  engine::Vector2Int easyDivisionRange{1, 20}, mediumDivisionRange{2, 50}, hardDivisionRange{2, 100};
  engine::Vector2Int definedRange, definedDivisionRange;
  engine::Ref<Cooldown> cooldownObject;
  std::vector<int> answersList;  // the three options

  void Start() override;

  void DefineNextOperation();
  void SubtractionOrAdditionQuestion();
  void MultiplicationOrDivisionQuestion();
  void DefineAndShuffleAnswer();
  // The ranges in force and the two percentages as fractions (done once, at the start).
  void PreparaIntervalli(bool controCPU, Difficolta difficolta);

  // The first authored value that cannot be used, or empty.
  std::string ErroreTemplate() const;

  static void Reflect(engine::Reflector<MathGameLogic>& r);

 private:
  engine::Routine PrimaDomanda();
  void MostraDomanda();
  engine::ResetOnCopy<bool> preparato_ = false;
};

}  // namespace Quorvane::Vessaros::MathGame

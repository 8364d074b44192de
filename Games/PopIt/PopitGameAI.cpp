/*
 * Plays a whole turn for the computer: RunAI sorts the open bubbles into runs, then starts a
 * coroutine that waits, picks a strategy by difficulty and pops bubbles one by one. The strategies
 * choose from the lists CheckLists filled, which are not refreshed during the turn, so RunAI has
 * to run anew for each turn. EasyAI and HardAI each end in FinishTurn, while MediumAI hands over
 * to one of them, so a strategy passes the turn once.
 */
#include "Games/PopIt/PopitGameAI.h"

#include <algorithm>

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItGameController.h"
#include "Games/PopIt/PopItLine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::PopIt {

// Repeated every frame, so a pass button that becomes active during the computer's turn is
// switched off again.
void PopitGameAI::LateUpdate() {
  PopItGameController* c = controller.get();
  if (c && c->TurnoCPU())
    if (engine::GameObject* b = c->CurrentPassButton.get(); b && b->activeSelf()) b->SetActive(false);
}

void PopitGameAI::RunAI() {
  MoreThanThreeButtonsInARow.clear();
  TwoButtonsInARow.clear();
  OneButtonInARow.clear();
  DinamicButtonsList.clear();
  CheckLists();
  StartCoroutine(MakeATurn());
}

void PopitGameAI::CheckLists() {
  PopItGameController* c = controller.get();
  if (!c) return;
  for (auto& l : c->lines) {
    PopItLine* linea = l.get();
    if (!linea) continue;
    for (auto& r : linea->buttons) {
      PopItButton* b = r.get();
      if (!b) continue;
      const bool giaNellaFila =
          std::any_of(DinamicButtonsList.begin(), DinamicButtonsList.end(), [b](const auto& x) { return x.get() == b; });
      // A popped bubble ends the current run and joins none: with bubbles 0 to 5 and only 2
      // popped, the result is the pair 0, 1 and the long run 3, 4, 5.
      if (!b->toggle.interactable || giaNellaFila) AddDinamicList();
      else DinamicButtonsList.emplace_back(b);
    }
    // Closes the run at the end of the line, so that no run spans two lines.
    AddDinamicList();
  }
}

void PopitGameAI::AddDinamicList() {
  if (DinamicButtonsList.size() >= 3) MoreThanThreeButtonsInARow.push_back(DinamicButtonsList);
  else if (DinamicButtonsList.size() == 2) TwoButtonsInARow.push_back(DinamicButtonsList);
  else if (DinamicButtonsList.size() == 1) OneButtonInARow.push_back(DinamicButtonsList.front());
  // Emptied whatever the size, ready for the next run; an empty list, as after two popped
  // neighbours, is filed nowhere.
  DinamicButtonsList.clear();
}

void PopitGameAI::FinishTurn() {
  if (PopItGameController* c = controller.get()) c->NewTurn();
}

// Both parameters are taken by value, so they stay valid in the coroutine while it is suspended.
// The pause follows the pop.
engine::Routine PopitGameAI::PremiEAttendi(engine::Ref<PopItButton> bolla, float attesa) {
  if (PopItButton* b = bolla.get()) b->Pop();
  co_await engine::WaitForSeconds{attesa};
}

engine::Routine PopitGameAI::MakeATurn() {
  PopItGameController* c = controller.get();
  if (!c) co_return;
  co_await engine::WaitForSeconds{c->TimeToStartPopping};
  // Fetched again because the controller may have gone, or the game been decided, during the wait.
  c = controller.get();
  if (!c || c->vinto) co_return;
  // The level whose interval strictly holds the strength.
  const float s = c->difficoltaCalcolata;
  // The bounds may be given in either order. Where intervals overlap, the easier level wins
  // because it is tested first.
  auto dentro = [s](engine::Vector2 v) { return s > std::min(v.x, v.y) && s < std::max(v.x, v.y); };
  if (dentro(c->intervalloDifficoltaEasy)) co_await EasyAI();
  else if (dentro(c->intervalloDifficoltaMedium)) co_await MediumAI();
  else if (dentro(c->intervalloDifficoltaHard)) co_await HardAI();
}

engine::Routine PopitGameAI::EasyAI() {
  const float tempo = ButtonPressTime;
  if (!MoreThanThreeButtonsInARow.empty()) {
    const Fila fila = MoreThanThreeButtonsInARow[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(MoreThanThreeButtonsInARow.size())))];
    const int n = static_cast<int>(fila.size());
    const int s0 = engine::Random::Range(1, n);  // never the run's first bubble
    // s0 is at most n - 1, so the divisor is at least 1. With n = 5, s0 = 3 and a time of 2,
    // bubbles 3 and 4 are popped with 1 second after each.
    ButtonPressDelay = tempo / static_cast<float>(n - s0);
    for (int i = s0; i < n; ++i) co_await PremiEAttendi(fila[static_cast<size_t>(i)], ButtonPressDelay);
  } else if (!TwoButtonsInARow.empty()) {
    const Fila fila =
        TwoButtonsInARow[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(TwoButtonsInARow.size())))];
    // 0 pops the whole pair, 1 only its second bubble.
    const int s0 = engine::Random::Range(0, 2);
    for (int i = s0; i < 2; ++i) co_await PremiEAttendi(fila[static_cast<size_t>(i)], tempo * 0.5f);
  } else if (!OneButtonInARow.empty()) {
    co_await PremiEAttendi(
        OneButtonInARow[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(OneButtonInARow.size())))],
        tempo * 0.5f);
  }
  FinishTurn();
}

engine::Routine PopitGameAI::MediumAI() {
  if (engine::Random::Range(0, 200) >= 100) co_await HardAI();
  else co_await EasyAI();
}

engine::Routine PopitGameAI::HardAI() {
  const float tempo = ButtonPressTime;
  const size_t m = MoreThanThreeButtonsInARow.size(), t = TwoButtonsInARow.size(), s = OneButtonInARow.size();
  auto singolo = [this] {
    return OneButtonInARow[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(OneButtonInARow.size())))];
  };
  if (m >= 1) {
    const Fila fila = MoreThanThreeButtonsInARow[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(m)))];
    const int n = static_cast<int>(fila.size());
    // Draws n - 3 to n - 1, so at least one bubble of the run stays up. For n = 3 the draw can be
    // 0, which is raised to 1 to keep the division below valid.
    int k = engine::Random::Range(n - 3, n);
    if (k == 0) k = 1;
    ButtonPressDelay = tempo / static_cast<float>(k);
    const int f = engine::Random::Range(0, k);
    for (int i = 0; i < k; ++i) {
      // The start f may push the stretch past the run's end; those places only wait, so the turn's
      // length does not change. With n = 5, k = 4 and f = 2, bubbles 2, 3 and 4 are popped and the
      // fourth step is a pause.
      const int p = f + i;
      if (p < n) co_await PremiEAttendi(fila[static_cast<size_t>(p)], ButtonPressDelay);
      else co_await engine::WaitForSeconds{ButtonPressDelay};
    }
  } else if (t >= 2 && s >= 1) {
    co_await PremiEAttendi(singolo(), tempo);
  } else if (t == 1) {
    const Fila fila = TwoButtonsInARow.front();
    const PopItGameController* c = controller.get();
    // Leaves the opponent an odd number of singles, so that the last one falls to them. A pair and
    // one single make 3: popping both of the pair leaves 1. A pair and two singles make 4: popping
    // one of the pair leaves 3.
    if (c && c->remainingButtons % 2 == 1) {
      for (const auto& b : fila)
        if (b && b->toggle.interactable) co_await PremiEAttendi(b, tempo * 0.5f);
    } else {
      co_await PremiEAttendi(fila.front(), tempo);
    }
  } else if (t >= 2) {
    const Fila fila = TwoButtonsInARow[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(t)))];
    co_await PremiEAttendi(fila[static_cast<size_t>(engine::Random::Range(0, 2))], tempo * 0.5f);
  } else if (s >= 1) {
    co_await PremiEAttendi(singolo(), tempo * 0.5f);
  }
  // Reached from every branch, also when all the lists are empty, so the turn is still passed.
  FinishTurn();
}

void PopitGameAI::Reflect(engine::Reflector<PopitGameAI>& r) { ENGINE_FIELDS(r, ButtonPressDelay, ButtonPressTime); }

}  // namespace Quorvane::Vessaros::PopIt

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PopIt::PopitGameAI, engine::Component)

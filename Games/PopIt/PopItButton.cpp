/*
 * Carries a press on a bubble through to the board. `Pop` checks that the press is allowed and
 * flips the toggle, `SetToggle` calls `OnClick`, and `OnClick` judges the change after it has
 * happened, so a refusal has to put the toggle back. The pops of the current turn sit in the
 * line's `poppedButtons`, which all the bubbles of a line share; the controller supplies the turn
 * number, the lines and the pass button.
 */
#include "Games/PopIt/PopItButton.h"

#include <algorithm>

#include "Games/PopIt/PopItGameController.h"
#include "Games/PopIt/PopItLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::PopIt {

namespace {

void Mostra(const engine::Ref<engine::GameObject>& o, bool attivo) {
  if (engine::GameObject* g = o.get()) g->SetActive(attivo);
}

void Suona(const ClipAudio& clip) {
  if (PopItGameController* c = PopItGameController::Instance) c->Suona(clip);
}

}  // namespace

void PopItButton::Awake() {
  // The controller has to wake first: its `Awake` zeroes the count and sets `Instance`, and a
  // bubble that finds no `Instance` is not counted.
  if (PopItGameController* c = PopItGameController::Instance; c && !run_.contato) {
    ++c->remainingButtons;
    run_.contato = true;
  }
}

void PopItButton::OnDestroy() {}

void PopItButton::Pop() {
  PopItGameController* c = PopItGameController::Instance;
  // A bubble committed in an earlier turn takes no press: it would otherwise decide the game
  // while another bubble is still up.
  if (!c || !toggle.interactable || c->vinto) return;
  // Pressing the last bubble loses at once, without waiting for the turn to be passed. Clearing
  // `CurrentPassButton` makes the fade-in that `OnClick` asks for below a no-op, so no pass button
  // appears after the end.
  if (c->remainingButtons == 1) {
    c->EndGame();
    c->CurrentPassButton = nullptr;
    c->canStartPopping = false;
  }
  SetToggle(!toggle.isOn);
}

void PopItButton::SetToggle(bool on, bool avvisa) {
  if (toggle.isOn == on) return;
  toggle.isOn = on;
  if (avvisa) OnClick();
}

// On entry the toggle already holds the new state: off means the bubble was just popped, on means
// it is being taken back. Corrections pass false to `SetToggle`, or they would run these rules
// again.
void PopItButton::OnClick() {
  PopItGameController* c = PopItGameController::Instance;
  PopItLine* linea = parentLine.get();
  if (!c || !linea) return;
  // 1. Popped in an earlier turn: it stays popped.
  if (poppedTurn != 0 && poppedTurn != c->currentTurn) {
    SetToggle(false, false);
    return;
  }
  // 2. Neighbours popped this turn.
  int n = 0;
  // With 2, 3 and 4 popped, bubble 5 counts one neighbour, bubble 3 two and bubble 7 none.
  for (const auto& p : linea->poppedButtons)
    if (const PopItButton* k = p.get(); k && (k->index == index + 1 || k->index == index - 1)) ++n;
  const bool lineaUsata = !linea->poppedButtons.empty();
  // 3. A pop away from this turn's run is refused.
  if (lineaUsata && n == 0 && !toggle.isOn) {
    SetToggle(true, false);
    Rifiuta();
    return;
  }
  // 4. Feedback, for a first pop or a bubble by the run (a lone pop taken back gets it below).
  if ((!lineaUsata || n > 0) && n < 2) {
    if (!toggle.isOn) EffettoPop();
    else EffettoUndo();
  }
  if (toggle.isOn) {
    // 5. Taking back: only at either end of the run.
    if (n == 2) {
      Rifiuta();
      SetToggle(false, false);
      return;
    }
    // Back to 0, so the bubble can be popped again in a later turn without step 1 catching it.
    poppedTurn = 0;
    auto& lista = linea->poppedButtons;
    lista.erase(std::remove_if(lista.begin(), lista.end(), [this](const auto& r) { return r.get() == this; }), lista.end());
    // The turn has no pops left: the player may choose any line again and has nothing to pass.
    if (lista.empty()) {
      for (auto& l : c->lines)
        if (PopItLine* k = l.get()) k->EnableLine();
      c->FadeOutButton(c->CurrentPassButton.get());
      EffettoUndo();
    }
    return;
  }
  // 6. Popping.
  auto& lista = linea->poppedButtons;
  const bool primo = lista.empty();
  // Guards against a second entry for the same bubble.
  if (std::none_of(lista.begin(), lista.end(), [this](const auto& r) { return r.get() == this; }))
    lista.emplace_back(this);
  poppedTurn = c->currentTurn;
  // The first pop ties the turn to this line and brings up the pass button, so a turn is offered
  // for passing only once something is popped.
  if (primo) {
    for (auto& l : c->lines)
      if (PopItLine* k = l.get(); k && k != linea) k->DisableLine();
    c->FadeInButton(c->CurrentPassButton.get());
  }
}

void PopItButton::Chiudi() {
  Mostra(FrameSelected, false);
  toggle.interactable = false;
  if (engine::SpriteRenderer* s = picture.get()) {
    engine::Color k = s->color;
    // Each channel is capped, so 0.95 becomes 1 and not 1.05; alpha stays as it was.
    k.r = std::min(1.0f, k.r + 0.1f);
    k.g = std::min(1.0f, k.g + 0.1f);
    k.b = std::min(1.0f, k.b + 0.1f);
    s->color = k;
  }
}

void PopItButton::EffettoPop() {
  Suona(PopItGameController::Instance ? PopItGameController::Instance->buttonPop : nullptr);
  if (engine::ParticleSystem* p = popParticle.get()) {
    p->gameObject().SetActive(true);
    p->Play();
  }
  Mostra(FrameSelected, true);
  Mostra(ButtonUp, false);
  Mostra(ButtonDown, true);
}

void PopItButton::EffettoUndo() {
  Suona(PopItGameController::Instance ? PopItGameController::Instance->buttonUndo : nullptr);
  if (engine::ParticleSystem* p = undoParticle.get()) {
    p->gameObject().SetActive(true);
    p->Play();
  }
  Mostra(FrameSelected, false);
  Mostra(ButtonUp, true);
  Mostra(ButtonDown, false);
}

void PopItButton::Rifiuta() {
  // A second shake started midway would take the displaced position as its resting place and leave
  // the bubble off its spot. The sound plays either way.
  if (!vibrating) ShakeGameObject(&gameObject(), 0.2f, 0.6f);
  Suona(PopItGameController::Instance ? PopItGameController::Instance->DennyPress : nullptr);
}

void PopItButton::ShakeGameObject(engine::GameObject* oggetto, float duration, float magnitude) {
  if (oggetto != &gameObject()) return;  // a bubble shakes only itself
  StartCoroutine(Scuoti(duration, magnitude));
}

engine::Routine PopItButton::Scuoti(float duration, float magnitude) {
  vibrating = true;
  const engine::Vector3 inizio = transform().localPosition();
  for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
    // Offsets start from `inizio` each frame, so they don't add up: a magnitude of 0.6 keeps both
    // axes within 0.6 of it.
    transform().SetLocalPosition(inizio + engine::Vector3{engine::Random::Range(-1.0f, 1.0f) * magnitude,
                                                          engine::Random::Range(-1.0f, 1.0f) * magnitude, 0});
    co_await engine::NextFrame{};
  }
  transform().SetLocalPosition(inizio);
  vibrating = false;
}

void PopItButton::Reflect(engine::Reflector<PopItButton>& r) {
  // `parentLine` and `index` are left out because the line sets them.
  ENGINE_FIELDS(r, Barrier, popParticle, undoParticle, FrameSelected, ButtonUp, ButtonDown, picture);
}

}  // namespace Quorvane::Vessaros::PopIt

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PopIt::PopItButton, engine::Component)

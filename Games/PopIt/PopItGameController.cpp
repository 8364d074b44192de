/*
 * Runs the board from the template check to the win. `Awake` publishes `Instance`, through which
 * the bubbles reach the counter, sounds and fades; `Inizializza` draws a player and starts the
 * first turn. `NewTurn` is the hub: it locks presses, commits the lines' pops, looks for the end
 * of the game and only then hands over to the other player or the computer. Whoever takes the last
 * bubble loses, whether `Pop` or `NewTurn` notices it.
 */
#include "Games/PopIt/PopItGameController.h"

#include <algorithm>

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItLine.h"
#include "Games/PopIt/PopitGameAI.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::PopIt {

// Set only once the template is accepted and cleared on disable or destroy, so users must test it
// for null.
PopItGameController* PopItGameController::Instance = nullptr;


// The pass button's looks: its authored colours when it can be pressed, greyed while it fades out.
void PopItGameController::Aspetto(engine::GameObject& bottone, bool attivo, float alpha) {
  const float k = attivo ? 1.0f : 0.7f;
  for (auto& [s, base] : run_.coloriPassa) {
    engine::SpriteRenderer* r = s.get();
    // The list holds the sprites of both buttons; this keeps only those under the one being drawn.
    if (!r || !r->gameObject().transform().IsChildOf(&bottone.transform())) continue;
    // Worked out from the authored colour, not the current one, so repeated fades don't darken it
    // further: 0.8 greys to 0.56 every time.
    r->color = engine::Color{base.r * k, base.g * k, base.b * k, base.a * alpha};
  }
}

std::string PopItGameController::ErroreTemplate() const {
  if (!PopItGameParent) return "PopItGameParent is missing";
  if (PopItGameParent->childCount() == 0) return "PopItGameParent has no lines";
  for (int i = 0; i < PopItGameParent->childCount(); ++i) {
    engine::GameObject& figlio = PopItGameParent->GetChild(i)->gameObject();
    if (!figlio.GetComponent<PopItLine>()) return "PopItGameParent child " + figlio.name + " is not a PopItLine";
    bool bolle = false;
    // Only direct children of the line count as its bubbles here.
    for (int k = 0; k < figlio.transform().childCount(); ++k)
      bolle = bolle || figlio.transform().GetChild(k)->gameObject().GetComponent<PopItButton>() != nullptr;
    if (!bolle) return "line " + figlio.name + " has no bubbles";
  }
  if (!redPlayerPassButton) return "redPlayerPassButton is missing";
  if (!bluePlayerPassButton) return "bluePlayerPassButton is missing";
  if (!popitGameAI) return "popitGameAI is missing";
  if (TimeToStartPopping < 0) return "TimeToStartPopping must not be negative";
  // The computer's level is the range that holds its starting strength: with none it never moves.
  return ErroreIntervalliPerLivello(false);
}

void PopItGameController::Awake() {
  // Must stay ahead of everything else: the code below uses the parent and both pass buttons
  // without testing them, and `Inizializza` recognises a refusal by `Instance` not being this
  // object.
  if (RifiutaTemplate("PopItGameController", ErroreTemplate())) return;
  Instance = this;
  // Zeroed before the bubbles add themselves in their own `Awake`.
  remainingButtons = 0;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->HideUIPunteggio();
    c->MettiUIEsciInAlto();
  }
  if (!mainCamera)
    for (engine::Camera* k : gameObject().GetComponentsInChildren<engine::Camera>(true)) {
      mainCamera = k;
      break;
    }
  // The authored colours have to be read before the first fade overwrites them.
  run_.coloriPassa.clear();
  for (engine::GameObject* b : {redPlayerPassButton.get(), bluePlayerPassButton.get()})
    for (engine::SpriteRenderer* r : b->GetComponentsInChildren<engine::SpriteRenderer>(true))
      run_.coloriPassa.emplace_back(engine::Ref<engine::SpriteRenderer>(r), r->color);
  CurrentPassButton = redPlayerPassButton;
  redPlayerPassButton->SetActive(false);
  bluePlayerPassButton->SetActive(false);
  lines.clear();
  for (int i = 0; i < PopItGameParent->childCount(); ++i)
    if (PopItLine* l = PopItGameParent->GetChild(i)->gameObject().GetComponent<PopItLine>()) lines.emplace_back(l);
  if (popitGameAI) popitGameAI->controller = this;
}

void PopItGameController::OnDisable() {
  if (Instance == this) Instance = nullptr;
}

void PopItGameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PopItGameController::Inizializza() {
  ControllerLivello::Inizializza();
  if (Instance != this) return;  // a refused template
  // `NewTurn` switches player before play begins, so drawing red here lets blue start.
  currentPlayer = engine::Random::Range(0, 200) < 100 ? CurrentPlayer::red : CurrentPlayer::blue;
  NewTurn();
}

void PopItGameController::Suona(const ClipAudio& clip) {
  if (!clip) return;
  if (engine::AudioSource* a = audioSource.get()) a->PlayOneShot(clip);
}

engine::Routine PopItGameController::Sblocca() {
  co_await engine::WaitForSeconds{TimeToStartPopping};
  // The game can be won during the wait, and presses must then stay locked.
  if (!vinto) canStartPopping = true;
}

void PopItGameController::NewTurn() {
  if (vinto) return;
  // 1. Presses wait a second.
  canStartPopping = false;
  // A timer left from the previous turn would otherwise unlock this one too early.
  if (run_.sblocco) StopCoroutine(run_.sblocco);
  run_.sblocco = StartCoroutine(Sblocca());
  // 2-3.
  FadeOutButton(CurrentPassButton.get());
  // Tested before the increment: the call that takes the turn from 2 to 3 plays the sound, the one
  // from 1 to 2 does not.
  if (currentTurn >= 2) Suona(passTurnSFX);
  // From here on, bubbles stamped with the old number count as popped in an earlier turn: one with
  // `poppedTurn` 3 is fixed once this reaches 4.
  ++currentTurn;
  // 4. Each line commits its pops.
  for (auto& l : lines)
    if (PopItLine* k = l.get()) k->OnChangeTurn();
  // Lifts the restriction to a single line that the first pop of the last turn imposed.
  for (auto& l : lines)
    if (PopItLine* k = l.get()) k->EnableLine();
  // 5. Nothing left: whoever just ended the turn popped the last bubble.
  if (remainingButtons <= 0) {
    // Has to come before the switch below, because `EndGame` takes `currentPlayer` as the loser.
    EndGame();
    return;
  }
  // 6-7. The other player.
  currentPlayer = currentPlayer == CurrentPlayer::red ? CurrentPlayer::blue : CurrentPlayer::red;
  // The new button is only selected here; it stays hidden until this player's first pop fades it
  // in.
  CurrentPassButton = currentPlayer == CurrentPlayer::red ? redPlayerPassButton : bluePlayerPassButton;
  const Giocatore chi = currentPlayer == CurrentPlayer::red ? Giocatore::ROSSO : Giocatore::BLU;
  if (Controller* c = controller.get()) {
    if (engine::Camera* cam = mainCamera.get())
      tweenSfondo_ = TingiSfondoTelecamera(cam, cam->backgroundColor, chi == Giocatore::ROSSO ? c->coloreRosso : c->coloreBlu,
                                           0.5f);
    engine::Ref<Controller> rc = controller;
    // The callback holds a reference and looks it up again when it runs, since the controller may
    // be gone 0.3 s later.
    PeltoTween::DelayedCall(&gameObject(), [rc, chi] {
      if (Controller* k = rc.get()) k->Turno(chi);
    }, 0.3f)->SetOwner(this);
  }
  // 8. The computer's turn.
  if (TurnoCPU())
    if (PopitGameAI* ai = popitGameAI.get()) ai->RunAI();
}

void PopItGameController::EndGame() {
  if (vinto) return;
  canStartPopping = false;
  // The win goes to the player whose turn it is not: red to move means blue wins.
  Vittoria(currentPlayer == CurrentPlayer::red ? Giocatore::BLU : Giocatore::ROSSO, VittoriaAnimationDelay);
}

// One fade at a time per button: a new one replaces the running one, so a fade-out that ends
// late cannot hide a button that was shown again meanwhile.
void PopItGameController::Dissolvenza(engine::GameObject* button, bool entra) {
  if (!button) return;
  // Separate handles let one button fade out while the other fades in.
  engine::RoutineHandle& h = button == redPlayerPassButton.get() ? run_.dissolvenzaRossa : run_.dissolvenzaBlu;
  if (h) StopCoroutine(h);
  h = StartCoroutine(Dissolvi(engine::Ref<engine::GameObject>(button), entra));
}

void PopItGameController::FadeInButton(engine::GameObject* button) { Dissolvenza(button, true); }

void PopItGameController::FadeOutButton(engine::GameObject* button) { Dissolvenza(button, false); }

engine::Routine PopItGameController::Dissolvi(engine::Ref<engine::GameObject> button, bool entra) {
  if (!button) co_return;
  // Shown before the fade in and hidden only after the fade out, so both can be seen.
  if (entra) button->SetActive(true);
  // With `FadeValue` 0.5 and `t` 0.1, `k` is 0.2: alpha 0.2 fading in, 0.8 fading out. A
  // `FadeValue` of 0 skips the loop and with it the division.
  for (float t = 0; t < FadeValue; t += engine::Time::deltaTime()) {
    // The button may have been destroyed since the last frame.
    if (!button) co_return;
    const float k = std::clamp(t / FadeValue, 0.0f, 1.0f);
    Aspetto(*button, entra, entra ? k : 1 - k);
    co_await engine::NextFrame{};
  }
  if (!button) co_return;
  // The loop stops before `k` reaches 1, so the final look is set here.
  Aspetto(*button, entra, entra ? 1.0f : 0.0f);
  if (!entra) button->SetActive(false);
}

void PopItGameController::Reflect(engine::Reflector<PopItGameController>& r) {
  ENGINE_FIELDS(r, redPlayerPassButton, bluePlayerPassButton, PopItGameParent, audioSource, buttonPop, buttonUndo,
                DennyPress, passTurnSFX, mainCamera, FadeValue, TimeToStartPopping, VittoriaAnimationDelay,
                popitGameAI);
  // The string is the name reflection knows the method by; renaming only the C++ method does not
  // change it.
  r.Method("NewTurn", &PopItGameController::NewTurn);
}

}  // namespace Quorvane::Vessaros::PopIt

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PopIt::PopItGameController, Quorvane::Vessaros::ControllerLivello)

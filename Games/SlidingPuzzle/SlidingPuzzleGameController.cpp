/*
 * Runs one puzzle game from template check to win. Awake validates the authored fields, publishes
 * Instance, lets the base class set up and then instantiates the template whose difficulty range
 * holds the computed strength; the board, pieces and shuffle reach the shared state through
 * Instance. Pieces report moves with AddPunto, and the board calls EndGame once solved, which
 * raises the barrier, fades in the whole picture and reports the win.
 */
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"

#include <algorithm>

#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::SlidingPuzzle {

SlidingPuzzleGameController* SlidingPuzzleGameController::Instance = nullptr;

std::string SlidingPuzzleGameController::ErroreTemplate() const {
  const std::pair<const char*, const std::vector<Immagine>*> insiemi[] = {
      {"EasyGameImages", &EasyGameImages}, {"MediumGameImages", &MediumGameImages}, {"HardGameImages", &HardGameImages}};
  // Stops at the first fault found. A null entry matters because one picture is drawn at random
  // from the list, so it would show only in some games.
  for (const auto& [nome, lista] : insiemi) {
    if (lista->empty()) return std::string(nome) + " has no pictures";
    if (std::any_of(lista->begin(), lista->end(), [](const Immagine& i) { return !i; }))
      return std::string(nome) + " has an empty entry";
  }
  if (!EasyGame) return "EasyGame is missing";
  if (!MediumGame) return "MediumGame is missing";
  if (!HardGame) return "HardGame is missing";
  if (!ImageReference) return "ImageReference is missing";
  if (!winImage) return "winImage is missing";
  if (!InvisibleBarrier) return "InvisibleBarrier is missing";
  // At 0 a slide would never reach its target, and MoveToPosition would keep isMoving set for
  // good.
  if (moveSpeed <= 0) return "moveSpeed must be above 0";
  // The puzzle is the one whose range holds the starting strength: none would leave the screen
  // empty, two would lay two puzzles over each other.
  return ErroreIntervalliPerLivello(true);
}

void SlidingPuzzleGameController::Awake() {
  isMoving = false;
  finito_ = false;
  if (RifiutaTemplate("SlidingPuzzleGameController", ErroreTemplate())) return;
  // Must precede InstantiateGame, since the board's Awake stores the gap in the controller it
  // finds through Instance.
  Instance = this;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->ShowBannerAd();
    c->ShowUIPunteggio(true);
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInAlto();
  }
  const float s = difficoltaCalcolata;
  // Takes a range written in either order and leaves out both ends: (0.6, 0.3) holds 0.5 but not
  // 0.3.
  auto dentro = [s](engine::Vector2 v) { return s > std::min(v.x, v.y) && s < std::max(v.x, v.y); };
  if (dentro(intervalloDifficoltaEasy)) InstantiateGame(EasyGameImages, EasyGame);
  if (dentro(intervalloDifficoltaMedium)) InstantiateGame(MediumGameImages, MediumGame);
  if (dentro(intervalloDifficoltaHard)) InstantiateGame(HardGameImages, HardGame);
  if (!mainCamera) mainCamera = engine::Camera::main();
  InvisibleBarrier->transform().SetAsLastSibling();  // above the pieces
}

void SlidingPuzzleGameController::OnDisable() {
  // The comparison keeps an old game that closes late from clearing the Instance of its successor.
  if (Instance == this) Instance = nullptr;
}

void SlidingPuzzleGameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SlidingPuzzleGameController::Inizializza() { ControllerLivello::Inizializza(); }

void SlidingPuzzleGameController::InstantiateGame(const std::vector<Immagine>& possibleImages,
                                                  const engine::Ref<engine::GameObject>& game) {
  // Set before the board exists, because the board's Start picks its picture from Sprites.
  Sprites = possibleImages;
  if (!game) return;
  GameHolder = engine::Instantiate(*game, &transform());
  if (GameHolder) GameHolder->SetActive(true);
}

void SlidingPuzzleGameController::Suona(const ClipAudio& clip) {
  if (!clip) return;
  if (engine::AudioSource* a = audioSource.get()) a->PlayOneShot(clip);
}

void SlidingPuzzleGameController::AddPunto() {
  ++punteggioRosso;
  if (Controller* c = controller.get()) c->PuntoSingle(punteggioRosso);
}

void SlidingPuzzleGameController::EndGame() {
  // The solved test can pass more than once, as each slide routine repeats it on landing.
  if (finito_) return;
  finito_ = true;
  InvisibleBarrier->SetActive(true);
  if (engine::GameObject* f = finalImage.get()) {
    f->SetActive(true);
    f->transform().SetAsLastSibling();
  }
  winImage->sprite = ImageReference->sprite;
  // Transparent before it is activated, so the picture does not flash up ahead of the fade.
  winImage->color = engine::Color{1, 1, 1, 0};
  winImage->gameObject().SetActive(true);
  Suona(winSFX);
  StartCoroutine(FadeInImage(0.8f, winImage));
  for (auto& p : winParticles)
    if (engine::ParticleSystem* k = p.get()) k->Play();
  GameFinishedSingle(GameFinishedState::SINGLE_WIN, true, 1.6f, true);
}

engine::Routine SlidingPuzzleGameController::FadeInImage(float time, engine::Ref<engine::SpriteRenderer> image) {
  for (float t = 0; t < time;) {
    // Advancing before drawing lets the last pass reach full opacity: with time 0.8 and 0.3 s
    // frames, alpha is 0.375, 0.75, then 1.
    t += engine::Time::deltaTime();
    if (engine::SpriteRenderer* s = image.get()) s->color = engine::Color{1, 1, 1, std::min(1.0f, t / time)};
    co_await engine::NextFrame{};
  }
}

void SlidingPuzzleGameController::Reflect(engine::Reflector<SlidingPuzzleGameController>& r) {
  ENGINE_FIELDS(r, audioSource, Slide, InvalidMove, winSFX, EasyGameImages, MediumGameImages, HardGameImages, EasyGame,
                MediumGame, HardGame, ImageReference, moveSpeed, mainCamera, winImage, winParticles, finalImage,
                InvisibleBarrier);
}

}  // namespace Quorvane::Vessaros::SlidingPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::SlidingPuzzle::SlidingPuzzleGameController,
                          Quorvane::Vessaros::ControllerLivello)

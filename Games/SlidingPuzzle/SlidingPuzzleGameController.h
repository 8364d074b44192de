#pragma once
// The sliding puzzle, a single-player game: a picture cut into square pieces, the lower-right one
// left out as the gap, shuffled by random legal moves during the countdown; the player slides a
// piece, or a whole segment of a row or column, into the gap until the picture is whole again.
// The score is the number of moves; solving is always a win, reported 1.6 s after the last piece
// arrives. The difficulty chooses one of three game templates, each with its field and pictures.
//
// The slide lock belongs to the running game (it starts clear with every new game), so a game
// closed in the middle of a slide cannot freeze the next one.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class AudioSource;
class Camera;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::SlidingPuzzle {

using Immagine = std::shared_ptr<engine::Sprite>;

class SlidingPuzzleGameController : public ControllerLivello {
 public:
  static SlidingPuzzleGameController* Instance;

  engine::Ref<engine::AudioSource> audioSource;
  ClipAudio Slide, InvalidMove, winSFX;
  std::vector<Immagine> EasyGameImages, MediumGameImages, HardGameImages;
  engine::Ref<engine::GameObject> EasyGame, MediumGame, HardGame;  // the three game templates
  std::vector<Immagine> Sprites;                // the set chosen for this game
  engine::Ref<engine::GameObject> GameHolder;   // made from the chosen template
  engine::Ref<engine::SpriteRenderer> ImageReference;
  float moveSpeed = 0.5f;  // local units per second
  engine::Ref<engine::GameObject> GhostPiece;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SpriteRenderer> winImage;
  std::vector<engine::Ref<engine::ParticleSystem>> winParticles;
  engine::Ref<engine::GameObject> finalImage;
  engine::Ref<engine::GameObject> InvisibleBarrier;
  bool isMoving = false;  // a slide is running (one lock for every piece of this game)

  void Awake() override;
  void Inizializza() override;
  void OnDisable() override;
  void OnDestroy() override;

  void InstantiateGame(const std::vector<Immagine>& possibleImages, const engine::Ref<engine::GameObject>& game);
  void AddPunto();
  void EndGame();
  void Suona(const ClipAudio& clip);

  static void Reflect(engine::Reflector<SlidingPuzzleGameController>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine FadeInImage(float time, engine::Ref<engine::SpriteRenderer> image);
  bool finito_ = false;
};

}  // namespace Quorvane::Vessaros::SlidingPuzzle

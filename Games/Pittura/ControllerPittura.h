#pragma once
// Floor painting: each player steers a paint roller with the stick of their own half; the paint
// they leave is seen by a camera of its own and kept on a canvas (CameraDrawTexture). Once a
// second the shares of the canvas in red's and in blue's paint, as whole percentages (truncated),
// are the scores, and the clock counts down from durataPartita; from 9 seconds left it moves to
// the middle of the floor. When it reaches 0 the shares are measured once more and the larger
// wins, red on a tie. A single power-up (speed, enlargement or a paint bomb) comes back at random
// waits while 3 seconds or more are left. Against the computer blue's roller drives itself.
//
// The template (Resources/55_PITTURA.json) authors the floor, the canvas with its camera and the
// quad that shows it, the two rollers (one sub-template placed twice), the power-up and its box,
// the seconds text, the paint colours and the tolerance, the match length and the power-up waits.
// A template without its rollers, canvas, power-up or seconds text, with a canvas or control
// size, a camera aspect or a match length that is not above 0, or power-up waits out of order,
// is refused with an error naming the field, and the game closes.
#include <string>

#include "Games/Pittura/CameraDrawTexture.h"
#include "Games/Pittura/PitturaPowerUp.h"
#include "Games/Pittura/RulloPittura.h"
#include "PeltoFramework/Libreria/Box.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class TextMesh;
}

namespace Quorvane::Vessaros::Pittura {

class ControllerPittura : public ControllerLivello {
 public:
  float durataPartita = 45;
  engine::Vector2 limitiSogliaTempoPowerUp{3, 6};
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1};
  engine::Color coloreBlu{0.1176f, 0.5333f, 0.898f, 1};
  float tolleranza = 0.1f;
  float difficolta = 1;
  Box boxPowerUp;
  engine::Ref<RulloPittura> rulloRosso, rulloBlu;
  engine::Ref<CameraDrawTexture> scriptCheDisegna;
  engine::Ref<engine::TextMesh> scrittaSecondi;
  engine::Ref<PitturaPowerUp> powerUp;

  // ---- run-time ----
  engine::ResetOnCopy<bool> matchInCorso = false;
  engine::ResetOnCopy<bool> powerUpInCampo = false;
  engine::ResetOnCopy<float> timerAggiornamento = 0;
  engine::ResetOnCopy<float> timerPowerUp = 0;
  engine::ResetOnCopy<int> timerMatch = 0;
  engine::ResetOnCopy<float> sogliaTempoPowerUp = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // Both shares measured and shown as the scores.
  void ControllaColori();
  // The power-up on a free spot of its box, of a random kind.
  void CompariPowerUp();
  void GeneraTempoPowerUp();
  // The score of a share: whole percentages, truncated.
  static int Punteggio(float quota);

  static void Reflect(engine::Reflector<ControllerPittura>& r);

 private:
  std::string ErroreTemplate() const;
  void MostraSecondi();
};

}  // namespace Quorvane::Vessaros::Pittura

#pragma once
// Dung beetles: two beetles push one dung ball across a field seen from above; the ball grows
// heavier and larger the farther it rolls. When it crosses blue's end line (the top) blue scores,
// at red's (the bottom) red scores; after each point play freezes for 1 s, the ball and both
// beetles go back to their places, and play resumes 1 s later. Ladybird bumpers kick the ball
// away. The first to punteggioPerVincere wins.
//
// Each beetle reads its player's stick every frame (JoystickMobile.direzione); against the
// computer blue's stick is hidden and the computer writes it (SetDirezione), steering by the
// waypoint areas of the field.
//
// The template (Resources/45_STERCORARI.json) authors the field, the end lines, the ball and
// its growth ranges, the beetles, the waypoint areas with their goals, the bumpers and the tuning.
// A template without a beetle, the ball or an end line, with a growth distance, a footstep speed
// or a winning score that is not above 0, or with its end lines the wrong way round, is refused
// with an error naming the field, and the game closes.
#include <string>

#include "Games/Stercorari/PallinaLetame.h"
#include "Games/Stercorari/Stercorario.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Stercorari {

class ControllerStercorari : public ControllerLivello {
 public:
  engine::Ref<Stercorario> stercorarioRosso, stercorarioBlu;
  engine::Ref<PallinaLetame> letame;
  ClipAudio suonoFischio;
  engine::Ref<engine::Transform> lineaTraguardoRossa, lineaTraguardoBlu;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isResettandoMatch = false;

  void Awake() override;
  // A point for `giocatore`: play freezes, the point is added and, unless it won the game, the
  // field is reset.
  void Punto(Giocatore giocatore);
  void ResettaMatch();

  static void Reflect(engine::Reflector<ControllerStercorari>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine ResettaMatchCo();
};

}  // namespace Quorvane::Vessaros::Stercorari

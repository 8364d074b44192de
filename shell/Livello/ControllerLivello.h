#pragma once
// The base of every minigame controller.
//
// A minigame is an object template named by its catalogue id; the shell creates it to play and
// destroys it to close. The controller on the template's root derives from ControllerLivello:
//
//   class ControllerTris : public ControllerLivello {
//     void Awake() override { ControllerLivello::Awake(); ... }     // the creation step
//     void Inizializza() override { ControllerLivello::Inizializza(); Inizia(); }
//   };
//
// - The creation step (Awake) copies the play mode and difficulty from the shell, computes the
//   starting computer strength and asks the shell for the 3-2-1 countdown; its end calls
//   Inizializza, which enables input (canTap). A derived Awake that skips the base one gets no
//   countdown and never reaches Inizializza.
// - Scores go through AumentaPunteggioGiocatore / DiminuisciPunteggioGiocatore: the shell shows
//   each change, the strength follows the score, and reaching the target (or zero) can declare
//   the winner by itself.
// - The end is reported exactly once: Vittoria (two players, a winner or none for a tie) or
//   GameFinishedSingle (one player). Both reach the shell through a delayed call attached to this
//   object, so a close that cancels the tweens, or destroys the game, also drops a pending report.
// Defaults below are the starting values; a template may author others.
#include <functional>
#include <optional>
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "shared/Models/GameFinishedState.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros {

class Controller;

class ControllerLivello : public engine::Component {
 public:
  using GameFinishedState = Models::GameFinishedState;
  using CallbackVittoria = std::function<void(Giocatore)>;

  // The rewarded placement the tile-matching game passes to the ads facade.
  static inline const std::string REWARDED_AD_PLACEMENT_STRING = "PremiumGame";

  bool CPU = false;  // the computer plays blue
  Difficolta impostazioneDifficolta = Difficolta::Easy;
  float gameRotationSinglePlayer = 0;       // countdown turn (degrees) against the computer
  float gameRotationMultiplayerPlayer = 0;  // countdown turn (degrees) for two people
  float gameRotation = 0;                   // the one of the two chosen at creation
  int punteggioPerVincere = 0;              // the score at which a point wins
  int punteggioRosso = 0;
  int punteggioBlu = 0;
  engine::Ref<engine::GameObject> controlliGiocatoreCPU;  // blue's controls, hidden against the computer
  bool canTap = false;                                    // input accepted
  engine::Ref<Controller> controller;
  bool inizializzato = false;  // the countdown has ended
  bool vinto = false;          // decided: the score operations change nothing any more
  int differenzaDiPunteggioPerEstremiDifficolta = 5;  // lead at which the elastic strength hits an end
  engine::Vector2 intervalloDifficoltaEasy{0.1f, 0.4f};
  engine::Vector2 intervalloDifficoltaMedium{0.5f, 0.75f};
  engine::Vector2 intervalloDifficoltaHard{0.75f, 1.0f};
  float difficoltaCalcolata = 0;         // the computer's strength, 0 to 1
  float difficoltaCalcolataInversa = 0;  // always 1 - difficoltaCalcolata

  // ---- the three overridable steps ----
  void Awake() override;  // the creation step
  virtual void Inizializza();
  virtual void Vittoria(std::optional<Giocatore> giocatore, float tempoAttesa = 0);

  // ---- score ----
  // True when the game is (now or already) decided.
  bool AumentaPunteggioGiocatore(Giocatore giocatore, int puntiDaAggiungere = 1,
                                 bool chiamaCallbackVittoriaAutomatica = true, CallbackVittoria callbackVittoria = nullptr,
                                 float tempoAttesaVittoria = 0,
                                 TipoCalcoloDifficolta tipoCalcoloDifficolta = TipoCalcoloDifficolta::Elastico);
  // The score never goes below 0; reaching 0 decides the game (for the other player with
  // invertiCondizioneVittoria).
  bool DiminuisciPunteggioGiocatore(Giocatore giocatore, int puntiDaTogliere = 1,
                                    bool chiamaCallbackVittoriaAutomatica = false,
                                    CallbackVittoria callbackVittoria = nullptr, float tempoAttesaVittoria = 0,
                                    TipoCalcoloDifficolta tipoCalcoloDifficolta = TipoCalcoloDifficolta::Elastico,
                                    bool invertiCondizioneVittoria = false);
  int GetPunteggioGiocatore(Giocatore giocatore) const;
  Giocatore GetGiocatoreConPunteggioMaggiore() const;  // ROSSO on a tie
  int GetDifferenzaPunteggi() const { return punteggioRosso - punteggioBlu; }

  // ---- computer strength ----
  void CalcolaDifficolta(TipoCalcoloDifficolta tipoCalcoloDifficolta = TipoCalcoloDifficolta::Elastico);
  // (min, max) of the current setting; (0, 0) for a value outside the three.
  engine::Vector2 PrendiIntervalloDifficolta() const;
  void ImpostaDifficolta(float valore);  // not clamped

  // ---- blue's controls ----
  void SetControlliCPU();  // hidden against the computer, shown for two people
  void SetControlliCPU(bool valore);

  // ---- the turn's colour ----
  // Tweens `camera`'s background from `da` to `a` over `secondi` after `ritardo`, as a tween of
  // this game (it goes when the game closes). Null without a camera.
  Tween::Ptr TingiSfondoTelecamera(engine::Camera* camera, const engine::Color& da, const engine::Color& a, float secondi,
                                   float ritardo = 0);

  // ---- a template that cannot be played ----
  // With a non-empty `errore`: logs "<tipo>: <errore>" as an error, asks the shell to close the
  // game (no countdown starts) and returns true, so the caller's creation step returns at once:
  //   void Awake() override { if (RifiutaTemplate("ControllerTris", ErroreTemplate())) return; ... }
  // With an empty `errore` it returns false and marks the template accepted (templateAccettato),
  // which a game's per-frame and input code checks before using what the checks guarded.
  bool RifiutaTemplate(const std::string& tipo, const std::string& errore);
  bool TemplateAccettato() const { return templateAccettato; }
  // For a game that picks its level by the strength it starts with (the middle of the setting's
  // range, as at 0 - 0): the first range whose middle lies strictly inside none of the three
  // ranges, or with `unoSolo` inside more than one, as an error naming it; empty when each
  // setting picks (exactly) one level.
  std::string ErroreIntervalliPerLivello(bool unoSolo) const;

  // ---- single-player end ----
  void GameFinishedSingle(GameFinishedState gameFinishedState, bool canShowRatePopup, float delay = 0,
                          bool showAnimation = true);

  static void Reflect(engine::Reflector<ControllerLivello>& r);

 private:
  engine::ResetOnCopy<bool> templateAccettato = false;  // RifiutaTemplate passed it
};

}  // namespace Quorvane::Vessaros

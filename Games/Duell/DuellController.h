#pragma once
// The fruit-cutting sabre duel.
//
// One item at a time lies in the middle of the table: a fruit, which may be cut, or an item that
// must not be cut. Each player taps their sabre's touch area to swing. The first sabre to swing
// in a turn owns it: at a fruit it cuts it and scores one point; at an uncuttable item it strikes
// it, sparks fly, the camera shakes and nobody scores. The other sabre may still swing once in the
// turn but never scores in it (its strike of an uncuttable item still shakes the camera). When the
// owner's swing is over, the turn ends after `_delayOnTurnCompleted` and a new item (never the
// same as the last) takes its place; an item nobody taps within its idle time is replaced. The
// first to `punteggioPerVincere` wins, handed to the shell `_delayOnTurnCompleted` later; there is
// no tie. Against the computer blue's sabre is played by SaberCPU and takes no touch.
//
// The template (Resources/26_DUELL.json) authors the two sabres (one half template placed twice)
// with their pivots, speeds and curves, the computer's reaction and recognition, the table with
// its item templates and idle times, the items, the effects and sounds. A template with a missing
// piece, a swing or way back whose speed is not above 0 (it would never end), no items, an item
// that is neither a fruit nor an uncuttable item, a kind of fruit without a splash colour or an
// idle range that is not 0 <= min <= max is refused with an error naming the field, and the
// game closes.
#include <optional>
#include <string>

#include "Games/Duell/SaberType.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Duell {

class CameraController;
class EffectsController;
class ItemsController;
class SaberController;
class SaberCPU;

class DuellController : public ControllerLivello {
 public:
  engine::Ref<SaberController> _redSaber, _blueSaber;
  engine::Ref<SaberCPU> _blueSaberCPU;
  engine::Ref<EffectsController> _effectsController;
  engine::Ref<ItemsController> _itemsController;
  engine::Ref<CameraController> _cameraController;
  float _delayOnTurnCompleted = 0.5f;  // seconds

  // ---- run-time ----
  engine::ResetOnCopy<SaberType> _firstSaberInteraction = SaberType::None;  // the owner of the turn
  engine::ResetOnCopy<bool> _victoryAchieved = false;
  engine::ResetOnCopy<bool> _redSaberPlayed = false, _blueSaberPlayed = false;

  void Awake() override;
  void Inizializza() override;

  void ResetTurn();
  void IncreaseScoreRedPlayer();
  void IncreaseScoreBluePlayer();
  void OnRedSaberPressed();
  void OnRedSaberCutTriggered();
  void OnRedSaberHitTriggered();
  void OnRedSaberCompletedAction();
  void OnBlueSaberPressed();
  void OnBlueSaberCutTriggered();
  void OnBlueSaberHitTriggered();
  void OnBlueSaberCompletedAction();
  void OnCreatedNewItem();
  void OnVictoryAchieved(Giocatore player);

  static void Reflect(engine::Reflector<DuellController>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void Premuto(SaberType s);
  void Tagliato(SaberType s);
  void Colpito(SaberType s);
  void Completato(SaberType s);
  void Punto(Giocatore g);
  engine::Routine ResetTurnRoutine();
};

}  // namespace Quorvane::Vessaros::Duell

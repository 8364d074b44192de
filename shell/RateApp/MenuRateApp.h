#pragma once
// The panels of the rate prompt. None of them becomes the menu controller's open panel.
//
// MenuRateAppV4 is the live invitation: five stars, three lit when it opens. One to three stars
// count as a dislike (never asked again), four as "later", five lead to the store page. Only the
// first star pressed after the panel opens counts; a number outside 1 to 5 is logged and ignored.
// MenuRateApp and MenuRateValutaApp are MenuRateAppBase with other layouts; MenuEnjoyApp asks
// whether the player enjoys the app; MenuDislikeFeedback thanks the player (nothing is sent).
#include <vector>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace Quorvane::Vessaros {

class MenuRateAppBase : public Menus::MenuInterfaccia {
 public:
  virtual void Open();
  void Close();
  void YesPressed();
  void LaterPressed();
  void DislikePressed();
  static void Reflect(engine::Reflector<MenuRateAppBase>& r);
};

class MenuRateAppV4 : public MenuRateAppBase {
 public:
  float closeDelay = 0.6f;
  std::vector<engine::Ref<engine::GameObject>> stars;  // each holds "Star<n>_Full"
  engine::Curve starAppearAnimationCurve;
  float starAppearDuration = 0.3f;
  float starDelay = 0.2f;
  float starDisappearDuration = 0.2f;
  bool pressed = false;

  void Open() override;
  void Reset();
  void StarPressed(int number);
  // The full-star child of star `n` (1 to 5); null when missing.
  engine::GameObject* StellaPiena(int n) const;
  static void Reflect(engine::Reflector<MenuRateAppV4>& r);

 private:
  void MostraStella(int n);
  void NascondiStella(int n);
  engine::Routine Sequenza(int number);
};

class MenuEnjoyApp : public Menus::MenuInterfaccia {
 public:
  void Open();
  void Close();
  bool OpenIfTriggered();
  void YesPressed();
  void NoPressed();
  static void Reflect(engine::Reflector<MenuEnjoyApp>& r);
};

class MenuDislikeFeedback : public Menus::MenuInterfaccia {
 public:
  StringaTradotta stringa_ThanksForYourFeedback;
  void Open();
  void Close();
  void ClosePressed();
  void SendPressed();
  static void Reflect(engine::Reflector<MenuDislikeFeedback>& r);
};

}  // namespace Quorvane::Vessaros

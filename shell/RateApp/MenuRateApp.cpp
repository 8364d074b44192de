/*
 * Carries the player from the question whether they enjoy the app to a rating, a postponement or a
 * dislike, and writes the final answers to the shared RateApp model. MenuEnjoyApp opens when the
 * model's trigger says so; yes opens the rate panel found through ControllerMenu, no stores the
 * dislike and opens the feedback panel. In MenuRateAppV4 a star press starts a coroutine that
 * animates the stars, waits, and then calls one of the base class's answer methods.
 */
#include "shell/RateApp/MenuRateApp.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "shared/Trackings/SessionTracking.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/RateApp/RateApp.h"

namespace Quorvane::Vessaros {

using Quorvane::Shared::Log;

namespace {

// Takes the controller's field as a member pointer and casts the panel in it to T. The result is
// null when the controller isn't created, the field is empty or the panel has another type, so
// callers test it.
template <class T>
T* Pannello(engine::Ref<Menus::MenuInterfaccia> Menus::ControllerMenu::*campo) {
  if (!Menus::ControllerMenu::IsCreato()) return nullptr;
  return dynamic_cast<T*>((Menus::ControllerMenu::Instance()->*campo).get());
}

}  // namespace

// ---- MenuRateAppBase ----

void MenuRateAppBase::Open() { gameObject().SetActive(true); }

void MenuRateAppBase::Close() { gameObject().SetActive(false); }

void MenuRateAppBase::YesPressed() {
  RateApp& r = RateApp::instance();
  // The rating is saved before the store opens, so it holds even if the player never comes back;
  // from then on RateApp::Trigger returns false.
  r.rated = true;
  r.Save();
  if (auto* s = Shared::Trackings::SessionTracking::instance()) s->ActivateNoAdsInSession();
  Close();
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr) c->OpenAppStore();
}

// Stores nothing, so the model stays free to ask again at a later trigger.
void MenuRateAppBase::LaterPressed() { Close(); }

void MenuRateAppBase::DislikePressed() {
  RateApp& r = RateApp::instance();
  r.disliked = true;
  r.Save();
  Close();
}

void MenuRateAppBase::Reflect(engine::Reflector<MenuRateAppBase>& r) {
  r.Method("Open", &MenuRateAppBase::Open)
      .Method("Close", &MenuRateAppBase::Close)
      .Method("YesPressed", &MenuRateAppBase::YesPressed)
      .Method("LaterPressed", &MenuRateAppBase::LaterPressed)
      .Method("DislikePressed", &MenuRateAppBase::DislikePressed);
}

// ---- MenuRateAppV4 ----

engine::GameObject* MenuRateAppV4::StellaPiena(int n) const {
  if (n < 1 || n > static_cast<int>(stars.size())) return nullptr;
  // Stars are numbered from 1 and stored from 0: n = 4 takes stars[3] and looks for its child
  // "Star4_Full".
  engine::GameObject* stella = stars[static_cast<size_t>(n - 1)].get();
  if (!stella) return nullptr;
  engine::Transform* figlio = stella->transform().Find("Star" + std::to_string(n) + "_Full");
  return figlio ? &figlio->gameObject() : nullptr;
}

void MenuRateAppV4::MostraStella(int n) {
  engine::GameObject* piena = StellaPiena(n);
  if (!piena) return;
  // Earlier tweens on the star are cancelled first, or a hide still running would pull against
  // this show.
  PeltoTween::Cancella(piena);
  PeltoTween::Scala(piena, 1, starAppearDuration)->SetCurvaAnimazione(starAppearAnimationCurve);
  PeltoTween::Alpha(piena, 1, starAppearDuration)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
}

void MenuRateAppV4::NascondiStella(int n) {
  engine::GameObject* piena = StellaPiena(n);
  if (!piena) return;
  PeltoTween::Cancella(piena);
  PeltoTween::Scala(piena, 0, starDisappearDuration)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  PeltoTween::Alpha(piena, 0, starDisappearDuration)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
}

void MenuRateAppV4::Reset() {
  pressed = false;
  for (int n = 1; n <= 3; ++n) MostraStella(n);
  for (int n = 4; n <= 5; ++n) NascondiStella(n);
}

void MenuRateAppV4::Open() {
  // A Sequenza left waiting from an earlier opening would otherwise close the fresh panel and
  // store its old answer.
  StopAllCoroutines();
  gameObject().SetActive(true);
  Reset();
}

void MenuRateAppV4::StarPressed(int number) {
  if (pressed) return;
  // Checked before the panel is marked pressed, so a bad number never leaves it stuck open.
  if (number < 1 || number > 5) {
    Log::Error("Invalid star number: " + std::to_string(number));
    return;
  }
  // Stays true through the waits of Sequenza until the next Reset, so a second press can't start a
  // second sequence.
  pressed = true;
  StartCoroutine(Sequenza(number));
}

// Starts from the three lit stars of Reset. One star hides the third, waits starDelay and hides
// the second: with the defaults the answer falls after 0.2 + 0.6 = 0.8 seconds. The default case
// is five stars, since StarPressed lets only 1 to 5 through.
engine::Routine MenuRateAppV4::Sequenza(int number) {
  switch (number) {
    case 1:
      NascondiStella(3);
      co_await engine::WaitForSeconds{starDelay};
      NascondiStella(2);
      break;
    case 2: NascondiStella(3); break;
    case 3: MostraStella(3); break;
    case 4: MostraStella(4); break;
    default:
      MostraStella(4);
      co_await engine::WaitForSeconds{starDelay};
      MostraStella(5);
      break;
  }
  co_await engine::WaitForSeconds{closeDelay};
  if (number <= 3) DislikePressed();
  else if (number == 4) LaterPressed();
  else YesPressed();
}

void MenuRateAppV4::Reflect(engine::Reflector<MenuRateAppV4>& r) {
  ENGINE_FIELDS(r, closeDelay, stars, starAppearAnimationCurve, starAppearDuration, starDelay, starDisappearDuration,
                pressed);
  r.Method("StarPressed", &MenuRateAppV4::StarPressed);
}

// ---- MenuEnjoyApp ----

void MenuEnjoyApp::Open() { gameObject().SetActive(true); }
void MenuEnjoyApp::Close() { gameObject().SetActive(false); }

// Asking is not free of effect: unless the model has stopped asking, each call counts as one
// trigger, even when it returns false.
bool MenuEnjoyApp::OpenIfTriggered() {
  if (!RateApp::instance().Trigger()) return false;
  Open();
  return true;
}

void MenuEnjoyApp::YesPressed() {
  Close();
  if (auto* p = Pannello<MenuRateAppBase>(&Menus::ControllerMenu::menuRateApp)) p->Open();
}

void MenuEnjoyApp::NoPressed() {
  RateApp& r = RateApp::instance();
  r.disliked = true;
  // Saved before the feedback panel opens, so the dislike stands whatever the player does there.
  r.Save();
  Close();
  if (auto* p = Pannello<MenuDislikeFeedback>(&Menus::ControllerMenu::menuDislikeFeedback)) p->Open();
}

void MenuEnjoyApp::Reflect(engine::Reflector<MenuEnjoyApp>& r) {
  r.Method("YesPressed", &MenuEnjoyApp::YesPressed).Method("NoPressed", &MenuEnjoyApp::NoPressed);
}

// ---- MenuDislikeFeedback ----

void MenuDislikeFeedback::Open() { gameObject().SetActive(true); }
void MenuDislikeFeedback::Close() { gameObject().SetActive(false); }
void MenuDislikeFeedback::ClosePressed() { Close(); }

void MenuDislikeFeedback::SendPressed() {
  Close();
  if (Menus::ControllerMenu::IsCreato()) Menus::ControllerMenu::Instance()->OpenMenuToast(stringa_ThanksForYourFeedback);
}

void MenuDislikeFeedback::Reflect(engine::Reflector<MenuDislikeFeedback>& r) {
  ENGINE_FIELDS(r, stringa_ThanksForYourFeedback);
  r.Method("ClosePressed", &MenuDislikeFeedback::ClosePressed).Method("SendPressed", &MenuDislikeFeedback::SendPressed);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuRateAppBase, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuRateAppV4, Quorvane::Vessaros::MenuRateAppBase)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuEnjoyApp, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuDislikeFeedback, Quorvane::Vessaros::Menus::MenuInterfaccia)

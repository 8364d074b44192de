/*
 * Draws a two-state switch by moving one set of images between two recorded looks. Awake reads
 * colours and icon positions from both children, then hides the off child, which from then on
 * serves only as a source of values. Showing the switch and pressing it both end in AnimateTo, the
 * first without animation and the second with a short one. The state itself lives in the shared
 * user record, not in this component.
 */
#include "shell/Menus/TargetedAdsButton.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "shared/Models/User.h"
#include "shell/Controller/AdManager.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Log;

namespace {

// Gives null if the object, the named child or its Image is missing, so callers need a single
// test.
engine::Image* ImmagineFiglio(engine::GameObject* g, const char* nome) {
  if (!g) return nullptr;
  engine::Transform* t = g->transform().Find(nome);
  return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void TargetedAdsButton::Awake() {
  // Children already assigned through the reflected fields are kept; the search by name only fills
  // the gaps.
  if (!onChild)
    if (engine::Transform* t = transform().Find("On")) onChild = engine::Ref<engine::GameObject>(&t->gameObject());
  if (!offChild)
    if (engine::Transform* t = transform().Find("Off")) offChild = engine::Ref<engine::GameObject>(&t->gameObject());
  if (!onChild || !offChild) {
    Log::Error("TargetedAdsButton: the children \"On\" and \"Off\" are needed");
    return;
  }
  // White and a zero position stand in for any image that is missing. The lists are sized only
  // after both children are found, so after the error above they stay empty and AnimateTo does
  // nothing.
  backgroundColors.assign(2, engine::Color::white());
  checkIconColors.assign(2, engine::Color::white());
  localPositions.assign(2, engine::Vector3());
  // Off comes first so that the index equals the state: 0 is off, 1 is on, as AnimateTo picks it.
  engine::GameObject* lati[2] = {offChild.get(), onChild.get()};
  for (int i = 0; i < 2; ++i) {
    if (engine::Image* b = ImmagineFiglio(lati[i], "Background")) backgroundColors[i] = b->color;
    if (engine::Image* c = ImmagineFiglio(lati[i], "CheckIcon")) {
      checkIconColors[i] = c->color;
      localPositions[i] = c->transform().localPosition();
    }
  }
  // Only the on child's images are kept for animation, since that is the child that stays visible.
  onBackgroundImage = engine::Ref<engine::Image>(ImmagineFiglio(onChild.get(), "Background"));
  onCheckIconImage = engine::Ref<engine::Image>(ImmagineFiglio(onChild.get(), "CheckIcon"));
  if (onCheckIconImage) onCheckIconChild = engine::Ref<engine::GameObject>(&onCheckIconImage->gameObject());
  onChild->SetActive(true);
  offChild->SetActive(false);
}

// Without an ad manager the switch shows off even if the stored choice is on; the record itself is
// left alone.
bool TargetedAdsButton::IsOn() {
  return AdManager::IsCreato() && Quorvane::Shared::Models::User::instance()->targetedAds;
}

void TargetedAdsButton::OnEnable() { AnimateTo(IsOn(), 0); }

void TargetedAdsButton::AnimateTo(bool isOn, float duration) {
  if (backgroundColors.size() < 2 || checkIconColors.size() < 2 || localPositions.size() < 2) return;
  const size_t i = isOn ? 1 : 0;
  // A zero duration writes the final look directly, so the switch appears in its stored state
  // without sliding there.
  if (duration <= 0) {
    if (onBackgroundImage) onBackgroundImage->color = backgroundColors[i];
    if (onCheckIconImage) onCheckIconImage->color = checkIconColors[i];
    if (onCheckIconChild) onCheckIconChild->transform().SetLocalPosition(localPositions[i]);
    return;
  }
  if (onBackgroundImage) PeltoTween::Colore(onBackgroundImage.get(), backgroundColors[i], duration);
  if (onCheckIconImage) PeltoTween::Colore(onCheckIconImage.get(), checkIconColors[i], duration);
  // The recorded positions are local to the icon's parent, so the move has to run in local
  // coordinates to end in the right place.
  if (onCheckIconChild)
    PeltoTween::Muovi(onCheckIconChild.get(), localPositions[i], duration)
        ->SetLocalCoordinate(true)
        ->SetCurvaAnimazione(TipoCurvaAnimazione::Smooth);
}

void TargetedAdsButton::Pressed() {
  if (!AdManager::IsCreato()) {
    Log::Error("AdManager missing");
    return;
  }
  auto* user = Quorvane::Shared::Models::User::instance();
  // The record is flipped and saved first, and the animation then follows the stored value, so the
  // picture agrees with what was saved.
  user->targetedAds = !user->targetedAds;
  user->Save();
  AnimateTo(user->targetedAds, 0.2f);
}

void TargetedAdsButton::Reflect(engine::Reflector<TargetedAdsButton>& r) {
  ENGINE_FIELDS(r, onChild, offChild);
  r.Method("Pressed", &TargetedAdsButton::Pressed);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::TargetedAdsButton, engine::Component)

/*
 * Moves, turns and scales one card through coroutines that write its transform frame by frame,
 * with timings and curves read from MemoryController::instance. A press goes through OnPress to
 * ShowRoutine, which reports the card to the controller; the computer's choice enters through
 * Show. The routines share three pieces of state: giri_ counts running flips, animating spans a
 * show to the end of its hide, and turnedBack says which side is up. The controller waits on these
 * before it starts the next move, because Hide does nothing until a show has passed its middle.
 */
#include "Games/Memory/MemoryCard.h"

#include "Games/Memory/MemoryController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/EventSystemUtil.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Memory {

namespace {

// Scales a random point to length 1: (0.3, -0.4) has length 0.5 and becomes (0.6, -0.8). A point
// too close to the origin gives (1, 0) instead of a division by nearly 0.
engine::Vector2 DirezioneCasuale() {
  const engine::Vector2 d{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
  const float l = d.magnitude();
  return l > 1e-6f ? engine::Vector2{d.x / l, d.y / l} : engine::Vector2{1, 0};
}

engine::Vector2 Lerp2(engine::Vector2 a, engine::Vector2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// Cards and controller may be created in either order. If the controller is ready the card moves
// out here; otherwise the controller's Awake does it, and movedOut keeps it from happening twice.
void MemoryCard::Awake() {
  UILayer = engine::LayerMask::NameToLayer("UI");
  if (Touchable* t = touchArea.get())
    t->eventiTocco.onPress.AddListener(this, [this](Tocco* tocco) {
      if (tocco) OnPress({tocco->posizionePixel.x, tocco->posizionePixel.y});
    });
  // The controller deals only once its own creation step has taken the difficulty.
  if (!movedOut && MemoryController::instance && MemoryController::instance->TemplateAccettato()) MoveOut();
}

void MemoryCard::MoveOut() {
  const engine::Vector3 p = transform().position();
  // The authored place is saved before the card is moved, as JoinTable flies back to it. Easy and
  // medium replace it with the table entry at index ID; other settings, or an ID outside the
  // table, keep it.
  originalPosition = {p.x, p.y};
  MemoryController* k = MemoryController::instance;
  if (k) {
    const std::vector<engine::Vector3>* tabella = nullptr;
    if (k->impostazioneDifficolta == Difficolta::Easy) tabella = &k->easyPositions;
    else if (k->impostazioneDifficolta == Difficolta::Medium) tabella = &k->mediumPositions;
    if (tabella && ID >= 0 && ID < static_cast<int>(tabella->size()))
      originalPosition = {(*tabella)[static_cast<size_t>(ID)].x, (*tabella)[static_cast<size_t>(ID)].y};
  }
  // A distance of 0 starts the card in the middle, which also happens when there is no main
  // camera.
  float distanza = 0;
  if (!k || !k->cardsStartInMiddle) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const engine::Vector3 angolo = cam->ScreenToWorldPoint(
          {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0});
      // One unit is added past the screen's top right corner on each axis: a corner at (2, 3)
      // gives (3, 4) and a distance of 5, so the card starts outside the view in whichever
      // direction is drawn.
      distanza = engine::Vector2{angolo.x + 1, angolo.y + 1}.magnitude();
    }
  }
  const engine::Vector2 d = DirezioneCasuale();
  transform().SetPosition({d.x * distanza, d.y * distanza, 0});
  movedOut = true;
}

void MemoryCard::JoinTable(const engine::Curve& curve, float cardTripTime, float angle) {
  StartCoroutine(JoinTableRoutine(curve, cardTripTime, angle));
}

// The curve is taken by value because the coroutine goes on after JoinTable has returned, when a
// reference might no longer be valid.
engine::Routine MemoryCard::JoinTableRoutine(engine::Curve curve, float cardTripTime, float angle) {
  const engine::Vector3 da = transform().position();
  const engine::Vector2 partenza{da.x, da.y};
  float t = 0;
  while (t < 1) {
    t += engine::Time::deltaTime() / cardTripTime;
    // Leaves before the last partial step; the lines after the loop then set the exact place and
    // angle, even if the curve does not end at 1.
    if (t >= 1) break;
    const engine::Vector2 p = Lerp2(partenza, originalPosition, engine::Math::Clamp01(curve.Evaluate(t)));
    transform().SetPosition({p.x, p.y, 0});
    transform().SetEulerAngles({0, 0, angle * t});
    co_await engine::NextFrame{};
  }
  transform().SetPosition({originalPosition.x, originalPosition.y, 0});
  transform().SetEulerAngles({0, 0, angle});
  if (engine::SortingGroup* g = sortingGroup.get()) g->SetEnabled(false);
}

void MemoryCard::Show() { StartCoroutine(ShowRoutine(false)); }

void MemoryCard::Hide() {
  // Face-down cards ignore the call, which lets the controller hide the whole table at once.
  if (!turnedBack) StartCoroutine(HideRoutine());
}

void MemoryCard::OnPress(engine::Vector2 pixel) {
  MemoryController* k = MemoryController::instance;
  // turnedBack stays set for the first half of a show, so animating is what stops a second press
  // on a card that has just started to turn.
  if (!k || !k->canTap || !turnedBack || animating) return;
  // Two cards a turn: a press in the frame the second one was chosen does nothing.
  if (k->chosenCards.size() >= 2) return;
  if (Quorvane::Shared::Utils::EventSystemUtil::IsOverUI("UI", pixel)) return;
  StartCoroutine(ShowRoutine(true));
}

// Turns the faces and the shadow about their own y axis and leaves the card's root alone, so the
// tilt given at the deal survives the flip.
void MemoryCard::Gira(float gradi) {
  for (engine::GameObject* g : {front.get(), back.get()})
    if (g) g->transform().SetLocalEulerAngles({0, gradi, 0});
  if (engine::Transform* s = shadow.get()) s->SetLocalEulerAngles({0, gradi, 0});
}

engine::Vector2 MemoryCard::PuntoSollevato() const {
  const engine::Vector2 d = DirezioneCasuale();
  return {originalPosition.x + d.x * 0.2f, originalPosition.y + d.y * 0.2f};
}

engine::Routine MemoryCard::MezzoGiro(float da, float a, float scalaDa, float scalaA, engine::Vector2 posDa,
                                      engine::Vector2 posA, float ombraBase) {
  MemoryController* k = MemoryController::instance;
  const float mezzo = (k ? k->cardFlipTime : 0.3f) * 0.5f;
  const float flip = k ? k->cardFlipScale : 1.1f;
  // The shadow grows with the card: a base scale of 2 and a flip scale of 1.1 give 2.2 at the
  // raised end. The comparison with 1 is exact because callers pass the literal 1 for the resting
  // end.
  const float ombraDa = scalaDa == 1 ? ombraBase : ombraBase * flip;
  const float ombraA = scalaA == 1 ? ombraBase : ombraBase * flip;
  float t = 0;
  for (;;) {
    t += engine::Time::deltaTime() / mezzo;
    // t may overshoot on a long frame; clamping it makes the last step land exactly on the end
    // values before the loop stops.
    const float u = engine::Math::Clamp01(t);
    Gira(da + (a - da) * u);
    const float s = scalaDa + (scalaA - scalaDa) * u;
    transform().SetLocalScale({s, s, 1});
    const engine::Vector2 p = Lerp2(posDa, posA, u);
    const float z = transform().position().z;
    transform().SetPosition({p.x, p.y, z});
    if (engine::Transform* o = shadow.get()) {
      const float so = ombraDa + (ombraA - ombraDa) * u;
      const engine::Vector3 os = o->localScale();
      o->SetLocalScale({so, so, os.z});
    }
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine MemoryCard::ShowRoutine(bool byPerson) {
  MemoryController* k = MemoryController::instance;
  // A pressed card joins chosenCards here. The computer's cards are already in that list when Show
  // is called, so they are not added again.
  if (byPerson && k) k->AddCard(this);
  ++giri_.get();
  animating = true;
  if (engine::SortingGroup* g = sortingGroup.get()) g->SetEnabled(true);
  // Drawn once and passed to both halves, so the second half starts where the first one ended.
  const engine::Vector2 su = PuntoSollevato();
  const float ombraBase = shadow ? shadow->localScale().x : 1;
  if (k) k->PlayCardFlipAudio();
  const float flip = k ? k->cardFlipScale : 1.1f;
  co_await MezzoGiro(0, -90, 1, flip, originalPosition, su, ombraBase);
  // At 90 degrees the card is edge-on, so the change of faces is not seen.
  if (engine::GameObject* b = back.get()) b->SetActive(false);
  if (engine::GameObject* f = front.get()) f->SetActive(true);
  co_await engine::NextFrame{};
  // From here on Hide is accepted.
  turnedBack = false;
  co_await MezzoGiro(-90, -180, flip, 1, su, originalPosition, ombraBase);
  --giri_.get();
}

// Runs the show backwards from -180 to 0. animating and turnedBack change at the very end, so the
// card cannot be pressed until it lies still.
engine::Routine MemoryCard::HideRoutine() {
  MemoryController* k = MemoryController::instance;
  ++giri_.get();
  const engine::Vector2 su = PuntoSollevato();
  const float ombraBase = shadow ? shadow->localScale().x : 1;
  const float flip = k ? k->cardFlipScale : 1.1f;
  co_await MezzoGiro(-180, -90, 1, flip, originalPosition, su, ombraBase);
  if (engine::GameObject* b = back.get()) b->SetActive(true);
  if (engine::GameObject* f = front.get()) f->SetActive(false);
  co_await MezzoGiro(-90, 0, flip, 1, su, originalPosition, ombraBase);
  --giri_.get();
  animating = false;
  turnedBack = true;
  if (engine::SortingGroup* g = sortingGroup.get()) g->SetEnabled(false);
}

void MemoryCard::Update() {
  engine::Transform* o = shadow.get();
  if (!o) return;
  MemoryController* k = MemoryController::instance;
  const float flip = k ? k->cardFlipScale : 1.1f;
  // How far the card has risen, read from its scale: with a flip scale of 1.1, a scale of 1.05
  // gives 0.5 and puts the shadow halfway between the two offsets. A flip scale of 1 would divide
  // by 0.
  const float u = flip != 1 ? engine::Math::Clamp01((transform().localScale().x - 1) / (flip - 1)) : 0;
  const engine::Vector2 off = Lerp2(shadowOffset, shadowOffsetAtFlipLimit, u);
  const engine::Vector3 p = transform().position();
  o->SetPosition({p.x + off.x, p.y + off.y, 0});
}

void MemoryCard::SetPicture(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::SpriteRenderer* s = picture.get()) s->sprite = std::move(sprite);
}

// Two cards are a pair when these names are equal, so pictures that should not match need
// different sprite names.
std::string MemoryCard::GetIconName() const {
  const engine::SpriteRenderer* s = picture.get();
  return s && s->sprite ? s->sprite->name : std::string();
}

void MemoryCard::LeaveTable(bool left, int color, engine::Vector2 scale, engine::Vector3 position) {
  StartCoroutine(LeaveTableRoutine(left, color, scale, position));
}

engine::Routine MemoryCard::LeaveTableRoutine(bool left, int color, engine::Vector2 scale, engine::Vector3 position) {
  MemoryController* k = MemoryController::instance;
  if (!k) co_return;
  if (engine::Transform* o = shadow.get())
    if (auto* sr = o->gameObject().GetComponent<engine::SpriteRenderer>()) sr->sortingOrder = 100;
  // The faces go above the shadow's 100, and the picture one step above the rest of its own card.
  // The random base gives the two departing cards separate layers in nearly every case.
  const int ordine = engine::Random::Range(101, 10000);
  for (engine::GameObject* g : {front.get(), back.get()})
    if (g)
      for (auto* sr : g->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->sortingOrder = ordine + (sr == picture.get() ? 1 : 0);
  if (engine::SortingGroup* g = sortingGroup.get()) g->SetEnabled(false);

  const engine::Vector3 da = transform().position();
  const float angoloDa = transform().eulerAngles().z;
  const float angoloA = color == 1 ? 180.0f : 0.0f;
  engine::Transform* meta = (left ? k->leftPoint : k->rightPoint).get();
  const engine::Vector3 mezzo = meta ? meta->position() : da;
  float t = 0;
  for (;;) {
    t += engine::Time::deltaTime() / k->timeToGoMiddle;
    const float tt = engine::Math::Clamp01(t);
    const float a = k->curveToGoMiddle.Evaluate(tt);
    const float ac = engine::Math::Clamp01(a);
    // Width and height go from 1 to the target while depth shrinks to 0: for a target of 0.6,
    // halfway gives 0.8. The clamped value keeps an overshooting curve from passing the target.
    transform().SetLocalScale({1 + (scale.x - 1) * ac, 1 + (scale.y - 1) * ac, 1 - ac});
    transform().SetEulerAngles({0, 0, engine::Math::LerpAngle(angoloDa, angoloA, a)});
    transform().SetPosition(engine::Vector3::Lerp(da, {mezzo.x, mezzo.y, 0}, ac));
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
  // The second leg starts from the place actually reached, so there is no jump if the first curve
  // stops short of 1.
  const engine::Vector3 da2 = transform().position();
  t = 0;
  for (;;) {
    t += engine::Time::deltaTime() / k->timeToLeaveScreen;
    const float tt = engine::Math::Clamp01(t);
    transform().SetPosition(
        engine::Vector3::Lerp(da2, {position.x, position.y, 0}, engine::Math::Clamp01(k->curveToLeaveScreen.Evaluate(tt))));
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
}

void MemoryCard::Reflect(engine::Reflector<MemoryCard>& r) {
  ENGINE_FIELDS(r, ID, shadow, picture, front, back, sortingGroup, touchArea);
}

}  // namespace Quorvane::Vessaros::Memory

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Memory::MemoryCard, engine::Component)

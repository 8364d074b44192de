/*
 * Drives an on-screen joystick from UI pointer events. A press records the pointer and places the
 * graphics; Ciclo, run from either Update or FixedUpdate, then reads the direction from the
 * handle's offset, moves the handle toward the pointer, applies the deadzone and the response
 * curve, and raises the drag events. When nothing is pressed, the same loop eases the handle to
 * the stored direction. Release, deactivation and disabling all clear the press through
 * AzzeraPressione.
 */
#include "toolkit/Tocco/JoystickMobile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "toolkit/Tocco/Comparsa.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// The response a newly authored joystick carries: a quick rise that flattens toward the rim.
engine::Curve CurvaPredefinita() {
  engine::Curve c({engine::CurveKey(0, 0, 3, 3), engine::CurveKey(1, 1, 0, 0)});
  c.preWrapMode = engine::WrapMode::PingPong;
  c.postWrapMode = engine::WrapMode::PingPong;
  return c;
}
}  // namespace

JoystickMobile::JoystickMobile() : curvaSensibilita(CurvaPredefinita()) {}

void JoystickMobile::PrendiCanvas() { canvas = gameObject().GetComponentInParent<engine::Canvas>(true); }

void JoystickMobile::Start() {
  risoluzione_ = Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  if (!canvas) PrendiCanvas();
  // The limiter marks the handle's reach in anchored units. Its world distance from the base is
  // measured later to get the same reach in world units.
  if (engine::RectTransform* limite = limitatoreDistanzaMassima.get()) limite->SetAnchoredPosition(Vector2(0, distanzaMassima));
  ImpostaInterazione(interactable);
  if (tipoJoystick == TipoJoystick::Dinamico)
    if (engine::GameObject* base = graficaJoystick.get()) base->SetActive(false);
}

// ---- pointer ----

Vector2 JoystickMobile::PosizionePuntatore() const {
  // The live pointer data is preferred; if the event system has none for this id, the position
  // saved at the press is used.
  if (haPuntatore_)
    if (engine::EventSystem* es = engine::EventSystem::current())
      if (engine::PointerEventData* p = es->GetPointerData(idPuntatore_)) return p->position;
  return ultimaPosizionePuntatore_;
}

// The world point under a screen point, in the trigger area's plane.
bool JoystickMobile::PuntoWorldDelPuntatore(Vector2 schermo, Vector3& world) const {
  engine::GameObject* trigger = triggerJoystick.get();
  // The cast yields null for a transform that is not a RectTransform; this component's own
  // rectangle is then tried before giving up.
  auto* rect = trigger ? dynamic_cast<engine::RectTransform*>(&trigger->transform()) : nullptr;
  if (!rect) rect = dynamic_cast<engine::RectTransform*>(&transform());
  if (!rect) return false;
  const engine::Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, schermo, cam, world);
}

void JoystickMobile::MuoviManopolaVerso(const Vector3& puntoWorld) {
  engine::RectTransform* m = manopola.get();
  engine::GameObject* base = graficaJoystick.get();
  if (!m || !base) return;
  const Vector3 centro = base->transform().position();
  // With a reach of 2, a point 5 units away gives a target 2 units from the centre in the same
  // direction. A reach of 0 gives the centre itself.
  const Vector3 target = centro + Vector3::ClampMagnitude(puntoWorld - centro, distanzaMassimaWorld);
  // Unscaled time keeps the handle moving while the game's time scale is zero, and the cap at 1
  // prevents overshoot.
  const float t = std::min(1.0f, velocitaLerp * engine::Time::unscaledDeltaTime());
  m->SetPosition(Vector3::Lerp(m->position(), target, t));
}

void JoystickMobile::OnPointerDown(engine::PointerEventData& e) {
  risoluzione_ = Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  haPuntatore_ = true;
  idPuntatore_ = e.pointerId;
  ultimaPosizionePuntatore_ = e.position;
  Vector3 world;
  if (PuntoWorldDelPuntatore(e.position, world)) posizioneInizialePuntatore_ = world;
  isPremuto = true;
  tempoPressione = 0;
  hasDragged = false;

  engine::GameObject* base = graficaJoystick.get();
  // A dynamic joystick moves its base under the finger and centres the handle there, so the
  // direction starts at zero. A static one keeps its base and starts pulling the handle toward the
  // finger at once.
  if (tipoJoystick == TipoJoystick::Dinamico) {
    if (base) {
      comparsa::Mostra(base);
      base->transform().SetPosition(posizioneInizialePuntatore_);
    }
    if (engine::RectTransform* m = manopola.get(); m && base) m->SetPosition(base->transform().position());
  } else {
    // The reach has to be measured before MuoviManopolaVerso, which clamps with it.
    if (base && limitatoreDistanzaMassima)
      distanzaMassimaWorld = Vector3::Distance(base->transform().position(), limitatoreDistanzaMassima->position());
    MuoviManopolaVerso(posizioneInizialePuntatore_);
  }
  eventoOnPress.Invoke();
}

void JoystickMobile::OnPointerUp(engine::PointerEventData&) {
  // The event goes out before the reset, so listeners can still read the last direction and
  // hasDragged.
  eventoOnRelease.Invoke();
  AzzeraPressione();
}

// Raises no release event, so callers other than OnPointerUp end a press without one.
void JoystickMobile::AzzeraPressione() {
  tempoPressione = 0;
  isPremuto = false;
  hasDragged = false;
  haPuntatore_ = false;
  direzione = Vector2::zero();
  if (tipoJoystick == TipoJoystick::Dinamico)
    if (engine::GameObject* base = graficaJoystick.get()) comparsa::Nascondi(base, true);
}

// ---- direction ----

void JoystickMobile::SetDirezione(Vector2 d) { direzione = Vector2::ClampMagnitude(d, 1); }
// Longer vectors are cut to length 1: (3, 4) becomes (0.6, 0.8). During a press Ciclo overwrites
// the value on its next run.
void JoystickMobile::SetDirezioneRaw(Vector2 d) { direzioneRaw = Vector2::ClampMagnitude(d, 1); }

// ---- loop ----

void JoystickMobile::Update() {
  if (!onFixedUpdate) Ciclo();
}

void JoystickMobile::FixedUpdate() {
  if (onFixedUpdate) Ciclo();
}

void JoystickMobile::Ciclo() {
  engine::RectTransform* m = manopola.get();
  // The idle handle follows the stored direction, so a value given to SetDirezione shows on
  // screen; after a release the direction is zero and the handle returns to its anchor.
  if (!isPremuto) {
    if (m) {
      const Vector2 target = Vector2::ClampMagnitude(direzione * distanzaMassima, distanzaMassima);
      const float t = std::min(1.0f, velocitaRitorno * engine::Time::unscaledDeltaTime());
      m->SetAnchoredPosition(Vector2::Lerp(m->anchoredPosition(), target, t));
    }
    return;
  }
  engine::GameObject* base = graficaJoystick.get();
  tempoPressione += engine::Time::deltaTime();
  // Measured again in each loop, so changes in canvas scale or layout are followed. Without a base
  // or limiter it is 0 and the raw direction stays zero.
  distanzaMassimaWorld = (base && limitatoreDistanzaMassima)
                             ? Vector3::Distance(base->transform().position(), limitatoreDistanzaMassima->position())
                             : 0.0f;

  // The raw direction, taken before the handle moves in this loop.
  Vector2 raw;
  // The direction comes from the handle, not the finger, and so carries the handle's smoothing.
  // With a reach of 2, an offset of (1, 0) gives (0.5, 0). The check on the reach also guards the
  // division.
  if (m && base && distanzaMassimaWorld > 0) {
    const Vector3 offset = Vector3::ClampMagnitude(m->position() - base->transform().position(), distanzaMassimaWorld);
    raw = Vector2(offset.x, offset.y) / distanzaMassimaWorld;
  }
  direzione = direzioneRaw = raw;

  Vector3 puntoWorld;
  if (PuntoWorldDelPuntatore(PosizionePuntatore(), puntoWorld)) MuoviManopolaVerso(puntoWorld);

  const float lunghezza = direzioneRaw.magnitude();
  // The length beyond the deadzone is stretched over 0 to 1 before the curve is read: with a
  // deadzone of 0.2, a length of 0.6 gives 0.5 and a length of 1 gives 1. The deadzone must be
  // below 1 for this division.
  direzione = direzioneRaw.normalized() * curvaSensibilita.Evaluate((lunghezza - deadzone) / (1 - deadzone));
  // Inside the deadzone the curve's argument is negative, so its result is replaced by zero.
  if (lunghezza < deadzone) {
    direzione = Vector2::zero();
    isInDeadzone = true;
  } else {
    isInDeadzone = false;
    // Begin-drag is raised once per press, on the first loop outside the deadzone; going back in
    // and out does not repeat it.
    if (!hasDragged) {
      hasDragged = true;
      eventoOnBeginDrag.Invoke(direzione);
    }
  }
  // Raised in every pressed loop, with a zero direction while inside the deadzone.
  eventoOnKeep.Invoke(direzione);
}

// ---- showing and interaction ----

void JoystickMobile::Appari(std::function<void()> callbackAppari) {
  comparsa::Mostra(graficaJoystick.get(), std::move(callbackAppari));
}

void JoystickMobile::Scompari(std::function<void()> callbackScompari) {
  comparsa::Nascondi(graficaJoystick.get(), true, std::move(callbackScompari));
}

void JoystickMobile::ImpostaInterazione(bool attiva) {
  interactable = attiva;
  if (engine::GameObject* t = triggerJoystick.get()) t->SetActive(attiva);
}

void JoystickMobile::AttivaInterazione() { ImpostaInterazione(true); }

void JoystickMobile::DisattivaInterazione() {
  // The press is cleared here rather than left to a pointer-up, because the next call deactivates
  // the trigger object.
  AzzeraPressione();
  ImpostaInterazione(false);
}

void JoystickMobile::AttivaCompletamente() {
  ImpostaInterazione(true);
  // A dynamic joystick stays hidden here, since OnPointerDown shows it at the finger.
  if (tipoJoystick == TipoJoystick::Statico) Appari();
}

void JoystickMobile::DisattivaCompletamente() {
  AzzeraPressione();
  ImpostaInterazione(false);
  Scompari();
}

// Ends a held press, so that it does not resume when the component is enabled again.
void JoystickMobile::OnDisable() { AzzeraPressione(); }

void JoystickMobile::Reflect(engine::Reflector<JoystickMobile>& r) {
  ENGINE_FIELDS(r, tipoJoystick, onFixedUpdate, interactable, distanzaMassima, velocitaLerp, velocitaRitorno,
                deadzone, curvaSensibilita, canvas, triggerJoystick, graficaJoystick,
                limitatoreDistanzaMassima, manopola, eventoOnPress, eventoOnBeginDrag, eventoOnKeep,
                eventoOnRelease);
  // The casts pick one overload per name: the Vector3 form of the setters, and Appari and Scompari
  // without a callback.
  r.Method("SetDirezione", static_cast<void (JoystickMobile::*)(Vector3)>(&JoystickMobile::SetDirezione))
      .Method("SetDirezioneRaw", static_cast<void (JoystickMobile::*)(Vector3)>(&JoystickMobile::SetDirezioneRaw))
      .Method("Appari", static_cast<void (JoystickMobile::*)()>(&JoystickMobile::Appari))
      .Method("Scompari", static_cast<void (JoystickMobile::*)()>(&JoystickMobile::Scompari))
      .Method("AttivaInterazione", &JoystickMobile::AttivaInterazione)
      .Method("DisattivaInterazione", &JoystickMobile::DisattivaInterazione)
      .Method("AttivaCompletamente", &JoystickMobile::AttivaCompletamente)
      .Method("DisattivaCompletamente", &JoystickMobile::DisattivaCompletamente);
}

ENGINE_REGISTER_COMPONENT(JoystickMobile, engine::Component)

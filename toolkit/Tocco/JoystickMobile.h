#pragma once
// The on-screen joystick of the steering and arena minigames: a UI element in a player's half of
// the screen, pressed and dragged, giving a direction of length at most 1 (after the dead zone
// and the response curve). A fixed joystick (Statico) keeps its base where the scene put it; a
// floating one (Dinamico) shows its base under the finger at the press and hides it at the
// release. Computer players write the direction with SetDirezione; the handle then shows it.
//
// Layout: the component sits on the joystick's root; below it the trigger area (a raycast
// target receiving the pointer; active exactly while interactable), the base graphic with the
// handle, and the limiter marker at (0, distanzaMassima) in the base's anchored coordinates
// (placed there at the first frame). While pressed the handle follows the world point under the
// pointer, smoothed, so the output lags the finger by one loop.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class JoystickMobile : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  enum class TipoJoystick { Statico = 0, Dinamico = 1 };

  JoystickMobile();

  // ---- authored ----
  TipoJoystick tipoJoystick = TipoJoystick::Statico;
  bool onFixedUpdate = false;
  float distanzaMassima = 50;   // handle travel, base UI units
  float velocitaLerp = 35;      // per second of unscaled time, toward the finger
  float velocitaRitorno = 10;   // per second of unscaled time, when not pressed
  float deadzone = 0.05f;
  engine::Curve curvaSensibilita;
  engine::Ref<engine::Canvas> canvas;  // the parent canvas, taken at the first frame when unset
  engine::Ref<engine::GameObject> triggerJoystick;
  engine::Ref<engine::GameObject> graficaJoystick;
  engine::Ref<engine::RectTransform> limitatoreDistanzaMassima;
  engine::Ref<engine::RectTransform> manopola;
  engine::Event<> eventoOnPress;
  engine::Event<engine::Vector2> eventoOnBeginDrag;
  engine::Event<engine::Vector2> eventoOnKeep;
  engine::Event<> eventoOnRelease;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> direzione;
  engine::ResetOnCopy<engine::Vector2> direzioneRaw;
  engine::ResetOnCopy<bool> isPremuto = false;
  engine::ResetOnCopy<float> tempoPressione = 0;  // game time
  engine::ResetOnCopy<bool> isInDeadzone = true;
  engine::ResetOnCopy<bool> hasDragged = true;
  engine::ResetOnCopy<bool> isVisibile = true;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // Length capped at 1.
  void SetDirezione(engine::Vector2 d);
  void SetDirezione(engine::Vector3 d) { SetDirezione(engine::Vector2(d.x, d.y)); }
  void SetDirezioneRaw(engine::Vector2 d);
  void SetDirezioneRaw(engine::Vector3 d) { SetDirezioneRaw(engine::Vector2(d.x, d.y)); }

  void Appari() { Appari(nullptr); }
  void Appari(std::function<void()> callbackAppari);
  void Scompari() { Scompari(nullptr); }
  void Scompari(std::function<void()> callbackScompari);
  void AttivaInterazione();
  void DisattivaInterazione();
  void AttivaCompletamente();
  void DisattivaCompletamente();
  bool IsInteractable() const { return interactable; }
  bool IsVisibile() const { return isVisibile; }
  void PrendiCanvas();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<JoystickMobile>& r);

 private:
  void Ciclo();
  void ImpostaInterazione(bool attiva);
  void AzzeraPressione();
  void MuoviManopolaVerso(const engine::Vector3& puntoWorld);
  bool PuntoWorldDelPuntatore(engine::Vector2 schermo, engine::Vector3& world) const;
  engine::Vector2 PosizionePuntatore() const;

  bool interactable = true;
  engine::ResetOnCopy<bool> haPuntatore_ = false;
  engine::ResetOnCopy<int> idPuntatore_ = 0;
  engine::ResetOnCopy<engine::Vector2> ultimaPosizionePuntatore_;
  engine::ResetOnCopy<engine::Vector3> posizioneInizialePuntatore_;  // world point under the pointer at the press
  engine::ResetOnCopy<engine::Vector2> risoluzione_;
  engine::ResetOnCopy<float> distanzaMassimaWorld = 0;
};

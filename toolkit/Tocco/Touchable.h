#pragma once
// The touch-receiving component of every object a player can touch.
//
// Each frame (or each physics step with `runOnFixedUpdate`) it reads every finger on the whole
// screen, or the mouse buttons when no finger is down, keeps one Tocco per finger (two by
// default), steps them, runs the two-finger Gesture and ages the pending taps. Every enabled
// Touchable does this on its own: one finger with several touchables active has a record in each.
//
// Events. `onPress`, `onEnter`, `onKeep` and `onExit` reach every listener. The other eight touch
// events and all ten gesture events are raised only when the scene stores at least one listener
// for them (authored calls); they then reach run-time listeners too. Authored form:
//   {"type": "Touchable", "layerMask": -1,
//    "eventiTocco": {"onTap": [{"target": {"ref": "/"}, "method": "Pezzo.OnTap", "dynamic": true}]}}
// `layerMask` is a layer bit mask (-1: every layer); with none set the rays hit nothing.
//
// Runs right after the virtual fingers in each frame, so that a computer player's finger moved
// this frame is seen this frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Gesture.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class Camera;
class EventSystem;
class Transform;
}  // namespace engine

// The twelve touch events.
struct EventiTocco {
  EventoTocco onPress, onEnter, onKeep, onExit, onRelease, onBeginDrag, onDrag, onTap, onLongPress, onSwipe,
      onDoubleTap, onCancel;
  static void Reflect(engine::Reflector<EventiTocco>& r);
};

// The ten gesture events.
struct EventiGesture {
  EventoGesture onGestureBegin, onGestureKeep, onPinchBegin, onPinchChanged, onPanBegin, onPanChanged,
      onRotateBegin, onRotateChanged, onGestureEnd, onGestureCancel;
  static void Reflect(engine::Reflector<EventiGesture>& r);
};

class Touchable : public engine::Component {
 public:
  Touchable() = default;
  ~Touchable() override;

  // ---- authored ----
  engine::Ref<engine::Camera> telecamera;  // the main camera when unset
  engine::LayerMask layerMask = engine::LayerMask(0);
  float lunghezzaRaycast = 100;
  int tocchiMassimiConsentiti = 2;
  int tocchiMassimiConsentitiSuQuestoTouchable = 2;
  bool onEnterContaComePremuto = false;
  bool onPressNonChiamaOnEnter = false;
  bool canPassThroughUI = false;
  bool runOnFixedUpdate = false;
  bool permettiSoloTocchiVirtuali = false;
  float sogliaDistanzaDrag = 0.01f;
  float sogliaTempoTap = 0.26f;
  float sogliaTempoLongPress = 0.5f;
  float sogliaTempoSwipe = 0.3f;
  float sogliaDistanzaSwipe = 0.03f;
  float sogliaVelocitaSwipe = 0.2f;
  float sogliaTempoDoubleTap = 0.5f;
  float sogliaDistanzaDoubleTap = 0.03f;
  bool permettiSoloUnGestureAllaVolta = false;
  float sogliaDistanzaPinch = 0.03f;
  float sogliaDistanzaPan = 0.02f;
  float sogliaDistanzaTocchiPan = 1;
  float sogliaRotazione = 4;
  bool debug_log = false;
  EventiTocco eventiTocco;
  EventiGesture eventiGestures;
  engine::Ref<engine::EventSystem> eventSystem;  // the current one when unset

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<Tocco*>> listaTocchi;   // live records, in the order of creation
  engine::ResetOnCopy<std::vector<Gesture*>> listaGestures;
  engine::ResetOnCopy<std::vector<std::shared_ptr<IstanzaTap>>> listaIstanzeTap;
  engine::ResetOnCopy<float> deltaTime = 0;  // unscaled frame time of the current loop
  engine::ResetOnCopy<engine::Transform*> myTrans = nullptr;
  engine::ResetOnCopy<bool> is2dCollider = false;

  // Live records that lie on the object.
  int numeroTocchi() const;
  int numeroGestures() const { return static_cast<int>(listaGestures.size()); }

  // A virtual record at a pixel position (or a world point), pressed inside this call when it
  // lands on the object; none when the limits refuse it.
  Tocco* CreaToccoVirtuale(engine::Vector3 posizioneVirtualePixelIniziale, bool usaPosizioneWorld = false);
  // Ends a live record normally (release, swipe, tap) and removes it; nothing for none or for a
  // record that is not live here.
  void DistruggiTocco(Tocco* tocco);
  void DistruggiTuttiTocchi();
  // Cancels a live record (only onCancel) and removes it.
  void CancellaTocco(Tocco* tocco);
  void CancellaTuttiTocchi();
  Tocco* TrovaToccoConFingerId(int fingerId) const;
  void CreaIstanzaTap(std::shared_ptr<IstanzaTap> tap);
  void DistruggiIstanzaTap(const IstanzaTap* tap);
  bool CheckMouseInput() const;
  void DebugPrint(const std::string& mess) const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<Touchable>& r);

 private:
  friend class Tocco;
  friend class Gesture;

  void PrendiRiferimenti();
  void Ciclo();
  Tocco* CreaTocco(int fingerId, Tocco::TipoTocco tipo, engine::Vector3 posizionePixel);
  void RimuoviDallaLista(Tocco* tocco);
  void ChiudiGestureSeServe();
  void Rilascia(Tocco* tocco);
  void Lascia(Tocco* tocco);
  int layerMaskBits() const { return layerMask.value; }
  void SetLayerMaskBits(int v) { layerMask = engine::LayerMask(v); }

  engine::ResetOnCopy<Gesture*> gestureAttiva = nullptr;
  engine::ResetOnCopy<std::vector<Tocco*>> scratch_;  // the records of one loop step
};

#pragma once
// Fitting objects to the camera and the screen, and platform switches.
// - AncoraAiBordi: pins the object to chosen edges of a camera's view (plus a world offset).
// - AspectRatioScala: sizes a backdrop (a child of a perspective camera) to fill its view.
// - AspectRatioFitter3D: sizes an orthographic camera so that a sprite fits the screen.
// - ScalaInBaseAdAltezza: scales the object by its world coordinate along one axis.
// - AttivaSePlatform / DisattivaSePlatform: keep or drop an object by the running platform.
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/platform/Application.h"
#include "toolkit/Interfaccia/EventoWrapped.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class AncoraAiBordi : public engine::Component {
 public:
  engine::Ref<engine::Camera> telecamera;  // the main camera when none
  bool onStart = true;
  EventoTransform callbackPosizionato;  // raised after the first placing, when authored
  bool onUpdate = false;
  bool up = false, down = false, right = false, left = false;
  engine::Vector3 offset;

  // Moves the object onto the chosen edges at its current depth, plus offset.
  void Posiziona();

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<AncoraAiBordi>& r);
};

class AspectRatioScala : public engine::Component {
 public:
  bool attivo = true;
  bool rapportoQuadrato = false;
  float distanzaDaNearClipPlane = 0.001f;
  engine::Ref<engine::Camera> telecamera;  // a perspective camera, parent of the object

  // Places the object just past the near plane and scales it to the view's size there.
  void Scala();
  // Takes the main camera (warns when there is none).
  void Reset();

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<AspectRatioScala>& r);

 private:
  float ultimoAspect_ = -1;
  float ultimoFov_ = -1;
  float ultimaDistanza_ = -1;
  float nearPlane_ = 0;
  float metaAltezza_ = 0;
};

class AspectRatioFitter3D : public engine::Component {
 public:
  bool onStart = true;
  bool onUpdate = false;
  engine::Ref<engine::SpriteRenderer> quadratoDaTenereNellaVista;
  engine::Ref<engine::Camera> telecamera;  // orthographic

  // Sets the camera's orthographic size so that the whole sprite is in view.
  void Regola();

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<AspectRatioFitter3D>& r);
};

class ScalaInBaseAdAltezza : public engine::Component {
 public:
  struct IntervalloScala {
    float coordinataA = 0;
    float scalaA = 1;
    float coordinataB = 10;
    float scalaB = 2;
    engine::Curve curvaScala = engine::Curve::Linear(0, 0, 1, 1);
    EventoWrappedFloat eventoOnUpdate;  // raised with the interval's parameter each frame it applies
    static void Reflect(engine::Reflector<IntervalloScala>& r);
  };

  Asse asse = Asse::Y;
  std::vector<IntervalloScala> intervalli;

  // Appends a default interval.
  void AggiungiElemento();
  float coordinataCorrente() const { return coordinata_; }

  void LateUpdate() override;
  static void Reflect(engine::Reflector<ScalaInBaseAdAltezza>& r);

 private:
  float coordinata_ = 0;
};

class AttivaSePlatform : public engine::Component {
 public:
  engine::RuntimePlatform attivaSe = engine::RuntimePlatform::OSXEditor;

  void Start() override;
  static void Reflect(engine::Reflector<AttivaSePlatform>& r);
};

class DisattivaSePlatform : public engine::Component {
 public:
  engine::RuntimePlatform disattivaSe = engine::RuntimePlatform::IPhonePlayer;

  void Start() override;
  static void Reflect(engine::Reflector<DisattivaSePlatform>& r);
};

#pragma once
// Fingers pulling a physics object (2D or 3D).
//
// It sits beside the object's rigid body and its Touchable; the scene binds the touchable's
// onPress, onKeep and onRelease to OnPress, OnKeep and OnRelease. Every finger that presses the
// object gets a constraint (Vincolo): a grab point on the object and a target point under the
// finger. Each physics step pushes the body at the grab point toward the target with a
// spring-like force capped per finger; while held the body has a higher drag, and at the last
// release its own drag comes back and its velocity may be scaled for a stronger or weaker throw.
// A touchable's cancel raises no release: code that cancels the touches of a draggable object
// also calls DistruggiTuttiVincoli.
#include <memory>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "toolkit/Tocco/Dimensioni.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class Camera;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Draggable : public engine::Component {
 public:
  enum class Modalita { CameraPlane = 0, TriggerCollider = 1 };

  struct OpzioniRigidbody {
    float drag = 0;
    float angularDrag = 0;
    OpzioniRigidbody() = default;
    OpzioniRigidbody(float drag_, float angularDrag_) : drag(drag_), angularDrag(angularDrag_) {}
    explicit OpzioniRigidbody(const engine::Rigidbody& rb);
    explicit OpzioniRigidbody(const engine::Rigidbody2D& rb);
    static void Reflect(engine::Reflector<OpzioniRigidbody>& r);
  };

  struct OpzioniDistanzaMassima {
    float distanzaMassimaVincolo = 10;
    bool distanzaMassimaCalcolataSuUnPiano = false;  // measure the distance in a plane
    Asse asseDaEscluderePerIlCalcoloDellaDistanza = Asse::Y;  // the axis left out in that plane
    static void Reflect(engine::Reflector<OpzioniDistanzaMassima>& r);
  };

  // One holding finger.
  class Vincolo {
   public:
    Vincolo(Draggable* owner, Tocco* tocco);

    Draggable* owner = nullptr;
    engine::Ref<Tocco> tocco;
    int fingerIdTocco = 0;
    engine::Transform* transform = nullptr;  // the object's node
    engine::Vector3 posizioneIniziale;       // grab point, object-local
    engine::Vector3 anchor;                  // grab point in the world, refreshed at each keep
    engine::Vector3 posizione;               // target point
    engine::Plane pianoOrthographic;         // grab plane, facing the camera

    // Sets the target, applying the owner's distance limit.
    void SetPosizione(engine::Vector3 posizione);
  };

  Draggable();
  ~Draggable() override;

  // ---- authored ----
  Dimensioni dimensione = Dimensioni::Dimensione3D;  // set at the first frame from the body found
  Modalita modalita = Modalita::CameraPlane;
  engine::LayerMask layerMaskCollider = engine::LayerMask(0);
  float distanzaRaycast = 100;
  bool bloccaRaycastSuCertiLayerMask = false;
  engine::LayerMask layerMaskBloccaRaycast = engine::LayerMask(0);
  bool limitaDistanzaMassimaVincolo = false;
  OpzioniDistanzaMassima opzioniDistanzaMassima;
  bool centerOfMass = false;
  bool usaOffset = false;
  int vincoliMassimiSuOggetto = 5;
  float potenza = 50;
  float forzaMassimaPerVincolo = 100;
  bool ignoraKinematic = false;
  OpzioniRigidbody opzioniRigidbodyPreso{5, 10};
  bool usaPianoOrthographic = true;
  engine::Ref<engine::Camera> telecamera;  // the main camera when unset
  float modificatorePotenzaThrow = 1;
  engine::ForceMode tipoForza = engine::ForceMode::Force;
  engine::ForceMode2D tipoForza2D = engine::ForceMode2D::Force;
  EventoTocco eventoOnBeginDrag, eventoOnEndDrag;

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<std::unique_ptr<Vincolo>>> listaVincoli;
  engine::ResetOnCopy<float> distanzaDallOggetto = 0;

  int numeroVincoli() const { return static_cast<int>(listaVincoli.size()); }

  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  Vincolo* CreaVincolo(Tocco* tocco);
  void DistruggiVincolo(Tocco* tocco);
  void DistruggiTuttiVincoli();

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflector<Draggable>& r);

 private:
  Vincolo* TrovaVincolo(const Tocco* tocco) const;
  engine::Vector3 ProiettaSulPianoVicino(const engine::Vector3& p) const;
  float ProfonditaPresa(const Tocco& tocco) const;
  bool Inerte() const { return !rigidbody2D_ && !rigidbody3D_; }
  bool IsKinematic() const;
  void ImpostaSmorzamento(const OpzioniRigidbody& o);
  int maskColliderBits() const { return layerMaskCollider.value; }
  void SetMaskColliderBits(int v) { layerMaskCollider = engine::LayerMask(v); }
  int maskBloccoBits() const { return layerMaskBloccaRaycast.value; }
  void SetMaskBloccoBits(int v) { layerMaskBloccaRaycast = engine::LayerMask(v); }

  engine::ResetOnCopy<bool> avviato_ = false;
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody2D>> rigidbody2D_;
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody>> rigidbody3D_;
  engine::ResetOnCopy<engine::Transform*> myTrans_ = nullptr;
  engine::ResetOnCopy<OpzioniRigidbody> opzioniOriginali_;
  engine::ResetOnCopy<engine::Transform*> transTelecamera_ = nullptr;
  engine::ResetOnCopy<float> distanzaPianoVicino_ = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneTelecamera_, posizioneTelecameraPrecedente_;
  engine::ResetOnCopy<engine::Quaternion> rotazioneTelecamera_, rotazioneTelecameraPrecedente_;
  engine::ResetOnCopy<bool> telecameraMossa_ = false;
  engine::ResetOnCopy<float> distanzaPiano_ = 0;  // along the ray to a constraint's plane
};

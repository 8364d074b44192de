/*
 * Declares a component whose touch handlers keep one record per grab, holding the touch, the body
 * and where both stood at the press.
 */
#pragma once
// Notes which 3D rigid bodies fingers grab; it moves nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/Tocco.h"

class DragRigidbody : public engine::Component {
 public:
  struct OggettoPreso {
    engine::Ref<Tocco> toccoAssociato;
    engine::Ref<engine::Rigidbody> rigidbodyAssociato;
    // World units along the press ray, from its origin to the hit point.
    float distanzaDallaTelecamera = 0;
    engine::Vector3 posizioneViewportIniziale;
    // Position of the hit collider's transform at the press, not of the touched point.
    engine::Vector3 posizioneIniziale;
  };

  DragRigidbody() = default;

  float distanzaRaggio = 100;
  engine::LayerMask layerMask = engine::LayerMask(0);
  int tocchiMassimi = 5;
  // Equals the size of listaOggettiPresi; code that changes the list must update it too.
  engine::ResetOnCopy<int> numeroOggettiPresi = 0;
  engine::Ref<engine::Camera> telecamera;
  engine::ResetOnCopy<std::vector<OggettoPreso>> listaOggettiPresi;

  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);

  void Start() override;

  static void Reflect(engine::Reflector<DragRigidbody>& r);

 private:
  int layerMaskBits() const { return layerMask.value; }
  void SetLayerMaskBits(int v) { layerMask = engine::LayerMask(v); }
};

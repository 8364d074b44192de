#pragma once
// The animated sea surface: a mesh of wavy light bands across the water with one blend shape (the
// same bands with crests and troughs swapped), its weight swinging from 0 to 100 and back every
// velocitaMare seconds each way, for ever, from creation. The mesh and its blend shape are built
// at creation from the authored size, band count and wave sizes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace Quorvane::Vessaros::Fishing {

class Mare : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  float velocitaMare = 5;       // seconds each way
  float valoreBlendShape = 0;   // 0 to 1
  engine::Vector2 dimensioni{11, 14};  // the water covered by the bands
  int bande = 9;
  int segmenti = 24;            // per band
  float spessore = 0.12f;       // of a band
  float ampiezza = 0.25f;       // of a band's waves
  float lunghezzaOnda = 3.5f;

  // The blend shape's weight now (0 to 100).
  float PesoBlendShape() const { return valoreBlendShape * 100; }
  // The vertices at blend weight `peso` (0 to 100).
  void ApplicaBlendShape(float peso);

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<Mare>& r);

 private:
  void Costruisci();
  void Oscilla(float da, float a);
  engine::ResetOnCopy<std::shared_ptr<engine::Mesh>> mesh_;
  engine::ResetOnCopy<std::vector<engine::Vector3>> base_, delta_;
};

}  // namespace Quorvane::Vessaros::Fishing

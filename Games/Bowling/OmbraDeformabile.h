#pragma once
// A flat shadow that keeps under a target object: each frame, after the other updates, the
// shadow's object goes to the target's position at the fixed height `coordinataY` (plus `offset`),
// and its child `ombra` takes the target's rotation. The shadow's object is flattened (its scale's
// height near 0), so a copy of the target's mesh under it draws the target's outline on the floor,
// long when the target lies down. The shadow is shown exactly while the target is active.
//
// Optionally the shadow shrinks as the target rises (`scalaInBaseAdAltezza`, between the two
// heights of `impostazioniScala`) and moves away along `offset` (`allontanaInBaseAdAltezza`).
// Without a target it does nothing. Two equal heights in a settings record are refused when the
// shadow is created (they would divide by zero), with an error naming the field.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Quorvane::Vessaros::Bowling {

struct ImpostazioniScalaOmbra {
  float coordinataInBasso = 0;  // target height of the full scale
  float scalaInBasso = 1;
  float coordinataInAlto = 5;   // target height of the smallest scale
  float scalaInAlto = 0.5f;
  static void Reflect(engine::Reflector<ImpostazioniScalaOmbra>& r);
};

struct ImpostazioniAllontanamentoOmbra {
  float coordinataInBasso = 0;
  float coordinataInAlto = 5;
  float fattoreAllontamento = 0;  // the offset grows by this share per unit of the height range
  static void Reflect(engine::Reflector<ImpostazioniAllontanamentoOmbra>& r);
};

class OmbraDeformabile : public engine::Component {
 public:
  float coordinataY = 0.01f;  // the shadow's fixed height
  engine::Vector3 offset;
  bool scalaInBaseAdAltezza = false;
  ImpostazioniScalaOmbra impostazioniScala;
  bool allontanaInBaseAdAltezza = false;
  ImpostazioniAllontanamentoOmbra impostazioniAllontanamento;
  engine::Ref<engine::Transform> target;  // the followed object
  engine::Ref<engine::Transform> ombra;   // the shadow's child object
  engine::Ref<engine::MeshRenderer> ombraMesh;

  void Awake() override;
  void LateUpdate() override;
  // Kept for authored calls: the target is authored.
  void ImpostaTarget();
  // Editor-time: on an object with no children, makes the child "Ombra" (a mesh and a renderer),
  // keeps it in `ombra` and `ombraMesh`, and flattens this object's height.
  void Reset();
  // The first settings field that cannot be used, or empty.
  std::string ErroreImpostazioni() const;

  static void Reflect(engine::Reflector<OmbraDeformabile>& r);
};

}  // namespace Quorvane::Vessaros::Bowling

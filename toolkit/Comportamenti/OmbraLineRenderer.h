/*
 * Declares a line component that follows a target line, with one rule for adding an offset and
 * another for replacing coordinates.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class LineRenderer;
}  // namespace engine

// A line that copies another line, shifted or with fixed coordinates.
class OmbraLineRenderer : public engine::Component {
 public:
  enum class ModalitaOmbra { Offset = 0, Override = 1 };
  // One axis of Override mode: valore replaces the copied coordinate while attivo is true,
  // otherwise the target's coordinate passes through.
  struct ComponenteOverride {
    bool attivo = false;
    float valore = 0;
    static void Reflect(engine::Reflector<ComponenteOverride>& r);
  };

  engine::Ref<engine::LineRenderer> target;
  ModalitaOmbra modalita = ModalitaOmbra::Offset;
  // Added to each copied point in Offset mode; ignored in Override mode.
  engine::Vector3 offset;
  ComponenteOverride overrideX, overrideY, overrideZ;
  bool usaBordo = false;
  float spessoreBordo = 1;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<OmbraLineRenderer>& r);

 private:
  // Non-owning cache of the line on this same object, refreshed by LateUpdate.
  engine::LineRenderer* mio_ = nullptr;
};

#pragma once
// PeltoFramework: tests and clamps against boxes and spheres.
#include "PeltoFramework/Libreria/Box.h"

namespace PeltoFramework {

// Each coordinate clamped between the box's bounds (as boxContainer.Clampa).
engine::Vector3 ClampBox(engine::Vector3 vettoreDaClampare, const Box& boxContainer);
// box.IsPositionInside(posizione).
bool IsInside(engine::Vector3 posizione, const Box& box);
// Closer to the centre than the radius; exactly on the surface counts as inside when asked.
bool IsInside(engine::Vector3 posizione, const Sfera& sfera, bool superficieConsiderataInterno = true);
bool IsInside(engine::Vector3 posizione, engine::Vector3 centroSfera, float raggioSfera,
              bool superficieConsiderataInterno = true);

}  // namespace PeltoFramework

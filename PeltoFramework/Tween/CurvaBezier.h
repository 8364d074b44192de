#pragma once
// A cubic Bezier curve through four points, or through the current world positions of four
// scene objects, evaluated at a fraction t; Muovi tweens can follow one and BezierRenderer draws
// one into a line renderer.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class LineRenderer;
}

class CurvaBezier {
 public:
  // What a follower holds to see this curve's later edits: points to the curve while it lives
  // (and stays where it is), nullptr afterwards.
  struct Seguito {
    const CurvaBezier* curva = nullptr;
  };

  bool usaTransform = false;  // the four points follow the four objects below
  engine::Vector3 puntoIniziale, manigliaIniziale, manigliaFinale, puntoFinale;  // P0..P3
  engine::Ref<engine::Transform> puntoInizialeTransform, manigliaInizialeTransform, manigliaFinaleTransform,
      puntoFinaleTransform;

  CurvaBezier() = default;
  CurvaBezier(const engine::Vector3& puntoIniziale, const engine::Vector3& manigliaIniziale,
              const engine::Vector3& manigliaFinale, const engine::Vector3& puntoFinale);
  // Follows the objects and copies their current world positions at once.
  CurvaBezier(engine::Transform* puntoIniziale, engine::Transform* manigliaIniziale, engine::Transform* manigliaFinale,
              engine::Transform* puntoFinale);

  // Follows the objects from the next evaluation on.
  void AssegnaTransform(engine::Transform* puntoIniziale, engine::Transform* manigliaIniziale,
                        engine::Transform* manigliaFinale, engine::Transform* puntoFinale);
  // Copies the objects' current world positions into the points (when usaTransform).
  void Aggiorna();
  // Aggiorna(), then the cubic at t (not clamped).
  engine::Vector3 GetPosizione(float percentuale);
  // Puts `risoluzione` points into the line: point i at t = i / risoluzione (so the line stops
  // one step short of the end point).
  void Disegna(engine::LineRenderer* lineRenderer, int risoluzione = 30);
  // Debug drawing: draws nothing in the game.
  void Disegna(int /*risoluzione*/ = 30, std::optional<engine::Color> /*colore*/ = std::nullopt) {}

  // A handle on this very curve for a follower (a Muovi tween given the curve by reference).
  std::shared_ptr<const Seguito> Segui() const;

  static void Reflect(engine::Reflector<CurvaBezier>& r);

 private:
  // Not copied with the curve: a copy is another curve, with followers of its own.
  struct Ancora {
    std::shared_ptr<Seguito> seguito;
    Ancora() = default;
    Ancora(const Ancora&) {}
    Ancora& operator=(const Ancora&) { return *this; }
    ~Ancora() {
      if (seguito) seguito->curva = nullptr;
    }
  };
  mutable Ancora ancora_;
};

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A group of sprites faded or tinted together.
class SpriteGroup : public engine::Component {
 public:
  float alfa = 1;
  engine::Color colore = engine::Color::white();
  std::vector<engine::Ref<engine::SpriteRenderer>> listaSpriteRenderer;
  std::vector<engine::Color> coloriIniziali;

  // The sprite renderers of the object and its active children.
  void PrendiChildren();
  void ImpostaValoriIniziali();
  void ReimpostaValoriIniziali();
  void SetAlfa(float alfa);
  void SetColore(engine::Color colore);
  // PrendiChildren and ImpostaValoriIniziali.
  void Reset();

  static void Reflect(engine::Reflector<SpriteGroup>& r);
};

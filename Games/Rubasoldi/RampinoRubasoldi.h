#pragma once
// A claw: a paw hooked in the money, a finger end and a line between them, pooled by the game.
// It serves one human touch or one computer pull, and is red while it pulls downward (its paw
// above its finger end), blue otherwise.
#include <memory>

#include "Games/Rubasoldi/Trascinabile.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Rubasoldi {

class RampinoRubasoldi : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> linea;
  engine::Ref<engine::GameObject> zampa, dito;
  engine::Ref<engine::SpriteRenderer> zampaSpriteRenderer, ditoSpriteRenderer;

  // ---- run-time ----
  engine::ResetOnCopy<ToccoTenuto> toccoAssociato;
  engine::ResetOnCopy<std::shared_ptr<Trascinabile::ToccoCPU>> toccoCPUAssociato;
  engine::ResetOnCopy<engine::Color> coloreRosso, coloreBlu;

  void AssegnaTocco(Tocco* tocco);
  void AssegnaTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco);
  void Colora();
  void Pittura(const engine::Color& colore);
  void SetPosizioni(engine::Vector3 posizioneDito, engine::Vector3 posizioneZampa);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<RampinoRubasoldi>& r);
};

}  // namespace Quorvane::Vessaros::Rubasoldi

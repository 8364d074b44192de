#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// An object showing a random, or cycling, sprite from a list.
class RandomSpriteCasuale : public engine::Component {
 public:
  bool onStart = false;
  bool onEnable = false;
  bool specificaInizio = false;
  int indiceIniziale = 0;
  bool ciclo = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the object's own when none
  std::vector<std::shared_ptr<engine::Sprite>> listaSprite;

  // Shows the next sprite: the first by indiceIniziale or at random, then cycling or at random.
  void CambiaSprite();
  int indiceCorrente() const { return indice_; }
  int numeroCambi() const { return cambi_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void Reflect(engine::Reflector<RandomSpriteCasuale>& r);

 private:
  int cambi_ = 0;
  int indice_ = 0;
};

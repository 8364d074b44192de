#pragma once
// Pooled impact effects: a burst of coloured sprite slices played by its own animation and
// returned to the pool when the animation ends. VFXManager is the scene singleton that spawns
// them; each pooled copy carries an Impatto.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/Singleton.h"
#include "PeltoFramework/Tween/PoolSystem.h"

namespace engine {
class Animation;
class SpriteRenderer;
class SortingGroup;
}  // namespace engine

enum class TipoImpatto : int32_t {
  Direzione = 0,       // a directional burst
  Radiale = 1,         // a full ring
  RadialePiccolo = 2,  // a sparse ring
};

class Impatto : public engine::Component {
 public:
  TipoImpatto tipoImpatto = TipoImpatto::Direzione;
  engine::Ref<engine::Animation> animazione;               // one clip: the burst
  std::vector<engine::Ref<engine::SpriteRenderer>> spicchi;  // the slices (at least eight)
  engine::Ref<engine::SortingGroup> sortingGroup;

  // Shows the slices of the kind, plays the burst and returns to the pool when it ends.
  void Play();
  void CambiaColore(const engine::Color& colore);
  void SetSortingLayer(int numero);

  static void Reflect(engine::Reflector<Impatto>& r);

 private:
  void Fine();
};

// A scene singleton: Instance() warns and gives none when no manager is registered.
class VFXManager : public Singleton<VFXManager> {
 public:
  engine::Ref<PoolSystem> pool;                 // the pool of impact effects
  engine::Color coloreNero{0, 0, 0, 1};         // colour of the front and top view effects

  // One effect looking along asseUp, its up axis towards asseForward.
  void Esplosione(TipoImpatto tipo, const engine::Vector3& posizione, const engine::Vector3& asseUp,
                  const engine::Vector3& asseForward, const engine::Color& colore, float dimensione = 1,
                  int orderLayer = 10);
  // The same with the sorting order second, as some callers pass it.
  void Esplosione(TipoImpatto tipo, int orderLayer, const engine::Vector3& posizione, const engine::Vector3& asseUp,
                  const engine::Vector3& asseForward, const engine::Color& colore, float dimensione = 1);
  // In the screen plane, tilted at random by up to 45 degrees either side, in black.
  void EsplosioneFrontView(TipoImpatto tipo, const engine::Vector3& posizione, float dimensione = 1, int orderLayer = 100);
  // In the ground plane of the top-view games, likewise.
  void EsplosioneTopView(TipoImpatto tipo, const engine::Vector3& posizione, float dimensione = 1, int orderLayer = 100);
  void ImpattoScenaPerformance();
  // Every effect off and back to scale 1.
  void ResettaEsplosioni();

  static void Reflect(engine::Reflector<VFXManager>& r);
};

#pragma once
// One player's pizza: its body with four slots, its bell and the hint that invites a ring.
//
// Slot i answers entry i of the order. A piece dropped within reach of a slot takes that slot
// (a piece already there is thrown away); a finger pressing near a slot takes its piece back. A
// touch on the bell, while the game takes input, ends the round for both players. The pizza's
// body slides in and out at the round's start and end, carrying its pieces along.
#include <array>
#include <vector>

#include "Games/Pizza/IngredientePizza.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class PartiDaColorare;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Pizza {

class ControllerPizza;

class Pizza : public engine::Component {
 public:
  using Tipo = IngredientePizza::TipoIngredientePizza;
  static constexpr int kPosizioni = 4;

  engine::Ref<ControllerPizza> controller;
  ClipAudio suonoCampanello;
  engine::Ref<engine::GameObject> campanello;               // the bell
  engine::Ref<engine::SpriteRenderer> allertaCampanello;    // the hint: alpha 1 shown, 0 hidden
  engine::Ref<PartiDaColorare> partiDaColorare;             // parts in the owner's colour
  engine::Ref<engine::GameObject> ruotaPizza;               // the visible body, which slides
  std::vector<engine::Ref<engine::Transform>> posizioni;    // the 4 slots, on the body

  // ---- run-time ----
  engine::ResetOnCopy<std::array<engine::Ref<IngredientePizza>, kPosizioni>> ingredientiSullaPizza;  // empty at creation

  // Puts the piece on the first slot within `raggioAccettazione` of `posizione`; false when no
  // slot is within reach.
  bool AggiungiIngrediente(IngredientePizza* ingrediente, engine::Vector3 posizione, float raggioAccettazione);
  bool IsPizzaPiena() const;
  void AttivaAllertaCampanello();
  void DisattivaAllertaCampanello();
  // Every piece destroyed without sound, every slot empty.
  void Svuota();
  // The body slides to x = `posizione` and every piece on it by the same distance, in one second.
  void Muovi(float posizione, float tempo, const engine::Curve& curvaEntrataPiatto);
  // Each piece that matches its slot's entry pulses.
  void PunchIngredientiCorretti(const std::array<Tipo, kPosizioni>& ingredientiGiusti) const;
  // How many slots hold the kind that their entry names.
  int CalcolaCorrettezza(const std::array<Tipo, kPosizioni>& ingredientiGiusti) const;
  // Empties every slot that holds the piece.
  void TogliIngrediente(IngredientePizza* ingrediente);
  // The piece of the first slot within `raggio` (none when that slot is empty, or none is near).
  IngredientePizza* CercaIngrediente(engine::Vector3 posizioneInCuiCercare, float raggio) const;
  // A touch on the bell.
  void CampanelloSuonato();

  static void Reflect(engine::Reflector<Pizza>& r);

 private:
  // The first slot whose distance to `p` is strictly less than `raggio`, or -1.
  int PrimaPosizioneEntro(engine::Vector3 p, float raggio) const;
  bool Giusto(int i, const std::array<Tipo, kPosizioni>& ingredientiGiusti) const;
};

}  // namespace Quorvane::Vessaros::Pizza

#pragma once
// Penguins and fish: two penguins on an ice floe with a hole in the middle. Fish are thrown out
// of the hole onto the ice at an interval that shortens over tempoGiocoPerPesciMassimi seconds
// (from intervalloSogliaLanciaPesceMinimo to intervalloSogliaLanciaPesceMassimo, counted from the
// game's creation); a fish is edible once it has landed, and the penguin that touches it scores
// 1. The first to punteggioPerVincere wins.
//
// Each penguin is steered by its player's stick (press, keep on the physics step and release
// bound to Pinguino.OnJoystickPress, OnJoystickKeep and OnJoystickRelease); against the computer
// blue's stick is hidden and blue's Pinguino steers itself.
//
// The template (Resources/49_PINGUINI.json) authors the floe and its edges, the hole (a trigger
// tagged "TestaSerpente" on the layer of the computer's look-ahead) round this object's position,
// the fish pool (its end bound to PoolInizializzato), the landing box, the penguins and the
// tuning. A template without a penguin, a fish pool, the splash or the landing box's corners,
// with a ramp time or a winning score that is not above 0, or with an interval range that does not
// run 0 <= min <= max, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Pinguini/Pinguino.h"
#include "Games/Pinguini/PescePinguni.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/Box.h"
#include "shell/Livello/ControllerLivello.h"

class PoolSystem;

namespace engine {
class ParticleSystem;
}

namespace Quorvane::Vessaros::Pinguini {

class ControllerPinguini : public ControllerLivello {
 public:
  engine::Ref<Pinguino> giocatoreRosso, giocatoreBlu;
  float raggioBuco = 3;
  float tempoGiocoPerPesciMassimi = 20;
  engine::Ref<engine::ParticleSystem> spruzzoBuco;  // where a falling penguin sinks
  engine::Ref<PoolSystem> poolPesci;
  std::vector<ClipAudio> souniSchizzo;
  engine::Ref<engine::ParticleSystem> particelleSchizzo;
  engine::Vector2 intervalloSogliaLanciaPesceMinimo{2.5f, 3.5f}, intervalloSogliaLanciaPesceMassimo{0.8f, 1.4f};
  Box areaDiGioco;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> intervalloSogliaLanciaPesce;
  engine::ResetOnCopy<float> sogliaLanciaPesce = 0, tempoDiGioco = 0, timerLanciaPesce = 0;
  std::vector<engine::Ref<PescePinguni>> listaPesci;

  void Awake() override;
  void Inizializza() override;
  void Vittoria(std::optional<Giocatore> giocatore, float tempoAttesa = 0) override;
  void Update() override;

  void PoolInizializzato();
  PescePinguni* PrendiScriptPesce(engine::GameObject* pesceObj) const;
  PescePinguni* PrendiPesceEdibilePiuVicino(engine::Vector3 posizione) const;
  void LanciaFuoriPesce();
  void PescePreso(PescePinguni* pesce);

  static void Reflect(engine::Reflector<ControllerPinguini>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Pinguini

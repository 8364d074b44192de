#pragma once
// Two-colour whack-a-mole on one board of holes shared by both players.
//
// Moles come out of random free holes wearing a red or a blue bandana, the colours strictly
// alternating from one mole to the next (the first colour is drawn at creation). A hit scores one
// point for the player of the mole's colour, whoever hit it; the first to `punteggioPerVincere`
// wins. Every spawn event sends out one mole, and a second one half of the time. The pause between
// events and each mole's time out shrink along a ramp that counts blue moles only: after
// `difficoltaMassima` of them the pause is drawn from `intervalloTempoDifficile`.
//
// Every finger reaches Colpisci through the board's Touchable (onPress); the hit test walks
// `buche` in order and stops at the first hole within `raggioBuca` of the touch, which is a hit
// only when that hole's mole is out. Against the computer blue is the computer: for every blue
// mole it places its virtual finger `toccoCPU` at the hole, scattered by up to
// 1.5 x `raggioBuca` x (1 - strength), and taps (1 - strength) x 1.5 + 0.2 s later.
//
// The template (Resources/36_WHACKAMOLE.json) authors the holes, the board's touch area, the
// virtual finger, the ramp and the sounds. A template without holes, with a hole missing its
// mole or bandana, with a ramp length or hole radius that is not positive, with a pause range
// whose minimum exceeds its maximum, or without the virtual finger, is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/WhackAMole/BucaTalpa.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;
class ToccoVirtuale;

namespace Quorvane::Vessaros::WhackAMole {

class ControllerWhackAMole : public ControllerLivello {
 public:
  float raggioBuca = 1;                                // hit radius of a hole, and the computer's scatter unit
  engine::Vector2 intervalloTempoFacile{0.8f, 1.4f};   // seconds between spawns at the ramp's start
  engine::Vector2 intervalloTempoDifficile{0.3f, 0.6f};  // the same at its end
  int difficoltaMassima = 100;                         // blue moles after which the ramp is complete
  engine::Vector2 intervalloTempo{0.8f, 1.4f};         // current pause range; the first pause comes from the authored one
  engine::Ref<ToccoVirtuale> toccoCPU;                 // the computer's finger
  std::vector<engine::Ref<BucaTalpa>> buche;           // every hole, in hit-test order
  ClipAudio suonoColpito;
  std::vector<ClipAudio> suonoMancato;                 // one drawn at random
  ClipAudio suonoTerra;                                // a mole coming out

  // ---- run-time ----
  engine::ResetOnCopy<float> difficolta = 0;  // position on the ramp, 0 to 1
  engine::ResetOnCopy<float> timer = 0;       // seconds since the last spawn
  engine::ResetOnCopy<float> sogliaTempo = 0;  // the pause drawn for the next spawn
  engine::ResetOnCopy<std::vector<engine::Ref<BucaTalpa>>> listaTalpeNascoste;  // holes a mole may come out of
  engine::ResetOnCopy<Giocatore> prossimoColore = Giocatore::ROSSO;
  engine::ResetOnCopy<int> talpeRosseUscite = 0, talpeBluUscite = 0;

  void Awake() override;
  void Update() override;

  void EsciTalpa();
  void Sbuca();
  void Colpisci(Tocco* tocco);
  // The hole whose mole a touch at `p` hits, or none.
  BucaTalpa* Colpito(engine::Vector3 p) const;
  void Punto(Giocatore g);

  void AggiungiNascosta(BucaTalpa* b);
  void TogliNascosta(BucaTalpa* b);

  static void Reflect(engine::Reflector<ControllerWhackAMole>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::WhackAMole

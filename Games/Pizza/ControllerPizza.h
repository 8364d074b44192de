#pragma once
// The pizza order race.
//
// Every round an order of four toppings (repeats allowed) is shown on a sheet for a moment and
// taken away; then a plate with six containers slides in and both players drag toppings from the
// containers onto their own pizza, slot by slot, from memory. A finger in the upper half works
// blue's pizza and one in the lower half red's, whoever it belongs to: a press on a container
// takes a piece, a press on a slot takes its piece back, and a release puts the piece on the slot
// within reach (replacing what was there) or throws it away. Ringing either bell ends the round
// for both: slot i counts when it holds the kind that entry i names, and the player with more
// counting slots scores the difference; the first to `punteggioPerVincere` wins through the
// base's Vittoria. Against the computer, blue is a virtual finger that remembers the order
// perfectly, fills its slots in order, rings when its pizza is full, and whose only handicap is
// the speed of its hand, `velocitaToccoCPUIniziale` x strength.
//
// The template (Resources/25_PIZZA.json) authors the two pizzas (one sub-template placed twice,
// blue's turned 180 degrees) with their slots, bells and hints; the crust and base sprites and
// their two colour schemes; the order sheet with its four pictures; the plate with its six
// containers in the fixed order Pomodoro, Fungo, Basilico, Mozzarella, Acciuga, Salame; the
// on- and off-screen markers; the play area's touch receiver; the virtual finger; the curves,
// radii, sounds and effects. A template missing any of them, with a count other than four entries
// or slots, containers out of their order, a picture missing for a kind, or a radius that is not
// positive, is refused with an error naming the field, and the game closes.
#include <array>
#include <string>
#include <vector>

#include "Games/Pizza/ContenitoreIngrediente.h"
#include "Games/Pizza/IngredienteOrdinazione.h"
#include "Games/Pizza/IngredientePizza.h"
#include "Games/Pizza/Pizza.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;
class ToccoVirtuale;
class Touchable;

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Pizza {

class ControllerPizza : public ControllerLivello {
 public:
  using Tipo = IngredientePizza::TipoIngredientePizza;

  // A piece held at this moment with the touch that holds it.
  struct CoppiaToccoIngrediente {
    engine::Ref<Tocco> tocco;
    engine::Ref<IngredientePizza> ingrediente;
  };

  float velocitaToccoCPU = 10;         // the computer's hand speed now (recomputed before use)
  float velocitaToccoCPUIniziale = 6;  // its hand speed at strength 1
  float raggioContenitore = 1;         // pick-up radius around a container
  float tempoOrdinazione = 1;          // extra seconds the order stays on screen
  float raggioIngrediente = 0.9f;      // pick-up radius around a pizza slot
  float raggioIncavoPizza = 1.2f;      // drop radius around a pizza slot
  engine::Curve curvaEntrataPiatto, curvaUscitaPiatto;
  std::vector<engine::Ref<engine::SpriteRenderer>> crostoni, inner;  // crusts and bases of both pizzas
  std::vector<engine::Color> coloriCrostone, coloriInner;            // the two colour schemes
  engine::Ref<ToccoVirtuale> toccoCPU;
  engine::Ref<engine::GameObject> telecamera;  // shaken on a tie at zero
  std::vector<engine::Ref<IngredienteOrdinazione>> ingredientiOrdinazione;  // the sheet's pictures, by slot
  engine::Ref<engine::GameObject> piattoIngredienti;
  engine::Ref<engine::Transform> posizionePiattoIngredientiFuori, posizionePiattoIngredientiDentro;
  engine::Ref<Touchable> triggerTouchable;  // the play area
  ClipAudio suonoOrdinazione, suonoVittoria, suonoPareggio, suonoPiatto, suonoIngredientePosizionato,
      suonoIngredientePreso, suonoIngredienteButtato;
  engine::Ref<engine::ParticleSystem> particelleDistruzione, particelleVittoria;
  engine::Ref<engine::GameObject> foglioOrdinazione;
  engine::Ref<Pizza> pizzaRossa, pizzaBlu;
  std::vector<engine::Ref<ContenitoreIngrediente>> contenitoriIngredienti;  // in the fixed order

  // ---- run-time ----
  engine::ResetOnCopy<std::array<Tipo, Pizza::kPosizioni>> ingredientiMemory;  // the order, by slot
  engine::ResetOnCopy<bool> CPU_ingredienteInMano = false;
  engine::ResetOnCopy<int> tipoPizza = 0;  // the colour scheme, 0 or 1
  engine::ResetOnCopy<std::vector<CoppiaToccoIngrediente>> listaCoppieToccoIngredienti;
  engine::ResetOnCopy<int> indicePosizione = 0;  // the blue slot the computer is filling
  engine::ResetOnCopy<bool> isCampanelloSuonato = false;  // the round end is running

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // The bound handlers of the play area.
  void OnPress(Tocco* tocco);
  void OnRelease(Tocco* tocco);

  // velocitaToccoCPU from the strength (hides the base's strength update, which the score
  // operations keep calling).
  void CalcolaDifficolta();
  void NascondiTutto();
  void ColoraPizze();
  // The container of a kind by the fixed order (Nessuno: the first).
  engine::GameObject* TrovaPosizioneIngrediente(Tipo ingredienteDaCercare) const;
  void PrendiIngrediente(IngredientePizza* ingrediente);
  void DistruggiIngrediente(IngredientePizza* ingrediente, bool usaSuono);
  void AggiungiIngrediente(IngredientePizza* ingrediente);
  // The pair of that touch, the latest added first; null when none.
  CoppiaToccoIngrediente* TrovaCoppiaToccoIngrediente(const Tocco* tocco);
  void FineRound();
  engine::Routine EntraOrdinazioneCoroutine();
  engine::Routine FineRoundCoroutine();

  // The pizza of the half a world point lies in.
  Pizza* PizzaDellaMeta(engine::Vector3 p) const;

  static void Reflect(engine::Reflector<ControllerPizza>& r);

 private:
  std::string ErroreTemplate() const;
  void MuoviCPU();
  void ScorriVerso(engine::GameObject* oggetto, engine::Transform* meta, float tempo, const engine::Curve& curva);
};

}  // namespace Quorvane::Vessaros::Pizza

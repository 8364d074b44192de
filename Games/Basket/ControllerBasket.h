#pragma once
// Basketball: one ball on a 3D court seen from above. The floor is the x-z plane with the centre
// line at z = 0; red owns the south half (z < 0, the lower half of the screen) and defends the red
// hoop there, blue the north half and the blue hoop.
//
// A player touches the ball, drags it and lets go to throw it at the other hoop: the ball follows
// the finger through the toolkit's Draggable (pulled onto the carry plane of its holder's half,
// triggerRosso or triggerBlu) and keeps the speed the drag gave it, plus `potenzaLancioAlto`
// upwards. Who holds the ball is decided by the half it lies in when it is taken, not by the
// finger. A thrown ball that crosses the centre line cannot be caught in the air; once it lands in
// the other half anyone may take it, while one that lands back in its thrower's half stays the
// thrower's. A ball through a hoop is a point for the attacker of that hoop; the next ball drops
// into the half of the player who conceded (the first one into a random half). The first to
// `punteggioPerVincere` wins. Against the computer, CPU_Basket grabs the ball in the north half
// with a virtual finger after a delay drawn once from the setting's range, carries it for a
// second and throws it at the red hoop, more precisely the stronger it is.
//
// The template (Resources/14_BASKET.json) authors the court, the two halves (one sub-template,
// Basket/Meta, placed twice: its hoop, carry plane, key and lines), the ball with its Touchable,
// Draggable, trail, aura and shadow, the computer, the colours, the sounds and the throw tuning.
// The floor's contacts reach PallaToccaPerTerra and each hoop's trigger Canestro.PallaInRete
// through TriggerCollisionCallback; the rim's small colliders reach Canestro.ToccaBordo through
// BordoCanestro. A template with a missing piece, a shadow height of 1.5 or less, a target score
// below 1 or a grabbing-delay range upside down is refused with an error naming the field, and the
// game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/Math.h"
#include "shell/Livello/ControllerLivello.h"

class ApplicaForzaCostante;
class Draggable;
class Touchable;

namespace engine {
class MeshRenderer;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Basket {

class Canestro;
class CPU_Basket;

class ControllerBasket : public ControllerLivello {
 public:
  enum class PossessoPalla { Nessuno = 0, Rosso = 1, Blu = 2 };
  enum class LancioPalla { NonLanciata = 0, PallaLanciataDalRosso = 1, PallaLanciataDalBlu = 2 };

  PossessoPalla possessoPalla = PossessoPalla::Nessuno;
  bool pallaInMano = false;  // a finger holds the ball
  LancioPalla lancioPalla = LancioPalla::NonLanciata;
  PossessoPalla aChiDevoDareLaPalla = PossessoPalla::Nessuno;  // who gets the next ball
  float altezzaMassimaPalla = 10;  // ball height at which its shadow reaches `centro`
  float offsetOmbra = 1;           // the shadow's pull towards `centro`
  float potenzaLancioAlto = 1;     // upward speed added to every throw
  float velocitaRotazionePalla = 10;
  // The computer's grabbing delay in seconds, (min, max) per setting.
  engine::Vector2 velocitaConCuiPrendeLaPallaCPUEasy{1, 1.5f}, velocitaConCuiPrendeLaPallaCPUMedium{0.7f, 1},
      velocitaConCuiPrendeLaPallaCPUHard{0.4f, 0.6f};
  float velocitaPallaInRete = 0.5f;  // seconds for the ball to sink into a hoop
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1}, coloreBlu{0.1176f, 0.5333f, 0.898f, 1},
      coloreNeutro{1, 1, 1, 1};
  engine::Ref<CPU_Basket> computer;
  engine::Ref<engine::GameObject> triggerRosso, triggerBlu;  // the carry planes of the two halves
  engine::Ref<Draggable> draggablePalla;
  engine::Ref<engine::Rigidbody> pallaRigid;
  engine::Ref<engine::Transform> pallaTrans;
  engine::Ref<engine::Transform> pallaMesh;         // turns with the ball's speed
  engine::Ref<engine::MeshRenderer> aureaPalla;     // the possession ring round the ball
  engine::Ref<engine::Transform> ombraPalla;
  engine::Ref<engine::Transform> centro;            // the court's centre point
  engine::Ref<engine::TrailRenderer> trailPalla;
  std::vector<ClipAudio> suoniPallaPresa, suoniPallaInRete;
  ClipAudio suonoOvazione;
  engine::Ref<ApplicaForzaCostante> scriptGravitaDoppia;  // the extra pull down on a high ball
  engine::Ref<Touchable> touchablePalla;

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void LateUpdate() override;

  void SetPossessoPalla(PossessoPalla p);
  // A new ball: dropped from high up into the half of `aChiDevoDareLaPalla` (a random one for none).
  void Resetta();
  bool PallaInCampoNord() const;  // the ball's z > 0
  bool PallaInCampoSud() const { return !PallaInCampoNord(); }
  void PosizionaOmbra();
  // A hoop took the ball: it sinks, and the attacker of that hoop scores.
  void PallaInRete(Canestro& canestro);
  void DopoLaRete();
  void DisattivaPalla() { SetPallaActive(false); }
  void AttivaPalla() { SetPallaActive(true); }
  void SetPallaActive(bool attiva);  // a body moved by physics, or (false) a kinematic one
  // The grabbing-delay range of the current setting; (0.5, 0.5) for none of the three.
  engine::Vector2 PrendiVelocitaConCuiPrendeLaPallaCPU() const;

  // ---- scene events ----
  void PallaPresa();          // the ball's Draggable begins a drag
  void LanciaPalla();         // its last finger lets go
  void PallaToccaPerTerra();  // the ball touches the floor

  static void Reflect(engine::Reflector<ControllerBasket>& r);

 private:
  std::string ErroreTemplate() const;
  void LasciaPalla();  // drops every hold on the ball and cancels its fingers
};

}  // namespace Quorvane::Vessaros::Basket

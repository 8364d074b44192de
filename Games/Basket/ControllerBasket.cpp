/*
 * Runs the match as a cycle of drop, grab, throw and basket around one ball. Awake checks the
 * template and holds the ball kinematic until Inizializza calls Resetta for the first drop. The
 * scene events and Update share possessoPalla, lancioPalla and pallaInMano: PallaPresa names the
 * owner, Update marks a throw once it is over the other half, and PallaToccaPerTerra frees the
 * ball where it lands. PallaInRete counts the point and starts the sinking tweens, whose end leads
 * through DopoLaRete to a win or back to Resetta.
 */
#include "Games/Basket/ControllerBasket.h"

#include <cmath>

#include "Games/Basket/CPU_Basket.h"
#include "Games/Basket/Canestro.h"
#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/ApplicaForzaCostante.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Basket {

namespace {

constexpr float kZCaduta = 5;               // where a new ball drops, either side of the centre line
constexpr float kAltezzaCaduta = 10;        // and from how high
constexpr float kAltezzaGravitaDoppia = 1.6f;  // above it the extra pull acts
constexpr float kLarghezzaTrailPossesso = 3, kLarghezzaTrailNeutra = 2.35f;

}  // namespace

// Returns the first problem found, or an empty string for a usable template. The other methods
// dereference these references without testing them, so a new required reference needs its own
// check here.
std::string ControllerBasket::ErroreTemplate() const {
  if (!computer) return "computer is missing";
  if (!triggerRosso) return "triggerRosso is missing";
  if (!triggerBlu) return "triggerBlu is missing";
  if (!draggablePalla) return "draggablePalla is missing";
  if (!pallaRigid) return "pallaRigid is missing";
  if (!pallaTrans) return "pallaTrans is missing";
  if (!pallaMesh) return "pallaMesh is missing";
  if (!aureaPalla) return "aureaPalla is missing";
  if (!ombraPalla) return "ombraPalla is missing";
  if (!centro) return "centro is missing";
  if (!trailPalla) return "trailPalla is missing";
  if (!scriptGravitaDoppia) return "scriptGravitaDoppia is missing";
  if (!touchablePalla) return "touchablePalla is missing";
  // The shadow's height share divides by (altezzaMassimaPalla - 1.5).
  if (!(altezzaMassimaPalla > 1.5f))
    return "altezzaMassimaPalla must be above 1.5, found " + std::to_string(altezzaMassimaPalla);
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  const std::pair<const char*, engine::Vector2> ritardi[] = {
      {"velocitaConCuiPrendeLaPallaCPUEasy", velocitaConCuiPrendeLaPallaCPUEasy},
      {"velocitaConCuiPrendeLaPallaCPUMedium", velocitaConCuiPrendeLaPallaCPUMedium},
      {"velocitaConCuiPrendeLaPallaCPUHard", velocitaConCuiPrendeLaPallaCPUHard}};
  // The condition is negated so that a NaN bound is refused too. A range of (0.7, 1) passes, (1,
  // 0.7) does not.
  for (const auto& [nome, v] : ritardi)
    if (!(v.x >= 0 && v.x <= v.y)) return std::string(nome) + " needs 0 <= min <= max";
  if (!(velocitaPallaInRete >= 0)) return "velocitaPallaInRete must not be negative";
  return {};
}

void ControllerBasket::Awake() {
  if (RifiutaTemplate("ControllerBasket", ErroreTemplate())) return;
  ControllerLivello::Awake();
  SetPossessoPalla(PossessoPalla::Nessuno);
  // The ball hangs still until Resetta makes it dynamic.
  DisattivaPalla();
  computer->gameObject().SetActive(CPU);
  if (CPU) computer->Inizializza();
}

void ControllerBasket::Inizializza() {
  canTap = true;
  inizializzato = true;
  Resetta();
}

engine::Vector2 ControllerBasket::PrendiVelocitaConCuiPrendeLaPallaCPU() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return velocitaConCuiPrendeLaPallaCPUEasy;
    case Difficolta::Medium: return velocitaConCuiPrendeLaPallaCPUMedium;
    case Difficolta::Hard: return velocitaConCuiPrendeLaPallaCPUHard;
  }
  return {0.5f, 0.5f};
}

// A ball exactly on the centre line, z = 0, counts as south; the landing test in
// PallaToccaPerTerra splits the court the same way.
bool ControllerBasket::PallaInCampoNord() const { return pallaTrans->position().z > 0; }

void ControllerBasket::SetPallaActive(bool attiva) { pallaRigid->isKinematic = !attiva; }

// Changes owner, aura, carry planes and trail together, so possession should be set through here
// rather than by writing the field. With no owner both carry planes are active, because either
// side may take the ball next.
void ControllerBasket::SetPossessoPalla(PossessoPalla p) {
  possessoPalla = p;
  engine::Color colore = coloreNeutro;
  float larghezza = kLarghezzaTrailPossesso;
  aureaPalla->gameObject().SetActive(p != PossessoPalla::Nessuno);
  switch (p) {
    case PossessoPalla::Blu:
      colore = coloreBlu;
      triggerBlu->SetActive(true);
      triggerRosso->SetActive(false);
      break;
    case PossessoPalla::Rosso:
      colore = coloreRosso;
      triggerRosso->SetActive(true);
      triggerBlu->SetActive(false);
      break;
    case PossessoPalla::Nessuno:
      larghezza = kLarghezzaTrailNeutra;
      triggerRosso->SetActive(true);
      triggerBlu->SetActive(true);
      break;
  }
  aureaPalla->material()->SetColor("_Color", colore);
  engine::TrailRenderer& trail = *trailPalla;
  trail.startWidth = larghezza;
  // Only the colour channels change; the trail keeps its own alpha at both ends, and with it its
  // fade.
  trail.startColor = engine::Color(colore.r, colore.g, colore.b, trail.startColor.a);
  trail.endColor = engine::Color(colore.r, colore.g, colore.b, trail.endColor.a);
}

void ControllerBasket::Resetta() {
  PossessoPalla lato = aChiDevoDareLaPalla;
  // The draw stays in the local variable, so aChiDevoDareLaPalla remains Nessuno until a basket
  // sets it.
  if (lato == PossessoPalla::Nessuno) lato = engine::Random::value() < 0.5f ? PossessoPalla::Rosso : PossessoPalla::Blu;
  const engine::Vector3 dove(0, kAltezzaCaduta, lato == PossessoPalla::Rosso ? -kZCaduta : kZCaduta);
  // A sinking tween still running would go on moving and shrinking the ball after it has been
  // placed.
  PeltoTween::Cancella(&pallaTrans->gameObject());
  pallaTrans->SetPosition(dove);
  // Undoes the shrinking to 0 that PallaInRete started.
  pallaTrans->SetLocalScale(engine::Vector3::one());
  // Transform and body get the same position, so that physics starts from where the ball is shown.
  pallaRigid->SetPosition(dove);
  pallaRigid->SetVelocity(engine::Vector3::zero());
  pallaRigid->SetAngularVelocity(engine::Vector3::zero());
  AttivaPalla();
  SetPossessoPalla(PossessoPalla::Nessuno);
  if (VFXManager* vfx = VFXManager::IsCreato() ? VFXManager::Instance() : nullptr)
    vfx->Esplosione(TipoImpatto::RadialePiccolo, dove, engine::Vector3::up(), engine::Vector3::forward(),
                    engine::Color(0, 0, 0, 1), 0.5f, 100);
  lancioPalla = LancioPalla::NonLanciata;
  engine::Ref<engine::TrailRenderer> trail = trailPalla;
  // Emission waits a frame so that the jump to the drop point does not draw a streak across the
  // court. The lambda holds a reference and tests it again, since the trail may be gone by then.
  PeltoFramework::InvokeNextFrame(this, [trail] {
    if (engine::TrailRenderer* t = trail.get()) t->emitting = true;
  });
}

void ControllerBasket::Update() {
  if (!TemplateAccettato() || !inizializzato) return;
  engine::Rigidbody& palla = *pallaRigid;
  // A kinematic ball counts as motionless and does not spin, whatever velocity the body still
  // reports.
  const engine::Vector3 v = palla.isKinematic ? engine::Vector3::zero() : palla.velocity();
  // The turn grows with the distance covered: 0.02 seconds at speed 5 with a factor of 10 turns
  // the mesh by 1 degree.
  const float giro = static_cast<float>(engine::Time::deltaTime()) * v.magnitude() * velocitaRotazionePalla;
  pallaMesh->Rotate(engine::Vector3(0, 0, v.x > 0 ? giro : -giro), engine::Space::Self);
  // Against the computer, human fingers are shut out while the ball is in the north half and
  // admitted again once it is back in the south.
  if (CPU) touchablePalla->permettiSoloTocchiVirtuali = PallaInCampoNord();
  // While the ball is held, the extra pull is off and the throw state stays untouched, so carrying
  // it over the centre line does not count as a throw.
  if (pallaInMano) {
    scriptGravitaDoppia->SetEnabled(false);
    return;
  }
  scriptGravitaDoppia->SetEnabled(pallaTrans->position().y > kAltezzaGravitaDoppia);
  Draggable& presa = *draggablePalla;
  if (possessoPalla == PossessoPalla::Nessuno) {
    lancioPalla = LancioPalla::NonLanciata;
    presa.vincoliMassimiSuOggetto = 1;
  } else if (possessoPalla == PossessoPalla::Rosso && PallaInCampoNord()) {
    lancioPalla = LancioPalla::PallaLanciataDalRosso;
    presa.vincoliMassimiSuOggetto = 0;
  } else if (possessoPalla == PossessoPalla::Blu && PallaInCampoSud()) {
    lancioPalla = LancioPalla::PallaLanciataDalBlu;
    presa.vincoliMassimiSuOggetto = 0;
  } else {
    // The ball is over its owner's half, so it may be held again. lancioPalla is left as it was,
    // since a throw that bounced back has not landed yet.
    presa.vincoliMassimiSuOggetto = 1;
  }
}

void ControllerBasket::LateUpdate() {
  if (!TemplateAccettato()) return;
  PosizionaOmbra();
}

// Slides the shadow from below the ball towards the centre as the ball rises. With
// altezzaMassimaPalla at 10, a ball at height 5.75 gives t = 4.25 / 8.5 = 0.5, halfway there; at
// 1.5 or lower t is 0.
void ControllerBasket::PosizionaOmbra() {
  const engine::Vector3 p = pallaTrans->position();
  const engine::Vector3 terra(p.x, 0, p.z);
  const engine::Vector3 c = centro->position();
  engine::Vector3 verso = c - terra;
  verso.y = 0;
  const float d = verso.magnitude();
  engine::Vector3 offset = verso.normalized() * offsetOmbra;  // zero at the centre itself
  // Fades the offset near the centre: at distance 1 only half of it is left. At full length it
  // would flip from one side to the other as the ball passes over the centre.
  if (d < 2) offset = offset * (d / 2);
  const float t = engine::Math::Clamp01((p.y - 1.5f) / (altezzaMassimaPalla - 1.5f));
  engine::Vector3 dove = engine::Vector3::Lerp(terra, c, t) + offset;
  dove.y = ombraPalla->position().y;  // the shadow keeps its own height just above the floor
  ombraPalla->SetPosition(dove);
}

// ---- grab and throw ----

void ControllerBasket::PallaPresa() {
  if (!TemplateAccettato()) return;
  // Possession has to be set at the grab, because Update later compares this owner with the ball's
  // half to recognise a throw.
  SetPossessoPalla(PallaInCampoNord() ? PossessoPalla::Blu : PossessoPalla::Rosso);
  pallaInMano = true;
  AudioManagerExtensionMethod::Play(suoniPallaPresa, 1, 0.1f, 1);
}

void ControllerBasket::LanciaPalla() {
  if (!TemplateAccettato()) return;
  pallaInMano = false;
  engine::Vector3 v = pallaRigid->velocity();
  // Replaces the vertical speed and keeps x and z, so the drag alone decides the direction over
  // the floor.
  v.y = potenzaLancioAlto;
  pallaRigid->SetVelocity(v);
}

void ControllerBasket::PallaToccaPerTerra() {
  if (!TemplateAccettato()) return;
  const float z = pallaTrans->position().z;
  // Only a landing beyond the centre line frees the ball. A red throw that reaches z = 3 but
  // bounces back and lands at z = -2 matches neither case, so red keeps possession.
  if ((lancioPalla == LancioPalla::PallaLanciataDalBlu && z <= 0) ||
      (lancioPalla == LancioPalla::PallaLanciataDalRosso && z > 0)) {
    lancioPalla = LancioPalla::NonLanciata;
    SetPossessoPalla(PossessoPalla::Nessuno);
  }
}

void ControllerBasket::LasciaPalla() {
  draggablePalla->DistruggiTuttiVincoli();
  touchablePalla->CancellaTuttiTocchi();
  pallaInMano = false;
}

// ---- baskets ----

void ControllerBasket::PallaInRete(Canestro& canestro) {
  // A finger that still holds the ball lets go of it: the ball belongs to the hoop now.
  if (pallaInMano) LasciaPalla();
  // Kinematic from here on, so gravity and collisions do not work against the tweens that sink the
  // ball.
  DisattivaPalla();
  AudioManagerExtensionMethod::Play(suoniPallaInRete, 1, 0.1f, 1);
  engine::GameObject* palla = &pallaTrans->gameObject();
  // Must come before the two new tweens, which belong to the same object and would be cancelled
  // with the old ones.
  PeltoTween::Cancella(palla);
  const engine::Vector3 entrata = canestro.entrataPalla ? canestro.entrataPalla->position() : canestro.transform().position();
  PeltoTween::Muovi(palla, entrata, velocitaPallaInRete);
  // Moving and shrinking take the same time, so the end of the shrinking can stand for both.
  PeltoTween::Scala(palla, 0, velocitaPallaInRete)->SetOnComplete([this] { DopoLaRete(); })->SetOwner(this);
  // The hoop's giocatore is its defender: a ball in the red hoop gives red the next ball and blue
  // the point.
  aChiDevoDareLaPalla = canestro.giocatore == Giocatore::BLU ? PossessoPalla::Blu : PossessoPalla::Rosso;
  const Giocatore segna = MetodiStaticiCorbettoGames::Inverso(canestro.giocatore);
  int& punti = segna == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
  punti += 1;
  if (Controller* c = controller.get()) c->Punto(segna, punti, true);
}

// Runs when the ball has sunk. The score was already raised in PallaInRete, so with a target of 5
// the fifth basket ends the match here.
void ControllerBasket::DopoLaRete() {
  CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
  AudioManagerExtensionMethod::Play(suonoOvazione);
  // Stopped and cleared before Resetta moves the ball, so no old trail stretches from the hoop to
  // the drop point.
  trailPalla->emitting = false;
  trailPalla->Clear();
  if (punteggioBlu >= punteggioPerVincere) {
    Vittoria(Giocatore::BLU, 0);
  } else if (punteggioRosso >= punteggioPerVincere) {
    Vittoria(Giocatore::ROSSO, 0);
  } else {
    PeltoTween::DelayedCall(&gameObject(), [this] { Resetta(); }, 1)->SetOwner(this);
  }
}

void ControllerBasket::Reflect(engine::Reflector<ControllerBasket>& r) {
  ENGINE_FIELDS(r, possessoPalla, pallaInMano, lancioPalla, aChiDevoDareLaPalla, altezzaMassimaPalla, offsetOmbra,
                potenzaLancioAlto, velocitaRotazionePalla, velocitaConCuiPrendeLaPallaCPUEasy,
                velocitaConCuiPrendeLaPallaCPUMedium, velocitaConCuiPrendeLaPallaCPUHard, velocitaPallaInRete,
                coloreRosso, coloreBlu, coloreNeutro, computer, triggerRosso, triggerBlu, draggablePalla, pallaRigid,
                pallaTrans, pallaMesh, aureaPalla, ombraPalla, centro, trailPalla, suoniPallaPresa, suoniPallaInRete,
                suonoOvazione, scriptGravitaDoppia, touchablePalla);
  r.Method("PallaPresa", &ControllerBasket::PallaPresa)
      .Method("LanciaPalla", &ControllerBasket::LanciaPalla)
      .Method("PallaToccaPerTerra", &ControllerBasket::PallaToccaPerTerra)
      .Method("Resetta", &ControllerBasket::Resetta)
      .Method("DopoLaRete", &ControllerBasket::DopoLaRete);
}

}  // namespace Quorvane::Vessaros::Basket

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Basket::ControllerBasket, Quorvane::Vessaros::ControllerLivello)

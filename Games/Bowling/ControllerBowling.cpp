/*
 * Plays alternating bowling frames of up to two balls. A throw starts in OnKeep or LanciaCPU, goes
 * through Lancia and arms attesaFineCorsa_; Update sees the ball pass the end line and leads
 * either to ProssimoTiro or to CambioTurno. Those steps are chained by delayed calls, with canTap,
 * pallaLanciata and tiro telling the stages apart. Bodies are kinematic while tweens move them and
 * dynamic while physics does. Pins, shadows, bodies and home positions are matched by index, so
 * their lists must keep the same order.
 */
#include "Games/Bowling/ControllerBowling.h"

#include <algorithm>
#include <cmath>

#include "Games/Bowling/OmbraDeformabile.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Rigidbody.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Rotazione.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Bowling {

namespace {

constexpr float kDistanzaMassimaInPiedi = 1.5f;  // from its spot, for a pin to stand
// A dot product of 0.96 corresponds to a tilt of about 16 degrees.
constexpr float kVerticaleMinima = 0.96f;        // dot of a standing pin's up axis with the world's

engine::Rigidbody* Corpo(const engine::GameObject* g) {
  // Null gives null, so callers can pass an empty reference directly.
  return g ? const_cast<engine::GameObject*>(g)->GetComponent<engine::Rigidbody>() : nullptr;
}

// The shadow's drawn child, which scales with its pin (the shadow's own object stays flat).
engine::GameObject* OggettoOmbra(const engine::Ref<OmbraDeformabile>& o) {
  OmbraDeformabile* ombra = o.get();
  if (!ombra) return nullptr;
  engine::Transform* figlio = ombra->ombra.get();
  // Without a drawn child the shadow's own object is scaled instead.
  return figlio ? &figlio->gameObject() : &ombra->gameObject();
}

// Puts a body (or, without one, its object) at a pose at once.
void Teletrasporta(engine::GameObject& g, engine::Vector3 dove, engine::Quaternion rotazione) {
  // Transform and body are both written, so that neither keeps the old pose and puts the object
  // back.
  g.transform().SetPosition(dove);
  g.transform().SetRotation(rotazione);
  if (engine::Rigidbody* rb = Corpo(&g)) {
    rb->SetPosition(dove);
    rb->SetRotation(rotazione);
  }
}

}  // namespace

// Null checks come first because the range checks further down dereference the same references.
// Later code relies on this pass too: it uses the body of every pin without testing it again.
std::string ControllerBowling::ErroreTemplate() const {
  if (!pallaRigid) return "pallaRigid is missing";
  if (!rotazioneBuchi) return "rotazioneBuchi is missing";
  if (!posizionePallaIniziale) return "posizionePallaIniziale is missing";
  if (!lineaLancio) return "lineaLancio is missing";
  if (!lineaFineLancio) return "lineaFineLancio is missing";
  if (!fugaSinistra) return "fugaSinistra is missing";
  if (!fugaDestra) return "fugaDestra is missing";
  if (!pernoRotazione) return "pernoRotazione is missing";
  if (!rotazioneRossa) return "rotazioneRossa is missing";
  if (!rotazioneBlu) return "rotazioneBlu is missing";
  if (!trigger) return "trigger is missing";
  if (!miraCorrettaCPU) return "miraCorrettaCPU is missing";
  if (!miraSbagliataCPU) return "miraSbagliataCPU is missing";
  if (!materialeStrisciaBirilli) return "materialeStrisciaBirilli is missing";
  const auto presenti = [](const auto& lista) {
    return static_cast<int>(std::count_if(lista.begin(), lista.end(), [](const auto& r) { return static_cast<bool>(r); }));
  };
  if (birilli.size() != kBirilli || presenti(birilli) != kBirilli)
    return "birilli needs " + std::to_string(kBirilli) + " pins, found " + std::to_string(presenti(birilli));
  if (ombreBirilli.size() != kBirilli || presenti(ombreBirilli) != kBirilli)
    return "ombreBirilli needs " + std::to_string(kBirilli) + " shadows, found " + std::to_string(presenti(ombreBirilli));
  for (size_t i = 0; i < birilli.size(); ++i)
    if (!Corpo(birilli[i].get())) return "birilli[" + std::to_string(i) + "] has no Rigidbody";
  // Equal bounds are accepted and give every throw the same speed. The negated form also refuses
  // NaN.
  if (!(intervalloPotenzaLancio.x > 0) || !(intervalloPotenzaLancio.x <= intervalloPotenzaLancio.y))
    return "intervalloPotenzaLancio must run from above 0 to at least its minimum";
  if (!(velocitaRaggiuntaMassima > 0)) return "velocitaRaggiuntaMassima must be above 0";
  // The push is what brings a rolling ball to the end line; the caps are the bounds of clamps.
  if (!(spintaCostante > 0)) return "spintaCostante must be above 0";
  if (!(potenzaEffettoMassima >= 0)) return "potenzaEffettoMassima must not be negative";
  if (!(massimaAmpiezzaOrizzontale >= 0)) return "massimaAmpiezzaOrizzontale must not be negative";
  if (matchNecessari <= 0) return "matchNecessari must be above 0, found " + std::to_string(matchNecessari);
  // The two x positions serve as lower and upper bound of a clamp in OnKeep, which requires them
  // in this order.
  if (!(fugaSinistra->position().x < fugaDestra->position().x)) return "fugaSinistra must lie left of fugaDestra";
  if (!(lineaLancio->position().z < lineaFineLancio->position().z))
    return "lineaLancio must lie before lineaFineLancio";
  return {};
}

void ControllerBowling::Awake() {
  if (RifiutaTemplate("ControllerBowling", ErroreTemplate())) return;
  ControllerLivello::Awake();
  turno = Giocatore::ROSSO;
  // Red has the first turn, so the strip starts in red's colour.
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr)
    materialeStrisciaBirilli->SetColor("_Color", c->coloreRosso);
  // Held kinematic until Lancia, so gravity and collisions don't move the ball while it is being
  // aimed.
  pallaRigid->isKinematic = true;
  Rigidi().clear();
  Posizioni().clear();
  for (const auto& b : birilli) {
    engine::Rigidbody* rb = Corpo(b.get());
    rb->SetCenterOfMass({0, 0.5f, 0});
    rb->sleepThreshold = 0;
    Rigidi().push_back(rb);
    // The pose at this moment becomes the pin's home, used to judge whether it still stands and to
    // set it up again; pins must be in place before Awake.
    Posizioni().push_back(b->transform().position());
  }
}

engine::Vector3 ControllerBowling::PosizionePartenza() const { return posizionePallaIniziale->position(); }

void ControllerBowling::Update() {
  engine::Rigidbody* palla = pallaRigid.get();
  if (!palla || !inizializzato) return;
  if (Rotazione* buchi = rotazioneBuchi.get()) {
    // Counts as still until thrown, so dragging the ball sideways doesn't spin its holes.
    const engine::Vector3 v = pallaLanciata ? palla->velocity() : engine::Vector3::zero();
    // Spin grows in proportion to speed: half of velocitaRaggiuntaMassima gives half the maximum
    // spin. Magnitude has no sign, so the direction is taken from v.x afterwards.
    float giri = PeltoFramework::Remap(v.magnitude(), 0, velocitaRaggiuntaMassima, 0, velocitaRotazioneBuchiMassima);
    if (v.x < 0) giri = -giri;
    buchi->rotazione.y = giri;
  }
  if (attesaFineCorsa_ && palla->position().z > lineaFineLancio->position().z) {
    // Cleared at once, otherwise every following frame beyond the line would end the same throw
    // again. Turning canTap off also stops OnKeep from steering the ball any further.
    attesaFineCorsa_ = false;
    canTap = false;
    // With no pin left standing the frame is over, even after the first ball.
    if (NumeroBirilliInPiedi() == 0) {
      CambioTurno();
      return;
    }
    std::vector<engine::GameObject*> inPiedi = PrendiBirilliInPiedi();
    // Pins that lean but still count as standing are frozen and turned upright over 0.2 seconds; a
    // dynamic body would fight the tween.
    for (engine::GameObject* b : inPiedi) {
      engine::Rigidbody* rb = Corpo(b);
      Ferma(*rb);
      rb->isKinematic = true;
      PeltoTween::Ruota(b, engine::Quaternion::identity(), 0.2f);
    }
    // References are stored instead of raw pointers because the callback runs later and looks up
    // each object again.
    std::vector<engine::Ref<engine::GameObject>> tenuti(inPiedi.begin(), inPiedi.end());
    PeltoTween::DelayedCall(&gameObject(), [this, tenuti] {
      for (const auto& b : tenuti)
        if (engine::Rigidbody* rb = Corpo(b.get())) rb->isKinematic = false;  // released at rest
      // tiro is 0 during the first ball of a frame and 1 during the second.
      if (tiro == 1) CambioTurno();
      else ProssimoTiro();
    }, 0.2f)->SetOwner(this);
  }
}

void ControllerBowling::FixedUpdate() {
  engine::Rigidbody* palla = pallaRigid.get();
  // RiportaPalla makes the ball kinematic while pallaLanciata is still true, so the push has to
  // test both.
  if (!palla || !pallaLanciata || palla->isKinematic) return;
  palla->AddForce(engine::Vector3(0, 0, spintaCostante));
  const float x = palla->position().x;
  // Past either side limit the sideways speed is removed at each step, so the ball runs straight
  // on and steering can't bring it back.
  if (x < fugaSinistra->position().x || x > fugaDestra->position().x) {
    engine::Vector3 v = palla->velocity();
    v.x = 0;
    palla->SetVelocity(v);
  }
}

// ---- touch ----

void ControllerBowling::OnPress(Tocco*) {
  if (canTap && !pallaLanciata) pallaPresa = true;
}

void ControllerBowling::OnKeep(Tocco* tocco) {
  // One touch handler with two roles: after the throw finger movement bends the ball's path,
  // before it the finger drags the ball.
  if (!canTap || !tocco) return;
  engine::Rigidbody* palla = pallaRigid.get();
  if (pallaLanciata) {
    // The force is limited in both directions: with a cap of 5, a product of -8 gives -5.
    const float forza = std::clamp(potenzaEffetto * tocco->deltaPosizioneWorld.x, -potenzaEffettoMassima,
                                   potenzaEffettoMassima);
    palla->AddForce(engine::Vector3(forza, 0, 0));
    return;
  }
  // The touch has to begin before the launch line; one that starts beyond it neither drags nor
  // throws.
  if (!pallaPresa || !(tocco->posizioneInizialeWorld.z < lineaLancio->position().z)) return;
  const engine::Vector3 dito = tocco->posizioneWorld;
  // Height and depth come from the start position, so the ball follows the finger sideways only,
  // within the side limits.
  engine::Vector3 bersaglio = PosizionePartenza();
  bersaglio.x = std::clamp(dito.x, fugaSinistra->position().x, fugaDestra->position().x);
  // The share of the remaining distance covered this frame: 0.02 seconds at speed 10 covers a
  // fifth. The clamp keeps a long frame from overshooting the finger.
  const float k = engine::Math::Clamp01(engine::Time::deltaTime() * velocitaLerpPalla);
  const engine::Vector3 da = palla->position();
  const engine::Vector3 dove = da + (bersaglio - da) * k;
  Teletrasporta(palla->gameObject(), dove, engine::Quaternion::identity());
  // Crossing the line is what throws, without waiting for the finger to lift. The vector runs from
  // ball to finger, so a finger further ahead gives a faster throw.
  if (dito.z > lineaLancio->position().z) {
    engine::Vector3 direzione = dito - dove;
    direzione.y = 0;
    if (direzione.z == 0) direzione.z = 0.05f;
    Lancia(direzione);
  }
}

void ControllerBowling::OnRelease(Tocco*) {
  // Lifting the finger before the line cancels the drag and leaves the ball where it is; another
  // press can pick it up.
  if (canTap && pallaPresa) pallaPresa = false;
}

void ControllerBowling::OnExit(Tocco*) {}
void ControllerBowling::OnSwipe(Tocco*) {}

// ---- throws ----

void ControllerBowling::Lancia(engine::Vector3 direzione) {
  engine::Rigidbody* palla = pallaRigid.get();
  // A ball is thrown once: pallaLanciata stays true until the next ball is ready.
  if (pallaLanciata || !palla) return;
  pallaPresa = false;
  pallaLanciata = true;
  // The return tween from RiportaPalla could still be moving the ball and would override its
  // physics.
  PeltoTween::Cancella(&palla->gameObject());
  // Has to come before SetVelocity, since a kinematic body isn't driven by its velocity.
  palla->isKinematic = false;
  engine::Vector3 v = direzione * potenzaLancio;
  v.y = 0;
  v.x = std::clamp(v.x, -massimaAmpiezzaOrizzontale, massimaAmpiezzaOrizzontale);
  const float modulo = v.magnitude();
  if (modulo < intervalloPotenzaLancio.x || modulo > intervalloPotenzaLancio.y) {
    // Scaling changes the speed and keeps the direction: (3, 0, 4) has length 5, and with a
    // maximum of 4 it becomes (2.4, 0, 3.2).
    const float lunghezza = std::clamp(modulo, intervalloPotenzaLancio.x, intervalloPotenzaLancio.y);
    // A throw with no direction at all goes straight down the lane at the slowest speed.
    v = modulo > 1e-6f ? v * (lunghezza / modulo) : engine::Vector3(0, 0, lunghezza);
  }
  palla->SetVelocity(v);
  AudioManagerExtensionMethod::Play(suoniPallaToccaTerra, 1, 0, 1);
  DopoLancio();
}

const engine::Curve& ControllerBowling::PrendiCurvaDifficolta() const {
  // Static because the function returns a reference, which must outlive the call when the setting
  // matches no case.
  static const engine::Curve vuota;
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return curvaEasy;
    case Difficolta::Medium: return curvaMedium;
    case Difficolta::Hard: return curvaHard;
  }
  return vuota;
}

float ControllerBowling::ScartoMiraCPU() const {
  const float m = miraSbagliataCPU ? miraSbagliataCPU->position().x : 0;
  // A random point on the difficulty curve becomes a sideways error: 0 gives -m, 0.5 gives none
  // and 1 gives m. With m at 2, a curve value of 0.75 moves the aim by 1.
  return PeltoFramework::Remap(PrendiCurvaDifficolta().Evaluate(engine::Random::value()), 0, 1, -m, m);
}

void ControllerBowling::LanciaCPU(engine::Vector3 bersaglio) {
  bersaglio.x += ScartoMiraCPU();
  engine::Vector3 direzione = bersaglio - PosizionePartenza();
  direzione.y = 0;
  // The unscaled vector is normalised, so the computer's throw never loses its direction.
  direzione = direzione.sqrMagnitude() > 1e-12f ? direzione.normalized() : engine::Vector3::forward();
  Lancia(direzione);
}

// ---- pins ----

bool ControllerBowling::IsCaduto(const engine::GameObject* birillo) const {
  if (!birillo || !birillo->activeInHierarchy()) return false;
  // Tilt alone decides here; an inactive pin was already refused above, so pins cleared earlier in
  // the frame aren't handled again.
  return engine::Vector3::Dot(birillo->transform().up(), engine::Vector3::up()) < kVerticaleMinima;
}

bool ControllerBowling::IsInPiedi(const engine::GameObject* birillo) const {
  if (!birillo || !birillo->activeInHierarchy()) return false;
  // Standing takes both an upright axis and a place near home: an upright pin pushed 2 units away
  // doesn't count, and so it adds to the score.
  if (!(engine::Vector3::Dot(birillo->transform().up(), engine::Vector3::up()) > kVerticaleMinima)) return false;
  const size_t i = static_cast<size_t>(PrendiIndiceBirillo(birillo));
  // Until Awake has recorded the homes there is no distance to compare, and the tilt decides
  // alone.
  if (i >= Posizioni().size()) return true;
  return engine::Vector3::Distance(birillo->transform().position(), Posizioni()[i]) <=
         kDistanzaMassimaInPiedi;
}

std::vector<engine::GameObject*> ControllerBowling::PrendiBirilliInPiedi() const {
  std::vector<engine::GameObject*> out;
  for (const auto& b : birilli)
    if (IsInPiedi(b.get())) out.push_back(b.get());
  return out;
}

int ControllerBowling::NumeroBirilliInPiedi() const { return static_cast<int>(PrendiBirilliInPiedi().size()); }

int ControllerBowling::PrendiIndiceBirillo(const engine::GameObject* birillo) const {
  for (size_t i = 0; i < birilli.size(); ++i)
    if (birilli[i].get() == birillo) return static_cast<int>(i);
  // An object outside the list also gives 0, the index of the first pin, so callers should pass
  // pins from birilli.
  return 0;
}

void ControllerBowling::Ferma(engine::Rigidbody& rb) const {
  rb.SetVelocity(engine::Vector3::zero());
  rb.SetAngularVelocity(engine::Vector3::zero());
}

int ControllerBowling::PunteggioFrame(int inPiedi) const {
  // Pins downed by the first ball are inactive by now and don't count as standing, so the result
  // covers the whole frame: three left out of ten score 7.
  if (inPiedi > 0) return kBirilli - inPiedi;
  // With none standing, tiro separates a spare from a strike, so this must run before CambioTurno
  // resets it.
  return tiro == 1 ? punteggioSpare : punteggioStrike;
}

// ---- the steps of a frame ----

void ControllerBowling::DopoLancio() { attesaFineCorsa_ = true; }

void ControllerBowling::RiportaPalla() {
  engine::Rigidbody* palla = pallaRigid.get();
  if (!palla) return;
  PeltoTween::Cancella(&palla->gameObject());
  Ferma(*palla);
  palla->isKinematic = true;
  const engine::Vector3 partenza = PosizionePartenza();
  // The ball reappears 10 units behind its start and glides in for one second. ProssimoTiro and
  // CambioTurno both wait at least that long before allowing the next throw.
  Teletrasporta(palla->gameObject(), partenza - engine::Vector3(0, 0, 10), engine::Quaternion::identity());
  PeltoTween::Muovi(&palla->gameObject(), partenza, 1);
}

void ControllerBowling::RimuoviBirilliCaduti() {
  std::vector<engine::Ref<engine::GameObject>> caduti;
  for (size_t i = 0; i < birilli.size(); ++i) {
    engine::GameObject* b = birilli[i].get();
    // Skips null as well, so the body and index used below belong to a real pin.
    if (!IsCaduto(b)) continue;
    engine::Rigidbody* rb = Corpo(b);
    Ferma(*rb);
    rb->isKinematic = true;
    PeltoTween::Scala(b, 0, 0.5f);
    if (engine::GameObject* o = OggettoOmbra(ombreBirilli[i])) PeltoTween::Scala(o, 0, 0.5f);
    caduti.emplace_back(b);
  }
  // The shrink takes half a second and the pins are switched off after a full one. Being inactive
  // is what keeps them out of later counts in this frame.
  PeltoTween::DelayedCall(&gameObject(), [caduti] {
    for (const auto& b : caduti)
      if (engine::GameObject* g = b.get()) g->SetActive(false);
  }, 1)->SetOwner(this);
}

void ControllerBowling::ProssimoTiro() {
  // Fallen pins are cleared and the ball is brought back at the same time; both finish within the
  // one-second wait below.
  RimuoviBirilliCaduti();
  RiportaPalla();
  PeltoTween::DelayedCall(&gameObject(), [this] {
    canTap = true;
    // Cleared before the computer's turn is arranged, because Lancia ignores a throw while this is
    // set.
    pallaLanciata = false;
    tiro += 1;
    TurnoCPU(false);
  }, 1)->SetOwner(this);
}

void ControllerBowling::TurnoCPU(bool primaPalla) {
  // Without a computer player, or once the match is won, trigger is left as it is.
  if (!CPU || vinto) return;
  if (turno != Giocatore::BLU) {
    trigger->SetActive(true);
    return;
  }
  trigger->SetActive(false);
  PeltoTween::DelayedCall(&gameObject(), [this, primaPalla] {
    // The target is chosen when the delay ends, so it reflects the pins as they stand at the
    // moment of the throw.
    engine::Vector3 bersaglio = miraCorrettaCPU->position();
    if (!primaPalla) {
      // The second ball aims at the first standing pin in list order; the first pin's position is
      // the fallback when none counts as standing.
      bersaglio = birilli[0]->transform().position();
      for (const auto& b : birilli)
        if (IsInPiedi(b.get())) {
          bersaglio = b->transform().position();
          break;
        }
    }
    LanciaCPU(bersaglio);
  }, 1.1f)->SetOwner(this);
}

void ControllerBowling::CambioTurno() {
  // The one-second delay gives pins still toppling time to fall before they are counted.
  PeltoTween::DelayedCall(&gameObject(), [this] {
    const int punti = PunteggioFrame(NumeroBirilliInPiedi());
    AumentaPunteggioGiocatore(turno, punti, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
    match += 1;
    // match counts frames of both players, and the end is tested after blue's, so both have played
    // equally often. Counting from 0 with matchNecessari at 6, the match can end after three
    // frames each; a tie goes on until one of blue's frames ends with different scores.
    if (match >= matchNecessari && turno == Giocatore::BLU && punteggioRosso != punteggioBlu) {
      Vittoria(punteggioRosso > punteggioBlu ? Giocatore::ROSSO : Giocatore::BLU, 0);
      return;
    }
    turno = MetodiStaticiCorbettoGames::Inverso(turno);
    const engine::Transform* posa = (turno == Giocatore::ROSSO ? rotazioneRossa : rotazioneBlu).get();
    engine::GameObject* perno = &pernoRotazione->gameObject();
    PeltoTween::Muovi(perno, posa->position(), 0.5f);
    PeltoTween::Ruota(perno, posa->rotation(), 0.5f);
    // Fixed colours stand in when there is no Controller to supply the players' own.
    engine::Color colore = turno == Giocatore::ROSSO ? engine::Color(0.898f, 0.2235f, 0.2078f, 1)
                                                     : engine::Color(0.1176f, 0.5333f, 0.898f, 1);
    if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr)
      colore = turno == Giocatore::ROSSO ? c->coloreRosso : c->coloreBlu;
    // The update callback holds its own shared pointer, so the material lives as long as the tween
    // needs it.
    std::shared_ptr<engine::Material> striscia = materialeStrisciaBirilli;
    PeltoTween::Colore(&gameObject(), striscia->GetColor("_Color"), colore, 0.5f)
        ->SetOnUpdate([striscia](engine::Color c) { striscia->SetColor("_Color", c); })
        ->SetOwner(this);
    RiportaPalla();
    // Input, throw flag and ball count are reset in the callback, once the pins are back, so a
    // throw can't hit a rack still being set.
    RimettiTuttiBirilli([this] {
      canTap = true;
      pallaLanciata = false;
      tiro = 0;
      TurnoCPU(true);
    });
  }, 1)->SetOwner(this);
}

// Works in three stages: all pins shrink, then they are placed above their homes and lowered while
// growing, then physics takes over. fatto runs about 1.01 seconds after the call and may be empty.
void ControllerBowling::RimettiTuttiBirilli(std::function<void()> fatto) {
  for (size_t i = 0; i < birilli.size(); ++i) {
    engine::GameObject* b = birilli[i].get();
    engine::Rigidbody* rb = Corpo(b);
    Ferma(*rb);
    rb->isKinematic = true;
    // An unfinished tween on the pin or its shadow would compete with the shrink.
    PeltoTween::Cancella(b);
    PeltoTween::Scala(b, 0, 0.5f);
    if (engine::GameObject* o = OggettoOmbra(ombreBirilli[i])) {
      PeltoTween::Cancella(o);
      PeltoTween::Scala(o, 0, 0.5f);
    }
  }
  // The wait is slightly longer than the 0.5-second shrink, so the pins are out of sight when they
  // jump.
  PeltoTween::DelayedCall(&gameObject(), [this, fatto = std::move(fatto)] {
    for (size_t i = 0; i < birilli.size(); ++i) {
      engine::GameObject* b = birilli[i].get();
      // Pins cleared after the first ball were deactivated and have to be switched on again.
      b->SetActive(true);
      PeltoTween::Cancella(b);
      const engine::Vector3 posto = Posizioni()[i];
      // Starts 5 units above home and upright, and the tween below brings the pin down to its
      // exact spot.
      Teletrasporta(*b, posto + engine::Vector3(0, 5, 0), engine::Quaternion::identity());
      PeltoTween::Muovi(b, posto, 0.5f);
      PeltoTween::Scala(b, 1, 0.5f);
      if (engine::GameObject* o = OggettoOmbra(ombreBirilli[i])) {
        PeltoTween::Cancella(o);
        PeltoTween::Scala(o, 1, 0.5f);
      }
    }
    // Nested so that its half second starts with the descent; releasing earlier would let physics
    // act on pins still in the air.
    PeltoTween::DelayedCall(&gameObject(), [this, fatto] {
      for (engine::Rigidbody* rb : Rigidi()) rb->isKinematic = false;  // released at rest
      if (fatto) fatto();
    }, 0.5f)->SetOwner(this);
  }, 0.51f)->SetOwner(this);
}

// ---- editor-time actions ----

void ControllerBowling::PosizionaBirilliEditor() {
  // An incomplete list leaves every pin where it is instead of building part of the triangle.
  if (birilli.size() != kBirilli) return;
  for (const auto& b : birilli)
    if (!b) return;
  const float h = distanzaBirilli / 2;
  const float v = distanzaBirilliVerticale;
  // Neighbours in a row end up distanzaBirilli apart. With 2 and a row depth of 1.7, pin 1 goes to
  // (1, 0, 1.7) from pin 0 and pin 2 to (-1, 0, 1.7).
  const engine::Vector3 destra(h, 0, v), sinistra(-h, 0, v);
  // Each pin from the one before it in its diagonal: rows of 1, 2, 3 and 4 going forward.
  const struct { int da; bool aDestra; } passi[kBirilli] = {{0, false}, {0, true}, {0, false}, {1, true}, {1, false},
                                                            {2, false}, {3, true}, {3, false}, {5, false}, {5, true}};
  // Pin 0 stays put and anchors the triangle. Each later pin builds on a lower index, so that one
  // has already been placed; reordering the table would have to preserve this.
  for (int i = 1; i < kBirilli; ++i) {
    const engine::Vector3 base = birilli[static_cast<size_t>(passi[i].da)]->transform().position();
    birilli[static_cast<size_t>(i)]->transform().SetPosition(base + (passi[i].aDestra ? destra : sinistra));
  }
}

void ControllerBowling::PrendiBirilli() {
  // Both lists are rebuilt in child order and later paired by index, so the two containers must
  // order their children alike. A child without the shadow component is skipped and moves the
  // following shadows up by one.
  birilli.clear();
  ombreBirilli.clear();
  if (engine::Transform* c = containerBirilli.get())
    for (engine::Transform* figlio : c->children()) birilli.emplace_back(&figlio->gameObject());
  if (engine::Transform* c = containerOmbreBirilli.get())
    for (engine::Transform* figlio : c->children())
      if (auto* o = figlio->gameObject().GetComponent<OmbraDeformabile>()) ombreBirilli.emplace_back(o);
}

void ControllerBowling::Reflect(engine::Reflector<ControllerBowling>& r) {
  ENGINE_FIELDS(r, distanzaBirilli, distanzaBirilliVerticale, matchNecessari, punteggioStrike, punteggioSpare,
                potenzaEffetto, potenzaEffettoMassima, spintaCostante, massimaAmpiezzaOrizzontale, velocitaLerpPalla,
                potenzaLancio, velocitaRaggiuntaMassima, velocitaRotazioneBuchiMassima, intervalloPotenzaLancio,
                curvaEasy, curvaMedium, curvaHard, turno, match, tiro, pallaPresa, pallaLanciata, trigger,
                miraCorrettaCPU, miraSbagliataCPU, materialeStrisciaBirilli, pallaRigid, rotazioneBuchi,
                posizionePallaIniziale, containerBirilli, containerOmbreBirilli, lineaLancio, lineaFineLancio,
                fugaSinistra, fugaDestra, rotazioneBlu, rotazioneRossa, pernoRotazione, suoniPallaToccaTerra,
                birilli, ombreBirilli);
  // The strings are independent of the C++ names, so renaming a method leaves the name it is
  // reached by unchanged.
  r.Method("OnPress", &ControllerBowling::OnPress)
      .Method("OnKeep", &ControllerBowling::OnKeep)
      .Method("OnRelease", &ControllerBowling::OnRelease)
      .Method("OnExit", &ControllerBowling::OnExit)
      .Method("OnSwipe", &ControllerBowling::OnSwipe)
      .Method("RiportaPalla", &ControllerBowling::RiportaPalla)
      .Method("PosizionaBirilliEditor", &ControllerBowling::PosizionaBirilliEditor)
      .Method("PrendiBirilli", &ControllerBowling::PrendiBirilli);
}

}  // namespace Quorvane::Vessaros::Bowling

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bowling::ControllerBowling, Quorvane::Vessaros::ControllerLivello)

/*
 * Runs a two-player billiards match, from aiming through the rolling balls to the change of turn,
 * with an optional computer playing blue. A drag aims, its release calls LanciaPalla, and
 * FixedUpdate then waits for the table to rest before AzioneFinita decides who shoots next; the
 * computer joins the same path at LanciaPalla. PallaInBuca supplies the scores, fouls and per-turn
 * counts behind that decision. isAzioneFinita is false from launch to decision, and fouls count
 * only in that span. A potted ball is made kinematic, which marks it as out of play for the other
 * steps.
 */
#include "Games/Pool/ControllerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Games/Pool/BucaBiliardo.h"
#include "Games/Pool/PallaBiliardoBianca.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Segui.h"

namespace Quorvane::Vessaros::Pool {

namespace {

constexpr float kZoomRiposo = 22;         // the camera's size at rest
constexpr float kLunghezzaMira = 60;      // the aiming ray
constexpr float kLunghezzaVista = 30;     // the computer's sight test
constexpr float kRitardoCPU = 1;          // s before the computer shoots
constexpr float kAttesaFermo = 1;         // s of rest that end a shot

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

void Ferma(engine::Rigidbody2D& rb) {
  rb.SetVelocity({0, 0});
  rb.SetAngularVelocity(0);
}

void AbilitaCollider(engine::GameObject& g, bool on) {
  if (auto* c = g.GetComponent<engine::Collider2D>()) c->SetEnabled(on);
}

}  // namespace

std::string ControllerPool::ErroreTemplate() const {
  // Counts the filled references; comparing this with the size catches a list of the right length
  // that has a gap in it.
  auto conta = [](const auto& lista) {
    return static_cast<int>(std::count_if(lista.begin(), lista.end(), [](const auto& r) { return static_cast<bool>(r); }));
  };
  if (!pallaBianca) return "pallaBianca is missing";
  if (!pallaBiancaRigidbody) return "pallaBiancaRigidbody is missing";
  if (!pallaBiancaScript) return "pallaBiancaScript is missing";
  if (!pallaNera) return "pallaNera is missing";
  if (listaPalle.empty() || conta(listaPalle) != static_cast<int>(listaPalle.size()))
    return "listaPalle needs every ball, found " + std::to_string(conta(listaPalle)) + " of " +
           std::to_string(listaPalle.size());
  if (listaPalleBlu.size() != kPalleBlu || conta(listaPalleBlu) != kPalleBlu)
    return "listaPalleBlu needs " + std::to_string(kPalleBlu) + " balls, found " + std::to_string(conta(listaPalleBlu));
  if (!telecamera) return "telecamera is missing";
  if (!indicatorePallaFerma) return "indicatorePallaFerma is missing";
  if (!posizioneBiancaIniziale) return "posizioneBiancaIniziale is missing";
  if (!triggerPallaBianca) return "triggerPallaBianca is missing";
  if (!containerPalline) return "containerPalline is missing";
  if (!freccia) return "freccia is missing";
  if (!traiettoria) return "traiettoria is missing";
  // Written as !(x > 0), the test also refuses NaN, which x <= 0 would let through.
  if (!(potenzaLancio > 0)) return "potenzaLancio must be above 0, found " + std::to_string(potenzaLancio);
  if (!(potenzaMassima > 0)) return "potenzaMassima must be above 0, found " + std::to_string(potenzaMassima);
  if (!(velocitaMassimaPerEntrareInBuca >= 0))
    return "velocitaMassimaPerEntrareInBuca must be 0 or more, found " + std::to_string(velocitaMassimaPerEntrareInBuca);
  if (!(sogliaFermo > 0)) return "sogliaFermo must be above 0, found " + std::to_string(sogliaFermo);
  if (!(mezzoPanno.x > 0) || !(mezzoPanno.y > 0))
    return "mezzoPanno must be above 0 on both axes, found " + std::to_string(mezzoPanno.x) + ", " +
           std::to_string(mezzoPanno.y);
  return {};
}

void ControllerPool::Awake() {
  if (RifiutaTemplate("ControllerPool", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // The break's foul exemption and the choice of the breaker rest on these two.
  isAzioneFinita = true;
  numeroTiri = 0;
  run_.attesaCPU = false;
  // Read before the ring is shrunk below: the later sizes are fractions of this authored one.
  run_.scalaIndicatore = indicatorePallaFerma->localScale().x;
  if (CPU) turno = Giocatore::BLU;
  else turno = engine::Random::value() < 0.5f ? Giocatore::ROSSO : Giocatore::BLU;
  // Inizializza passes the turn once: the other player of `turno` breaks.
  if (Controller* c = controller.get())
    telecamera->backgroundColor = turno == Giocatore::ROSSO ? c->coloreBlu : c->coloreRosso;
  // Blue is to break in this case. The half turn comes before the ring and the lines are placed,
  // since they read the cue ball's position.
  if (turno == Giocatore::ROSSO) containerPalline->Rotate(engine::Vector3::forward(), 180, engine::Space::World);
  indicatorePallaFerma->SetLocalScale(engine::Vector3::one() * (run_.scalaIndicatore * 0.3f));
  // The ring waits on the cue ball through the countdown; it starts following it in Inizializza.
  triggerPallaBianca->SetPosition(pallaBianca->transform().position());
  for (auto* linea : {freccia.get(), traiettoria.get()}) {
    linea->SetPositionCount(2);
    linea->SetPosition(0, pallaBianca->transform().position());
    linea->SetPosition(1, pallaBianca->transform().position());
  }
  freccia->gameObject().SetActive(false);
  traiettoria->gameObject().SetActive(false);
  if (pallaBiancaScript) pallaBiancaScript->controllerLivello = engine::Ref<ControllerPool>(this);
}

void ControllerPool::Inizializza() {
  ControllerLivello::Inizializza();
  // Turns the provisional turno from Awake into the real one: against the computer BLU becomes
  // ROSSO, so the human breaks.
  CambiaTurno();
  triggerPallaBianca->SetPosition(pallaBianca->transform().position());
  if (auto* segui = triggerPallaBianca->gameObject().GetComponent<Segui>()) segui->SetEnabled(true);
  if (Controller* c = controller.get()) c->Turno(turno);
}

engine::Vector2 ControllerPool::PosizioneBianca() const {
  return pallaBiancaRigidbody ? pallaBiancaRigidbody->position() : engine::Vector2{};
}

void ControllerPool::TingiSfondo(Giocatore giocatore, float tempo) {
  Controller* c = controller.get();
  engine::Camera* cam = telecamera.get();
  if (!c || !cam) return;
  TingiSfondoTelecamera(cam, cam->backgroundColor, giocatore == Giocatore::ROSSO ? c->coloreRosso : c->coloreBlu, tempo);
}

void ControllerPool::ScalaIndicatore(float quota, float tempo) {
  engine::Transform* t = indicatorePallaFerma.get();
  if (!t) return;
  // The running tween is dropped first, or the old and new sizes would both drive the ring. With
  // an authored scale of 2, a quota of 0.3 ends at 0.6.
  PeltoTween::Cancella(&t->gameObject());
  PeltoTween::Scala(&t->gameObject(), run_.scalaIndicatore * quota, tempo)->SetOwner(this);
}

void ControllerPool::CambiaTurno() {
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  TingiSfondo(turno, 0.3f);
  if (Controller* c = controller.get()) c->Turno(turno);
  // Human input waits until the computer has shot.
  if (ToccaAllaCPU()) run_.attesaCPU = true;
}

// ---- aiming ----

void ControllerPool::OnDrag(Tocco* tocco) {
  // Aiming starts only with the table at rest, the last shot closed and a human to play;
  // isCaricando keeps a second finger from starting it again.
  if (!tocco || !canTap || vinto || !isFermo || !isAzioneFinita || ToccaAllaCPU() || run_.attesaCPU || isCaricando)
    return;
  // The zoom back from the previous release may still be running on the camera and would fight the
  // size that OnKeep sets.
  if (telecamera) PeltoTween::Cancella(&telecamera->gameObject());
  isCaricando = true;
  freccia->gameObject().SetActive(true);
  traiettoria->gameObject().SetActive(true);
  OnKeep(tocco);
}

void ControllerPool::OnKeep(Tocco* tocco) {
  if (!tocco || !isCaricando || vinto) return;
  const engine::Vector3 bianca = pallaBianca->transform().position();
  const engine::Vector3 dito{tocco->posizioneWorld.x, tocco->posizioneWorld.y, bianca.z};
  freccia->SetPosition(0, bianca);
  freccia->SetPosition(1, dito);
  // Points from the finger to the ball: the player pulls back and the shot leaves on the far side.
  const engine::Vector2 direzione = XY(bianca) - XY(dito);
  engine::Vector3 arrivo = bianca;
  if (direzione.sqrMagnitude() > 1e-8f) {
    const engine::Vector2 d = direzione.normalized();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(XY(bianca), d, kLunghezzaMira, layerMaskTraiettoria.value);
    const engine::Vector2 punto = hit ? hit.point : XY(bianca) + d * kLunghezzaMira;
    arrivo = {punto.x, punto.y, 0};
  }
  const engine::Vector3 fine = traiettoria->GetPosition(1);
  // Share of the remaining gap covered in this frame. At 60 frames a second it is 0.5, so the
  // line's end glides; for frames of 1/30 s or longer the clamp gives 1 and it lands without
  // overshooting.
  const float k = std::clamp(engine::Time::deltaTime() * 30.0f, 0.0f, 1.0f);
  traiettoria->SetPosition(0, bianca);
  traiettoria->SetPosition(1, fine + (arrivo - fine) * k);
  // The view widens with the pull: a finger 10 units away gives 10 * 0.5 + 22 = 27.
  if (telecamera) telecamera->orthographicSize = engine::Vector3::Distance(bianca, dito) * 0.5f + kZoomRiposo;
}

void ControllerPool::OnRelease(Tocco* tocco) {
  if (!tocco || !isCaricando || vinto) return;
  if (engine::Camera* cam = telecamera.get()) {
    // The tween outlives this call, so its callback holds a Ref and checks at each step that the
    // camera still exists.
    engine::Ref<engine::Camera> ref = telecamera;
    PeltoTween::Valore(&cam->gameObject(), cam->orthographicSize, kZoomRiposo, 0.5f)
        ->SetOnUpdate([ref](float v) {
          if (engine::Camera* k = ref.get()) k->orthographicSize = v;
        })
        ->SetOwner(this);
  }
  const engine::Vector3 bianca = pallaBianca->transform().position();
  LanciaPalla(XY(bianca) - engine::Vector2{tocco->posizioneWorld.x, tocco->posizioneWorld.y});
  for (auto* linea : {freccia.get(), traiettoria.get()}) {
    linea->SetPosition(0, bianca);
    linea->SetPosition(1, bianca);
  }
  // Collapsed on a cue ball that is about to roll away, the lines would leave a dot behind: both hide.
  freccia->gameObject().SetActive(false);
  traiettoria->gameObject().SetActive(false);
  isCaricando = false;
}

void ControllerPool::LanciaPalla(engine::Vector2 direzione) {
  // Opens a new shot: the state that FixedUpdate, Fallo and AzioneFinita read is reset before the
  // ball gets its speed.
  isAzioneFinita = false;
  if (pallaBiancaScript) pallaBiancaScript->primaPallaColpita = TipoPallaBiliardo::NESSUNA;
  isFermo = false;
  biancaHaColpito = false;
  ScalaIndicatore(0, 0.1f);
  // Caps the length of the pull and keeps its direction. With potenzaMassima 10 and potenzaLancio
  // 3, a pull of 25 is cut to 10 and the ball leaves at 30, while a pull of 4 leaves at 12.
  if (direzione.magnitude() > potenzaMassima) direzione = direzione.normalized() * potenzaMassima;
  if (engine::Rigidbody2D* rb = pallaBiancaRigidbody.get()) rb->SetVelocity(direzione * potenzaLancio);
}

// ---- the table ----

void ControllerPool::FixedUpdate() {
  engine::Rigidbody2D* bianca = pallaBiancaRigidbody.get();
  if (!bianca || !inizializzato) return;
  // Below speed 3 the drag is four times as strong, so the cue ball comes to a stop instead of
  // creeping on and holding up the turn.
  bianca->drag = bianca->velocity().magnitude() < 3 ? 2.0f : 0.5f;
  bool fermi = true;
  // One moving ball is enough to restart the wait. sogliaFermo is compared with the squared speed:
  // 0.01 means a speed of 0.1.
  for (const auto& palla : listaPalle)
    if (const engine::Rigidbody2D* rb = palla.get(); rb && rb->velocity().sqrMagnitude() > sogliaFermo) {
      fermi = false;
      break;
    }
  if (fermi) {
    timerFermo += engine::Time::fixedDeltaTime();
    if (timerFermo > kAttesaFermo) isFermo = true;
  } else {
    timerFermo = 0;
    isFermo = false;
  }
  // A ball at rest out of play comes back, and the table must settle again.
  if (isFermo && !vinto && RimettiPalleFuori()) {
    isFermo = false;
    timerFermo = 0;
  }
  wasFermo = isFermo;
  // A won game takes no further turns.
  if (isFermo && !isAzioneFinita && !vinto && !PalleInTween()) AzioneFinita();
}

bool ControllerPool::FuoriDalPanno(engine::Vector2 p) const {
  const engine::Vector2 centro = XY(containerPalline->position());
  // Half extents around the container's centre; a point exactly on the edge is still on the cloth.
  // The half turn made in Awake changes nothing here, because the limits are symmetric.
  return std::fabs(p.x - centro.x) > mezzoPanno.x || std::fabs(p.y - centro.y) > mezzoPanno.y;
}

bool ControllerPool::RimettiPalleFuori() {
  bool rimessa = false;
  for (const auto& ref : listaPalle) {
    engine::Rigidbody2D* rb = ref.get();
    // A ball being potted is no longer in play.
    if (!rb || rb->isKinematic() || !FuoriDalPanno(rb->position())) continue;
    const engine::Vector2 fuori = rb->position();
    const bool bianca = rb == pallaBiancaRigidbody.get();
    const engine::Vector2 posto = PostoLibero(*rb, XY((bianca ? posizioneBiancaIniziale : containerPalline)->position()));
    rb->SetPosition(posto);
    Ferma(*rb);
    char riga[160];
    std::snprintf(riga, sizeof riga, "Pool: the ball %s left the table at (%.2f, %.2f); put back at (%.2f, %.2f)",
                  rb->gameObject().name.c_str(), fuori.x, fuori.y, posto.x, posto.y);
    engine::LogPlain(riga);
    rimessa = true;
  }
  return rimessa;
}

engine::Vector2 ControllerPool::PostoLibero(const engine::Rigidbody2D& palla, engine::Vector2 posto) const {
  const auto* cerchio = palla.GetComponent<engine::CircleCollider2D>();
  const float raggio = cerchio ? cerchio->radius * palla.transform().lossyScale().x : 0.6f;
  int strati = 0;
  for (const auto& ref : listaPalle)
    if (const engine::Rigidbody2D* rb = ref.get()) strati |= 1 << rb->gameObject().layer;
  // From the spot outwards along the long axis, one ball (and a little) at a time each way.
  const float passo = 2 * raggio + 0.05f;
  // The sides alternate: with a radius of 0.6 the step is 1.25, and the y offsets tried are 0,
  // -1.25, 1.25, -2.5, 2.5 and so on, up to 32 steps.
  for (int k = 0; k < 64; ++k) {
    const float verso = (k % 2 == 0) ? 1.0f : -1.0f;
    const engine::Vector2 p = posto + engine::Vector2{0, verso * passo * static_cast<float>((k + 1) / 2)};
    if (FuoriDalPanno(p + engine::Vector2{0, raggio}) || FuoriDalPanno(p - engine::Vector2{0, raggio})) continue;
    if (!engine::Physics2D::OverlapCircle(p, raggio + 0.02f, strati)) return p;
  }
  // With no free place found, the ball goes to the wanted spot even though it is taken.
  return posto;
}

// A running pot animation keeps the shot open. This matters for the cue ball: its shrinking lasts
// 1 s and BiancaInBuca comes after 0.5 s, so the foul is recorded before FixedUpdate can close the
// shot.
bool ControllerPool::PalleInTween() const {
  for (const auto& palla : listaPalle)
    if (const engine::Rigidbody2D* rb = palla.get(); rb && PeltoTween::IsTweening(&rb->gameObject())) return true;
  return false;
}

void ControllerPool::BloccaPalle() {
  for (const auto& palla : listaPalle)
    if (engine::Rigidbody2D* rb = palla.get(); rb && !rb->isKinematic()) Ferma(*rb);
}

// At most one foul, and one whistle, per shot; between shots nothing counts. The argument is not
// read, since the turn at stake is the one in turno.
void ControllerPool::Fallo(Giocatore) {
  if (isAzioneFinita || isFallo) return;
  isFallo = true;
  if (engine::AudioSource* s = fischio.get()) s->Play();
}

void ControllerPool::Punto(Giocatore giocatore) {
  AumentaPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerPool::PallaInBuca(TipoPallaBiliardo tipoPalla, engine::Rigidbody2D& pallaInBuca, BucaBiliardo& buca) {
  if (pallaInBuca.isKinematic()) return;  // already dropping
  AudioManagerExtensionMethod::Play(suonoPallaInBuca, 1, 0, 1, 5, false, true);
  engine::GameObject& palla = pallaInBuca.gameObject();
  // Taken out of the physics before the animation: without its collider the ball neither blocks
  // the others nor sets off a pocket again while it shrinks.
  pallaInBuca.SetIsKinematic(true);
  Ferma(pallaInBuca);
  AbilitaCollider(palla, false);
  PeltoTween::Scala(&palla, 0.0f, 1)->SetOwner(this);
  PeltoTween::Muovi(&palla, buca.transform().position(), 0.35f)->SetOwner(this);
  switch (tipoPalla) {
    case TipoPallaBiliardo::ROSSA:
      // A red ball scores for red whoever pots it; when blue did, it is blue's foul as well.
      ++palleInBucaROSSEnelTurno;
      Punto(Giocatore::ROSSO);
      if (turno == Giocatore::BLU) Fallo(turno);
      break;
    case TipoPallaBiliardo::BLU:
      ++palleInBucaBLUnelTurno;
      Punto(Giocatore::BLU);
      if (turno == Giocatore::ROSSO) Fallo(turno);
      break;
    case TipoPallaBiliardo::BIANCA:
      PeltoTween::DelayedCall(&gameObject(), [this] { BiancaInBuca(); }, 0.5f)->SetOwner(this);
      break;
    case TipoPallaBiliardo::NERA:
      NeraInBuca();
      break;
    case TipoPallaBiliardo::NESSUNA:
      break;
  }
}

void ControllerPool::BiancaInBuca() {
  engine::GameObject& g = *pallaBianca;
  // The shrinking begun in PallaInBuca still has half a second to run; left alive, it would undo
  // the scale restored below.
  PeltoTween::Cancella(&g);
  g.transform().SetLocalScale(engine::Vector3::one());
  engine::Rigidbody2D& rb = *pallaBiancaRigidbody;
  rb.SetIsKinematic(false);
  rb.SetPosition(XY(posizioneBiancaIniziale->position()));
  Ferma(rb);
  AbilitaCollider(g, true);
  Fallo(turno);
  // If the cue ball hit nothing, the shot closes now. Otherwise the balls are stopped and
  // FixedUpdate closes it after the rest time.
  if (!biancaHaColpito) AzioneFinita();
  else BloccaPalle();
}

void ControllerPool::NeraInBuca() {
  BloccaPalle();
  if (vinto) return;
  // The player at the table wins only with a score above kPuntiPerLaNera; a black potted too soon
  // gives the game to the opponent.
  const Giocatore vincitore =
      GetPunteggioGiocatore(turno) > kPuntiPerLaNera ? turno : MetodiStaticiCorbettoGames::Inverso(turno);
  Vittoria(vincitore, 0);
}

void ControllerPool::AzioneFinita() {
  if (isAzioneFinita || vinto) return;
  BloccaPalle();
  ++numeroTiri;
  ScalaIndicatore(0.3f, 1);
  const int proprie = turno == Giocatore::ROSSO ? palleInBucaROSSEnelTurno : palleInBucaBLUnelTurno;
  // The turn is kept only after a hit, without a foul and with at least one own ball potted. Red
  // potting one red and one blue has proprie 1 but also isFallo, so the turn passes.
  if (!biancaHaColpito || isFallo || proprie == 0) CambiaTurno();
  palleInBucaROSSEnelTurno = palleInBucaBLUnelTurno = 0;
  isFallo = false;
  isAzioneFinita = true;
  if (ToccaAllaCPU()) {
    // Needed here for a computer that keeps its turn, since CambiaTurno is not called then.
    run_.attesaCPU = true;
    TiroCPU();
  }
}

// ---- the computer ----

void ControllerPool::TiroCPU() {
  if (vinto) return;
  PeltoTween::DelayedCall(&gameObject(), [this] { TiroCPUdelayed(); }, kRitardoCPU)->SetOwner(this);
}

engine::Rigidbody2D* ControllerPool::TrovaPallaCPU() const {
  // Same threshold as in NeraInBuca, so the computer aims at the black only once potting it would
  // win.
  if (punteggioBlu > kPuntiPerLaNera) return pallaNera.get();
  const engine::Vector2 bianca = PosizioneBianca();
  // PallaInBuca makes a ball kinematic and shrinks it, so either sign rules out a potted one.
  auto inGioco = [](const engine::Rigidbody2D& rb) { return rb.transform().localScale().x == 1.0f && !rb.isKinematic(); };
  // A blue ball in plain sight: the first thing a ray from the cue ball towards it meets.
  for (const auto& ref : listaPalleBlu) {
    engine::Rigidbody2D* rb = ref.get();
    if (!rb || !inGioco(*rb)) continue;
    const engine::Vector2 verso = rb->position() - bianca;
    if (verso.sqrMagnitude() < 1e-8f) continue;
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(bianca, verso.normalized(), kLunghezzaVista, layerMaskTraiettoria.value);
    // The first visible ball in list order is taken, which need not be the nearest.
    if (hit && hit.rigidbody == rb) return rb;
  }
  // With nothing in sight, the nearest blue ball is chosen although the direct line is blocked or
  // too long. If none is left the result is null, and the caller plays its default direction.
  engine::Rigidbody2D* vicina = nullptr;
  float migliore = 0;
  for (const auto& ref : listaPalleBlu) {
    engine::Rigidbody2D* rb = ref.get();
    if (!rb || !inGioco(*rb)) continue;
    const float d = (rb->position() - bianca).sqrMagnitude();
    if (!vicina || d < migliore) {
      vicina = rb;
      migliore = d;
    }
  }
  return vicina;
}

void ControllerPool::TiroCPUdelayed() {
  // No computer shot once the game is won: no score and no second end after it.
  if (vinto || !ToccaAllaCPU()) return;
  engine::Vector2 d{1, 1};
  if (engine::Rigidbody2D* bersaglio = TrovaPallaCPU()) {
    CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
    const engine::Vector2 verso = bersaglio->position() - PosizioneBianca();
    const engine::Vector2 dir = verso.sqrMagnitude() > 1e-8f ? verso.normalized() : engine::Vector2{0, 1};
    // With difficoltaCalcolata 0.8 and an inverse of 0.2, the aim is 8 long and the random error
    // at most 0.4. LanciaPalla still caps the sum.
    d = dir * (difficoltaCalcolata * 10) + engine::Random::insideUnitCircle() * (2 * difficoltaCalcolataInversa);
  }
  LanciaPalla(d);
  // Lifted after the launch: by now isFermo and isAzioneFinita are false, so OnDrag goes on
  // refusing until the shot is over.
  run_.attesaCPU = false;
}

void ControllerPool::Reflect(engine::Reflector<ControllerPool>& r) {
  ENGINE_FIELDS(r, turno, pallaBianca, listaPalle, listaPalleBlu, pallaBiancaRigidbody, telecamera, suonoPallaInBuca,
                sogliaFermo, indicatorePallaFerma, posizioneBiancaIniziale, triggerPallaBianca, numeroTiri,
                pallaBiancaScript, fischio, layerMaskTraiettoria, pallaNera, containerPalline, palleInBucaROSSEnelTurno,
                palleInBucaBLUnelTurno, isFallo, isAzioneFinita, potenzaLancio, potenzaMassima,
                velocitaMassimaPerEntrareInBuca, freccia, traiettoria, isCaricando, isFermo, wasFermo, biancaHaColpito,
                timerFermo, mezzoPanno);
  r.Method("OnDrag", &ControllerPool::OnDrag)
      .Method("OnKeep", &ControllerPool::OnKeep)
      .Method("OnRelease", &ControllerPool::OnRelease)
      .Method("AzioneFinita", &ControllerPool::AzioneFinita)
      .Method("CambiaTurno", &ControllerPool::CambiaTurno)
      .Method("TiroCPU", &ControllerPool::TiroCPU);
}

}  // namespace Quorvane::Vessaros::Pool

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pool::ControllerPool, Quorvane::Vessaros::ControllerLivello)

/*
 * Runs the shot cycle of the game as a loop of turns. RoutineCambiaTurno sets up ball, hole and
 * course, then either opens the touch areas or shoots for the computer. Both paths end in Lancia,
 * which gives the ball its speed and sets run_.inVolo. From there Collisione and Update decide
 * when Frena starts braking, while PallaInBuca cuts the roll short. Both endings pass through
 * PallaFerma, which declares a winner or calls CambiaTurno again. The flags inVolo, inBuca,
 * isFrenando and isCambiandoTurno keep late or repeated events from acting in the wrong phase.
 */
#include "Games/Minigolf/ControllerMinigolf.h"

#include <cmath>

#include "Games/Minigolf/PistaMinigolf.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Minigolf {

namespace {

constexpr float kDragFrenata = 10;     // the ball's drag at the end of the braking
constexpr float kVelocitaFerma = 0.2f;  // units/s: a rolling ball this slow has stopped by itself
constexpr float kAttesaFerma = 0.5f;    // s of standing still that start the braking

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

// Switching off first ends the touches still held on the area, so no finger stays attached to an
// area that no longer listens. A null area is ignored.
void AttivaTouchable(Touchable* t, bool on) {
  if (!t) return;
  if (!on) t->DistruggiTuttiTocchi();
  t->SetEnabled(on);
}

}  // namespace

// Returns the first fault found, or an empty string when the template can be played. Later code
// relies on these checks and dereferences the checked references without testing them again.
std::string ControllerMinigolf::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  if (listaPiste.empty()) return "listaPiste holds no course";
  for (size_t i = 0; i < listaPiste.size(); ++i) {
    const std::string n = "listaPiste[" + std::to_string(i) + "]";
    // The entry itself is tested before its members, because the next lines read through it.
    if (!listaPiste[i]) return n + " is missing";
    if (!listaPiste[i]->posizioneLancioCpuPerfetto) return n + ".posizioneLancioCpuPerfetto is missing";
    for (const auto& o : listaPiste[i]->listaOstacoli)
      if (!o) return n + ".listaOstacoli has an empty entry";
  }
  if (!touchablePallina) return "touchablePallina is missing";
  if (!touchableSfondo) return "touchableSfondo is missing";
  if (!lineaTraiettoria) return "lineaTraiettoria is missing";
  if (!pallinaTrans) return "pallinaTrans is missing";
  if (!pallinaRigid) return "pallinaRigid is missing";
  if (!sfondoCampo) return "sfondoCampo is missing";
  if (!buca) return "buca is missing";
  if (!posizioneGiocatoreRosso) return "posizioneGiocatoreRosso is missing";
  if (!posizioneGiocatoreBlu) return "posizioneGiocatoreBlu is missing";
  if (!bordoSelezionato) return "bordoSelezionato is missing";
  // Written as a negated comparison so that NaN, which fails every comparison, is refused as well.
  if (!(modificatorePotenza > 0)) return "modificatorePotenza must be above 0";
  if (!(potenzaMinima > 0)) return "potenzaMinima must be above 0";
  const std::pair<const char*, float> massimi[] = {{"potenzaMassima", potenzaMassima},
                                                   {"potenzaMassimaCPUEasy", potenzaMassimaCPUEasy},
                                                   {"potenzaMassimaCPUMedium", potenzaMassimaCPUMedium},
                                                   {"potenzaMassimaCPUHard", potenzaMassimaCPUHard}};
  // Lancia raises short pulls to potenzaMinima and cuts long ones to the cap. With a cap below the
  // minimum, a pull just over the minimum would come out weaker than the weakest shot.
  for (const auto& [nome, v] : massimi)
    if (!(v >= potenzaMinima)) return std::string(nome) + " must be at least potenzaMinima";
  if (rimbalziPrimaDiFermarsi < 0) return "rimbalziPrimaDiFermarsi must not be negative";
  if (!(tempoFrenata > 0)) return "tempoFrenata must be above 0";
  return {};
}

void ControllerMinigolf::Awake() {
  // Must come first: everything below uses references that only an accepted template is sure to
  // have.
  if (RifiutaTemplate("ControllerMinigolf", ErroreTemplate())) return;
  ControllerLivello::Awake();
  AttivaTouchable(touchablePallina.get(), false);
  AttivaTouchable(touchableSfondo.get(), false);
  lineaTraiettoria->gameObject().SetActive(false);
  bordoSelezionato->gameObject().SetActive(false);
  for (const auto& p : listaPiste)
    for (const auto& o : p->listaOstacoli) o->gameObject().SetActive(false);
  pistaCorrente = 0;
  listaPiste[0]->Entra();
  // The draw picks the player who does not start, because the routine behind CambiaTurno swaps
  // turno before the first shot. Drawing BLU makes turnoIniziale ROSSO, and red shoots first.
  turno = engine::Random::value() < 0.5f ? Giocatore::BLU : Giocatore::ROSSO;
  turnoIniziale = MetodiStaticiCorbettoGames::Inverso(turno);
  CambiaTurno();
  randomizzatorePiste = std::make_shared<RandomizerNonRipete>(0, static_cast<int>(listaPiste.size()));
  // Course 0 is already on the field, so it counts as drawn. With a single course the mark is left
  // out, since that course has to be drawn again.
  if (listaPiste.size() > 1) randomizzatorePiste->SetNumeroComeGiaEstratto(0);
}

// Gives null for an index outside the list, so callers test the result before using it.
PistaMinigolf* ControllerMinigolf::Pista() const {
  if (pistaCorrente < 0 || pistaCorrente >= static_cast<int>(listaPiste.size())) return nullptr;
  return listaPiste[static_cast<size_t>(pistaCorrente)].get();
}

// ---- turns ----

void ControllerMinigolf::CambiaTurno() {
  // A request made during a change is dropped, not queued, so two routines cannot both advance
  // numeroTurno.
  if (!TemplateAccettato() || isCambiandoTurno || vinto) return;
  isCambiandoTurno = true;
  StartCoroutine(RoutineCambiaTurno());
}

// Hides ball and hole, moves them while their scale is 0, then shows them and hands the turn to a
// person or the computer. The field isCambiandoTurno stays true until the shooter may act, which
// keeps PrendiPallina closed meanwhile.
engine::Routine ControllerMinigolf::RoutineCambiaTurno() {
  rimbalzi = 0;
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  numeroTurno = numeroTurno + 1;
  // numeroTurno starts at -1, so the first shot is turn 0. Turns 0 and 1 share the first course,
  // and the change comes at 2, 4, 6 and so on, once both players have shot.
  if (numeroTurno >= 2 && numeroTurno % 2 == 0) CambiaPista();
  if (Controller* c = controller.get()) {
    c->Turno(turno);
    PeltoTween::Colore(sfondoCampo.get(), c->PrendiColoreGiocatore(turno), 0.35f)->SetOwner(this);
  }
  PeltoTween::Scala(&pallinaTrans->gameObject(), 0, 0.25f)->SetOwner(this);
  PeltoTween::Scala(buca.get(), 0, 0.25f)->SetOwner(this);
  BloccaPalla();
  co_await engine::WaitForSecondsRealtime{0.5f};

  PosizionaBucaPalla();
  PeltoTween::Scala(&pallinaTrans->gameObject(), 1, 0.2f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)->SetOwner(this);
  PeltoTween::Scala(buca.get(), 1, 0.2f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)->SetOwner(this);
  co_await engine::WaitForSecondsRealtime{0.2f};

  SbloccaPalla();
  if (TurnoCPU()) {
    co_await engine::WaitForSecondsRealtime{numeroTurno == 0 ? 1.8f : 1.0f};
    // Never before the countdown has ended.
    co_await engine::WaitUntil{[this] { return static_cast<bool>(inizializzato); }};
    if (pistaCorrente == 5) co_await engine::WaitForSecondsRealtime{0.2f};
    // Cleared before the shot: the CambiaTurno that follows this shot would otherwise be refused
    // and the game would stop here.
    isCambiandoTurno = false;
    if (PistaMinigolf* p = Pista()) Lancia(p->posizioneLancioCpuPerfetto->position() + VettoreDifficolta());
  } else {
    AttivaTouchable(touchablePallina.get(), true);
    AttivaTouchable(touchableSfondo.get(), true);
    // On turn 0 canTap is left as it is, so this routine does not open play by itself at the
    // start.
    if (numeroTurno >= 1) canTap = true;
    isCambiandoTurno = false;
  }
}

// The two ends swap roles with the shooter: red's ball lies at red's end with the hole at blue's,
// and the reverse for blue.
void ControllerMinigolf::PosizionaBucaPalla() {
  BloccaPalla();
  const bool rosso = turno == Giocatore::ROSSO;
  const engine::Vector3 pallina = (rosso ? posizioneGiocatoreRosso : posizioneGiocatoreBlu)->position();
  const engine::Vector3 foro = (rosso ? posizioneGiocatoreBlu : posizioneGiocatoreRosso)->position();
  // Body and transform are both moved so that physics and drawing agree on the place. Each object
  // keeps its own z, which the ends do not dictate.
  pallinaRigid->SetPosition(XY(pallina));
  pallinaTrans->SetPosition({pallina.x, pallina.y, pallinaTrans->position().z});
  buca->transform().SetPosition({foro.x, foro.y, buca->transform().position().z});
  // The background area lies behind the shooter's ball, turned to face the shooter.
  engine::Transform& sfondo = touchableSfondo->transform();
  sfondo.SetPosition({pallina.x, pallina.y, sfondo.position().z});
  sfondo.SetLocalEulerAngles({0, 0, rosso ? 0.0f : 180.0f});
}

// Pista() is read twice on purpose: the first call gives the course that leaves, the second the
// one just drawn.
void ControllerMinigolf::CambiaPista() {
  if (PistaMinigolf* p = Pista()) p->Esci();
  if (randomizzatorePiste) pistaCorrente = randomizzatorePiste->Estrai();
  if (PistaMinigolf* p = Pista()) p->Entra();
}

// ---- aiming ----

void ControllerMinigolf::PrendiPallina(Tocco* tocco) {
  // One finger at a time: while pallinaPresa is true a second press is ignored, and so is a press
  // during a roll, a turn change or the computer's turn.
  if (!TemplateAccettato() || !tocco || !canTap || pallinaPresa || vinto || isCambiandoTurno || TurnoCPU() || run_.inVolo)
    return;
  pallinaPresa = true;
  run_.dito = tocco->fingerId;
  run_.lineaMostrata = false;
  // The finger's id is copied before this call, which ends the touches on the ball. From here on
  // the hold is followed by that id alone.
  AttivaTouchable(touchablePallina.get(), false);
  lineaTraiettoria->startWidth = 0;
}

void ControllerMinigolf::MuoviDito(Tocco* tocco) {
  if (!TemplateAccettato() || !tocco || !pallinaPresa || tocco->fingerId != run_.dito) return;
  engine::LineRenderer* linea = lineaTraiettoria.get();
  // The line appears at the first movement, not at the press, and its width grows once per hold.
  // The tween looks the line up through its Ref at each step and does nothing if it is gone.
  if (!run_.lineaMostrata) {
    run_.lineaMostrata = true;
    engine::Ref<engine::LineRenderer> ref = lineaTraiettoria;
    PeltoTween::Valore(&linea->gameObject(), 0.0f, 2.0f, 0.1f)
        ->SetOnUpdate([ref](float v) {
          if (engine::LineRenderer* l = ref.get()) l->startWidth = v;
        })
        ->SetOwner(this);
    linea->gameObject().SetActive(true);
  }
  if (!bordoSelezionato->gameObject().activeSelf()) {
    bordoSelezionato->gameObject().SetActive(true);
    bordoSelezionato->Appari();
  }
  const engine::Vector3 p = pallinaTrans->position();
  linea->SetPositionCount(2);
  linea->SetPosition(0, {p.x, p.y, -3});
  linea->SetPosition(1, {tocco->posizioneWorld.x, tocco->posizioneWorld.y, -3});
}

void ControllerMinigolf::LasciaPallina(Tocco* tocco) {
  if (!TemplateAccettato() || !tocco || !pallinaPresa || tocco->fingerId != run_.dito) return;
  lineaTraiettoria->gameObject().SetActive(false);
  bordoSelezionato->gameObject().SetActive(false);
  // The hold is closed before Lancia switches the touch areas off, so a release event raised by
  // that finds no ball held and cannot shoot twice.
  pallinaPresa = false;
  run_.dito = -1;
  Lancia(tocco->posizioneWorld);
}

float ControllerMinigolf::PotenzaMassimaTiro() const {
  if (!TurnoCPU()) return potenzaMassima;
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return potenzaMassimaCPUEasy;
    case Difficolta::Medium: return potenzaMassimaCPUMedium;
    default: return potenzaMassimaCPUHard;
  }
}

// Turns the vector from the release point to the ball into a velocity, with its length kept
// between potenzaMinima and the shooter's cap. With limits 1 and 5 and modificatorePotenza 2, a
// release 0.5 below the ball becomes (0, 1) and leaves at speed 2 upwards; a pull of 8 is cut to 5
// and leaves at 10.
void ControllerMinigolf::Lancia(engine::Vector3 posizione) {
  if (!TemplateAccettato() || vinto || run_.inVolo) return;
  const engine::Vector2 palla = XY(pallinaTrans->position());
  engine::Vector2 tiro = palla - XY(posizione);
  const float lunghezza = tiro.magnitude();
  if (lunghezza < potenzaMinima) {
    // A release on the ball itself has no direction of its own: it goes towards the hole.
    engine::Vector2 direzione = lunghezza > 1e-4f ? tiro / lunghezza : XY(buca->transform().position()) - palla;
    // If the hole lies on the ball too, there is still no direction to normalize, so the shot goes
    // straight along y, up for red and down for blue.
    if (direzione.sqrMagnitude() < 1e-8f) direzione = {0, turno == Giocatore::ROSSO ? 1.0f : -1.0f};
    tiro = direzione.normalized() * potenzaMinima;
  } else if (const float massimo = PotenzaMassimaTiro(); lunghezza > massimo) {
    tiro = tiro / lunghezza * massimo;
  }
  // Both areas stay off for the whole roll; RoutineCambiaTurno turns them on again when a person
  // is next to shoot.
  AttivaTouchable(touchablePallina.get(), false);
  AttivaTouchable(touchableSfondo.get(), false);
  run_.inVolo = true;
  run_.inBuca = false;
  run_.fermo = 0;
  // The body has to be dynamic again before it gets its speed, since a kinematic one would not
  // bounce off the walls.
  SbloccaPalla();
  pallinaRigid->SetVelocity(tiro * modificatorePotenza);
}

// ---- rolling ----

void ControllerMinigolf::Collisione() {
  if (!TemplateAccettato() || !run_.inVolo || run_.inBuca) return;
  rimbalzi = rimbalzi + 1;
  // With a limit of 3 the third bounce starts the braking; with 0 the first contact does. Bounces
  // during the braking still count but do not start a second tween.
  if (rimbalzi >= rimbalziPrimaDiFermarsi && !isFrenando) Frena();
}

// Raises the drag gradually to kDragFrenata, and the end of the tween, not the ball's actual
// speed, ends the shot. The body is reached through a Ref in case it disappears while the tween
// runs.
void ControllerMinigolf::Frena() {
  isFrenando = true;
  engine::Ref<engine::Rigidbody2D> rb = pallinaRigid;
  tweenFrenata = PeltoTween::Valore(&pallinaRigid->gameObject(), pallinaRigid->drag, kDragFrenata, tempoFrenata)
                     ->SetOnUpdate([rb](float v) {
                       if (engine::Rigidbody2D* r = rb.get()) r->drag = v;
                     })
                     ->SetOnComplete([this] { PallaFerma(); })
                     ->SetOwner(this);
}

void ControllerMinigolf::Update() {
  if (!TemplateAccettato() || !run_.inVolo || run_.inBuca || isFrenando) return;
  // A ball that comes to rest against something before its bounces are spent ends the shot too.
  if (pallinaRigid->velocity().magnitude() < kVelocitaFerma) {
    // Slow time adds up only while it is unbroken; one faster frame resets it. A ball at rest thus
    // waits 0.5 s here plus tempoFrenata in Frena, 1.5 s in all when that is 1.
    run_.fermo += static_cast<float>(engine::Time::deltaTime());
    if (run_.fermo >= kAttesaFerma) Frena();
  } else {
    run_.fermo = 0;
  }
}

void ControllerMinigolf::PallaInBuca() {
  if (!TemplateAccettato() || !run_.inVolo || run_.inBuca) return;
  // inVolo stays true while the ball sinks, so PallaFerma can still close the shot; inBuca alone
  // shuts out further bounces, the standstill check and a second entry.
  run_.inBuca = true;
  const engine::Vector3 foro = buca->transform().position();
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, {foro.x, foro.y, -5}, engine::Vector3::back(), engine::Vector3::up(),
                  engine::Color{0, 0, 0, 1}, 0.5f, 100);
  // A braking already under way is dropped, so the end of the shrink closes this shot instead of
  // the end of the drag tween.
  if (tweenFrenata) PeltoTween::Cancella(tweenFrenata);
  tweenFrenata = nullptr;
  isFrenando = false;
  AudioManagerExtensionMethod::Play(suonoPallaInBuca, 1, 0, 1, 0, false, true);
  BloccaPalla();
  engine::GameObject* palla = &pallinaTrans->gameObject();
  PeltoTween::Muovi(palla, {foro.x, foro.y, pallinaTrans->position().z}, 0.2f)->SetOwner(this);
  PeltoTween::Scala(palla, 0, 0.2f)->SetOnComplete([this] { PallaFerma(); })->SetOwner(this);
  // The point is added while the ball is still shrinking, ahead of the PallaFerma that compares
  // the scores.
  AumentaPunteggioGiocatore(turno, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerMinigolf::PallaFerma() {
  // inVolo lets only the first call of a shot through, so a shot cannot pass the turn twice.
  if (!TemplateAccettato() || !run_.inVolo) return;
  run_.inVolo = false;
  isFrenando = false;
  tweenFrenata = nullptr;
  BloccaPalla();
  // The braking leaves its drag on the body; without this reset the next shot would start already
  // slowed.
  pallinaRigid->drag = 0;
  // An odd numeroTurno means both players have had the same number of shots, and 7 is the eighth.
  // With punteggioPerVincere at 2, a score of 3 to 1 ends the game here, while 3 to 2 goes on to
  // turn 8 and a new course.
  if (numeroTurno >= 7 && numeroTurno % 2 == 1 && std::abs(punteggioBlu - punteggioRosso) >= punteggioPerVincere) {
    Vittoria();
    return;
  }
  CambiaTurno();
}

// Equal scores declare nobody. PallaFerma does not come here with a tie, because the lead it asks
// for is at least 1.
void ControllerMinigolf::Vittoria() {
  if (punteggioBlu > punteggioRosso)
    ControllerLivello::Vittoria(Giocatore::BLU, 0);
  else if (punteggioRosso > punteggioBlu)
    ControllerLivello::Vittoria(Giocatore::ROSSO, 0);
}

// Speed and spin are cleared before the body turns kinematic, so no motion is left over when
// SbloccaPalla frees it, and meanwhile only code moves the ball.
void ControllerMinigolf::BloccaPalla() {
  if (engine::Rigidbody2D* rb = pallinaRigid.get()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetIsKinematic(true);
  }
}

void ControllerMinigolf::SbloccaPalla() {
  if (engine::Rigidbody2D* rb = pallinaRigid.get()) rb->SetIsKinematic(false);
}

// Picks a random point in a disc of radius 2 * difficoltaCalcolataInversa: at 0.25 the release
// point moves by up to 0.5 units. Since Lancia measures the pull from that point, the error
// changes both direction and strength.
engine::Vector3 ControllerMinigolf::VettoreDifficolta() const {
  const engine::Vector2 d = engine::Random::insideUnitCircle() * (2 * difficoltaCalcolataInversa);
  return {d.x, d.y, 0};
}

// The method names are what the template's events are bound to, so renaming one here breaks its
// binding. The run-time state, such as run_ and tweenFrenata, is left out of the fields.
void ControllerMinigolf::Reflect(engine::Reflector<ControllerMinigolf>& r) {
  ENGINE_FIELDS(r, pallinaPresa, turno, rimbalzi, pistaCorrente, turnoIniziale, numeroTurno, modificatorePotenza,
                potenzaMassima, potenzaMassimaCPUEasy, potenzaMassimaCPUMedium, potenzaMassimaCPUHard, potenzaMinima,
                rimbalziPrimaDiFermarsi, tempoFrenata, touchablePallina, touchableSfondo, lineaTraiettoria,
                pallinaTrans, pallinaRigid, sfondoCampo, buca, posizioneGiocatoreBlu, posizioneGiocatoreRosso,
                bordoSelezionato, suonoPallaInBuca, listaPiste);
  r.Method("PrendiPallina", &ControllerMinigolf::PrendiPallina)
      .Method("MuoviDito", &ControllerMinigolf::MuoviDito)
      .Method("LasciaPallina", &ControllerMinigolf::LasciaPallina)
      .Method("Collisione", &ControllerMinigolf::Collisione)
      .Method("PallaInBuca", &ControllerMinigolf::PallaInBuca)
      .Method("CambiaTurno", &ControllerMinigolf::CambiaTurno)
      .Method("PallaFerma", &ControllerMinigolf::PallaFerma);
}

}  // namespace Quorvane::Vessaros::Minigolf

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Minigolf::ControllerMinigolf, Quorvane::Vessaros::ControllerLivello)

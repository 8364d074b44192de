/*
 * Checks the template, then runs two cycles that do not depend on each other. The star's cycle is
 * a chain: ProgrammaStella waits, CreaStella brings the star up, PrendiStella scores it and calls
 * ProgrammaStella again unless the score call ends the chain. The black hole's cycle is driven by
 * Update, which uses one timer and the object's active state to tell whether to show or hide it.
 * In both, the collider is enabled only once the object has grown and is disabled as soon as it
 * starts to leave.
 */
#include "Games/Astronavi/ControllerAstronavi.h"

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "toolkit/Comportamenti/Muovi.h"

namespace Quorvane::Vessaros::Astronavi {

using engine::Vector3;

// Returns the first problem found, or an empty string when there is none. The order matters:
// references are tested for null before the later checks read through them, as with the corners'
// positions.
std::string ControllerAstronavi::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  // The negated comparison also refuses NaN, which a plain v <= 0 would let through.
  for (auto [nome, v] : {std::pair{"sogliaBucoNero", sogliaBucoNero}, std::pair{"tempoRimaneBucoNero", tempoRimaneBucoNero}})
    if (!(v > 0)) return std::string(nome) + " must be above 0, found " + std::to_string(v);
  for (auto [nome, v] : {std::pair{"velocitaEntrata", velocitaEntrata}, std::pair{"velocitaUscita", velocitaUscita}})
    if (!(v >= 0)) return std::string(nome) + " must not be below 0, found " + std::to_string(v);
  const std::pair<const char*, const engine::Ref<engine::Transform>*> angoli[] = {
      {"limiteAltoDx", &limiteAltoDx}, {"limiteBassoSx", &limiteBassoSx}, {"limiteBox1", &limiteBox1}, {"limiteBox2", &limiteBox2}};
  for (const auto& [nome, ref] : angoli)
    if (!*ref) return std::string(nome) + " is missing";
  const Vector3 alto = limiteAltoDx->position(), basso = limiteBassoSx->position();
  if (!(alto.x > basso.x && alto.y > basso.y)) return "limiteAltoDx must lie above and right of limiteBassoSx";
  for (auto [nome, ref] : {std::pair{"stella", &stella}, std::pair{"bucoNero", &bucoNero}}) {
    if (!*ref) return std::string(nome) + " is missing";
    if (!(*ref)->GetComponent<engine::CircleCollider2D>()) return std::string(nome) + " has no CircleCollider2D";
  }
  if (!movimentoAsteroide) return "movimentoAsteroide is missing";
  for (auto [nome, ref] : {std::pair{"astronaveRosso", &astronaveRosso}, std::pair{"astronaveBlu", &astronaveBlu}}) {
    const Astronave* a = ref->get();
    if (!a) return std::string(nome) + " is missing";
    if (a->velocitaMassimaPerAurea == a->velocitaMinimaPerAurea)
      return std::string(nome) + ".velocitaMassimaPerAurea must differ from velocitaMinimaPerAurea, both " +
             std::to_string(a->velocitaMinimaPerAurea);
  }
  return {};
}

// The base Awake and the lookups run only for an accepted template, so they can use the references
// without null checks. After a refusal the two collider references stay empty, and Update and
// PrendiStella return at once.
void ControllerAstronavi::Awake() {
  if (RifiutaTemplate("ControllerAstronavi", ErroreTemplate())) return;
  ControllerLivello::Awake();
  stellaCollider = engine::Ref<engine::CircleCollider2D>(stella->GetComponent<engine::CircleCollider2D>());
  bucoNeroCollider = engine::Ref<engine::CircleCollider2D>(bucoNero->GetComponent<engine::CircleCollider2D>());
  bucoNero->transform().SetPosition(limiteBox1->position());
  bucoNero->transform().SetLocalScale(Vector3::zero());
  stella->transform().SetLocalScale(Vector3::zero());
  astronaveBlu->CPU = CPU;
}

void ControllerAstronavi::Inizializza() {
  ControllerLivello::Inizializza();
  movimentoAsteroide->isPlaying = true;
  stella->SetActive(false);
  // Blue's starting thrust factor; PrendiStella refreshes it after a point that does not end the
  // chain.
  if (CPU) astronaveBlu->difficolta = difficoltaCalcolata;
  ProgrammaStella();
}

void ControllerAstronavi::ProgrammaStella() {
  PeltoTween::DelayedCall(&gameObject(), [this] { CreaStella(); }, engine::Random::Range(2.0f, 5.0f));
}

Vector3 ControllerAstronavi::PosizioneStella() const {
  const Vector3 uno = limiteBox1->position(), due = limiteBox2->position();
  // The distance is taken in three dimensions, so a gap in z between the box and a ship counts
  // towards the 2 units.
  auto vicina = [&](const Vector3& p) {
    for (const Astronave* a : {astronaveBlu.get(), astronaveRosso.get()})
      if (Vector3::Distance(p, a->transform().position()) <= 2) return true;
    return false;
  };
  Vector3 p = PeltoFramework::RandomInsideBox(uno, due);
  if (vicina(p)) p = PeltoFramework::RandomInsideBox(uno, due);
  return p;
}

void ControllerAstronavi::CreaStella() { StartCoroutine(CreaStellaCo()); }

engine::Routine ControllerAstronavi::CreaStellaCo() {
  if (engine::CircleCollider2D* c = stellaCollider.get()) c->SetEnabled(false);  // not touchable while it comes up
  AudioManagerExtensionMethod::Play(suonoStellaCreata);
  const Vector3 p = PosizioneStella();
  stella->transform().SetPosition({p.x, p.y, stella->transform().position().z});
  // This must come before the new scale and activation. With velocitaUscita at 6, say, the old
  // shrink would outlast the 2 to 5 s wait, keep scaling the new star and then hide it when it
  // completes.
  PeltoTween::Cancella(stella.get());  // the last star's flight, if any
  stella->transform().SetLocalScale(Vector3::zero());
  stella->SetActive(true);
  PeltoTween::Scala(stella.get(), 1, velocitaEntrata)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  // Same length as the growth above, so the star becomes touchable when it reaches full size.
  co_await engine::WaitForSeconds{velocitaEntrata};
  if (engine::CircleCollider2D* c = stellaCollider.get()) c->SetEnabled(true);
}

// Without a joystick the result is the star's own position, so it shrinks where it is. The
// returned z is the star's, which keeps the flight in its plane.
Vector3 ControllerAstronavi::PuntoDelJoystick(engine::GameObject* joystick) const {
  if (!joystick) return stella->transform().position();
  Vector3 p = joystick->transform().position();
  const engine::Canvas* canvas = joystick->GetComponentInParent<engine::Canvas>(true);
  // A screen-space canvas without an event camera holds its positions in pixels, so they need
  // converting; otherwise the position is already a world one. The depth given is the distance
  // from the camera to the plane z = 0: a camera at z = -10 gives 10.
  if (canvas && canvas->rootCanvas() && !canvas->rootCanvas()->eventCamera() &&
      canvas->rootCanvas()->renderMode != engine::RenderMode::WorldSpace)
    if (const engine::Camera* camera = gameObject().GetComponentInChildren<engine::Camera>())
      p = camera->ScreenToWorldPoint({p.x, p.y, -camera->transform().position().z});
  return {p.x, p.y, stella->transform().position().z};
}

// The enabled collider doubles as the mark that the star can still be taken, so it is cleared
// before anything else happens; a second call then returns without scoring.
void ControllerAstronavi::PrendiStella(engine::GameObject* joystick, Giocatore giocatore) {
  engine::CircleCollider2D* c = stellaCollider.get();
  if (!TemplateAccettato() || !c || !c->enabled()) return;  // taken already (two ships in one step score once)
  c->SetEnabled(false);
  AudioManagerExtensionMethod::Play(suonoStella, 1, 0, 0.5f);
  engine::GameObject* s = stella.get();
  // The flight takes half the time of the shrink: with 0.4 the star arrives after 0.2 s and
  // vanishes at 0.4 s.
  PeltoTween::Muovi(s, PuntoDelJoystick(joystick), velocitaUscita * 0.5f);
  PeltoTween::Scala(s, 0, velocitaUscita)->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn)->SetOnComplete([s] {
    s->SetActive(false);
  });
  // A true result stops the chain here, with no further star scheduled. Otherwise the factor is
  // read after the point has been added.
  if (AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico)) return;
  astronaveBlu->difficolta = difficoltaCalcolata;
  ProgrammaStella();
}

// The timer is zeroed when a phase change begins, not when its animation ends. With velocitaUscita
// 0.4 the black hole stays active for 0.8 s after ScompariBucoNero, and that time already counts
// towards the 6 s of sogliaBucoNero.
void ControllerAstronavi::Update() {
  if (!TemplateAccettato()) return;
  if (bucoNero->activeSelf()) {
    if (timerBucoNero > tempoRimaneBucoNero) {
      timerBucoNero = 0;
      ScompariBucoNero();
      return;
    }
  } else if (timerBucoNero > sogliaBucoNero) {
    timerBucoNero = 0;
    CreaBucoNero();
    return;
  }
  timerBucoNero += engine::Time::deltaTime();
}

void ControllerAstronavi::CreaBucoNero() { StartCoroutine(CreaBucoNeroCo()); }

engine::Routine ControllerAstronavi::CreaBucoNeroCo() {
  engine::GameObject* b = bucoNero.get();
  if (engine::CircleCollider2D* c = bucoNeroCollider.get()) c->SetEnabled(false);  // no pull while it grows
  b->transform().SetLocalScale(Vector3::zero());
  b->SetActive(true);
  PeltoTween::Scala(b, 1, velocitaEntrata)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  // The sound is optional; it reaches full volume after twice the growth time, so it is still
  // rising when the pull starts.
  if (engine::AudioSource* s = suonoBucoNero.get()) {
    s->SetVolume(0);
    PeltoTween::Audio(s, 1, 2 * velocitaEntrata);
  }
  co_await engine::WaitForSeconds{velocitaEntrata};
  if (engine::CircleCollider2D* c = bucoNeroCollider.get()) c->SetEnabled(true);
}

// The pull ends at once, but the object stays active until the sound has faded, which takes twice
// as long as the shrink. Update therefore still sees the black hole as present during that time.
void ControllerAstronavi::ScompariBucoNero() {
  if (engine::CircleCollider2D* c = bucoNeroCollider.get()) c->SetEnabled(false);
  engine::GameObject* b = bucoNero.get();
  if (engine::AudioSource* s = suonoBucoNero.get())
    PeltoTween::Audio(s, 0, 2 * velocitaUscita)->SetOnComplete([b] { b->SetActive(false); });
  else
    PeltoTween::DelayedCall(b, [b] { b->SetActive(false); }, 2 * velocitaUscita);
  PeltoTween::Scala(b, 0, velocitaUscita)->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn);
}

// The colliders and the timer are left out because they are run-time state: Awake looks the
// colliders up and the timer starts at zero.
void ControllerAstronavi::Reflect(engine::Reflector<ControllerAstronavi>& r) {
  ENGINE_FIELDS(r, sogliaBucoNero, tempoRimaneBucoNero, limiteAltoDx, limiteBassoSx, stella, velocitaEntrata,
                velocitaUscita, limiteBox1, limiteBox2, astronaveBlu, astronaveRosso, movimentoAsteroide, bucoNero,
                suonoBucoNero, suonoStella, suonoStellaCreata);
  r.Method("CreaStella", &ControllerAstronavi::CreaStella)
      .Method("CreaBucoNero", &ControllerAstronavi::CreaBucoNero)
      .Method("ScompariBucoNero", &ControllerAstronavi::ScompariBucoNero);
}

}  // namespace Quorvane::Vessaros::Astronavi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Astronavi::ControllerAstronavi, Quorvane::Vessaros::ControllerLivello)

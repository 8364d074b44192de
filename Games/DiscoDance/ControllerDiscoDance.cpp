/*
 * Runs the dance-off around one value, ritmo, which climbs from 0 to 1 and from which
 * AggiornaRitmo derives the speeds, pitch and intervals. Start fills the speakers' pools, and
 * PoolInizializzato readies the dancers once the last has reported. Inizializza then starts the
 * music and opens input, after which Update sends note waves through CreaNota. When the song stops
 * playing, FineCanzoneCoroutine either declares the winner or plays it again.
 */
#include "Games/DiscoDance/ControllerDiscoDance.h"

#include <algorithm>
#include <cmath>

#include "Games/DiscoDance/Altoparlante.h"
#include "Games/DiscoDance/GiocatoreDiscoDance.h"
#include "Games/DiscoDance/NotaDiscoDance.h"
#include "Games/DiscoDance/PedanaDiscoDance.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Scala.h"
#include "toolkit/Comportamenti/SpriteGroup.h"

namespace Quorvane::Vessaros::DiscoDance {

namespace {

// The x end is the value at t 0 and the y end at t 1, and x may be the larger: limits (2, 0.5) at
// t 0.5 give 1.25. Nothing is clamped here, so callers pass a ritmo already held between 0 and 1.
float Lerp(engine::Vector2 limiti, float t) { return limiti.x + (limiti.y - limiti.x) * t; }

void Anima(GiocatoreDiscoDance* g, const std::function<void(engine::Animator&)>& f) {
  if (engine::Animator* a = g ? g->animatorBallerino.get() : nullptr) f(*a);
}

}  // namespace

std::string ControllerDiscoDance::ErroreTemplate() const {
  if (!musica || !musica->clip) return "musica needs an audio source with the song";
  if (!pavimento) return "pavimento is missing";
  const std::pair<const char*, const engine::Ref<GiocatoreDiscoDance>*> ballerini[] = {{"giocatoreRosso", &giocatoreRosso},
                                                                                      {"giocatoreBlu", &giocatoreBlu}};
  for (const auto& [nome, ref] : ballerini) {
    const GiocatoreDiscoDance* g = ref->get();
    if (!g) return std::string(nome) + " is missing";
    // The expected colour comes from which field is being checked, by comparing addresses, so
    // swapped dancers are caught.
    const Giocatore atteso = ref == &giocatoreRosso ? Giocatore::ROSSO : Giocatore::BLU;
    if (g->giocatore != atteso) return std::string(nome) + ".giocatore must be " + (atteso == Giocatore::ROSSO ? "ROSSO" : "BLU");
    const std::pair<const char*, const engine::Ref<PedanaDiscoDance>*> pedane[] = {{"pedanaSinistra", &g->pedanaSinistra},
                                                                                  {"pedanaDestra", &g->pedanaDestra}};
    for (const auto& [lato, pedana] : pedane) {
      if (!*pedana) return std::string(nome) + "." + lato + " is missing";
      // Each platform must point back to the dancer that lists it, which catches a platform wired
      // to the wrong player.
      if ((*pedana)->giocatore.get() != g) return std::string(nome) + "." + lato + " belongs to another dancer";
    }
  }
  const std::pair<const char*, engine::Vector2> positivi[] = {{"limitiIntervalloSpawnNote", limitiIntervalloSpawnNote},
                                                              {"limitiVelocitaNote", limitiVelocitaNote}};
  // Both ends must be positive because speed and interval are divisors in the pool size below; the
  // negated test also refuses NaN.
  for (const auto& [nome, v] : positivi)
    if (!(v.x > 0 && v.y > 0)) return std::string(nome) + " must be above 0 at both ends";
  // At most one note of a colour leaves a speaker each wave, and none lives longer than its way to
  // the lost line at the slowest speed: that many must fit in each pool from the start.
  const float intervallo = std::min(limitiIntervalloSpawnNote.x, limitiIntervalloSpawnNote.y);
  // The smaller end is taken whichever way round the limits are written, giving the slowest notes
  // together with the shortest interval as a worst case.
  const float velocita = std::min(limitiVelocitaNote.x, limitiVelocitaNote.y);
  const std::pair<const char*, const engine::Ref<Altoparlante>*> casse[] = {{"altoparlanteSinistra", &altoparlanteSinistra},
                                                                           {"altoparlanteDestra", &altoparlanteDestra}};
  for (const auto& [nome, ref] : casse) {
    const Altoparlante* a = ref->get();
    if (!a) return std::string(nome) + " is missing";
    // The longer of the two colours' ways. With the lost line at 5 and the speaker at y 1, red
    // travels 6 and blue only 4, and both pools are held to 6.
    const float strada = coordinataNotaPersa + std::fabs(a->transform().position().y);
    // A way of 6 at speed 2 takes 3 seconds; with a wave every 0.5 seconds that is 6 intervals,
    // plus 1 for the note sent at the very start, so 7 notes.
    const int servono = static_cast<int>(std::ceil(strada / velocita / intervallo)) + 1;
    for (const auto& [colore, pool] : {std::pair{"poolRosso", &a->poolRosso}, std::pair{"poolBlu", &a->poolBlu}}) {
      if (!*pool || !(*pool)->prefab) return std::string(nome) + "." + colore + " needs a pool of notes";
      if (!(*pool)->prefab->GetComponent<NotaDiscoDance>())
        return std::string(nome) + "." + colore + ".prefab has no NotaDiscoDance";
      if ((*pool)->numeroOggetti < servono)
        return std::string(nome) + "." + colore + " holds " + std::to_string((*pool)->numeroOggetti) +
               " notes, but up to " + std::to_string(servono) + " can be in flight";
    }
  }
  return {};
}

void ControllerDiscoDance::Awake() {
  if (RifiutaTemplate("ControllerDiscoDance", ErroreTemplate())) return;
  ControllerLivello::Awake();
  giocatoreRosso->controller = engine::Ref<ControllerDiscoDance>(this);
  giocatoreBlu->controller = engine::Ref<ControllerDiscoDance>(this);
  // Input stays closed until Inizializza, and the rhythm is set to 0 below so that speeds and
  // intervals have their starting values before the first Update.
  canTap = false;
  ImpostaRitmo(0);
  Anima(giocatoreRosso.get(), [](engine::Animator& a) { a.SetBool("IsIdle", true); });
  Anima(giocatoreBlu.get(), [](engine::Animator& a) { a.SetBool("IsIdle", true); });
}

void ControllerDiscoDance::Start() {
  if (!TemplateAccettato()) return;
  // The pools fill from the first frame on, once the whole game is awake (their routines need
  // their objects active).
  for (Altoparlante* a : {altoparlanteDestra.get(), altoparlanteSinistra.get()})
    for (PoolSystem* pool : {a->poolRosso.get(), a->poolBlu.get()}) {
      // The callback keeps references rather than raw pointers and tests the speaker when it runs,
      // since filling may end later than this call.
      engine::Ref<Altoparlante> cassa(a);
      engine::Ref<PoolSystem> questo(pool);
      pool->Inizializza([cassa, questo] {
        if (Altoparlante* c = cassa.get()) c->CallbackPoolInizializzato(questo.get());
      });
    }
}

void ControllerDiscoDance::PoolInizializzato() {
  // Two speakers with two pools each make four reports. The dancers are readied on the fourth, and
  // tuttiPoolInizializzati then lets the speakers start moving notes.
  if (++poolInizializzati < 4) return;
  tuttiPoolInizializzati = true;
  giocatoreBlu->Inizializza();
  giocatoreRosso->Inizializza();
}

void ControllerDiscoDance::Balla(bool balla) {
  for (GiocatoreDiscoDance* g : {giocatoreRosso.get(), giocatoreBlu.get()})
    Anima(g, [balla](engine::Animator& a) {
      a.SetBool("IsIdle", !balla);
      a.SetTrigger(balla ? "Balla" : "SetIdle");
    });
}

void ControllerDiscoDance::Inizializza() {
  if (!TemplateAccettato()) return;
  canTap = true;
  // Set in the same call that starts the music: from here on Update takes a silent source to mean
  // that the song is over.
  inizializzato = true;
  musica->Play();
  Balla(true);
}

void ControllerDiscoDance::ImpostaRitmo(float valore) {
  ritmo = std::clamp(valore, 0.0f, 1.0f);
  AggiornaRitmo();
}

// Pushes the current ritmo into everything that depends on it. Speakers read velocitaNote each
// frame, so notes already in flight speed up too.
void ControllerDiscoDance::AggiornaRitmo() {
  const float t = ritmo;
  for (GiocatoreDiscoDance* g : {giocatoreRosso.get(), giocatoreBlu.get()})
    Anima(g, [&](engine::Animator& a) { a.speed = Lerp(limitiVelocitaBallerino, t); });
  if (engine::AudioSource* m = musica.get()) m->SetPitch(Lerp(limitiPitchMusica, t));
  velocitaNote = Lerp(limitiVelocitaNote, t);
  modificatoreLuccichio = Lerp(limitiTempoLuccichio, t);
  velocitaScalaAltoparlanti = Lerp(limitiScalaAltoparlante, t);
  for (Altoparlante* a : {altoparlanteDestra.get(), altoparlanteSinistra.get()})
    if (Scala* s = a ? a->scriptPulsazione.get() : nullptr) s->velocita = velocitaScalaAltoparlanti;
  intervalloSpawnNote = Lerp(limitiIntervalloSpawnNote, t);
}

void ControllerDiscoDance::Update() {
  if (!TemplateAccettato()) return;
  // Stored before the early return below, because the speakers use this value for their own steps.
  deltaTime = engine::Time::deltaTime();
  // Accumulates a phase instead of multiplying total time by the speed, so a change of
  // modificatoreLuccichio does not make the floor's alpha jump. The absolute sine keeps the alpha
  // between 0 and 0.8, and it runs even before the game starts.
  tempoLuccichio += deltaTime * modificatoreLuccichio;
  if (SpriteGroup* p = pavimento.get()) p->SetAlfa(std::fabs(std::sin(static_cast<float>(tempoLuccichio))) * 0.8f);
  if (!inizializzato) return;
  if (!isCanzoneFinita) {
    timerSpawnNote += deltaTime;
    if (timerSpawnNote > intervalloSpawnNote) {
      // The computer's strength is recalculated just before each wave, so it follows the score as
      // it stands then.
      if (CPU) CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
      // Restarts from zero and drops any overshoot: with an interval of 0.5, a wave sent at 0.516
      // does not bring the next one forward.
      timerSpawnNote = 0;
      CreaNota();
    }
  }
  if (ritmo < 1) {
    // With velocitaAumentoRitmo at 0.01 the full rhythm is reached after 100 seconds. The clamp
    // makes it stop at exactly 1, after which this block no longer runs.
    ritmo = std::clamp(ritmo + deltaTime * velocitaAumentoRitmo, 0.0f, 1.0f);
    AggiornaRitmo();
  }
  // isCanzoneFinita, raised as the coroutine's first step, keeps the ending from being started
  // again during its wait.
  if (!isCanzoneFinita && !musica->isPlaying()) FineCanzone();
}

Altoparlante* ControllerDiscoDance::LatoACaso() const {
  return engine::Random::Range(0.0f, 1.0f) < 0.5f ? altoparlanteSinistra.get() : altoparlanteDestra.get();
}

void ControllerDiscoDance::CreaNota() {
  const bool pari = round % 2 == 0;
  auto forse = [](Altoparlante* a, float probabilita) {
    if (engine::Random::Range(0.0f, 1.0f) < probabilita) a->CreaNota();
  };
  if (ritmo < 0.2f) {
    if (pari) LatoACaso()->CreaNota();
  } else if (ritmo < 0.4f) {
    LatoACaso()->CreaNota();
  } else if (ritmo < 0.6f) {
    if (pari) {
      LatoACaso()->CreaNota();
    } else {
      forse(altoparlanteSinistra.get(), 0.6f);
      forse(altoparlanteDestra.get(), 0.6f);
    }
  } else {
    forse(altoparlanteSinistra.get(), 0.7f);
    forse(altoparlanteDestra.get(), 0.7f);
  }
  // Counted even when the wave was empty; otherwise an odd round below 0.2 would stay odd and no
  // notes would come until the rhythm rose.
  ++round;
}

// The result of the scoring call is not used here: the winner is chosen from the two scores when
// the song ends.
void ControllerDiscoDance::Punto(Giocatore g) {
  AumentaPunteggioGiocatore(g, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerDiscoDance::Errore(Giocatore g) {
  DiminuisciPunteggioGiocatore(g, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico, false);
}

void ControllerDiscoDance::FineCanzone() { StartCoroutine(FineCanzoneCoroutine()); }

engine::Routine ControllerDiscoDance::FineCanzoneCoroutine() {
  isCanzoneFinita = true;
  Balla(false);
  // No new waves start during this wait, but notes in flight keep moving and input stays open, so
  // the scores compared below can still change.
  co_await engine::WaitForSeconds{2};
  if (punteggioRosso != punteggioBlu) {
    Vittoria(punteggioRosso > punteggioBlu ? Giocatore::ROSSO : Giocatore::BLU);
    // isCanzoneFinita is left true here, so Update neither sends notes nor plays out the ending a
    // second time.
    co_return;
  }
  // A tie: the song again, at the rhythm reached.
  musica->Stop();
  musica->Play();
  // Lowered only after the music plays again; the other way round, an Update in between could see
  // a silent source and end the song at once.
  isCanzoneFinita = false;
  Balla(true);
}

void ControllerDiscoDance::Vittoria(Giocatore giocatore) {
  // Only the first call counts, so a second winner cannot reach the shell's controller.
  if (vinto) return;
  vinto = true;
  if (Controller* c = controller.get()) c->Vittoria(giocatore);
  canTap = false;
}

// Exposes the limits and references a template fills in. Values worked out from ritmo, such as
// velocitaNote and intervalloSpawnNote, are left out because AggiornaRitmo overwrites them.
void ControllerDiscoDance::Reflect(engine::Reflector<ControllerDiscoDance>& r) {
  ENGINE_FIELDS(r, velocitaAumentoRitmo, coordinataNotaPersa, limitiVelocitaNote, limitiVelocitaBallerino,
                limitiPitchMusica, limitiTempoLuccichio, limitiScalaAltoparlante, limitiIntervalloSpawnNote, musica,
                pavimento, giocatoreRosso, giocatoreBlu, altoparlanteDestra, altoparlanteSinistra);
}

}  // namespace Quorvane::Vessaros::DiscoDance

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DiscoDance::ControllerDiscoDance, Quorvane::Vessaros::ControllerLivello)

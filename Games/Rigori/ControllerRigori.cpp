/*
 * Drives a penalty shoot-out through tweens and delayed calls on one ball and one keeper.
 * CambiaTurno shuts input, swaps the roles and resets the pitch; TurnoCambiato reopens input 2
 * seconds later with a new difficulty. From there a swipe, or a delayed call when the computer
 * kicks, leads to Tira, and a keeper's move leads to Tuffo. The flags canTap, isLaunching and
 * isDiving decide which of these entries is accepted, so they must be set in step with the tweens.
 * Update only resizes the ball while a shot is under way.
 */
#include "Games/Rigori/ControllerRigori.h"

#include <cmath>

#include "Games/Rigori/PallaCalcio.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Rigori {

namespace {

constexpr float kSogliaFuori = 0.8f, kSogliaInterno = 0.2f;  // sideways shares of a swipe
constexpr float kVicinanzaMira = 0.5f;  // a ball this close to an aim lies on it
constexpr float kManigliaTiro = 15;     // the shot's end handle lies this far below its aim
constexpr float kAltezzaTuffo = 5;      // a dive's handles lie this far above its ends
constexpr float kVolumeFolla = 0.7f, kTempoFolla = 2;
constexpr int kCanaleTiro = 4, kCanaleTuffo = 5, kCanaleOvazione = 2;

// A movement too short to have a direction gives zero instead of a division by almost nothing; for
// the kicker that share of 0 picks the centre aim.
engine::Vector3 Normalizzato(const engine::Vector3& v) {
  const float m = v.magnitude();
  return m > 1e-6f ? v / m : engine::Vector3::zero();
}

// Turns `oggetto` about z by `gradi` more than it stands now, over `tempo`.
void Gira(engine::GameObject* oggetto, float gradi, float tempo, const engine::Object* owner) {
  // The starting angle is read once and each step writes start plus progress, so nothing
  // accumulates from frame to frame: from 90 degrees with gradi 180 the turn ends at 270.
  const float da = oggetto->transform().localEulerAngles().z;
  engine::Ref<engine::Transform> t(&oggetto->transform());
  PeltoTween::Valore(oggetto, 0.0f, gradi, tempo)
      ->SetOnUpdate([t, da](float a) {
        // The transform is looked up again at each step because the object may be gone before the
        // tween ends.
        if (engine::Transform* tr = t.get()) {
          engine::Vector3 e = tr->localEulerAngles();
          e.z = da + a;
          tr->SetLocalEulerAngles(e);
        }
      })
      ->SetOwner(owner);
}

}  // namespace

// Returns the first problem found, or an empty string when the template can be used. The
// references are tested before the numbers because the last check reads the positions of two of
// them. The goal limits and the crowd's audio source are not required.
std::string ControllerRigori::ErroreTemplate() const {
  const std::pair<const char*, const engine::Ref<engine::Transform>*> punti[] = {
      {"palla", &palla}, {"posizionePallaIniziale", &posizionePallaIniziale},
      {"traiettoriaTiroSinistra", &traiettoriaTiroSinistra}, {"traiettoriaTiroSinistraFuori", &traiettoriaTiroSinistraFuori},
      {"traiettoriaTiroCentro", &traiettoriaTiroCentro}, {"traiettoriaTiroDestra", &traiettoriaTiroDestra},
      {"traiettoriaTiroDestraFuori", &traiettoriaTiroDestraFuori}, {"portiere", &portiere},
      {"posizionePortiereCentro", &posizionePortiereCentro}, {"posizionePortiereDestra", &posizionePortiereDestra},
      {"posizionePortiereSinistra", &posizionePortiereSinistra}, {"braccioSx", &braccioSx}, {"braccioDx", &braccioDx},
      {"posizioneBraccioAbbassatoDX", &posizioneBraccioAbbassatoDX},
      {"posizioneBraccioAbbassatoSX", &posizioneBraccioAbbassatoSX},
      {"posizioneBraccioAlzatoDX", &posizioneBraccioAlzatoDX}, {"posizioneBraccioAlzatoSX", &posizioneBraccioAlzatoSX}};
  for (const auto& [nome, ref] : punti)
    if (!*ref) return std::string(nome) + " is missing";
  if (!telecamera) return "telecamera is missing";
  if (!scriptPalla) return "scriptPalla is missing";
  if (!corpoPortiere) return "corpoPortiere is missing";
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  // Written as a negated comparison so that NaN is refused along with zero and negative times.
  if (!(velocitaTiro > 0)) return "velocitaTiro must be above 0, found " + std::to_string(velocitaTiro);
  if (!(velocitaTuffo > 0)) return "velocitaTuffo must be above 0, found " + std::to_string(velocitaTuffo);
  // The ball's growth is read along the height from the spot to the centre aim.
  if (traiettoriaTiroCentro->position().y == posizionePallaIniziale->position().y)
    return "traiettoriaTiroCentro must not lie level with posizionePallaIniziale";
  return {};
}

void ControllerRigori::Awake() {
  // A refused template stops here, before the base class wakes and before the arms are
  // dereferenced below.
  if (RifiutaTemplate("ControllerRigori", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // The crowd is optional; when present it starts silent and fades up to 0.7 over 2 seconds.
  if (engine::AudioSource* folla = MyAudioSource.get()) {
    folla->SetVolume(0);
    PeltoTween::Audio(folla, kVolumeFolla, kTempoFolla)->SetOwner(this);
  }
  // The arm renderers are looked up once and may be null, which is why every later use tests them.
  spriteBraccioSx_ = engine::Ref<engine::SpriteRenderer>(braccioSx->gameObject().GetComponent<engine::SpriteRenderer>());
  spriteBraccioDx_ = engine::Ref<engine::SpriteRenderer>(braccioDx->gameObject().GetComponent<engine::SpriteRenderer>());
  CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
  // Swipes stay shut until TurnoCambiato opens them.
  canTap = false;
}

void ControllerRigori::Update() {
  if (!TemplateAccettato() || !isLaunching) return;
  const float y0 = posizionePallaIniziale->position().y, y1 = traiettoriaTiroCentro->position().y;
  // The height between the spot and the centre aim becomes 0 to 1 and feeds the growth curve. With
  // the spot at y -4 and the centre at 6, a ball at 1 reads the curve at 0.5; a curve value of 0.2
  // there gives a scale of 1.2.
  percentualeIngrandimento = curvaIngrandimentoPalla.Evaluate(PeltoFramework::Remap(palla->position().y, y0, y1, 0, 1));
  palla->SetLocalScale(engine::Vector3::one() * (1 + percentualeIngrandimento));
}

// The wide limits are tested first, since a share of 0.9 also passes the inner test. A swipe of
// (3, 4) has share 0.6 and goes to the right aim, while (1, 9) has about 0.11 and goes to the
// centre.
engine::Transform* ControllerRigori::MiraDelTiro(float x) const {
  if (x >= kSogliaFuori) return traiettoriaTiroDestraFuori.get();
  if (x <= -kSogliaFuori) return traiettoriaTiroSinistraFuori.get();
  if (x <= -kSogliaInterno) return traiettoriaTiroSinistra.get();
  if (x >= kSogliaInterno) return traiettoriaTiroDestra.get();
  return traiettoriaTiroCentro.get();
}

engine::Transform* ControllerRigori::Punto(PosizionePortiere p) const {
  switch (p) {
    case PosizionePortiere::Destra: return posizionePortiereDestra.get();
    case PosizionePortiere::Sinistra: return posizionePortiereSinistra.get();
    case PosizionePortiere::Centro: break;
  }
  return posizionePortiereCentro.get();
}

// The difficulty is the chance of reading the shot: at 0.7, about 70 draws in 100 follow the aim.
// A read shot that lies near neither the right nor the left inner aim, such as one far wide, keeps
// the keeper in the centre.
ControllerRigori::PosizionePortiere ControllerRigori::TuffoCPU(const engine::Vector3& mira) const {
  if (engine::Random::value() <= difficoltaCalcolata) {
    if (engine::Vector3::Distance(mira, traiettoriaTiroDestra->position()) <= kVicinanzaMira) return PosizionePortiere::Destra;
    if (engine::Vector3::Distance(mira, traiettoriaTiroSinistra->position()) <= kVicinanzaMira) return PosizionePortiere::Sinistra;
    return PosizionePortiere::Centro;
  }
  // A guess uses a fresh draw, independent of the failed reading: 30% right, 35% left, 35% centre.
  const float r = engine::Random::value();
  if (r < 0.3f) return PosizionePortiere::Destra;
  return r < 0.65f ? PosizionePortiere::Sinistra : PosizionePortiere::Centro;
}

// One draw decides whether the shot stays in, the other where it goes. At difficulty 0.7 about 30%
// go wide, split evenly between the sides; the rest fall in near thirds on the inner aims.
engine::Transform* ControllerRigori::MiraCPU() const {
  const float u = engine::Random::value(), v = engine::Random::value();
  if (u > difficoltaCalcolata) return v > 0.5f ? traiettoriaTiroDestraFuori.get() : traiettoriaTiroSinistraFuori.get();
  if (v < 0.33f) return traiettoriaTiroDestra.get();
  if (v > 0.66f) return traiettoriaTiroSinistra.get();
  return traiettoriaTiroCentro.get();
}

void ControllerRigori::OnSwipeTiratore(Tocco* tocco) {
  if (!tocco || !TemplateAccettato() || ComputerTira() || !canTap || pallaLanciata || isLaunching || vinto) return;
  const float x = Normalizzato(tocco->deltaPosizioneWorldSmooth).x;
  const engine::Vector3 mira = MiraDelTiro(x)->position();
  Tira(mira);
  // The computer keeper answers in the same call as the kick, so its dive starts together with the
  // shot. The place is recorded before the dive, as for a swipe.
  if (ComputerPara()) {
    const PosizionePortiere p = TuffoCPU(mira);
    posizionePortiere = p;
    Tuffo(Punto(p)->position());
  }
}

void ControllerRigori::OnSwipePortiere(Tocco* tocco) {
  // There is no test on isLaunching, so a keeper may move before the kick as well as during it.
  if (!tocco || !TemplateAccettato() || ComputerPara() || !canTap || isDiving || vinto) return;
  const float x = Normalizzato(tocco->deltaPosizioneWorld).x;
  PosizionePortiere verso;
  // A swipe moves one place only: from the left, a swipe to the right reaches the centre and a
  // second one the right. A swipe towards the side already held is dropped without a dive.
  if (x > 0) {
    if (posizionePortiere == PosizionePortiere::Destra) return;
    verso = posizionePortiere == PosizionePortiere::Sinistra ? PosizionePortiere::Centro : PosizionePortiere::Destra;
  } else {
    if (posizionePortiere == PosizionePortiere::Sinistra) return;
    verso = posizionePortiere == PosizionePortiere::Destra ? PosizionePortiere::Centro : PosizionePortiere::Sinistra;
  }
  // The new place is stored before the keeper gets there; isDiving keeps further swipes out until
  // the dive ends.
  posizionePortiere = verso;
  Tuffo(Punto(verso)->position());
}

void ControllerRigori::Tira(const engine::Vector3& posizione) {
  engine::GameObject* p = &palla->gameObject();
  const engine::Vector3 dischetto = posizionePallaIniziale->position();
  engine::Vector3 arrivo = posizione;
  // The aim supplies only x and y; the ball stays at the spot's depth.
  arrivo.z = dischetto.z;
  // Clears what still moves the ball, such as its return to the spot, so that two tweens don't
  // drive it at once.
  PeltoTween::Cancella(p);
  // The first handle sits on the spot and the second straight below the aim, so the ball bends
  // sideways early and arrives travelling straight up. The path starts from the spot wherever the
  // ball stands.
  tweenPalla = PeltoTween::Muovi(p, CurvaBezier(dischetto, dischetto, arrivo - engine::Vector3(0, kManigliaTiro, 0), arrivo),
                                 velocitaTiro)
                   ->SetCurvaAnimazione(curvaAnimazionePalla)
                   ->SetOnComplete([this] {
                     if (PallaCalcio* s = scriptPalla.get()) s->Ferma();
                   })
                   ->SetOwner(this);
  // The spin runs on the same object as the flight, so it must start after the cancel above or it
  // would be removed too.
  Gira(p, 180, velocitaTiro, this);
  AudioManagerExtensionMethod::Play(suonoPalla, 1, 0.05f, 1, kCanaleTiro);
  // Starts the resizing in Update and blocks a second shot.
  isLaunching = true;
  PeltoTween::DelayedCall(&gameObject(), [this] {
    if (PallaCalcio* s = scriptPalla.get()) s->Lanciata();
  }, 0.01f)->SetOwner(this);
}

void ControllerRigori::Tuffo(const engine::Vector3& posizione) {
  isDiving = true;
  // The dive starts from where the keeper stands now, and keeps that depth.
  const engine::Vector3 da = portiere->position();
  engine::Vector3 a = posizione;
  a.z = da.z;
  const engine::Vector3 su(0, kAltezzaTuffo, 0);
  AlzaBraccia();
  PeltoTween::Cancella(&portiere->gameObject());
  // Both handles are raised by 5, so between two ends of equal height the arc peaks 3.75 above
  // them, halfway along. Completion must reach TuffoFinito, which lowers the arms and lets the
  // keeper be swiped again.
  PeltoTween::Muovi(&portiere->gameObject(), CurvaBezier(da, da + su, a + su, a), velocitaTuffo)
      ->SetCurvaAnimazione(curvaAnimazioneTuffo)
      ->SetOnComplete([this] { TuffoFinito(); })
      ->SetOwner(this);
  AudioManagerExtensionMethod::Play(suonoTuffo, 1, 0.05f, 1, kCanaleTuffo);
}

void ControllerRigori::TuffoFinito() {
  isDiving = false;
  AbbassaBraccia();
}

void ControllerRigori::AlzaBraccia() {
  braccioSx->SetPosition(posizioneBraccioAlzatoSX->position());
  braccioDx->SetPosition(posizioneBraccioAlzatoDX->position());
  if (engine::SpriteRenderer* s = spriteBraccioSx_.get()) s->flipY = true;
  if (engine::SpriteRenderer* s = spriteBraccioDx_.get()) s->flipY = true;
}

void ControllerRigori::AbbassaBraccia() {
  braccioSx->SetPosition(posizioneBraccioAbbassatoSX->position());
  braccioDx->SetPosition(posizioneBraccioAbbassatoDX->position());
  if (engine::SpriteRenderer* s = spriteBraccioSx_.get()) s->flipY = false;
  if (engine::SpriteRenderer* s = spriteBraccioDx_.get()) s->flipY = false;
}

// Passes on the result of the base class's score call. The argument's type separates this from the
// other Punto, which maps a keeper's place to its transform.
bool ControllerRigori::Punto(Giocatore giocatore) {
  AudioManagerExtensionMethod::Play(suonoOvazione, 1, 0, 1, kCanaleOvazione);
  return AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Casuale);
}

// The steps overlap but fit inside the 2 seconds before input returns: the camera turns from 0 to
// 0.5, the ball travels back from 0.5 to 1.5, and the keeper returns from 1 to 1.5. Lengthening
// one past 2 would let a kick start during the reset.
void ControllerRigori::CambiaTurno() {
  canTap = false;
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  PeltoTween::DelayedCall(&gameObject(), [this] { TurnoCambiato(); }, 2)->SetOwner(this);
  // Read after the swap, so the camera and colours below follow the new kicker.
  const bool tiraBlu = turno == Giocatore::BLU;
  PeltoTween::Ruota(&telecamera->gameObject(), engine::Vector3(0, 0, tiraBlu ? 180.0f : 0.0f), 0.5f)->SetOwner(this);
  PeltoTween::DelayedCall(&gameObject(), [this] {
    engine::GameObject* p = &palla->gameObject();
    PeltoTween::Cancella(p);
    PeltoTween::Muovi(p, posizionePallaIniziale->position(), 1)->SetOwner(this);
    Gira(p, 360, 1, this);
  }, 0.5f)->SetOwner(this);
  const Controller* c = controller.get();
  // The keeper wears the colour of the player who is not kicking: red while blue kicks. The fixed
  // colours serve when there is no controller.
  const engine::Color colore = tiraBlu ? (c ? c->coloreRosso : engine::Color(0.898f, 0.2235f, 0.2078f, 1))
                                       : (c ? c->coloreBlu : engine::Color(0.1176f, 0.5333f, 0.898f, 1));
  PeltoTween::Colore(corpoPortiere.get(), colore, 0.5f)->SetOwner(this);
  PeltoTween::DelayedCall(&gameObject(), [this] {
    PeltoTween::Muovi(&portiere->gameObject(), posizionePortiereCentro->position(), 0.5f)->SetOwner(this);
  }, 1)->SetOwner(this);
  posizionePortiere = PosizionePortiere::Centro;
}

void ControllerRigori::TurnoCambiato() {
  // The difficulty is drawn before MiraCPU and TuffoCPU use it, and holds for the whole turn.
  CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
  canTap = true;
  if (!ComputerTira()) return;
  const engine::Vector3 mira = MiraCPU()->position();
  // The aim is chosen now and copied into the call, but the kick comes 1 to 5 seconds later, so
  // the state is tested again before shooting.
  PeltoTween::DelayedCall(&gameObject(), [this, mira] {
    if (!vinto && canTap && !pallaLanciata && !isLaunching) Tira(mira);
  }, engine::Random::Range(1.0f, 5.0f))->SetOwner(this);
}

void ControllerRigori::Reflect(engine::Reflector<ControllerRigori>& r) {
  // Run-time state such as isLaunching, isDiving, posizionePortiere and tweenPalla is left out of
  // this list.
  ENGINE_FIELDS(r, turno, suonoOvazione, suonoFischio, telecamera, palla, scriptPalla, posizionePallaIniziale,
                traiettoriaTiroSinistra, traiettoriaTiroSinistraFuori, traiettoriaTiroCentro, traiettoriaTiroDestra,
                traiettoriaTiroDestraFuori, limitePortaSinistra, limitePortaDestra, curvaIngrandimentoPalla, velocitaTiro,
                curvaAnimazionePalla, suonoPalla, portiere, posizionePortiereCentro, posizionePortiereDestra,
                posizionePortiereSinistra, braccioSx, braccioDx, corpoPortiere, posizioneBraccioAbbassatoDX,
                posizioneBraccioAbbassatoSX, posizioneBraccioAlzatoDX, posizioneBraccioAlzatoSX, suonoTuffo,
                velocitaTuffo, curvaAnimazioneTuffo, MyAudioSource);
  r.Method("OnSwipeTiratore", &ControllerRigori::OnSwipeTiratore)
      .Method("OnSwipePortiere", &ControllerRigori::OnSwipePortiere)
      .Method("CambiaTurno", &ControllerRigori::CambiaTurno)
      .Method("TurnoCambiato", &ControllerRigori::TurnoCambiato);
}

}  // namespace Quorvane::Vessaros::Rigori

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rigori::ControllerRigori, Quorvane::Vessaros::ControllerLivello)

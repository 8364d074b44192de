#include "toolkit/Interfaccia/Transizione.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "toolkit/Interfaccia/RegistroTipi.h"

using engine::GameObject;
using engine::Vector3;

// ---- records ----

float Transizione::AnimazioneCompleta::TempoAnimazioneTotale() const {
  float totale = 0;
  if (SCALA) totale = std::max(totale, scala.parametri.DurataComplessiva());
  if (MOVIMENTO) totale = std::max(totale, movimento.parametri.DurataComplessiva());
  if (ROTAZIONE) totale = std::max(totale, rotazione.parametri.DurataComplessiva());
  if (OPACITA) totale = std::max(totale, opacita.parametri.DurataComplessiva());
  return totale;
}

void Transizione::Animazione::Reflect(engine::Reflector<Animazione>& r) { r.Field("parametri", &Animazione::parametri); }

void Transizione::AnimazioneScala::Reflect(engine::Reflector<AnimazioneScala>& r) {
  r.Field("scala", &AnimazioneScala::scala);
}

void Transizione::AnimazioneRotazione::Reflect(engine::Reflector<AnimazioneRotazione>& r) {
  r.Field("rotazione", &AnimazioneRotazione::rotazione);
}

void Transizione::AnimazioneMovimento::Reflect(engine::Reflector<AnimazioneMovimento>& r) {
  r.Field("tipoMovimento", &AnimazioneMovimento::tipoMovimento)
      .Field("coordinateLocali", &AnimazioneMovimento::coordinateLocali)
      .Field("vettoreMovimento", &AnimazioneMovimento::vettoreMovimento)
      .Field("posizioneMovimento", &AnimazioneMovimento::posizioneMovimento);
}

void Transizione::AnimazioneOpacita::Reflect(engine::Reflector<AnimazioneOpacita>& r) {
  r.Field("opacita", &AnimazioneOpacita::opacita)
      .Field("nomeProprietaColore", &AnimazioneOpacita::nomeProprietaColore)
      .Property("hasMaterial", &AnimazioneOpacita::HasMaterial, &AnimazioneOpacita::SetHasMaterial);
}

void Transizione::ParametriSuono::Reflect(engine::Reflector<ParametriSuono>& r) {
  r.Field("suono", &ParametriSuono::suono)
      .Field("pitch", &ParametriSuono::pitch)
      .Field("randomPitch", &ParametriSuono::randomPitch)
      .Field("volume", &ParametriSuono::volume);
}

void Transizione::AnimazioneCompleta::Reflect(engine::Reflector<AnimazioneCompleta>& r) {
  r.Field("SCALA", &AnimazioneCompleta::SCALA)
      .Field("scala", &AnimazioneCompleta::scala)
      .Field("MOVIMENTO", &AnimazioneCompleta::MOVIMENTO)
      .Field("movimento", &AnimazioneCompleta::movimento)
      .Field("ROTAZIONE", &AnimazioneCompleta::ROTAZIONE)
      .Field("rotazione", &AnimazioneCompleta::rotazione)
      .Field("OPACITA", &AnimazioneCompleta::OPACITA)
      .Field("opacita", &AnimazioneCompleta::opacita)
      .Field("SUONO", &AnimazioneCompleta::SUONO)
      .Field("suono", &AnimazioneCompleta::suono)
      .Field("eventoAnimazioneIniziata", &AnimazioneCompleta::eventoAnimazioneIniziata)
      .Field("eventoAnimazioneFinita", &AnimazioneCompleta::eventoAnimazioneFinita);
}

// ---- lifecycle ----

bool Transizione::IsQuitting() const {
  if (isApplicationQuitting) return true;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return !e || e->isQuitting();
}

void Transizione::Awake() {
  if (!PeltoTween::IsCreato()) PeltoTween::Instance();
  // A UI element's layout is not settled yet at creation: its rest values are taken later.
  if (dynamic_cast<engine::RectTransform*>(&transform())) {
    isUI = true;
  } else {
    Inizializza();
  }
}

void Transizione::OnEnable() {
  if (!onEnable) return;
  if (!inizializzato) Inizializza();
  Appari();
}

void Transizione::Start() {
  if (onEnable) return;
  if (isUI && !inizializzato) Inizializza();
  if (onStart) Appari();
}

void Transizione::OnDisable() {
  if (IsQuitting()) return;
  isAppearing = false;
  isDisappearing = false;
  PeltoTween::Cancella(&gameObject());
}

void Transizione::OnApplicationQuit() { isApplicationQuitting = true; }

// ---- initialisation ----

void Transizione::Inizializza() {
  if (inizializzato) return;
  PrendiReference();
  PrendiValoriIniziali();
  inizializzato = true;
}

void Transizione::PrendiReference() {
  myGameObject = &gameObject();
  myTransform = &transform();
  elementoGrafico = ElementoGrafico(&gameObject(), true);
}

void Transizione::PrendiValoriIniziali() {
  engine::Transform& t = transform();
  scalaIniziale = t.localScale();
  rotazioneIniziale = t.localEulerAngles();
  posizioneIniziale = t.position();
  posizioneLocaleIniziale = t.localPosition();
  if (animazioneEntrata.OPACITA || animazioneUscita.OPACITA)
    opacitaIniziale = GetOpacity(animazioneEntrata.OPACITA ? animazioneEntrata.opacita : animazioneUscita.opacita);
}

// ---- opacity ----

float Transizione::GetOpacity(const AnimazioneOpacita& parte) const {
  return elementoGrafico.GetAlpha(parte.HasMaterial() ? parte.nomeProprietaColore : std::string());
}

void Transizione::SetOpacity(float valore, const AnimazioneOpacita& parte) {
  elementoGrafico.SetAlpha(valore, true, parte.HasMaterial() ? parte.nomeProprietaColore : std::string());
}

bool Transizione::CancellaAnimazione() {
  if (!PeltoTween::IsTweening(&gameObject())) return false;
  PeltoTween::Cancella(&gameObject());
  return true;
}

// ---- helpers ----

Tween::Ptr Transizione::Temporizza(const Tween::Ptr& tween, const ParametriAnimazione& parametri) const {
  tween->SetDelay(parametri.delay)->SetCurvaAnimazione(parametri.curva)->SetIgnoreTimeScale(timeIndipendent)->SetOwner(this);
  return tween;
}

void Transizione::Suona(const ParametriSuono& suono) const {
  if (!AudioManager::IsCreato()) return;
  AudioManager::Instance()->Play(suono.suono, suono.pitch, suono.randomPitch, suono.volume, 0, false, true);
}

namespace {
// The far point of a movement, from the position the object has now.
Vector3 PuntoLontano(const Transizione::AnimazioneMovimento& m, const engine::Transform& t) {
  if (m.IsMovimentoPosizione()) {
    // A missing reference leaves the object where it is.
    if (engine::Transform* riferimento = m.posizioneMovimento.get()) return riferimento->position();
    return m.coordinateLocali ? t.localPosition() : t.position();
  }
  return (m.coordinateLocali ? t.localPosition() : t.position()) + m.vettoreMovimento;
}
}  // namespace

// ---- appear ----

void Transizione::Appari() { Appari(nullptr); }

void Transizione::Appari(std::function<void()> callbackAppariRuntime) {
  if (!inizializzato) Inizializza();
  isDisappearing = false;
  if (isAppearing) return;  // the running enter keeps its own callback
  isAppearing = true;
  GameObject& go = gameObject();
  if (!go.activeSelf()) go.SetActive(true);
  if (!IsAlive(this)) return;

  const bool stavaAnimando = CancellaAnimazione();
  engine::Transform& t = transform();
  if (!stavaAnimando && !statico) posizioneIniziale = t.position();

  AnimazioneCompleta& a = animazioneEntrata;
  a.eventoAnimazioneIniziata.Invoke();

  PeltoTween::DelayedCall(
      &go, [this, callback = std::move(callbackAppariRuntime)] { CallbackApparsa(callback); }, a.TempoAnimazioneTotale())
      ->SetOnCancel([this] { FineAnnullata(); })
      ->SetOwner(this);

  if (a.SCALA) {
    t.SetLocalScale(a.scala.scala);
    Temporizza(PeltoTween::Scala(&go, scalaIniziale, a.scala.parametri.durata), a.scala.parametri);
  } else if (animazioneUscita.SCALA) {
    t.SetLocalScale(scalaIniziale);
  }

  if (a.ROTAZIONE) {
    t.SetRotation(engine::Quaternion::Euler(a.rotazione.rotazione));
    Temporizza(PeltoTween::Ruota(&go, rotazioneIniziale, a.rotazione.parametri.durata), a.rotazione.parametri)
        ->SetLocalCoordinate(true);
  } else if (animazioneUscita.ROTAZIONE) {
    t.SetRotation(engine::Quaternion::Euler(rotazioneIniziale));
  }

  if (a.MOVIMENTO) {
    const AnimazioneMovimento& m = a.movimento;
    if (statico) {
      if (m.coordinateLocali) t.SetLocalPosition(posizioneLocaleIniziale);
      else t.SetPosition(posizioneIniziale);
    }
    const Vector3 lontano = PuntoLontano(m, t);
    if (m.coordinateLocali) t.SetLocalPosition(lontano);
    else t.SetPosition(lontano);
    Temporizza(PeltoTween::Muovi(&go, m.coordinateLocali ? posizioneLocaleIniziale : posizioneIniziale, m.parametri.durata),
               m.parametri)
        ->SetLocalCoordinate(m.coordinateLocali);
  }

  if (a.OPACITA) {
    const AnimazioneOpacita* parte = &a.opacita;
    SetOpacity(parte->opacita, *parte);
    Temporizza(PeltoTween::Valore(&go, parte->opacita, opacitaIniziale, parte->parametri.durata), parte->parametri)
        ->SetOnUpdate([this, parte](float v) { SetOpacity(v, *parte); });
  } else if (animazioneUscita.OPACITA) {
    SetOpacity(opacitaIniziale, animazioneUscita.opacita);
  }

  if (a.SUONO) Suona(a.suono);
}

void Transizione::CallbackApparsa(const std::function<void()>& callback) {
  isAppearing = false;
  animazioneEntrata.eventoAnimazioneFinita.Invoke();
  if (callback) callback();
}

// ---- disappear ----

void Transizione::Scompari(bool disattiva, std::function<void()> callbackScompariRuntime) {
  if (!inizializzato) Inizializza();
  GameObject& go = gameObject();
  if (!go.activeSelf()) return;  // nothing happens, and the callback never comes
  isAppearing = false;
  if (isDisappearing) return;
  isDisappearing = true;
  CancellaAnimazione();

  AnimazioneCompleta& a = animazioneUscita;
  a.eventoAnimazioneIniziata.Invoke();

  PeltoTween::DelayedCall(
      &go,
      [this, disattiva, callback = std::move(callbackScompariRuntime)] { CallbackScomparsa(disattiva, callback); },
      a.TempoAnimazioneTotale())
      ->SetOnCancel([this] { FineAnnullata(); })
      ->SetOwner(this);

  engine::Transform& t = transform();
  if (a.SCALA) Temporizza(PeltoTween::Scala(&go, a.scala.scala, a.scala.parametri.durata), a.scala.parametri);

  if (a.ROTAZIONE)
    Temporizza(PeltoTween::Ruota(&go, a.rotazione.rotazione, a.rotazione.parametri.durata), a.rotazione.parametri)
        ->SetLocalCoordinate(true);

  if (a.MOVIMENTO) {
    const AnimazioneMovimento& m = a.movimento;
    if (statico) {
      // The rest position is read in the space of the enter animation's movement.
      if (animazioneEntrata.movimento.coordinateLocali) t.SetLocalPosition(posizioneLocaleIniziale);
      else t.SetPosition(posizioneIniziale);
    }
    const Vector3 lontano = PuntoLontano(m, t);
    Temporizza(PeltoTween::Muovi(&go, lontano, m.parametri.durata), m.parametri)->SetLocalCoordinate(m.coordinateLocali);
  }

  if (a.OPACITA) {
    const AnimazioneOpacita* parte = &a.opacita;
    Temporizza(PeltoTween::Valore(&go, GetOpacity(*parte), parte->opacita, parte->parametri.durata), parte->parametri)
        ->SetOnUpdate([this, parte](float v) { SetOpacity(v, *parte); });
  }

  if (a.SUONO) Suona(a.suono);
}

void Transizione::CallbackScomparsa(bool disattiva, const std::function<void()>& callback) {
  isDisappearing = false;
  animazioneUscita.eventoAnimazioneFinita.Invoke();
  if (callback) callback();
  ScomparsaFinita(disattiva);
}

void Transizione::ScomparsaFinita(bool disattiva) {
  if (disattiva && IsAlive(this)) gameObject().SetActive(false);
}

void Transizione::FineAnnullata() {
  isAppearing = false;
  isDisappearing = false;
}

// ---- others ----

void Transizione::Disattiva() { gameObject().SetActive(false); }

bool Transizione::IsPlaying() const { return !IsQuitting(); }

void Transizione::BottoneAppari() {
  if (IsPlaying()) Appari();
  else engine::LogWarning("\u2666 Transizione: Chiamami in PLAY MODE!");
}

void Transizione::BottoneScompari() {
  if (IsPlaying()) Scompari(disattivaAllUscita);
  else engine::LogWarning("\u2666 Transizione: Chiamami in PLAY MODE!");
}

void Transizione::Reflect(engine::Reflector<Transizione>& r) {
  r.Field("timeIndipendent", &Transizione::timeIndipendent)
      .Field("statico", &Transizione::statico)
      .Field("onEnable", &Transizione::onEnable)
      .Field("onStart", &Transizione::onStart)
      .Field("animazioneEntrata", &Transizione::animazioneEntrata)
      .Field("disattivaAllUscita", &Transizione::disattivaAllUscita)
      .Field("animazioneUscita", &Transizione::animazioneUscita)
      .Method("Appari", static_cast<void (Transizione::*)()>(&Transizione::Appari))
      .Method("Scompari", &Transizione::ScompariAutorato)
      .Method("Disattiva", &Transizione::Disattiva)
      .Method("BottoneAppari", &Transizione::BottoneAppari)
      .Method("BottoneScompari", &Transizione::BottoneScompari)
      .Method("Inizializza", &Transizione::Inizializza);
}

// ---- extension operations ----

void TransizioneExtensionMethod::Appari(GameObject* oggetto, std::function<void()> callbackAppari) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (Transizione* t = oggetto->GetComponent<Transizione>()) {
    t->Appari(std::move(callbackAppari));
    return;
  }
  oggetto->SetActive(true);
  if (callbackAppari) callbackAppari();
}

void TransizioneExtensionMethod::Appari(engine::Transform* nodo, std::function<void()> callbackAppari) {
  if (!nodo || !engine::IsAlive(nodo)) return;
  Appari(&nodo->gameObject(), std::move(callbackAppari));
}

void TransizioneExtensionMethod::Scompari(GameObject* oggetto, bool disattiva, std::function<void()> callbackScompari) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (Transizione* t = oggetto->GetComponent<Transizione>()) {
    t->Scompari(disattiva, std::move(callbackScompari));
    return;
  }
  oggetto->SetActive(false);
  if (callbackScompari) callbackScompari();
}

void TransizioneExtensionMethod::Scompari(engine::Transform* nodo, bool disattiva, std::function<void()> callbackScompari) {
  if (!nodo || !engine::IsAlive(nodo)) return;
  Scompari(&nodo->gameObject(), disattiva, std::move(callbackScompari));
}

// ---- registration ----

ENGINE_REGISTER_COMPONENT(Transizione, engine::Component)
static RegistraTipoAnnidato<Transizione::TipoMovimento> registraTipoMovimento("Transizione.TipoMovimento",
                                                                         {{"Vettore", 0}, {"Posizione", 1}});
static RegistraTipoAnnidato<Transizione::Animazione> registraAnimazione("Transizione.Animazione");
static RegistraTipoAnnidato<Transizione::AnimazioneScala, Transizione::Animazione> registraScala(
    "Transizione.AnimazioneScala");
static RegistraTipoAnnidato<Transizione::AnimazioneRotazione, Transizione::Animazione> registraRotazione(
    "Transizione.AnimazioneRotazione");
static RegistraTipoAnnidato<Transizione::AnimazioneMovimento, Transizione::Animazione> registraMovimento(
    "Transizione.AnimazioneMovimento");
static RegistraTipoAnnidato<Transizione::AnimazioneOpacita, Transizione::Animazione> registraOpacita(
    "Transizione.AnimazioneOpacita");
static RegistraTipoAnnidato<Transizione::ParametriSuono> registraSuono("Transizione.ParametriSuono");
static RegistraTipoAnnidato<Transizione::AnimazioneCompleta> registraCompleta("Transizione.AnimazioneCompleta");

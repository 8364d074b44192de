/*
 * Builds and runs a scrolling list of app cards, with small components for links, template
 * creation and hiding a scroll bar. MoreGames::Start clones the card template for each non-null
 * app and Inizializza copies the app's data into the clone; Update then compares card heights with
 * two limits every frame and starts, pauses or resumes the videos. A card's store links go to its
 * ApriLinkUrl, which passes the chosen one to GiocoMoreGames::ApriNegozio. Closing is refused
 * until Comparso has run, and the view is destroyed after its exit transition.
 */
#include "shell/Promozione/MoreGames.h"

#include <algorithm>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

// ---- ApriLinkUrl ----

const std::string& ApriLinkUrl::Indirizzo() const {
  // With diversificaUrl set, `url` is ignored and any platform other than Android takes urlIOS.
  // The result refers to a field of this component, so it must not outlive it.
  if (!diversificaUrl) return url;
  return engine::Application::platform() == engine::RuntimePlatform::Android ? urlAndroid : urlIOS;
}

void ApriLinkUrl::ApriLink() { OpenUrl(Indirizzo()); }

void ApriLinkUrl::OpenUrl(const std::string& indirizzo) { GiocoMoreGames::ApriNegozio(indirizzo); }

void ApriLinkUrl::Reflect(engine::Reflector<ApriLinkUrl>& r) {
  ENGINE_FIELDS(r, url, diversificaUrl, urlAndroid, urlIOS);
  r.Method("ApriLink", &ApriLinkUrl::ApriLink);
}

// ---- SchedaMoreGames ----

void SchedaMoreGames::Inizializza(const GiocoMoreGames& gioco) {
  if (auto* t = scrittaTitolo.get()) t->text = gioco.titoloGioco;
  // Only the source is chosen here; playback waits until AggiornaSchede finds the card inside the
  // band.
  if (auto* v = videoPlayer.get()) {
    if (!gioco.videoClip.empty()) {
      v->source = LettoreVideo::VideoSource::VideoClip;
      v->clip = gioco.videoClip;
    } else {
      v->source = LettoreVideo::VideoSource::Url;
      v->url = gioco.urlVideoClip;
    }
  }
  if (auto* l = scriptLinkUrl.get()) {
    // The links are read from the settings now and kept, so a setting that changes later does not
    // reach an existing card. The choice between the two is left to the moment of the press.
    l->diversificaUrl = true;
    l->urlAndroid = gioco.LinkAndroid();
    l->urlIOS = gioco.LinkIOS();
  }
  if (auto* img = rawImage.get()) img->texture = gioco.thumbnail;
}

// The first start of a card's video, through videoStreaming when there is one and directly on the
// player otherwise. Setting avviato sends later entries into the band to Riprendi instead.
void SchedaMoreGames::InizializzaVideo() {
  avviato = true;
  isPlaying = wasPlaying = true;
  if (auto* v = videoStreaming.get()) v->Play();
  else if (auto* p = videoPlayer.get()) p->Play();
}

void SchedaMoreGames::Riprendi() {
  if (auto* v = videoPlayer.get())
    if (!v->isPlaying()) v->Play();
  // Set even without a player: the flags record what was asked for, and AggiornaSchede would
  // otherwise call this again every frame while the card is in the band.
  isPlaying = wasPlaying = true;
}

void SchedaMoreGames::Pausa() {
  if (auto* v = videoPlayer.get())
    if (v->isPlaying()) v->Pause();
  isPlaying = wasPlaying = false;
}

void SchedaMoreGames::Reflect(engine::Reflector<SchedaMoreGames>& r) {
  ENGINE_FIELDS(r, scrittaTitolo, videoPlayer, videoStreaming, rawImage, scriptLinkUrl, isPlaying, wasPlaying);
}

// ---- MoreGames ----

MoreGames* MoreGames::Istanzia() {
  // Istanzia gives null when the template is absent or does not load, so callers must check the
  // result.
  if (!engine::Resources::Exists(kRisorsa)) {
    engine::LogError("MoreGames: no template \"" + std::string(kRisorsa) + "\" among the resources");
    return nullptr;
  }
  engine::GameObject* modello = engine::Resources::LoadTemplate(kRisorsa);
  if (!modello) return nullptr;
  engine::GameObject* copia = engine::Instantiate(*modello);
  copia->SetActive(true);
  return copia->GetComponentInChildren<MoreGames>(true);
}

bool MoreGames::IsAttivo() { return static_cast<bool>(istanza_); }

void MoreGames::Awake() { istanza_ = engine::Ref<MoreGames>(this); }

void MoreGames::OnDestroy() {
  // Only the registered view clears the reference. If a newer view has taken it over, destroying
  // the older one leaves it alone.
  if (istanza_.get() == this) istanza_.reset();
}

// Places the cards by list index below the template. With the template at y -50, a height of 200
// and a gap of 100, the step is 300: three cards lie at -50, -350 and -650, and the content
// becomes 50 + 900 = 950 high.
void MoreGames::Start() {
  SchedaMoreGames* modello = prefabScheda.get();
  if (!modello) return;
  auto* rtModello = dynamic_cast<engine::RectTransform*>(&modello->transform());
  if (!rtModello) return;
  const engine::Vector2 posizione = rtModello->anchoredPosition();
  const float altezza = rtModello->sizeDelta().y;
  const float passo = altezza + gapTraSchede;
  if (auto* c = contenutoScrollRect.get())
    c->SetSizeDelta({c->sizeDelta().x, std::abs(posizione.y) + passo * static_cast<float>(listaGiochi.size())});
  for (size_t i = 0; i < listaGiochi.size(); ++i) {
    // A null entry makes no card but keeps its index, so its slot stays empty and still counts in
    // the content height.
    if (!listaGiochi[i]) continue;
    engine::GameObject* copia =
        engine::Instantiate(modello->gameObject(), containerSchede ? &containerSchede->transform() : nullptr);
    copia->name = modello->gameObject().name + " " + std::to_string(i);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&copia->transform()))
      rt->SetAnchoredPosition({posizione.x, posizione.y - passo * static_cast<float>(i)});
    copia->SetActive(true);
    // The copied object carries this component because `modello` is itself a SchedaMoreGames on
    // it.
    SchedaMoreGames* scheda = copia->GetComponent<SchedaMoreGames>();
    scheda->Inizializza(*listaGiochi[i]);
    listaSchede.push_back(engine::Ref<SchedaMoreGames>(scheda));
  }
  // The template is not in listaSchede, so AggiornaSchede does not touch it; hiding it leaves only
  // the copies in view.
  modello->gameObject().SetActive(false);
}

void MoreGames::AggiornaSchede() {
  // Both limits are required; without them no card's video is started.
  if (!limiteVideoAlto || !limiteVideoBasso) return;
  const float a = limiteVideoAlto->transform().position().y;
  const float b = limiteVideoBasso->transform().position().y;
  // Sorting the heights makes it irrelevant which limit object is the upper one.
  const float alto = std::max(a, b), basso = std::min(a, b);
  for (auto& s : listaSchede) {
    SchedaMoreGames* scheda = s.get();
    if (!scheda) continue;
    const float y = scheda->transform().position().y;
    // The test uses the card's position, not its extent, and includes both ends: with limits 200
    // and 800, a card at 200 plays and one at 199 is paused.
    if (y >= basso && y <= alto) {
      if (scheda->avviato) {
        if (!scheda->isPlaying) scheda->Riprendi();
      } else {
        scheda->InizializzaVideo();
      }
    } else if (scheda->avviato && scheda->isPlaying) {
      scheda->Pausa();
    }
  }
}

void MoreGames::Update() {
  AggiornaSchede();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ChiudiMoreGames();
}

// Does nothing until Comparso has lowered isComparendo, and nothing again after the first accepted
// call, so the exit transition is started once.
void MoreGames::ChiudiMoreGames() {
  if (isComparendo || isDistruggendo) return;
  isDistruggendo = true;
  // The transition may finish after the view has been destroyed some other way, so the callback
  // holds a Ref and tests it.
  engine::Ref<MoreGames> self(this);
  auto fine = [self] {
    if (!self) return;
    engine::Destroy(&self->gameObject());
    engine::Resources::UnloadUnusedAssets();
  };
  if (auto* t = transizione.get()) t->Scompari(true, fine);
  else fine();
}

void MoreGames::Reflect(engine::Reflector<MoreGames>& r) {
  ENGINE_FIELDS(r, gapTraSchede, prefabScheda, containerSchede, contenutoScrollRect, limiteVideoAlto, limiteVideoBasso,
                transizione, listaGiochi, isDistruggendo, isComparendo);
  r.Method("ChiudiMoreGames", &MoreGames::ChiudiMoreGames).Method("Comparso", &MoreGames::Comparso);
}

// ---- IstanziaRisorsa ----

void IstanziaRisorsa::Istanzia() {
  static constexpr const char* kNome = "CrossPromotion";
  if (!engine::Resources::Exists(kNome)) {
    engine::LogError("IstanziaRisorsa: no template \"CrossPromotion\" among the resources");
    return;
  }
  // The old copy goes only after the template is known to exist; a missing template leaves the
  // current panel standing.
  if (oggetto) Distruggi();
  if (engine::GameObject* modello = engine::Resources::LoadTemplate(kNome)) {
    oggetto = engine::Ref<engine::GameObject>(engine::Instantiate(*modello));
    oggetto->SetActive(true);
  }
}

// May be called with nothing created; then only the unused assets are unloaded.
void IstanziaRisorsa::Distruggi() {
  if (auto* o = oggetto.get()) engine::Destroy(o);
  oggetto.reset();
  engine::Resources::UnloadUnusedAssets();
}

void IstanziaRisorsa::Reflect(engine::Reflector<IstanziaRisorsa>& r) {
  ENGINE_FIELDS(r, nomeRisorsa);
  r.Method("Istanzia", &IstanziaRisorsa::Istanzia).Method("Distruggi", &IstanziaRisorsa::Distruggi);
}

// ---- ScrollViewAutoHide ----

void ScrollViewAutoHide::Start() {
  // The authored position is taken as the visible one, and the bar starts hidden beside it: x 0
  // with distanzaNascosto 30 puts it at 30.
  if (auto* b = scrollBar.get()) {
    posizioneInizialeX = b->anchoredPosition().x;
    posizioneInizialeY = b->anchoredPosition().y;
    b->SetAnchoredPosition({posizioneInizialeX + distanzaNascosto, posizioneInizialeY});
  }
  // Both values start equal, so the list's initial position does not count as movement in the
  // first Update.
  if (auto* s = scrollRect.get()) valoreScrollRect = oldValoreScrollRect = s->verticalNormalizedPosition();
  stato = Stato::Nascosto;
}

void ScrollViewAutoHide::Update() {
  if (auto* s = scrollRect.get()) valoreScrollRect = s->verticalNormalizedPosition();
  const bool fermo = valoreScrollRect == oldValoreScrollRect;
  oldValoreScrollRect = valoreScrollRect;
  // Hiding starts only from Visibile. A bar still sliding in finishes first, and one already
  // waiting or sliding out is not restarted every frame.
  if (fermo) {
    if (stato == Stato::Visibile) Nascondi();
  } else if (stato != Stato::StoComparendo) {
    // Stops a pending or running hide, which would otherwise keep moving the bar and set the state
    // to Nascosto during the new slide.
    if (auto* b = scrollBar.get()) PeltoTween::Cancella(&b->gameObject());
    Mostra();
  }
}

// Slides the bar horizontally from `da` to `a` and sets `fine` as the state on completion. Without
// a bar the state changes at once, so the cycle in Update still works. The callbacks test their
// Refs because the tween may outlast the bar or this component.
void ScrollViewAutoHide::Scorri(float da, float a, float durata, float ritardo, Stato fine) {
  engine::RectTransform* b = scrollBar.get();
  if (!b) {
    stato = fine;
    return;
  }
  engine::Ref<engine::RectTransform> barra(b);
  engine::Ref<ScrollViewAutoHide> self(this);
  const float y = posizioneInizialeY;
  PeltoTween::Valore(&b->gameObject(), da, a, durata)
      ->SetDelay(ritardo)
      ->SetOnUpdate([barra, y](float x) {
        if (barra) barra->SetAnchoredPosition({x, y});
      })
      ->SetOnComplete([self, fine] {
        if (self) self->stato = fine;
      });
}

void ScrollViewAutoHide::Mostra() {
  stato = Stato::StoComparendo;
  // Starting from the current x lets a hide be reversed half way without a jump: a bar caught at
  // 15 slides back from 15.
  const float da = scrollBar ? scrollBar->anchoredPosition().x : posizioneInizialeX;
  Scorri(da, posizioneInizialeX, velocitaComparsa, 0, Stato::Visibile);
}

void ScrollViewAutoHide::Nascondi() {
  // StoScomparendo covers the delay as well. With the defaults the bar rests for 1 s and then
  // slides out for 0.5 s, velocitaScomparsa being a duration in seconds.
  stato = Stato::StoScomparendo;
  const float da = scrollBar ? scrollBar->anchoredPosition().x : posizioneInizialeX;
  Scorri(da, posizioneInizialeX + distanzaNascosto, velocitaScomparsa, delayPerNascondere, Stato::Nascosto);
}

void ScrollViewAutoHide::Reflect(engine::Reflector<ScrollViewAutoHide>& r) {
  ENGINE_FIELDS(r, velocitaComparsa, velocitaScomparsa, delayPerNascondere, scrollRect, scrollBar, distanzaNascosto);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::ApriLinkUrl, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::SchedaMoreGames, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MoreGames, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::IstanziaRisorsa, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::ScrollViewAutoHide, engine::Component)

#pragma once
// The more-games view and its small helpers.
//
// MoreGames lists the maker's other apps as video cards stacked from the card template downwards
// (gapTraSchede apart); a card's video plays only while the card's height lies between the two
// band limits, and pauses outside. The back key closes the view once it has appeared.
// ApriLinkUrl opens an address (per platform when diversificaUrl); it carries store pages, so an
// empty one shows the toast saying the store is not set. IstanziaRisorsa creates the
// "CrossPromotion" template from the resources (a copy made before is destroyed first, so one
// shows at a time) and destroys it again. ScrollViewAutoHide slides a list's scroll bar out of
// sight while the list is still and back in when it moves.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "shell/Promozione/GiocoMoreGames.h"

class LettoreVideo;
class Transizione;
class VideoStreaming;
namespace engine {
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros {

class ApriLinkUrl : public engine::Component {
 public:
  std::string url;
  bool diversificaUrl = false;
  std::string urlAndroid, urlIOS;

  void ApriLink();
  void OpenUrl(const std::string& indirizzo);
  // The address ApriLink opens.
  const std::string& Indirizzo() const;
  static void Reflect(engine::Reflector<ApriLinkUrl>& r);
};

class SchedaMoreGames : public engine::Component {
 public:
  engine::Ref<engine::Text> scrittaTitolo;
  engine::Ref<LettoreVideo> videoPlayer;
  engine::Ref<VideoStreaming> videoStreaming;
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<ApriLinkUrl> scriptLinkUrl;
  bool isPlaying = false, wasPlaying = false;
  bool avviato = false;  // the video was started once

  void Inizializza(const GiocoMoreGames& gioco);
  void InizializzaVideo();
  void Riprendi();
  void Pausa();
  static void Reflect(engine::Reflector<SchedaMoreGames>& r);
};

class MoreGames : public engine::Component {
 public:
  static constexpr const char* kRisorsa = "MoreGames";

  float gapTraSchede = 100;
  engine::Ref<SchedaMoreGames> prefabScheda;
  engine::Ref<engine::RectTransform> containerSchede;
  engine::Ref<engine::RectTransform> contenutoScrollRect;
  engine::Ref<engine::GameObject> limiteVideoAlto, limiteVideoBasso;
  engine::Ref<Transizione> transizione;
  std::vector<std::shared_ptr<GiocoMoreGames>> listaGiochi;
  std::vector<engine::Ref<SchedaMoreGames>> listaSchede;
  bool isDistruggendo = false;
  bool isComparendo = true;

  static MoreGames* Istanzia();
  static bool IsAttivo();
  void ChiudiMoreGames();
  void Comparso() { isComparendo = false; }
  // Plays the cards inside the band and pauses the others.
  void AggiornaSchede();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<MoreGames>& r);

 private:
  static inline engine::Ref<MoreGames> istanza_;
};

class IstanziaRisorsa : public engine::Component {
 public:
  std::string nomeRisorsa;  // authored; the created template is always "CrossPromotion"
  engine::Ref<engine::GameObject> oggetto;

  void Istanzia();
  void Distruggi();
  static void Reflect(engine::Reflector<IstanziaRisorsa>& r);
};

class ScrollViewAutoHide : public engine::Component {
 public:
  enum class Stato : int { Nascosto = 0, Visibile = 1, StoScomparendo = 2, StoComparendo = 3 };

  float velocitaComparsa = 0.3f;
  float velocitaScomparsa = 0.5f;
  float delayPerNascondere = 1;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> scrollBar;
  float distanzaNascosto = 30;
  float valoreScrollRect = 0, oldValoreScrollRect = 0;
  float posizioneInizialeX = 0, posizioneInizialeY = 0;
  Stato stato = Stato::Nascosto;

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<ScrollViewAutoHide>& r);

 private:
  void Mostra();
  void Nascondi();
  void Scorri(float da, float a, float durata, float ritardo, Stato fine);
};

}  // namespace Quorvane::Vessaros

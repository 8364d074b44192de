// The shell controller's countdown and in-game UI services (the road of a game: ControllerScena.cpp
// and ControllerFinePartita.cpp).
#include "shell/Controller/Controller.h"

#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "shell/Controller/FasciaPunteggi.h"
#include "shell/Controller/ServiziApp.h"
#include "shell/Livello/Cooldown.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/RateApp/RateApp.h"

namespace Quorvane::Vessaros {

namespace {

// Unset references are skipped, so the callers below need no checks of their own.
void Attiva(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.get()) o->SetActive(on);
}

// Re-parents keeping the local placement, so the group takes the anchor's place.
void Aggancia(const engine::Ref<engine::GameObject>& gruppo, const engine::Ref<engine::Transform>& ancora) {
  engine::GameObject* g = gruppo.get();
  engine::Transform* a = ancora.get();
  if (!g || !a) return;
  g->transform().SetParent(a, false);
}

}  // namespace

void Controller::Awake() { CreaSingleton(); }

// Without a cooldown object the callback is not called at all, so nothing that waits for it
// begins.
void Controller::AttivaCoolDown(float rotation, std::function<void()> metodoDaChiamareDopoCooldown) {
  if (auto* c = cooldown.get()) c->Play(rotation, std::move(metodoDaChiamareDopoCooldown));
}

void Controller::StopCooldown() {
  if (auto* c = cooldown.get()) c->StopCooldown();
}

void Controller::TestAttivaCoolDown() {
  if (auto* c = cooldown.get()) c->Play(0, nullptr);
}

void Controller::RiportaInScala(engine::Text* scritta, int punteggio, bool lampeggia) {
  if (!scritta) return;
  scritta->text = std::to_string(punteggio);
  if (!lampeggia) return;
  engine::GameObject* g = &scritta->gameObject();
  // Ends a flash still running on this text, so two quick points do not leave two tweens driving
  // one scale.
  PeltoTween::Cancella(g);
  // A cancelled flash can leave the text at, say, 0.7. Starting explicitly from 0.5, the resting
  // scale, keeps that value from becoming the base of the next flash.
  PeltoTween::Scala(g, engine::Vector3(0.8f, 0.8f, 0.8f), 0.25f)
      ->SetFrom(engine::Vector3(0.5f, 0.5f, 0.5f))
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Pulse);
}

void Controller::Punto(Giocatore giocatore, int punteggio, bool lampeggia) {
  // Any value other than BLU lands on the red text, whereas Turno ignores a value that is neither
  // BLU nor ROSSO.
  RiportaInScala(giocatore == Giocatore::BLU ? scrittaPuntiBLU.get() : scrittaPuntiROSSO.get(), punteggio, lampeggia);
}

void Controller::PuntoSingle(int punteggio, bool lampeggia) { RiportaInScala(scrittaPuntiSingle.get(), punteggio, lampeggia); }

// Only switches objects on; the other player's marker and block are left as they are.
void Controller::Turno(Giocatore giocatore) {
  if (giocatore == Giocatore::BLU) {
    Attiva(turnoGiocatoreBlu, true);
    Attiva(turnoGiocatoreBluBlocco, true);
  } else if (giocatore == Giocatore::ROSSO) {
    Attiva(turnoGiocatoreRosso, true);
    Attiva(turnoGiocatoreRossoBlocco, true);
  }
}

void Controller::ChiudiTurni() {
  Attiva(turnoGiocatoreRosso, false);
  Attiva(turnoGiocatoreBlu, false);
}

// The exit group shows in both modes, so the mode decides only the score group. Which half of that
// group is visible is left to ShowUIPunteggio.
void Controller::AttivaMenu(TipoMenuUI tipoMenu) {
  Attiva(UI, true);
  switch (tipoMenu) {
    case TipoMenuUI::Completo:
      Attiva(UI_gruppoPunteggio, true);
      Attiva(UI_gruppoUscita, true);
      break;
    case TipoMenuUI::SoloUscita:
      Attiva(UI_gruppoPunteggio, false);
      Attiva(UI_gruppoUscita, true);
      break;
  }
}

// The groups keep their own active flags; AttivaMenu sets them afresh at the next showing.
void Controller::DisattivaMenu() { Attiva(UI, false); }

// The two parts exclude each other: with single true the single-player score shows and the red and
// blue part is hidden.
void Controller::ShowUIPunteggio(bool single) {
  Attiva(UI_gruppoPunteggio, true);
  Attiva(UI_gruppoPunteggioSingle, single);
  Attiva(UI_gruppoPunteggioTwo, !single);
}

void Controller::HideUIPunteggio() { Attiva(UI_gruppoPunteggio, false); }

void Controller::MettiUIPunteggioInAlto() { Aggancia(UI_gruppoPunteggio, posizionePunteggioInAlto); }
void Controller::MettiUIPunteggioInCentro() { Aggancia(UI_gruppoPunteggio, posizionePunteggioInCentro); }
void Controller::MettiUIPunteggioInBasso() { Aggancia(UI_gruppoPunteggio, posizionePunteggioInBasso); }
void Controller::MettiUIEsciInAlto() { Aggancia(UI_gruppoUscita, posizioneEsciInAlto); }
void Controller::MettiUIEsciInCentro() { Aggancia(UI_gruppoUscita, posizioneEsciInCentro); }
void Controller::MettiUIEsciInBasso() { Aggancia(UI_gruppoUscita, posizioneEsciInBasso); }

engine::Color Controller::PrendiColoreGiocatore(Giocatore giocatore) const {
  // Anything but ROSSO gets blue, the reverse of the fallback in Punto.
  return giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
}

void Controller::AttivaMask2D() {
  if (auto* m = mascheraScrollView.get()) m->SetEnabled(true);
}

void Controller::DisattivaMask2D() {
  if (auto* m = mascheraScrollView.get()) m->SetEnabled(false);
}

// Asks for no banner while RateApp's askedCount is 0 or in a session without ads. The rest happens
// in the callback, once the banner has loaded or failed: it converts the banner's height into the
// UI's local units and passes it to SetBannerAdPositions, which raises the bottom elements by that
// much.
void Controller::ShowBannerAd() {
  if (RateApp::instance().askedCount == 0 || ServiziApp::NoAdsInSession()) return;
  // The callback can run after the controller is gone, so it holds a Ref and looks the controller
  // up again instead of capturing this.
  engine::Ref<Controller> self(this);
  ServiziApp::ShowBanner([self](bool success, float height) {
    // Comes before the early returns, so interstitial loading is unblocked after a failed banner
    // too.
    ServiziApp::SetInterstitialLoadingBlocked(false);
    Controller* c = self.get();
    if (!success || !c) return;
    if (!c->scenaAttiva) {
      // The game closed while the banner loaded.
      c->DestroyBannerAd();
      return;
    }
    // The red marker is the measure for the whole bottom row: its canvas and local space give the
    // offset that the exit and score groups receive as well.
    engine::GameObject* marker = c->turnoGiocatoreRosso.get();
    if (!marker) {
      engine::LogError("turnoGiocatoreRosso is null!");
      return;
    }
    engine::Canvas* canvas = marker->GetComponentInParent<engine::Canvas>(true);
    if (!canvas) {
      engine::LogError("uiCanvas is null!");
      return;
    }
    float altezza = 0;
    engine::Camera* cam = canvas->worldCamera.get();
    if (!cam || canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
      // height is in screen pixels and the canvas scales its units: 150 pixels at a scale of 1.5
      // give 100 units. A scale of 0 or less would break the division, so the height is then used
      // as it is.
      const float scala = canvas->scaleFactor();
      altezza = scala > 0 ? height / scala : height;
    } else {
      // With a camera, the screen points at y 0 and y height are taken into the marker's local
      // space and their vertical distance is the offset. The subtraction cancels the marker's own
      // position, so an offset it already carries does not count: local heights of -480 and -380
      // give 100.
      engine::Transform& t = marker->transform();
      engine::Vector3 a = t.InverseTransformPoint(cam->ScreenToWorldPoint({0, 0, 0}));
      engine::Vector3 b = t.InverseTransformPoint(cam->ScreenToWorldPoint({0, height, 0}));
      altezza = std::abs(b.y - a.y);
    }
    c->SetBannerAdPositions({0, altezza, 0});
  });
}

// The offsets go back to zero even when no banner is active, so a repeated call does no harm.
void Controller::DestroyBannerAd() {
  SetBannerAdPositions({0, 0, 0});
  if (ServiziApp::IsBannerActive()) ServiziApp::DestroyBanner();
}

void Controller::SetBannerAdPositions(const engine::Vector3& position) {
  // The position is set, not added: a new banner height replaces the former one, and zero puts
  // everything back. The elements moved here must therefore rest at local position zero, since any
  // other authored offset is lost.
  if (auto* t = turnoGiocatoreRosso.get()) t->transform().SetLocalPosition(position);
  // The children move and the anchors stay, so the authored anchor places survive. Only groups
  // docked at the bottom when this runs are shifted, so dock them before the banner arrives.
  for (const auto& ancora : {posizioneEsciInBasso, posizionePunteggioInBasso}) {
    engine::Transform* a = ancora.get();
    if (!a) continue;
    for (int i = 0; i < a->childCount(); ++i) a->GetChild(i)->SetLocalPosition(position);
  }
}

void Controller::AssegnaPuntoVittoria(Giocatore giocatore) {
  // Goes to the score band only; the texts written by Punto and the win counts are not changed
  // here.
  if (auto* f = fasciaPunteggi.get()) f->Punto(giocatore);
}

void Controller::Reflect(engine::Reflector<Controller>& r) {
  // Adds the members of the start-up part, which is kept in ControllerInit.cpp. Run-time state
  // such as scenaAttiva and closingScene is not in the list below.
  ReflectInit(r);
  ENGINE_FIELDS(r, CPU, impostazioneDifficolta, controllerMenu, UI, UI_gruppoPunteggio, UI_gruppoPunteggioSingle,
                UI_gruppoPunteggioTwo, UI_gruppoUscita, posizionePunteggioInAlto, posizionePunteggioInBasso,
                posizionePunteggioInCentro, posizioneEsciInAlto, posizioneEsciInBasso, posizioneEsciInCentro,
                scrittaPuntiROSSO, scrittaPuntiBLU, scrittaPuntiSingle, turnoGiocatoreRosso, turnoGiocatoreRossoBlocco,
                turnoGiocatoreBlu, turnoGiocatoreBluBlocco, mascheraScrollView, cooldown, fasciaPunteggi, coloreRosso,
                coloreBlu, loading, callbackScenaChiusa, menu, vittoriaBlu, vittoriaRossa, vittoriaNone, suonoVittoria);
  // Methods are registered under text names, so renaming one in C++ does not change the name it is
  // looked up by. MostraUIPunteggio and NascondiUIPunteggio are the entries for the score group;
  // the first always shows the two-player part.
  r.Method("TestAttivaCoolDown", &Controller::TestAttivaCoolDown)
      .Method("StopCooldown", &Controller::StopCooldown)
      .Method("ChiudiTurni", &Controller::ChiudiTurni)
      .Method("DisattivaMenu", &Controller::DisattivaMenu)
      .Method("MostraUIPunteggio", &Controller::MostraUIPunteggio)
      .Method("NascondiUIPunteggio", &Controller::NascondiUIPunteggio)
      .Method("MettiUIPunteggioInAlto", &Controller::MettiUIPunteggioInAlto)
      .Method("MettiUIPunteggioInCentro", &Controller::MettiUIPunteggioInCentro)
      .Method("MettiUIPunteggioInBasso", &Controller::MettiUIPunteggioInBasso)
      .Method("MettiUIEsciInAlto", &Controller::MettiUIEsciInAlto)
      .Method("MettiUIEsciInCentro", &Controller::MettiUIEsciInCentro)
      .Method("MettiUIEsciInBasso", &Controller::MettiUIEsciInBasso)
      .Method("AttivaMask2D", &Controller::AttivaMask2D)
      .Method("DisattivaMask2D", &Controller::DisattivaMask2D)
      .Method("ShowBannerAd", &Controller::ShowBannerAd)
      .Method("DestroyBannerAd", &Controller::DestroyBannerAd)
      .Method("GiocoPlayerVSPlayer", &Controller::GiocoPlayerVSPlayer)
      .Method("GiocoPlayerVSCPU", &Controller::GiocoPlayerVSCPU)
      .Method("SetCPU", &Controller::SetCPU)
      .Method("AttivaScenaSelezionata", &Controller::AttivaScenaSelezionata)
      .Method("ChiudiScena", &Controller::ChiudiScena)
      .Method("LeaveCurrentGame", &Controller::LeaveCurrentGame)
      .Method("ResettaScenaAttiva", &Controller::ResettaScenaAttiva)
      .Method("GarbageCollect", &Controller::GarbageCollect)
      .Method("AttivaLoader", &Controller::AttivaLoader)
      .Method("DisattivaLoader", &Controller::DisattivaLoader)
      .Method("AttivaLoaderImmediatamente", &Controller::AttivaLoaderImmediatamente)
      .Method("DisattivaLoaderImmediatamente", &Controller::DisattivaLoaderImmediatamente)
      .Method("ActivateLoading", &Controller::ActivateLoading)
      .Method("DeactivateLoading", &Controller::DeactivateLoading)
      .Method("ShowMenuAfterGame", &Controller::ShowMenuAfterGame);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Controller::TipoMenuUI)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Controller, engine::Component)

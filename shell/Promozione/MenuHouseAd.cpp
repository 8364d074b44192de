/*
 * Runs each showing of the house ad. Open enters the menu, picks one of the two video containers,
 * starts its player and launches the countdown coroutine that finally reveals the close button.
 * ClosePressed stores the frame reached, runs the callback and leaves the menu; the next Open
 * hands that frame to Riprendi, which seeks once the player is ready.
 */
#include "shell/Promozione/MenuHouseAd.h"

#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/Menus/ControllerMenu.h"

namespace Quorvane::Vessaros {

using Quorvane::Shared::Log;

// The logged activeSelf tells the two causes apart: False means the panel itself was off, True
// means that an ancestor is inactive.
void MenuHouseAd::ForzaAttivo(const char* messaggio) {
  if (gameObject().activeInHierarchy()) return;
  Log::Error(std::string(messaggio) + (gameObject().activeSelf() ? "True" : "False"));
  gameObject().SetActive(true);
}

void MenuHouseAd::Open(int secondi, std::function<void()> azione) {
  counter = secondi;
  callback = std::move(azione);
  Entra();
  ForzaAttivo("MenuHouseAd.Open not activeInHierarchy - enabling manually as potential workaround.  activeSelf: ");
  if (auto* w = secondsTextWrapper.get()) w->SetActive(true);
  if (auto* b = closeButton.get()) b->SetActive(false);

  // currentIndex counts openings: with the switch on, 0 shows the nembrio video, 1 the calmirto
  // one, 2 nembrio again. It advances with the switch off too.
  const bool sorella = GiocoMoreGames::CrossPromoNembrio() && currentIndex % 2 == 0;
  ++currentIndex;
  engine::GameObject* mostra = (sorella ? nembrioContainer : calmirtoContainer).get();
  engine::GameObject* nascondi = (sorella ? calmirtoContainer : nembrioContainer).get();
  if (nascondi) nascondi->SetActive(false);
  if (mostra) mostra->SetActive(true);
  videoPlayer = sorella ? nembrioVideoPlayer : calmirtoVideoPlayer;

  // Ends a countdown left over from an earlier opening, which would otherwise lower the same
  // counter alongside the new one.
  StopAllCoroutines();
  if (LettoreVideo* v = videoPlayer.get()) {
    v->Play();
    // A video still preparing takes the remembered frame once it is ready.
    if (videoPlayerFrameOnClose >= 0) StartCoroutine(Riprendi(videoPlayer, videoPlayerFrameOnClose));
  }
  if (auto* t = secondsText.get()) t->text = std::to_string(counter);
  ForzaAttivo(
      "MenuHouseAd.Open STILL not activeInHierarchy - enabling manually AGAIN as potential workaround.  activeSelf: ");
  StartCoroutine(Conteggio());
}

engine::Routine MenuHouseAd::Riprendi(engine::Ref<LettoreVideo> video, int64_t fotogramma) {
  {
    // The wait also ends when the player is gone or has stopped preparing without success, so a
    // failed video cannot hold the coroutine for ever.
    engine::WaitUntil pronto{[video] { return !video || video->isPrepared() || !video->isPreparing(); }};
    co_await pronto;
  }
  if (!video || !video->isPrepared()) co_return;
  try {
    video->Seek(static_cast<long>(fotogramma));
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Open with 5 shows the button after five waits and hides the text after a sixth; 0 or less shows
// the button at once.
engine::Routine MenuHouseAd::Conteggio() {
  while (counter > 0) {
    co_await engine::WaitForSeconds{1.0f};
    --counter;
    if (auto* t = secondsText.get()) t->text = std::to_string(counter);
  }
  if (auto* b = closeButton.get()) b->SetActive(true);
  co_await engine::WaitForSeconds{1.0f};
  if (auto* w = secondsTextWrapper.get()) w->SetActive(false);
}

void MenuHouseAd::ClosePressed() {
  // Stays -1 until a first close with a player, and Open seeks only from 0 upwards.
  if (LettoreVideo* v = videoPlayer.get()) videoPlayerFrameOnClose = v->frame();
  // The member is cleared before the call, so a callback runs once per opening and one newly set
  // from inside it is kept.
  if (std::function<void()> azione = callback) {
    callback = nullptr;
    azione();
  }
  Esci();
  if (Menus::ControllerMenu::IsCreato()) {
    Menus::ControllerMenu* cm = Menus::ControllerMenu::Instance();
    // Cleared only while it still points here, so another menu registered in the meantime stays
    // the open one.
    if (cm->menuAperto.get() == this) cm->ImpostaMenuAperto(nullptr);
  }
}

void MenuHouseAd::Chiudi() {
  if (closeButton && closeButton->activeSelf()) ClosePressed();
}

void MenuHouseAd::OpenStorePage() { GiocoMoreGames::ApriNegozio(gameToPromote ? gameToPromote->LinkAndroid() : ""); }

void MenuHouseAd::Reflect(engine::Reflector<MenuHouseAd>& r) {
  ENGINE_FIELDS(r, secondsTextWrapper, secondsText, closeButton, gameToPromote, calmirtoContainer, calmirtoVideoPlayer,
                nembrioContainer, nembrioVideoPlayer, counter, videoPlayer, currentIndex);
  r.Method("ClosePressed", &MenuHouseAd::ClosePressed).Method("OpenStorePage", &MenuHouseAd::OpenStorePage);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuHouseAd, Quorvane::Vessaros::Menus::MenuInterfaccia)

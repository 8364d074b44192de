#pragma once
// The house ad: a full-screen panel playing a promotional video with a close countdown. The shell
// opens it after a game when no interstitial is ready (5 s, no callback); other parts open it
// with their own countdown and a callback run when it is closed.
//
// With the remote switch crossPromoNembrio on, the sibling product's video and the first app's
// alternate at each opening, the sibling first; with it off the first app's is always shown. One
// close frame is remembered for both videos. Every second of game time the countdown drops by one;
// at 0 the close button appears and one second later the countdown text goes. Closing leaves no
// open panel behind, so the back key keeps working.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "shell/Menus/MenuInterfaccia.h"
#include "shell/Promozione/GiocoMoreGames.h"

class LettoreVideo;
namespace engine {
class Text;
}

namespace Quorvane::Vessaros {

class MenuHouseAd : public Menus::MenuInterfaccia {
 public:
  engine::Ref<engine::GameObject> secondsTextWrapper;
  engine::Ref<engine::Text> secondsText;
  engine::Ref<engine::GameObject> closeButton;
  std::shared_ptr<GiocoMoreGames> gameToPromote;  // the app the store button opens
  engine::Ref<engine::GameObject> calmirtoContainer;
  engine::Ref<LettoreVideo> calmirtoVideoPlayer;
  engine::Ref<engine::GameObject> nembrioContainer;
  engine::Ref<LettoreVideo> nembrioVideoPlayer;
  int counter = 0;
  std::function<void()> callback;
  int64_t videoPlayerFrameOnClose = -1;
  engine::Ref<LettoreVideo> videoPlayer;
  int currentIndex = 0;

  void Open(int counter, std::function<void()> callback);
  void ClosePressed();
  void OpenStorePage();
  // The back key closes it once the close button shows.
  void Chiudi() override;

  static void Reflect(engine::Reflector<MenuHouseAd>& r);

 private:
  void ForzaAttivo(const char* messaggio);
  engine::Routine Conteggio();
  engine::Routine Riprendi(engine::Ref<LettoreVideo> video, int64_t fotogramma);
};

}  // namespace Quorvane::Vessaros

#pragma once
// The rescue panel over a full tray: a rewarded video (or, without one ready, the shell's house ad
// with a 10-second close countdown) continues the level with one more completion; closing it
// loses the level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::TapMatch {

class TapMatchGameOver : public engine::Component {
 public:
  static inline const std::string PLACEMENT = ControllerLivello::REWARDED_AD_PLACEMENT_STRING;
  static constexpr float HOUSE_AD_SECONDS = 10;

  void Open();
  void Close();
  void SaveMePressed();
  void ClosePressed();
  void Continue();
  bool isOpen() const;

  static void Reflect(engine::Reflector<TapMatchGameOver>& r);
};

}  // namespace Quorvane::Vessaros::TapMatch

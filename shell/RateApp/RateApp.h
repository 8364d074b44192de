#pragma once
// The rate-the-app model as the game road sees it: how often the rate prompt has been shown, and
// the decision after a game whether it is due now.
namespace Quorvane::Vessaros {

class RateApp {
 public:
  static RateApp& instance();

  int askedCount = 0;  // times the rate prompt has been shown in the application's life

  // Counts a finished game; true when the rate prompt is due now.
  bool Trigger();
};

}  // namespace Quorvane::Vessaros

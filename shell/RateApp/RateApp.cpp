#include "shell/RateApp/RateApp.h"

namespace Quorvane::Vessaros {

RateApp& RateApp::instance() {
  static RateApp rate;
  return rate;
}

// The prompt's own rules (sessions, triggers, stored answers) are not built yet: no prompt is due.
bool RateApp::Trigger() { return false; }

}  // namespace Quorvane::Vessaros

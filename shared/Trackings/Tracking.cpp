/*
 * Forwards level, consent and session reports to the listeners of the matching static event. Each
 * Track method raises one event through the base class, and its argument order must follow the
 * event's declaration. Reset runs when an engine context starts, so listeners have to subscribe
 * after that.
 */
#include "shared/Trackings/Tracking.h"

#include "engine/core/Engine.h"

namespace Quorvane::Vessaros::Trackings {

namespace {
void ResetForContext(engine::Engine&) { Tracking::Reset(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

Tracking& Tracking::instance() {
  static Tracking hub;
  return hub;
}

void Tracking::Reset() {
  // Unlike SharedTracking, there is no flag or module list to clear, only listeners. An event
  // added to the class needs its own line, or its listeners carry over into the next context.
  OnLevelBegin.RemoveAllListeners();
  OnLevelQuit.RemoveAllListeners();
  OnLevelFinished.RemoveAllListeners();
  OnStartConsent.RemoveAllListeners();
  OnStartSession.RemoveAllListeners();
}

void Tracking::TrackLevelBegin(const std::string& levelName, const std::string& playType,
                               const std::string& difficulty, int levelNumber, float menuTime) {
  Track(OnLevelBegin, levelName, playType, difficulty, levelNumber, menuTime);
}
void Tracking::TrackLevelQuit(const std::string& levelName, const std::string& playType,
                              const std::string& difficulty, int levelNumber, float playTime) {
  Track(OnLevelQuit, levelName, playType, difficulty, levelNumber, playTime);
}
void Tracking::TrackLevelFinished(const std::string& levelName, const std::string& playType,
                                  const std::string& difficulty, int levelNumber, float playTime) {
  Track(OnLevelFinished, levelName, playType, difficulty, levelNumber, playTime);
}
void Tracking::TrackStartConsent(bool targetedAds) { Track(OnStartConsent, targetedAds); }
void Tracking::TrackStartSession(int sessionCount) { Track(OnStartSession, sessionCount); }

}  // namespace Quorvane::Vessaros::Trackings

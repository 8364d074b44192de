/*
 * Declares static events for level progress, consent and session starts, with one method to raise
 * each. Because the events are static, listeners subscribe without an instance, and all code that
 * includes this header shares the same lists. Nothing is stored, so a listener sees only reports
 * raised after it subscribed.
 */
#pragma once
// Tracking: the product's hub of game, consent and session events; works like SharedTracking.
#include <string>

#include "PeltoFramework/Base/SharedEvent.h"
#include "shared/Trackings/TrackingBase.h"

namespace Quorvane::Vessaros::Trackings {

class Tracking : public Shared::Trackings::TrackingBase {
 public:
  static Tracking& instance();

  // levelName, playType, difficulty, levelNumber, menuTime
  static inline Shared::SharedEvent<const std::string&, const std::string&, const std::string&, int, float> OnLevelBegin;
  // levelName, playType, difficulty, levelNumber, playTime
  static inline Shared::SharedEvent<const std::string&, const std::string&, const std::string&, int, float> OnLevelQuit;
  // Same argument order as OnLevelQuit, ending in playTime; the first three are all strings, so a
  // swapped pair still compiles.
  static inline Shared::SharedEvent<const std::string&, const std::string&, const std::string&, int, float>
      OnLevelFinished;
  static inline Shared::SharedEvent<bool> OnStartConsent;
  static inline Shared::SharedEvent<int> OnStartSession;

  void TrackLevelBegin(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                       int levelNumber, float menuTime);
  void TrackLevelQuit(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                      int levelNumber, float playTime);
  void TrackLevelFinished(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                          int levelNumber, float playTime);
  void TrackStartConsent(bool targetedAds);
  void TrackStartSession(int sessionCount);

  // Removes the listeners of all five events; whoever still wants reports must subscribe again.
  static void Reset();
};

}  // namespace Quorvane::Vessaros::Trackings

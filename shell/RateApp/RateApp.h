#pragma once
// The rate-the-app model: it counts the games after which the shell may invite the player to rate
// the product, decides when to ask, and keeps what the player answered.
//
// Stored under "RateApp.<field>": askedCount, disliked, lastTriggerInSession, triggersCount,
// triggersInSessionCount, rated. The invitation comes at the second trigger of a session: the
// first time in session 2 or later, the next in session 12 or later, then 22, and so on, at most
// maxRateCount times, and never after a rating or a dislike. The first load takes over the keys
// of the older stand-alone prompt ("ValutaApp_promptValutaMostrato", "ValutaApp_accensioni").
#include "shared/Models/ModelBase.h"

namespace Quorvane::Vessaros {

class RateAppBase : public Shared::Models::ModelBase {
 public:
  int askedCount = 0;  // times the invitation was shown
  bool disliked = false;
  int lastTriggerInSession = 0;
  int triggersCount = 0;
  int triggersInSessionCount = 0;
  bool rated = false;

  std::string storageName() const override { return "RateApp"; }
  void Save() override;
  void Load() override;
  virtual int maxRateCount() const { return 3; }
  virtual bool ShouldAskNow() const { return false; }
  // Counts a trigger in the current session; true when the invitation is to be shown now.
  virtual bool Trigger();
  // The same in session `sessione`.
  bool Trigger(int sessione);
  // The current session number (0 before the session tracking started).
  static int SessioneCorrente();
};

class RateApp : public RateAppBase {
 public:
  static constexpr const char* kChiaveLegacyMostrato = "ValutaApp_promptValutaMostrato";
  static constexpr const char* kChiaveLegacyAccensioni = "ValutaApp_accensioni";

  // The model, loaded on first use (assigning RateApp{} to it makes the next use load again).
  static RateApp& instance();

  int maxRateCount() const override { return 10; }
  bool ShouldAskNow() const override;
  void Load() override;

  bool caricato = false;
};

}  // namespace Quorvane::Vessaros

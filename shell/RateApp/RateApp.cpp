/*
 * Decides, trigger by trigger, whether the rate invitation is due, and keeps its counters in the
 * preferences. Trigger updates the session counters first, because ShouldAskNow judges by them,
 * and saves on either outcome once a trigger has counted.
 */
#include "shell/RateApp/RateApp.h"

#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "shared/Trackings/SessionTracking.h"

namespace Quorvane::Vessaros {

void RateAppBase::Save() {
  SetPrefInt("askedCount", askedCount);
  SetPrefBool("disliked", disliked);
  SetPrefInt("lastTriggerInSession", lastTriggerInSession);
  SetPrefInt("triggersCount", triggersCount);
  SetPrefInt("triggersInSessionCount", triggersInSessionCount);
  SetPrefBool("rated", rated);
  ModelBase::Save();
}

void RateAppBase::Load() {
  askedCount = GetPrefInt("askedCount", 0);
  disliked = GetPrefBool("disliked", false);
  lastTriggerInSession = GetPrefInt("lastTriggerInSession", 0);
  triggersCount = GetPrefInt("triggersCount", 0);
  triggersInSessionCount = GetPrefInt("triggersInSessionCount", 0);
  rated = GetPrefBool("rated", false);
}

int RateAppBase::SessioneCorrente() {
  auto* s = Shared::Trackings::SessionTracking::instance();
  return s ? s->sessionsCount() : 0;
}

bool RateAppBase::Trigger() { return Trigger(SessioneCorrente()); }

bool RateAppBase::Trigger(int sessione) {
  if (rated || disliked) return false;
  // A limit of 0 or less means no limit.
  if (maxRateCount() > 0 && askedCount >= maxRateCount()) return false;
  triggersCount += 1;
  if (sessione == lastTriggerInSession) {
    triggersInSessionCount += 1;
  } else {
    lastTriggerInSession = sessione;
    triggersInSessionCount = 1;
  }
  if (!ShouldAskNow()) {
    Save();
    return false;
  }
  askedCount += 1;
  Save();
  return true;
}

RateApp& RateApp::instance() {
  static RateApp rate;
  if (!rate.caricato) {
    rate.caricato = true;
    rate.Load();
  }
  return rate;
}

bool RateApp::ShouldAskNow() const {
  // askedCount * 10 + 2 gives 2, 12, 22 for 0, 1, 2 invitations; the third and later triggers of a
  // session never ask, as the count must equal 2.
  return lastTriggerInSession >= askedCount * 10 + 2 && triggersInSessionCount == 2;
}

void RateApp::Load() {
  RateAppBase::Load();
  engine::PrefStore& prefs = engine::Prefs();
  if (prefs.HasKey(kChiaveLegacyMostrato)) {
    askedCount = 1;
    prefs.DeleteKey(kChiaveLegacyMostrato);
    Save();
  }
  // Each old key is deleted once taken over, so its value isn't added again at the next load; 7
  // stored launches add 70 to triggersCount.
  if (prefs.HasKey(kChiaveLegacyAccensioni)) {
    triggersCount += prefs.GetInt(kChiaveLegacyAccensioni) * 10;
    prefs.DeleteKey(kChiaveLegacyAccensioni);
    Save();
  }
}

}  // namespace Quorvane::Vessaros

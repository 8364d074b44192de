#include "shared/Models/User.h"

#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "shared/Models/Container.h"

namespace Quorvane::Shared::Models {

using PeltoFramework::DateTime;

User* User::instance() { return Container::instance().GetInstance<User>(); }

User::User() : ModelBase(std::nullopt) { User::Load(); }

void User::SetFirstAppVersion(const std::string& text) {
  firstAppVersion_ = text;
  firstAppVersionAsVersion_ = Utils::Version{};
  if (text.empty()) return;
  try {
    firstAppVersionAsVersion_ = Utils::Version::Parse(text);
  } catch (const std::exception& e) {
    Log::Error("Cannot parse version: " + text + " - " + Log::Describe(std::current_exception()));
    firstAppVersionAsVersion_ = Utils::Version{};
  }
}

void User::AppInstalled() {
  SetFirstAppVersion(engine::Application::version());
  Save();
}

void User::Load() {
  ModelBase::Load();
  SetFirstAppVersion(GetPrefString(FIRST_APP_VERSION_PREF, ""));
  lastANRAt = GetPrefDateTime(LAST_ANR_AT_PREF, DateTime::MinValue());
  startConsentGivenAt = GetPrefDateTime(START_CONSENT_GIVEN_AT_PREF, DateTime::MinValue());
  targetedAds = GetPrefBool(TARGETED_ADS_PREF, false);
}

void User::Save() {
  SetPrefString(FIRST_APP_VERSION_PREF, firstAppVersion_);
  SetPrefDateTime(LAST_ANR_AT_PREF, lastANRAt);
  SetPrefDateTime(START_CONSENT_GIVEN_AT_PREF, startConsentGivenAt);
  SetPrefBool(TARGETED_ADS_PREF, targetedAds);
  ModelBase::Save();
}

}  // namespace Quorvane::Shared::Models

namespace Quorvane::Vessaros::Models {

VessarosUser::VessarosUser() : User(DeferLoad{}) { VessarosUser::Load(); }

void VessarosUser::Load() {
  User::Load();
  engine::PrefStore& prefs = engine::Prefs();
  if (prefs.HasKey(TARGETED_ADS_PLAYERPREF)) {
    targetedAds = prefs.GetInt(TARGETED_ADS_PLAYERPREF, 0) == 1;
    prefs.DeleteKey(TARGETED_ADS_PLAYERPREF);
    Save();
  }
  // An installation launched before the consent step existed has no consent time. None is made
  // up here: such an installation stays without consent, so the start-up asks once and records
  // the person's own answer and time under the same key.
}

}  // namespace Quorvane::Vessaros::Models

#pragma once
// User: the one user record of the installation (storage name "User").
//
// VessarosUser, the product's record, is registered in the container for both User and
// VessarosUser, so User::instance() is the VessarosUser. Its Load moves the older plain key
// "AdManager.targetedAds" into the record.
#include <string>

#include "PeltoFramework/Libreria/DateTime.h"
#include "shared/Models/ModelBase.h"
#include "shared/Utils/Version.h"

namespace Quorvane::Shared::Models {

class Container;

class User : public ModelBase {
 public:
  static inline const std::string FIRST_APP_VERSION_PREF = "firstAppVersion";
  static inline const std::string LAST_ANR_AT_PREF = "lastANRAt";
  static inline const std::string START_CONSENT_GIVEN_AT_PREF = "startConsentGivenAt";
  static inline const std::string TARGETED_ADS_PREF = "targetedAds";

  // The container's object for User.
  static User* instance();

  PeltoFramework::DateTime lastANRAt = PeltoFramework::DateTime::MinValue();  // kept as stored
  PeltoFramework::DateTime startConsentGivenAt = PeltoFramework::DateTime::MinValue();  // UTC
  bool targetedAds = false;

  bool startConsentGiven() const { return startConsentGivenAt != PeltoFramework::DateTime::MinValue(); }

  const std::string& firstAppVersion() const { return firstAppVersion_; }
  // Also sets firstAppVersionAsVersion: 0.0 for an empty text or one that is no version (logged).
  void SetFirstAppVersion(const std::string& text);
  const Utils::Version& firstAppVersionAsVersion() const { return firstAppVersionAsVersion_; }

  // Records the running application's version as the first installed one and saves.
  void AppInstalled();

  std::string storageName() const override { return "User"; }
  void Save() override;
  void Load() override;

 protected:
  friend class Container;
  User();
  // For a subclass whose own constructor loads (so the record is read once, by the override).
  struct DeferLoad {};
  explicit User(DeferLoad) : ModelBase(std::nullopt) {}

 private:
  std::string firstAppVersion_;
  Utils::Version firstAppVersionAsVersion_{};
};

}  // namespace Quorvane::Shared::Models

namespace Quorvane::Vessaros::Models {

class VessarosUser : public Shared::Models::User {
 public:
  static inline const std::string TARGETED_ADS_PLAYERPREF = "AdManager.targetedAds";
  // The shell's launch counter (plain key).
  static inline const std::string LAUNCH_COUNTER_PLAYERPREF = "accensioni";

  void Load() override;

 protected:
  friend class Shared::Models::Container;
  VessarosUser();
};

}  // namespace Quorvane::Vessaros::Models

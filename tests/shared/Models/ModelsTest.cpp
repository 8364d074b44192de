/*
 * Checks how models are built by the container and how their fields are kept in the preferences.
 * Most tests write raw preferences, call RegisterModels and then ask for an instance, which is
 * constructed and loaded at that first request. This order matters: a value has to be in the
 * preferences before the model is first requested. The container hands out one shared object per
 * implementation, and the keys, made of storage name, id and field, connect that object to its
 * stored values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/shared/SharedTestUtil.h"
#include "engine/platform/Application.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Models/GameUser.h"
#include "shared/Models/ModelBase.h"
#include "shared/Models/TemporalHighscores.h"
#include "shared/Trackings/SessionTracking.h"

using namespace Quorvane;
using PeltoFramework::DateTime;
using Shared::Models::Container;
using Shared::Models::ModelBase;
using Shared::Models::User;
using Vessaros::Models::VessarosUser;

namespace {

// Has no storage name of its own, so its keys begin with the class name, as in "PlainModel.f".
class PlainModel : public ModelBase {
 public:
  explicit PlainModel(std::optional<std::string> id) : ModelBase(std::move(id)) {}
};

// Overrides the storage name, which separates the keys from the name of the C++ class.
class NamedModel : public ModelBase {
 public:
  explicit NamedModel(std::optional<std::string> id) : ModelBase(std::move(id)) {}
  std::string storageName() const override { return "GameUser"; }
};

// Counts its constructions; the constructor asks the container for another model, as the
// product's models may.
class SlowModel : public ModelBase {
 public:
  // Atomic because two threads may be inside the constructor at once if the container fails to
  // prevent it.
  static inline std::atomic<int> made{0};
  SlowModel() {
    ++made;
    // Keeps the construction open long enough for the second thread to arrive in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};
class SlowModelImpl : public SlowModel {
 public:
  // Asks for another model while the container is still building this one, so the container must
  // allow a nested request from the same thread; a plain lock held during construction would
  // deadlock.
  SlowModelImpl() { (void)User::instance(); }
};

using ModelsTest = SharedTest;

TEST_F(ModelsTest, PreferenceKeysAreBuiltFromStorageNameIdAndField) {
  RegisterModels();
  struct Case {
    std::string key, expected;
  };
  // A missing id drops its part of the key, whereas an empty id keeps its dot:
  // "GameUser.levelNumber" against "GameUser..levelNumber". The texts are spelled exactly as
  // stored, since under a changed key the values saved earlier would no longer be found.
  const Case cases[] = {
      {NamedModel("x").GetPrefKey("levelNumber"), "GameUser.x.levelNumber"},
      {NamedModel(std::nullopt).GetPrefKey("levelNumber"), "GameUser.levelNumber"},
      {NamedModel("").GetPrefKey("levelNumber"), "GameUser..levelNumber"},
      {PlainModel(std::nullopt).GetPrefKey("f"), "PlainModel.f"},
      {User::instance()->GetPrefKey(User::TARGETED_ADS_PREF), "User.targetedAds"},
      {Vessaros::Model::GameUser::FindOrInitialize("7_TRIS")->GetPrefKey("levelNumber"), "GameUser.7_TRIS.levelNumber"},
      {Shared::Models::TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 1)->GetPrefKey("dailyScores"),
       "TemporalHighscores.62_BLOCKPUZZLE.1.dailyScores"},
      {Vessaros::Models::RemoteConfigModel::instance()->GetPrefKey("trackingsLogstashSampling"),
       "RemoteConfigModel.trackingsLogstashSampling"},
      {Shared::Trackings::SessionTracking().GetPrefKey(Shared::Trackings::SessionTracking::SESSION_ENDED_AT_PREF),
       "SessionTracking.sessionEndeddAt"},
      {Shared::Models::FirebaseWrapper::instance().GetPrefKey("initializeCount"), "FirebaseWrapper.initializeCount"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(ModelsTest, TypedEntriesRoundTripAndBooleansAreOneOrZero) {
  PlainModel m(std::string("id"));
  m.SetPrefInt("i", -7);
  m.SetPrefFloat("f", 2.5f);
  m.SetPrefString("s", "testo");
  m.SetPrefBool("b", true);
  EXPECT_EQ(m.GetPrefInt("i", 0), -7);
  EXPECT_EQ(m.GetPrefFloat("f", 0), 2.5f);
  EXPECT_EQ(m.GetPrefString("s", ""), "testo");
  EXPECT_EQ(prefs().GetInt("PlainModel.id.b"), 1);
  EXPECT_TRUE(m.GetPrefBool("b", false));

  // The default applies to a missing key alone. An entry that exists with a value other than 1
  // reads as false, even when the default is true.
  prefs().SetInt("PlainModel.id.b", 2);
  EXPECT_FALSE(m.GetPrefBool("b", true)) << "only a stored 1 is true";
  EXPECT_TRUE(m.GetPrefBool("missing", true));
  EXPECT_FALSE(m.GetPrefBool("missing", false));
}

TEST_F(ModelsTest, DateTimesReadBothStoredFormsAndFallBackOnAnythingElse) {
  PlainModel m(std::nullopt);
  const DateTime fallback(2000, 1, 1);
  m.SetPrefDateTime("d", DateTime(2021, 7, 4, 9, 5, 0));
  EXPECT_EQ(prefs().GetString("PlainModel.d"), "2021-07-04 09:05:00Z");
  EXPECT_EQ(m.GetPrefDateTime("d", fallback), DateTime(2021, 7, 4, 9, 5, 0));

  // The other accepted form puts the day first, so 04/07/2021 is 4 July and gives the same time as
  // above.
  prefs().SetString("PlainModel.d", "04/07/2021 09:05:00");
  EXPECT_EQ(m.GetPrefDateTime("d", fallback), DateTime(2021, 7, 4, 9, 5, 0));

  // An ISO form with a T, a day that does not exist and a plain word: close matches are refused
  // just like nonsense.
  for (const char* bad : {"2021-07-04T09:05:00Z", "31/02/2021 09:05:00", "ieri"}) {
    SCOPED_TRACE(bad);
    // Without this, the error count below would include messages from earlier rounds.
    h.ClearLogs();
    prefs().SetString("PlainModel.d", bad);
    EXPECT_EQ(m.GetPrefDateTime("d", fallback), fallback);
    EXPECT_EQ(CountLogs(engine::LogType::Error, std::string("Couldn't parse ") + bad), 1);
    EXPECT_EQ(prefs().GetString("PlainModel.d"), bad) << "the stored text stays until the field is saved";
  }
  prefs().DeleteKey("PlainModel.d");
  EXPECT_EQ(m.GetPrefDateTime("d", fallback), fallback);
}

TEST_F(ModelsTest, BaseAndImplementationResolveToOneObjectFromTwoThreads) {
  Container& c = Container::instance();
  RegisterModels();
  // Base and implementation are two separate registrations of the same implementation type; the
  // container has to recognise that they share one object.
  c.RegisterSingleton<SlowModel, SlowModelImpl>();
  c.RegisterSingleton<SlowModelImpl, SlowModelImpl>();
  SlowModel::made = 0;

  // Both threads spin on this flag, so their requests start as close together as possible.
  std::atomic<bool> go{false};
  SlowModel* fromBase = nullptr;
  SlowModelImpl* fromImpl = nullptr;
  std::thread a([&] {
    while (!go) std::this_thread::yield();
    fromBase = c.GetInstance<SlowModel>();
  });
  std::thread b([&] {
    while (!go) std::this_thread::yield();
    fromImpl = c.GetInstance<SlowModelImpl>();
  });
  go = true;
  // The two pointers are plain variables written by the threads, so they may be read only after
  // both joins.
  a.join();
  b.join();
  // The base constructor does the counting, so a second object made through either registration
  // would raise this to 2.
  EXPECT_EQ(SlowModel::made.load(), 1);
  ASSERT_NE(fromBase, nullptr);
  EXPECT_EQ(fromBase, static_cast<SlowModel*>(fromImpl));

  EXPECT_EQ(static_cast<User*>(c.GetInstance<VessarosUser>()), User::instance());
  EXPECT_EQ(static_cast<Shared::Models::RemoteConfigBase*>(Vessaros::Models::RemoteConfigModel::instance()),
            c.GetInstance<Shared::Models::RemoteConfigBase>());
}

TEST_F(ModelsTest, ARepeatedRegistrationFailsAndKeepsTheFirstMapping) {
  Container& c = Container::instance();
  c.RegisterSingleton<User, VessarosUser>();
  // The inner parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_THROW((c.RegisterSingleton<User, User>()), std::invalid_argument);
  // The cast would give null if the repeated registration had replaced the first mapping with
  // plain User.
  EXPECT_NE(dynamic_cast<VessarosUser*>(User::instance()), nullptr);
  // RegisterModels is not called in this test, so this type has no mapping and the request throws
  // instead of returning null.
  EXPECT_THROW(c.GetInstance<Shared::Models::RemoteConfigBase>(), std::out_of_range);
}

TEST_F(ModelsTest, AModelIsLoadedWhenFirstRequested) {
  prefs().SetString("User.firstAppVersion", "1.2.3");
  prefs().SetInt("User.targetedAds", 1);
  RegisterModels();
  User* u = User::instance();
  EXPECT_EQ(u->firstAppVersion(), "1.2.3");
  // A version part that the text lacks is stored as -1, which keeps 1.2.3 distinct from 1.2.3.0.
  EXPECT_EQ(u->firstAppVersionAsVersion(), (Shared::Utils::Version{1, 2, 3, -1}));
  EXPECT_TRUE(u->targetedAds);
}

TEST_F(ModelsTest, TheOldTargetedAdsKeyMovesIntoTheUserRecord) {
  prefs().SetInt("AdManager.targetedAds", 1);
  RegisterModels();
  EXPECT_TRUE(User::instance()->targetedAds);
  // The value is moved, not copied: the old key goes and the new one is written as part of the
  // first load, without an explicit save.
  EXPECT_FALSE(prefs().HasKey("AdManager.targetedAds"));
  EXPECT_EQ(prefs().GetInt("User.targetedAds"), 1);
}

TEST_F(ModelsTest, AFreshInstallationHasNoConsentAndRecordsItsVersion) {
  RegisterModels();
  User* u = User::instance();
  EXPECT_FALSE(u->startConsentGiven());
  u->AppInstalled();
  EXPECT_EQ(prefs().GetString("User.firstAppVersion"), engine::Application::version());
}

// A launched installation that never answered the consent question is not given a consent time
// nobody gave: it stays without consent (so the start-up asks), under the same keys as before.
TEST_F(ModelsTest, ALaunchedInstallationWithoutConsentGetsNoInventedConsentTime) {
  prefs().SetInt("accensioni", 4);
  RegisterModels();
  EXPECT_FALSE(User::instance()->startConsentGiven());
  // Reading the user must not write the key either, or the next start would find a consent time.
  EXPECT_FALSE(prefs().HasKey("User.startConsentGivenAt"));
}

TEST_F(ModelsTest, AStoredConsentTimeIsKept) {
  prefs().SetString("User.startConsentGivenAt", "2024-03-01 10:00:00Z");
  RegisterModels();
  EXPECT_TRUE(User::instance()->startConsentGiven());
  EXPECT_EQ(User::instance()->startConsentGivenAt, DateTime(2024, 3, 1, 10, 0, 0));
}

TEST_F(ModelsTest, AnUnreadableVersionIsLoggedAndReadsAsZero) {
  prefs().SetString("User.firstAppVersion", "uno.due");
  RegisterModels();
  EXPECT_EQ(User::instance()->firstAppVersion(), "uno.due");
  // The result for unreadable text is 0.0 with the last two parts absent, while the stored text
  // itself is left as it was.
  EXPECT_EQ(User::instance()->firstAppVersionAsVersion(), (Shared::Utils::Version{0, 0, -1, -1}));
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Cannot parse version: uno.due - "), 1);
}

TEST_F(ModelsTest, GameRecordsAreSharedPerIdAndRaiseSavedAfterEachSave) {
  using Vessaros::Model::GameUser;
  GameUser* a = GameUser::FindOrInitialize("64_TAPMATCH");
  EXPECT_EQ(a, GameUser::FindOrInitialize("64_TAPMATCH"));
  EXPECT_NE(a, GameUser::FindOrInitialize("7_TRIS"));
  int saved = 0;
  // The listener sits on the shared object, so it hears saves made through any pointer obtained
  // with the same id.
  a->OnSaved.AddListener([&] { ++saved; });
  a->IncreaseLevelNumber();
  a->IncreaseLevelNumber();
  // Each increase saves at once and raises the event once, so two calls take the level from 0 to 2
  // in the preferences.
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(prefs().GetInt("GameUser.64_TAPMATCH.levelNumber"), 2);
}

}  // namespace

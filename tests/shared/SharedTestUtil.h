#pragma once
// Set-up of the app-service tests: a fresh harness per test with the dispatcher pumping, and
// helpers to count log lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/TestHarness.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Models/User.h"

class SharedTest : public ::testing::Test {
 protected:
  SharedTest() {
    engine::Logger::SetFilter(engine::LogType::Plain);
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    h.Step();  // the pump's first frame: from now on main-thread work runs at once
  }

  // The start-up registrations of the product's models.
  static void RegisterModels() {
    using namespace Quorvane;
    auto& c = Shared::Models::Container::instance();
    c.RegisterSingleton<Shared::Models::User, Vessaros::Models::VessarosUser>();
    c.RegisterSingleton<Vessaros::Models::VessarosUser, Vessaros::Models::VessarosUser>();
    c.RegisterSingleton<Shared::Models::RemoteConfigBase, Vessaros::Models::RemoteConfigModel>();
    c.RegisterSingleton<Vessaros::Models::RemoteConfigModel, Vessaros::Models::RemoteConfigModel>();
  }

  int CountLogs(std::string_view text) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.message.find(text) != std::string::npos) ++n;
    return n;
  }
  int CountLogs(engine::LogType type, std::string_view text) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.type == type && m.message.find(text) != std::string::npos) ++n;
    return n;
  }

  static engine::PrefStore& prefs() { return engine::Prefs(); }

  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
};

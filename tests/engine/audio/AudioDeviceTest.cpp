#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace {

// The only test that touches a real device: the dummy driver set by the test environment. It
// either opens, or the game goes on silent with exactly one plain line saying so.
TEST(AudioDevice, OpensTheDummyDriverOrRunsSilent) {
  std::vector<engine::LogMessage> lines;
  uint64_t handle = engine::Logger::AddListener([&](const engine::LogMessage& m) { lines.push_back(m); });
  engine::Mixer mixer;
  engine::AudioDevice device;
  EXPECT_FALSE(device.isOpen());
  bool opened = device.Open(mixer);
  engine::Logger::RemoveListener(handle);
  EXPECT_EQ(device.isOpen(), opened);
  if (opened) {
    EXPECT_TRUE(lines.empty());
  } else {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Plain);
    EXPECT_EQ(lines[0].message.rfind("Audio: no audio device, running silent (", 0), 0u) << lines[0].message;
    EXPECT_EQ(lines[0].message.back(), ')');
  }
  device.Close();
  EXPECT_FALSE(device.isOpen());
  device.Close();  // closing twice is harmless
}

}  // namespace

// The umbrella header brings every part of the helper library together, without clashes.
#include "PeltoFramework/PeltoFramework.h"

#include <gtest/gtest.h>

namespace {

TEST(UmbrellaTest, PartsOfEveryFolderAreReachable) {
  EXPECT_FLOAT_EQ(0.5f, PeltoFramework::Remap(15, 10, 20, 0, 1));
  EXPECT_EQ("YWJj", PeltoFramework::ToBase64("abc"));
  EXPECT_TRUE(PeltoFramework::IsUguale(engine::Color(1, 0, 0, 1), engine::Color(1, 0, 0, 0.5f)));
  EXPECT_TRUE(PeltoFramework::IsInside(engine::Vector3(0, 0, 0), Box(-1, 1, -1, 1)));
}

}  // namespace

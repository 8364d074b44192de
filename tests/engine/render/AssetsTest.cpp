// The render module's assets through the resources module: the common sprites, fonts,
// materials, sorting layers from the project settings.
#include "RenderTestUtil.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/scene/Resources.h"

using namespace engine;

namespace {

struct CommonSprite {
  const char* name;
  Vector2 size;  // world units (1 unit = 100 px of viewBox)
};

// The engine is a member, so each sprite case gets a fresh one that exists before the test body
// loads anything.
class CommonSprites : public ::testing::TestWithParam<CommonSprite> {
 protected:
  Engine engine_;
};

TEST_P(CommonSprites, LoadsWithItsNaturalSizeAndRasterises) {
  auto s = Resources::Load<Sprite>(std::string("Comuni/") + GetParam().name);
  ASSERT_TRUE(s) << GetParam().name;
  EXPECT_TRUE(s->isVector());
  // With 100 px to a unit, the button's 3.2 by 1.4 units mean a drawing of 320 by 140 px.
  EXPECT_EQ(s->size(), GetParam().size);
  auto tex = s->texture();
  ASSERT_TRUE(tex);
  // Something visible, and a clear corner or edge is not required: just not empty.
  int opaque = 0;
  // Counts pixels that are at least partly covered. More than a tenth of the texture must be, so a
  // 100 by 100 texture needs over 1000 of them, which catches a drawing that loads but renders
  // blank.
  for (auto& p : tex->pixels()) opaque += p.a > 0;
  EXPECT_GT(opaque, static_cast<int>(tex->pixels().size() / 10));
}

// The sprite's name becomes the end of the test's name, so each must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Comuni, CommonSprites,
                         ::testing::Values(CommonSprite{"Cerchio", {1, 1}}, CommonSprite{"Quadrato", {1, 1}},
                                           CommonSprite{"Pixel", {1, 1}}, CommonSprite{"Bottone", {3.2f, 1.4f}},
                                           CommonSprite{"Pannello", {4, 4}}, CommonSprite{"Freccia", {1, 1}},
                                           CommonSprite{"Stella", {1, 0.96f}}, CommonSprite{"Moneta", {1, 1}},
                                           CommonSprite{"Palla", {1, 1}}, CommonSprite{"Corona", {1.2f, 0.92f}},
                                           CommonSprite{"Mano", {0.86f, 1.2f}}, CommonSprite{"Coriandolo", {0.3f, 0.18f}},
                                           CommonSprite{"Particella", {0.64f, 0.64f}}, CommonSprite{"Ombra", {1.2f, 0.48f}}),
                         [](const ::testing::TestParamInfo<CommonSprite>& i) { return std::string(i.param.name); });

// The panel's four borders are fixed exactly, while the button's left border only has to exist.
// With a border of zero the corners would stretch along with the middle.
TEST(RenderAssets, PanelAndButtonAreNineSliced) {
  Engine engine;
  auto panel = Resources::Load<Sprite>("Comuni/Pannello");
  auto button = Resources::Load<Sprite>("Comuni/Bottone");
  ASSERT_TRUE(panel && button);
  EXPECT_EQ(panel->border(), Vector4(72, 72, 72, 72));
  EXPECT_GT(button->border().x, 0);
}

// The bold face is checked on the font loaded by path and on the default font, since text may
// reach either one.
TEST(RenderAssets, BundledFontHasABoldFace) {
  Engine engine;
  auto f = Resources::Load<Font>("Fonts/DejaVuSans");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->boldFace());
  ASSERT_TRUE(Font::Default());
  EXPECT_TRUE(Font::Default()->boldFace());
}

// Gives a test its own assets folder on disk. Write the settings files first and create the engine
// from Options() afterwards, because the engine gets its folder when it is constructed.
class ProjectFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ludo_render_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Resources/Settings");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Creates no folders, so the path must lie in one that SetUp has made. The stream is a
  // temporary, so the text is on disk when the call returns.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / rel) << text;
  }
  EngineOptions Options() {
    EngineOptions o;
    o.assetsDir = dir_.string();
    return o;
  }
  std::filesystem::path dir_;
};

// A layer's value is its place in the list, so "Sfondo" is 0 and "Default" moves to 1. Identifiers
// are a separate number and are therefore tested only by converting a name to one and back.
TEST_F(ProjectFolder, SortingLayersComeFromTheProjectSettings) {
  Write("Resources/Settings/SortingLayers.json", R"(["Sfondo", "Default", "Popups"])");
  Engine engine(Options());
  auto layers = SortingLayer::layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].name, "Sfondo");
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 1);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Popups"), 2);
  EXPECT_TRUE(SortingLayer::IsValid(SortingLayer::NameToID("Popups")));
  EXPECT_EQ(SortingLayer::IDToName(SortingLayer::NameToID("Popups")), "Popups");
}

// The text is valid JSON but an object instead of a list. The file is then ignored as a whole, and
// the one layer left is "Default" with identifier 0.
TEST_F(ProjectFolder, BrokenSortingLayerFileKeepsDefaultOnly) {
  Write("Resources/Settings/SortingLayers.json", R"({"not": "a list"})");
  Engine engine(Options());
  auto layers = SortingLayer::layers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].name, "Default");
  EXPECT_EQ(layers[0].id, 0);
}

}  // namespace

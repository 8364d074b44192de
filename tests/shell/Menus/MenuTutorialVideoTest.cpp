// The tutorial-video panel as the menu opens it: the entry's preview at once, then its clip from
// its address; a second later the panel shows the clip, not the still (with a picture of it in
// TUTORIAL_VIDEO_SCREENSHOTS, a folder, when that is set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuGiocoSelezionato.h"
#include "tests/shell/ShellTestUtil.h"
#include "tests/support/TestClips.h"

namespace shelltest {
namespace {

using Quorvane::Vessaros::Menus::MenuTutorialVideo;

class MenuTutorialVideoTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuTutorialVideoTest, ASecondAfterItOpensThePanelShowsTheClipNotTheStill) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  std::optional<Gioco> g = Catalogo::Trova(GetParam());
  ASSERT_TRUE(g);
  c->SelezionaScena(*g);
  h.RunFor(0.5);
  auto* pannello = dynamic_cast<MenuTutorialVideo*>(c->controllerMenu->menuTutorialVideo.get());
  ASSERT_TRUE(pannello);
  VideoStreaming* video = pannello->videoStreaming.get();
  ASSERT_TRUE(video && video->videoPlayer && video->rawImage);
  auto anteprima = engine::Resources::Load<engine::Sprite>(g->tutorialVideoPreview);
  ASSERT_TRUE(anteprima) << g->id;

  c->controllerMenu->OpenMenuTutorialVideo();
  EXPECT_EQ(video->rawImage->texture, anteprima->texture()) << "the preview at once";
  h.RunFor(1.0);
  LettoreVideo* player = video->videoPlayer.get();
  ASSERT_TRUE(player->isPlaying()) << Registro();
  EXPECT_EQ(player->url, g->tutorialVideoUrl);
  EXPECT_EQ(video->rawImage->texture, player->texture()) << "the clip, not the still";
  EXPECT_GE(player->frame(), 20);
  EXPECT_GT(testclips::MeanDifference(player->texture()->pixels(), anteprima->texture()->pixels()), 1.0) << "the clip has moved on";
  EXPECT_EQ(ContaLog("LettoreVideo"), 0) << Registro();

  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* cartella = std::getenv("TUTORIAL_VIDEO_SCREENSHOTS");
  const std::string file = std::string(cartella ? cartella : h.dataDir().c_str()) + "/tutorial-" + g->id + ".png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));

  // Closed, the panel lets its clip go.
  pannello->Chiudi();
  h.RunFor(0.5);
  EXPECT_FALSE(player->isPrepared());
  engine::RenderSystem::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(TreGiochi, MenuTutorialVideoTest, ::testing::Values("04_TRIS", "18_AIRHOCKEY", "37_KNIFEHIT"));

}  // namespace
}  // namespace shelltest

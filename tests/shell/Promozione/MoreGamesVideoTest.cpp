// The more-games view as the menu makes it: the cards inside the band play their app's clip (a
// picture of the view in MORE_GAMES_SCREENSHOT, a file, when that is set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Promozione/MoreGames.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, TheMoreGamesCardsInTheBandPlayTheirClips) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  MoreGames* m = MoreGames::Istanzia();
  ASSERT_TRUE(m);
  h.RunFor(1.5);
  ASSERT_FALSE(m->listaSchede.empty());
  int suonano = 0;
  for (const auto& ref : m->listaSchede) {
    SchedaMoreGames* s = ref.get();
    ASSERT_TRUE(s && s->videoPlayer && s->rawImage);
    if (!s->isPlaying) continue;
    ++suonano;
    LettoreVideo* v = s->videoPlayer.get();
    EXPECT_TRUE(v->isPlaying()) << s->scrittaTitolo->text;
    EXPECT_GT(v->frame(), 0) << s->scrittaTitolo->text;
    EXPECT_EQ(s->rawImage->texture, v->texture()) << s->scrittaTitolo->text << ": the clip shows, not its still";
  }
  EXPECT_GT(suonano, 0) << "a card inside the band plays";
  EXPECT_EQ(ContaLog("LettoreVideo"), 0) << Registro();
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* file = std::getenv("MORE_GAMES_SCREENSHOT");
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file ? file : h.dataDir() + "/more-games.png"));
  engine::RenderSystem::Shutdown();
}

}  // namespace
}  // namespace shelltest

// Every game that can be played has its tutorial clip: an address that names a delivered clip,
// whose first frame decodes, small enough to ship, and a preview picture that is that first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestHarness.h"
#include "engine/video/VideoDecoder.h"
#include "shell/Catalogo/Gioco.h"
#include "tests/support/TestClips.h"

using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Gioco;

namespace {

// A problem with one entry is mostly recorded with ADD_FAILURE and the loop goes on, so one run
// lists several broken entries. The ASSERT checks end the whole test at once.
TEST(TutorialClips, EveryPlayableEntryHasAClipWhoseFirstFrameDecodesAndItsPreview) {
  engine::TestHarness h(engine::HarnessOptions{.echoLog = false});
  std::vector<Gioco> giochi;
  std::string errore;
  ASSERT_TRUE(Catalogo::Carica(giochi, errore)) << errore;
  int controllati = 0;
  for (const Gioco& g : giochi) {
    if (!g.includeInRelease) continue;
    ++controllati;
    const std::string come = g.id + ": record its clip with `ludo_record_clip " + g.id + "` (tools/video_recorder/README.md)";
    if (g.tutorialVideoUrl.empty() || g.tutorialVideoPreview.empty()) {
      ADD_FAILURE() << g.id << " has no tutorialVideoUrl or tutorialVideoPreview. " << come;
      continue;
    }
    // An empty name means the address was refused, and errore then holds the reason.
    const std::string file = LettoreVideo::FileOfAddress(g.tutorialVideoUrl, &errore);
    if (file.empty()) {
      ADD_FAILURE() << g.id << ": " << errore;
      continue;
    }
    auto clip = engine::VideoDecoder::Open(file, engine::VideoLimits{}, &errore);
    if (!clip) {
      ADD_FAILURE() << g.id << ": " << errore << ". " << come;
      continue;
    }
    std::vector<engine::Color32> primo;
    // Starts at -1 so that an index that was never written cannot pass for frame 0.
    int64_t indice = -1;
    // The decoded pixels are kept for the comparison with the preview picture at the end of the
    // loop.
    ASSERT_TRUE(clip->Next(primo, indice, &errore)) << g.id << ": " << errore;
    EXPECT_EQ(indice, 0) << g.id;
    EXPECT_GE(clip->info().length, 4.0) << g.id << ": a tutorial clip shows a few seconds of play";
    // The limit is 500 x 1024 = 512000 bytes, and a file of exactly that size still passes.
    EXPECT_LE(std::filesystem::file_size(file), 500u * 1024) << g.id << ": the clip is too large to ship";

    auto anteprima = engine::Resources::Load<engine::Sprite>(g.tutorialVideoPreview);
    if (!anteprima || !anteprima->texture()) {
      ADD_FAILURE() << g.id << ": no preview picture \"" << g.tutorialVideoPreview << "\". " << come;
      continue;
    }
    const engine::Texture& t = *anteprima->texture();
    // Both sizes must agree before the pixels of the two pictures are compared, so a mismatch
    // stops here.
    ASSERT_EQ(t.width(), clip->info().width) << g.id;
    ASSERT_EQ(t.height(), clip->info().height) << g.id;
    // A mean difference below 12 is accepted instead of exact equality, which leaves room for
    // small differences between the stored picture and the decoded frame.
    EXPECT_LT(testclips::MeanDifference(t.pixels(), primo), 12) << g.id << ": the preview is not the clip's first frame";
  }
  // With no entry in the release the loop would check nothing and the test would pass without
  // meaning anything.
  EXPECT_GT(controllati, 0);
}

}  // namespace

/*
 * Checks how Resources turns a path without extension, plus a type, into a loaded object. The
 * manifest decides which files exist at all, and loaded assets are shared until nobody holds them
 * and unused ones are dropped. Failures take two forms that callers must tell apart: a plain asset
 * load returns null and logs, while a template load throws DataError. Several tests write files
 * and then create a second Engine on the same folder before loading them.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"

using namespace engine;
using namespace scenetest;

using ResourcesTest = SceneFixture;

TEST_F(ResourcesTest, TextAssetsAreReadAndCachedPerPathAndType) {
  auto note = Resources::Load<TextAsset>("Loader/Note");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->name, "Note");
  EXPECT_EQ(note->text, "Ciao, mondo\n");
  EXPECT_EQ(note->bytes.size(), note->text.size());
  // Compares pointers, not contents: the second load has to return the very object that the first
  // one made.
  EXPECT_EQ(Resources::Load<TextAsset>("Loader/Note"), note);
  // A .json file is a text asset too; a byte-order mark is dropped from the text only.
  assets.Write("Loader/Bom.txt", "\xEF\xBB\xBFhi");
  Engine fresh([&] {
    EngineOptions o;
    o.assetsDir = assets.dir();
    return o;
  }());
  auto bom = Resources::Load<TextAsset>("Loader/Bom");
  ASSERT_TRUE(bom);
  EXPECT_EQ(bom->text, "hi");
  // The three bytes of the mark plus the two of "hi" make 5, so bytes keeps the file as it is on
  // disk while text does not.
  EXPECT_EQ(bom->bytes.size(), 5u);
  EXPECT_TRUE(Resources::Load<TextAsset>("Loader/Cell"));
}

TEST_F(ResourcesTest, MissingAssetIsNullWithAWarningAndAFailingLoaderIsAnError) {
  LogRecorder log;
  EXPECT_EQ(Resources::Load<TextAsset>("Loader/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("no asset \"Loader/Nothing\"")) << log.All();
  EXPECT_EQ(log.lines.back().type, LogType::Warning);
  // The resource exists, but not as a clip.
  EXPECT_EQ(Resources::Load<FakeClip>("Loader/Note"), nullptr);
  EXPECT_TRUE(log.Contains("no asset \"Loader/Note\" of type FakeClip (found Loader/Note.txt)")) << log.All();
  // Here a file of the right kind is found but its loader refuses it. The caller still gets null,
  // and only the log level, Error instead of Warning, tells this from a missing asset.
  EXPECT_EQ(Resources::Load<FakeClip>("Loader/Broken"), nullptr);
  EXPECT_EQ(log.lines.back().type, LogType::Error);
  EXPECT_TRUE(log.Contains("Loader/Broken.fake): not a clip")) << log.All();
  auto voice = Resources::Load<FakeClip>("Loader/Voice");
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->text, "voce:1\n");
}

TEST_F(ResourcesTest, ManifestQueries) {
  EXPECT_TRUE(Resources::Exists("Loader/Note"));
  EXPECT_TRUE(Resources::Exists("Scenes/Menu"));
  EXPECT_FALSE(Resources::Exists("Loader/Nothing"));
  // A folder is not a resource, even though resources lie below it.
  EXPECT_FALSE(Resources::Exists("Loader"));
  auto scenes = Resources::List("Scenes");
  EXPECT_EQ(scenes, (std::vector<std::string>{"Scenes/Broken.json", "Scenes/Extra.json", "Scenes/Gioco.json", "Scenes/Menu.json"}));
  EXPECT_EQ(Resources::List("Scenes/"), scenes);
  EXPECT_TRUE(Resources::List("Scene").empty());  // a folder, not a name prefix
  // The extra 1 stands for the single entry that lies in neither the Loader nor the Scenes folder.
  EXPECT_EQ(Resources::List("").size(), Resources::List("Loader").size() + scenes.size() + 1);
  EXPECT_EQ(Resources::FilePath("Loader/Note", ".txt"), assets.dir() + "/Resources/Loader/Note.txt");
  // The extension may be given with or without its dot. One that does not match the listed file
  // gives an empty path, as the next check shows.
  EXPECT_EQ(Resources::FilePath("Loader/Note", "txt"), assets.dir() + "/Resources/Loader/Note.txt");
  EXPECT_EQ(Resources::FilePath("Loader/Note", ".json"), "");
  EXPECT_EQ(Resources::AssetsDir(), assets.dir());
}

TEST_F(ResourcesTest, OnlyFilesInsideResourcesAreReachable) {
  // A manifest line that climbs out of Resources/ is skipped, even when the file exists.
  assets.Write("../Outside.txt", "secret");
  // Of these four lines only the first may survive. The others climb out of the folder, start at
  // the file system's root, or spell the first file in a second way, which must not list it twice.
  assets.WriteManifestText("Loader/Note.txt\n../Outside.txt\n/etc/hostname\nLoader/./Note.txt\n");
  LogRecorder log;
  EXPECT_EQ(Resources::Load<TextAsset>("../Outside"), nullptr);
  EXPECT_EQ(Resources::FilePath("/etc/hostname", ""), "");
  EXPECT_EQ(Resources::List(""), std::vector<std::string>{"Loader/Note.txt"});
  EXPECT_TRUE(log.Contains("manifest line \"../Outside.txt\"")) << log.All();
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNobodyHolds) {
  auto held = Resources::Load<TextAsset>("Loader/Note");
  // The temporary shared pointer is gone at the end of this statement, so the clip is kept alive
  // by the cache alone. The note is also held by a local variable, which is why the unload counts
  // 1 and not 2.
  std::weak_ptr<FakeClip> dropped = Resources::Load<FakeClip>("Loader/Voice");
  ASSERT_FALSE(dropped.expired());
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(Resources::Load<TextAsset>("Loader/Note"), held);
  EXPECT_TRUE(Resources::Load<FakeClip>("Loader/Voice"));  // loads again
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
  auto note = Resources::LoadAsync<TextAsset>("Loader/Note");
  auto missing = Resources::LoadAsync<TextAsset>("Loader/Nothing");
  auto cell = Resources::LoadAsync<GameObject>("Loader/Cell");
  // The request is still pending right after the call, although the same note could have been read
  // at once. Callers can rely on having time to look at the request before it completes.
  EXPECT_FALSE(note->isDone());
  EXPECT_EQ(note->progress(), 0.0f);
  EXPECT_EQ(note->asset(), nullptr);
  engine->Step(1.0 / 60);
  ASSERT_TRUE(note->isDone());
  EXPECT_EQ(note->progress(), 1.0f);
  ASSERT_TRUE(note->asset());
  EXPECT_EQ(note->asset()->text, "Ciao, mondo\n");
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
  ASSERT_TRUE(cell->isDone() && cell->asset());
  EXPECT_TRUE(cell->asset()->isTemplate());
  // The asynchronous route ends at the same template object as the direct one, so the two share
  // one cache.
  EXPECT_EQ(cell->asset().get(), Resources::LoadTemplate("Loader/Cell"));

  // Asked for during a frame: done on the next one, not in the same one.
  std::shared_ptr<ResourceRequest<TextAsset>> inFrame;
  // The hook runs on each frame until it is removed, and the null check makes it ask only once.
  // Without the check, the second frame would replace the finished request with a new one.
  uint64_t hook = engine->AddHook(Phase::LateFrame, 0, [&] {
    if (!inFrame) inFrame = Resources::LoadAsync<TextAsset>("Loader/Note");
  });
  engine->Step(1.0 / 60);
  ASSERT_TRUE(inFrame);
  EXPECT_FALSE(inFrame->isDone());
  engine->RemoveHook(hook);
  engine->Step(1.0 / 60);
  EXPECT_TRUE(inFrame->isDone());
}

TEST_F(ResourcesTest, ProjectLayersAreAppliedOnceAndCheckedWhenMalformed) {
  EXPECT_EQ(LayerMask::NameToLayer("Giocatore"), -1);
  Resources::ApplyProjectLayers();
  EXPECT_EQ(LayerMask::NameToLayer("Giocatore"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Avversario"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);

  const std::pair<const char*, const char*> bad[] = {
      {R"({"32": "Fuori"})", "Settings/Layers.json: \"32\" is not a layer number from 0 to 31"},
      {R"({"otto": "X"})", "Settings/Layers.json: \"otto\" is not a layer number from 0 to 31"},
      {R"({"8": 8})", "Settings/Layers.json: layer 8: expected a name"},
      {R"(["Giocatore"])", "Settings/Layers.json: expected an object"},
      {R"({"8": )", "Settings/Layers.json: invalid JSON"},
  };
  for (auto& [text, message] : bad) {
    // Layer names live in static state that a new Engine is not relied on to clear. Without this
    // reset, the names applied above would make the -1 check at the end of the loop fail.
    Layers::ResetToDefaults();
    assets.Write("Settings/Layers.json", text);
    Engine fresh([&] {
      EngineOptions o;
      o.assetsDir = assets.dir();
      return o;
    }());
    try {
      // Loading a template is enough to bring in the layer file, so its error surfaces from a call
      // that asks for an unrelated, valid template.
      Resources::LoadTemplate("Loader/Cell");
      ADD_FAILURE() << text;
    } catch (const DataError& e) {
      // Only the start of the message is compared, which leaves room for further detail after
      // texts such as "invalid JSON".
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
    EXPECT_EQ(LayerMask::NameToLayer("Avversario"), -1) << "a malformed file applies nothing";
  }
}

TEST_F(ResourcesTest, AuthoredFilesAreCappedInSize) {
  const size_t cap = Resources::kMaxFileBytes;
  const std::string cell = R"({"name": "Cell", "components": [{"type": "SceneTestTarget"}]})";
  auto padded = [](std::string text, size_t size) {
    // Spaces after the closing brace are legal JSON, so padding changes the file's size and
    // nothing else. The size must not be below the text's length, or resize would cut the JSON
    // short.
    text.resize(size, ' ');
    return text;
  };
  // The limit is inclusive: a file of exactly cap bytes loads and one byte more is refused. Text
  // and template are both tried on each side of that edge.
  assets.Write("Loader/AtCap.txt", std::string(cap, 'a'));
  assets.Write("Loader/OverCap.txt", std::string(cap + 1, 'a'));
  assets.Write("Loader/TemplateAtCap.json", padded(cell, cap));
  assets.Write("Loader/TemplateOverCap.json", padded(cell, cap + 1));
  Engine fresh([&] {
    EngineOptions o;
    o.assetsDir = assets.dir();
    return o;
  }());
  LogRecorder log;

  auto atCap = Resources::Load<TextAsset>("Loader/AtCap");
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->text.size(), cap);
  // An oversized text asset gives null and a log line, while the oversized template further down
  // throws.
  EXPECT_EQ(Resources::Load<TextAsset>("Loader/OverCap"), nullptr);
  EXPECT_TRUE(log.Contains("OverCap.txt: the file is larger than 32 MiB")) << log.All();

  GameObject* root = Resources::LoadTemplate("Loader/TemplateAtCap");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "Cell");
  try {
    Resources::LoadTemplate("Loader/TemplateOverCap");
    ADD_FAILURE() << "an oversized template loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 32 MiB"), std::string::npos) << e.what();
  }
}

/*
 * Backs the scene tests with components that log their lifecycle, a throwaway asset folder, a log
 * recorder and an engine rebuilt for each test. The reflection tables tie the names written in
 * JSON to C++ members, and the .fake loader is registered during static initialisation. The asset
 * folder is a fixture member, so it exists before SetUp points the engine at it and is still there
 * when TearDown destroys the engine. Calls() and LiveProbes() are shared by the whole process: the
 * fixture clears the first, while the second just follows constructors and destructors.
 */
#include "SceneTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "engine/core/Layers.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace scenetest {

// A function-local static is built on first use, so callers need not care about static
// initialisation order.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

int& LiveProbes() {
  static int n = 0;
  return n;
}

void SceneTestTuning::Reflect(engine::Reflector<SceneTestTuning>& r) {
  r.Field("speed", &SceneTestTuning::speed).Field("label", &SceneTestTuning::label).Field("anchor", &SceneTestTuning::anchor);
}

// "last" has no entry, so JSON cannot set it and a test can be sure that Hit did. "Hit" is listed
// by name so that an authored event can call it.
void SceneTestTarget::Reflect(engine::Reflector<SceneTestTarget>& r) {
  r.Field("hits", &SceneTestTarget::hits).Method("Hit", &SceneTestTarget::Hit);
}

// The name is copied out and the field cleared before the load, so a further Update does not load
// again.
void SceneTestProbe::Update() {
  if (loadOnUpdate.empty()) return;
  std::string name = loadOnUpdate;
  loadOnUpdate.clear();
  engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
  Calls().push_back(label + ".Update-after-load");  // the caller is still alive here
}

void SceneTestProbe::Reflect(engine::Reflector<SceneTestProbe>& r) {
  r.Field("count", &SceneTestProbe::count)
      .Field("speed", &SceneTestProbe::speed)
      .Field("ratio", &SceneTestProbe::ratio)
      .Field("flag", &SceneTestProbe::flag)
      .Field("label", &SceneTestProbe::label)
      .Field("mood", &SceneTestProbe::mood)
      .Field("v2", &SceneTestProbe::v2)
      .Field("v3", &SceneTestProbe::v3)
      .Field("tint", &SceneTestProbe::tint)
      .Field("curve", &SceneTestProbe::curve)
      .Field("turn", &SceneTestProbe::turn)
      .Field("target", &SceneTestProbe::target)
      .Field("partner", &SceneTestProbe::partner)
      .Field("clip", &SceneTestProbe::clip)
      .Field("note", &SceneTestProbe::note)
      .Field("numbers", &SceneTestProbe::numbers)
      .Field("cells", &SceneTestProbe::cells)
      .Field("tuning", &SceneTestProbe::tuning)
      .Field("onHit", &SceneTestProbe::onHit)
      .Field("prefab", &SceneTestProbe::prefab)
      .Field("loadOnUpdate", &SceneTestProbe::loadOnUpdate);
}

namespace {
// The constant exists for the side effect of its initialiser, which registers the loader.
const bool kFakeLoader = [] {
  engine::Resources::RegisterLoader<FakeClip>(
      {".fake"}, [](const std::string& file, std::string* error) -> std::shared_ptr<FakeClip> {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A prefix test: "broken" further into the text does no harm.
        if (text.rfind("broken", 0) == 0) {
          *error = "not a clip";
          return nullptr;
        }
        return std::make_shared<FakeClip>(FakeClip{text});
      });
  return true;
}();
}  // namespace

// ---- AssetFolder ----

AssetFolder::AssetFolder() {
  static std::atomic<int> counter{0};
  // Process id plus counter keeps apart both parallel test processes and successive folders within
  // one process.
  root_ = fs::temp_directory_path() /
          ("ludo-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder left by a killed run could otherwise mix its files
  // into this one.
  fs::remove_all(root_);
  fs::create_directories(root_ / "assets" / "Resources");
  fs::copy(LUDO_SCENE_FIXTURES, root_ / "assets" / "Resources", fs::copy_options::recursive);
  WriteManifest();
}

// The error_code overload reports failure without throwing, which a destructor must not do.
AssetFolder::~AssetFolder() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void AssetFolder::Write(const std::string& rel, const std::string& text) {
  fs::path p = root_ / "assets" / "Resources" / rel;
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // manifest is rewritten.
  std::ofstream(p, std::ios::binary) << text;
  WriteManifest();
}

void AssetFolder::WriteManifest() {
  std::vector<std::string> entries;
  fs::path res = root_ / "assets" / "Resources";
  for (auto& e : fs::recursive_directory_iterator(res))
    if (e.is_regular_file()) entries.push_back(fs::relative(e.path(), res).generic_string());
  // Directory iteration has no defined order; sorting makes the manifest the same on each run.
  std::sort(entries.begin(), entries.end());
  std::string text;
  for (auto& e : entries) text += e + "\n";
  WriteManifestText(text);
}

void AssetFolder::WriteManifestText(const std::string& text) {
  std::ofstream(root_ / "assets" / "manifest.txt", std::ios::binary) << text;
}

// ---- LogRecorder ----

LogRecorder::LogRecorder(engine::LogType min) : min_(min) {
  // The listener holds "this", so the recorder must stay at its address until the destructor
  // removes it.
  id_ = engine::Logger::AddListener([this](const engine::LogMessage& m) {
    if (m.type >= min_) lines.push_back(m);
  });
}

LogRecorder::~LogRecorder() { engine::Logger::RemoveListener(id_); }

bool LogRecorder::Contains(const std::string& part) const {
  return std::any_of(lines.begin(), lines.end(), [&](const engine::LogMessage& m) { return m.message.find(part) != std::string::npos; });
}

std::string LogRecorder::All() const {
  std::string out;
  for (auto& m : lines) out += std::string(engine::LogTypeName(m.type)) + ": " + m.message + "\n";
  return out;
}

// ---- SceneFixture ----

void SceneFixture::SetUp() {
  Calls().clear();
  engine::EngineOptions o;
  o.assetsDir = assets.dir();
  engine = std::make_unique<engine::Engine>(o);
}

void SceneFixture::TearDown() {
  // The engine goes first: probes destroyed with it may still append OnDestroy lines, which the
  // final clear then removes.
  engine.reset();
  engine::Layers::ResetToDefaults();
  Calls().clear();
}

}  // namespace scenetest

using scenetest::SceneTestMood;
using scenetest::SceneTestProbe;
using scenetest::SceneTestTarget;
using scenetest::SceneTestTuning;
// The using declarations let the macros take unqualified names, the form that JSON and error
// messages use.
ENGINE_REGISTER_ENUM(SceneTestMood, {{"Calm", 0}, {"Angry", 1}})
ENGINE_REGISTER_TYPE(SceneTestTuning)
ENGINE_REGISTER_COMPONENT(SceneTestTarget, engine::Component)
ENGINE_REGISTER_COMPONENT(SceneTestProbe, engine::Component)

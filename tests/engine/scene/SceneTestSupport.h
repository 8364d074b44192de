#pragma once
// Test components with a field of every authored kind, a temporary asset folder built from the
// fixtures, and a log recorder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"

namespace scenetest {

// Lifecycle calls, in order ("label.Awake", ...).
std::vector<std::string>& Calls();
// SceneTestProbe instances alive in this process.
int& LiveProbes();

enum class SceneTestMood { Calm, Angry };

struct SceneTestTuning {
  float speed = 0;
  std::string label;
  engine::Ref<engine::GameObject> anchor;
  static void Reflect(engine::Reflector<SceneTestTuning>& r);
};

// An asset kind of the tests: files ending in .fake; a file that says "broken" fails to load.
struct FakeClip {
  std::string text;
};

class SceneTestTarget : public engine::Component {
 public:
  int hits = 0;
  int last = -1;
  void Hit(int v) {
    ++hits;
    last = v;
  }
  static void Reflect(engine::Reflector<SceneTestTarget>& r);
};

// Counts the instances of its owner, copies included.
struct Counted {
  Counted() { ++LiveProbes(); }
  Counted(const Counted&) { ++LiveProbes(); }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --LiveProbes(); }
};

class SceneTestProbe : public engine::Component {
 public:
  Counted counted;
  int count = 0;
  float speed = 0;
  double ratio = 0;
  bool flag = false;
  std::string label = "?";
  SceneTestMood mood = SceneTestMood::Calm;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Color tint;
  engine::Curve curve;
  engine::Quaternion turn;
  engine::Ref<engine::GameObject> target;
  engine::Ref<SceneTestTarget> partner;
  std::shared_ptr<FakeClip> clip;
  std::shared_ptr<engine::TextAsset> note;
  std::vector<int> numbers;
  std::vector<engine::Ref<engine::GameObject>> cells;
  SceneTestTuning tuning;
  engine::Event<int> onHit;
  engine::Ref<engine::GameObject> prefab;

  // Loads the scene named `loadOnUpdate` from Update, once (a button that changes scene).
  std::string loadOnUpdate;

  void Awake() override { Calls().push_back(label + ".Awake"); }
  void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
  void Start() override { Calls().push_back(label + ".Start"); }
  void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
  void Update() override;

  static void Reflect(engine::Reflector<SceneTestProbe>& r);
};

// A copy of tests/engine/scene/fixtures as <tmp>/assets/Resources with its manifest.
class AssetFolder {
 public:
  AssetFolder();
  ~AssetFolder();
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  std::string dir() const { return (root_ / "assets").string(); }
  // Adds or replaces a resource file and rewrites the manifest.
  void Write(const std::string& rel, const std::string& text);
  // The manifest as the build writes it: every file, sorted.
  void WriteManifest();
  void WriteManifestText(const std::string& text);

 private:
  std::filesystem::path root_;
};

// Records log lines of a kind at or above `min`.
class LogRecorder {
 public:
  explicit LogRecorder(engine::LogType min = engine::LogType::Warning);
  ~LogRecorder();
  std::vector<engine::LogMessage> lines;
  bool Contains(const std::string& part) const;
  std::string All() const;

 private:
  uint64_t id_;
  engine::LogType min_;
};

// A fresh engine on a fresh copy of the fixtures; Calls() cleared.
struct SceneFixture : ::testing::Test {
  AssetFolder assets;
  std::unique_ptr<engine::Engine> engine;
  void SetUp() override;
  void TearDown() override;
  // The first component of type T below `root` (inactive ones included).
  template <class T>
  static T* Find(engine::GameObject* root, const std::string& path = "") {
    if (!root) return nullptr;
    engine::GameObject* g = root;
    if (!path.empty()) {
      engine::Transform* t = root->transform().Find(path);
      if (!t) return nullptr;
      g = &t->gameObject();
    }
    return g->GetComponent<T>();
  }
};

}  // namespace scenetest

/*
 * Checks when scene loads and unloads take effect within a frame, and in what order. A load makes
 * the Scene known at once, but its objects go live, and the scenes it replaces go away, at the end
 * of a frame; tests therefore act, look, call Frame() and look again. Order is read from two
 * lists: events, filled by the fixture's listeners, and Calls(), filled as probe components run.
 * Taking a list empties it, so each comparison covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace scenetest;

namespace {

struct SceneManagerTest : SceneFixture {
  std::vector<std::string> events;
  void SetUp() override {
    // This override hides the base version, so the fixture's own preparation runs only because it
    // is called here.
    SceneFixture::SetUp();
    SceneManager::sceneLoaded().AddListener([this](Scene& s, LoadSceneMode m) {
      events.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
    SceneManager::sceneUnloaded().AddListener([this](Scene& s) { events.push_back("unloaded " + s.name()); });
    // before is null when the previous active scene is already gone, as after a Single load, and
    // is then written as "-".
    SceneManager::activeSceneChanged().AddListener([this](Scene* before, Scene& next) {
      events.push_back("active " + (before ? before->name() : std::string("-")) + " -> " + next.name());
    });
  }
  void Frame() { engine->Step(1.0 / 60); }
  // Copies the shared list before clearing it. Holding a reference to it instead would return an
  // empty list.
  std::vector<std::string> TakeCalls() {
    auto out = Calls();
    Calls().clear();
    return out;
  }
  std::vector<std::string> TakeEvents() {
    auto out = events;
    events.clear();
    return out;
  }
  // Gives null when the path finds no object or the object has no probe. GameObject::Find also
  // misses inactive objects and those of a scene that is not yet live, so call this after a
  // Frame().
  static SceneTestProbe* Probe(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    return g ? g->GetComponent<SceneTestProbe>() : nullptr;
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SceneManagerTest, SingleAndAdditiveLoads) {
  Scene* menu = SceneManager::LoadScene("Menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->name(), "Menu");
  EXPECT_FALSE(menu->isLoaded) << "objects become live at the end of the frame";
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), menu);
  EXPECT_TRUE(TakeCalls().empty());
  Frame();
  EXPECT_TRUE(menu->isLoaded);
  EXPECT_EQ(&SceneManager::GetActiveScene(), menu);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneAt(0), menu);
  // Main is unloaded before the active scene changes, hence the "-", and sceneLoaded comes last,
  // when the new scene is already the active one.
  EXPECT_EQ(TakeEvents(), (Strings{"unloaded Main", "active - -> Menu", "loaded Menu single"}));
  // The whole scene runs its creation steps before any Start.
  EXPECT_EQ(TakeCalls(), (Strings{"title.Awake", "title.OnEnable", "button.Awake", "button.OnEnable", "mark.Awake",
                                  "mark.OnEnable"}));
  // Start belongs to the frame after the one in which the objects went live, so it takes a second
  // Frame() to see it.
  Frame();
  EXPECT_EQ(TakeCalls(), (Strings{"title.Start", "button.Start", "mark.Start"}));
  // References across root objects.
  EXPECT_EQ(Probe("Title")->target.get(), GameObject::Find("Button"));
  EXPECT_EQ(Probe("Button")->target.get(), GameObject::Find("Title/Logo"));
  EXPECT_EQ(GameObject::Find("Decor")->scene(), menu);
  EXPECT_EQ(GameObject::Find("Decor/Glow"), nullptr) << "authored inactive";
  EXPECT_TRUE(GameObject::Find("Decor/Mark"));

  // Created while Menu is active and then moved out of its reach, so it must still be alive after
  // Gioco has replaced both loaded scenes.
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(*keeper);

  Scene* extra = SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  ASSERT_TRUE(extra);
  Frame();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(&SceneManager::GetActiveScene(), menu);
  EXPECT_EQ(TakeEvents(), (Strings{"loaded Extra additive"}));
  EXPECT_EQ(GameObject::Find("Popup")->scene(), extra);
  Frame();
  TakeCalls();

  // A Ref turns false once its object is destroyed, so it can still be asked after the scene is
  // gone. A raw pointer to the title could not be examined that way.
  Ref<GameObject> title(GameObject::Find("Title"));
  Scene* gioco = SceneManager::LoadScene("Gioco");
  ASSERT_TRUE(gioco);
  EXPECT_TRUE(title) << "the old scene lives until the end of the frame";
  Frame();
  EXPECT_FALSE(title);
  EXPECT_TRUE(IsAlive(keeper));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(&SceneManager::GetActiveScene(), gioco);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
  // A Single load removes every ordinary scene, the additive Extra included, in the order in which
  // they were loaded.
  EXPECT_EQ(TakeEvents(), (Strings{"unloaded Menu", "unloaded Extra", "active - -> Gioco", "loaded Gioco single"}));
  // Single mode unloads first: the old scene's OnDestroy runs before the new scene's Awake.
  EXPECT_EQ(TakeCalls(), (Strings{"title.OnDestroy", "button.OnDestroy", "mark.OnDestroy", "popup.OnDestroy", "arena.Awake",
                                  "arena.OnEnable", "score.Awake", "score.OnEnable"}));
  EXPECT_EQ(Probe("Score")->target.get(), GameObject::Find("Arena"));
}

TEST_F(SceneManagerTest, AComponentThatChangesSceneSurvivesItsOwnCall) {
  SceneManager::LoadScene("Menu");
  Frame();
  Frame();
  // Makes the button's probe load Gioco from inside its own Update. The probe logs an entry after
  // the load call returns, which proves that it was not destroyed in the middle of the call.
  Probe("Button")->loadOnUpdate = "Gioco";
  TakeCalls();
  Frame();
  Strings calls = TakeCalls();
  // Returns the index of the first match, or the list's size when there is none. A missing entry
  // thus counts as later than all real ones, so the first assertion checks that the entry exists
  // before positions are compared.
  auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
  ASSERT_LT(at("button.Update-after-load"), static_cast<long>(calls.size()));
  EXPECT_LT(at("button.Update-after-load"), at("button.OnDestroy"));
  EXPECT_LT(at("button.OnDestroy"), at("arena.Awake"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gioco");
}

TEST_F(SceneManagerTest, AsyncActivationIsHeldAtNinetyPercentUntilAllowed) {
  auto op = SceneManager::LoadSceneAsync("Gioco", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  // Set before the first frame runs, since an operation that is allowed from the start activates
  // at the end of that frame.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  Frame();
  // One frame is enough to build the scene. Progress then rests at 0.9 for as long as activation
  // is withheld, so a loop waiting for isDone() would not end without setting the flag.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  Scene* gioco = SceneManager::GetSceneByName("Gioco");
  ASSERT_TRUE(gioco);
  EXPECT_FALSE(gioco->isLoaded);
  EXPECT_FALSE(SceneManager::SetActiveScene(*gioco)) << "a scene still loading cannot be active";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(TakeCalls().empty()) << "nothing of the held scene runs";
  // The held scene can be found by name, but its objects cannot.
  EXPECT_EQ(GameObject::Find("Arena"), nullptr);

  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(op->scene(), gioco);
  EXPECT_TRUE(gioco->isLoaded);
  EXPECT_EQ(TakeCalls(), (Strings{"arena.Awake", "arena.OnEnable", "score.Awake", "score.OnEnable"}));
  EXPECT_EQ(TakeEvents(), (Strings{"loaded Gioco additive"}));
  // An additive load leaves the active scene alone; it changes only through the explicit call
  // below.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_TRUE(SceneManager::SetActiveScene(*gioco));
  EXPECT_EQ(TakeEvents(), (Strings{"active Main -> Gioco"}));

  // Allowed from the start: done on the first frame's end, not at the call.
  auto now = SceneManager::LoadSceneAsync("Extra");
  EXPECT_FALSE(now->isDone());
  Frame();
  EXPECT_TRUE(now->isDone());
  // No mode was passed, so this is a Single load: Main and Gioco are both gone and only Extra is
  // left.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Extra");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, UnloadIsDoneAFrameLater) {
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  Frame();
  Frame();
  TakeEvents();
  TakeCalls();
  Ref<GameObject> popup(GameObject::Find("Popup"));
  ASSERT_TRUE(popup);
  auto op = SceneManager::UnloadSceneAsync("Extra");
  ASSERT_TRUE(op);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Extra"), op) << "asked twice: the same operation";
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(popup);
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(popup);
  EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(TakeCalls(), (Strings{"popup.OnDestroy"}));
  EXPECT_EQ(TakeEvents(), (Strings{"unloaded Extra"}));

  LogRecorder log;
  // Neither a scene that is no longer loaded nor the one holding the persistent objects can be
  // unloaded. Each refusal returns null and logs one line, which makes the 2 below.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Extra"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync(engine->dontDestroyScene()), nullptr);
  EXPECT_EQ(log.lines.size(), 2u) << log.All();

  // A scene that a Single load unloads first is not unloaded twice.
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  Frame();
  TakeEvents();
  SceneManager::LoadScene("Gioco");
  // Extra is already due to go because of the pending Single load. The request still gets an
  // operation that completes, but "unloaded Extra" may appear only once among the events.
  auto late = SceneManager::UnloadSceneAsync("Extra");
  ASSERT_TRUE(late);
  Frame();
  EXPECT_TRUE(late->isDone());
  EXPECT_EQ(TakeEvents(), (Strings{"unloaded Menu", "unloaded Extra", "active - -> Gioco", "loaded Gioco single"}));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, MissingAndBrokenScenesChangeNothing) {
  LogRecorder log(LogType::Error);
  EXPECT_EQ(SceneManager::LoadScene("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("no scene \"Nope\"")) << log.All();
  // Unlike the direct call, which returns null, the asynchronous one hands out an operation even
  // for an unknown name. It finishes without a scene, so callers have to check scene() after
  // isDone().
  auto op = SceneManager::LoadSceneAsync("Nope");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  Frame();
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->scene(), nullptr);

  const int scenes = SceneManager::sceneCount();
  try {
    SceneManager::LoadScene("Broken");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "Scenes/Broken.json: X: SceneTestProbe.target: no object \"Nowhere\"");
  }
  // A load that throws must not leave a half-built scene in the list.
  EXPECT_EQ(SceneManager::sceneCount(), scenes);
  assets.Write("Scenes/Renamed.json", R"({"name": "Other", "objects": []})");
  Engine other([&] {
    EngineOptions o;
    o.assetsDir = assets.dir();
    return o;
  }());
  try {
    SceneManager::LoadScene("Renamed");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "Scenes/Renamed.json: the scene is named \"Other\", not \"Renamed\" as its file");
  }
  auto broken = SceneManager::LoadSceneAsync("Broken");
  // Steps the second Engine directly, because Frame() would step the fixture's one. The direct
  // load of this scene throws to its caller; here the error is logged instead and the operation
  // still completes.
  other.Step(1.0 / 60);
  other.Step(1.0 / 60);
  EXPECT_TRUE(broken->isDone());
  EXPECT_EQ(broken->scene(), nullptr);
  EXPECT_TRUE(log.Contains("Scenes/Broken.json: X: SceneTestProbe.target")) << log.All();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // No probe may remain from the objects that were built before the bad reference was found.
  EXPECT_EQ(LiveProbes(), 0);
}

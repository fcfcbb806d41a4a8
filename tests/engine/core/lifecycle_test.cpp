/*
 * Checks the order and timing of component callbacks, scene switches, posted actions and game time
 * by stepping a real engine by hand. Recorder components append strings such as a.Awake to the
 * global gEvents, and the tests compare that log before and after Step. Creating, activating and
 * LoadScene take effect at once here, while Start, Update, deferred destruction and posted actions
 * wait for the next Step.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {
// Shared by the tests in this file, so the fixture empties it before each one; some tests also
// clear it midway to look at a single phase.
std::vector<std::string> gEvents;

struct Recorder : ComponentT<Recorder> {
  std::string id;
  Recorder() = default;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  void Awake() override { gEvents.push_back(id + ".Awake"); }
  void OnEnable() override { gEvents.push_back(id + ".OnEnable"); }
  void OnDisable() override { gEvents.push_back(id + ".OnDisable"); }
  void Start() override { gEvents.push_back(id + ".Start"); }
  void Update() override { gEvents.push_back(id + ".Update"); }
  void OnDestroy() override { gEvents.push_back(id + ".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  Engine engine;
};
}  // namespace

TEST_F(Lifecycle, AwakeAtCreationStartBeforeFirstUpdate) {
  Node* n = engine.sceneRoot()->CreateChild("n");
  n->AddComponent<Recorder>("a");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Step(0.016f);
  engine.Step(0.016f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, DetachedTreeWakesWhenAttachedAndActive) {
  auto tree = std::make_unique<Node>("tree");
  tree->AddComponent<Recorder>("root");
  Node* hidden = tree->CreateChild("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>("hidden");
  EXPECT_TRUE(gEvents.empty());  // nothing is live outside the world
  // Ownership moves to the scene and tree becomes null; hidden stays valid, since the nodes
  // themselves do not move.
  engine.sceneRoot()->AddChild(std::move(tree));
  // hidden is inactive, so even its Awake waits until it is first activated.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));
  gEvents.clear();
  hidden->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(Lifecycle, UpdateOnlyWhileActiveAndEnableDisablePairs) {
  Node* n = engine.sceneRoot()->CreateChild("n");
  auto* r = n->AddComponent<Recorder>("a");
  engine.Step(0.016f);
  gEvents.clear();
  n->SetActive(false);
  engine.Step(0.016f);
  n->SetActive(true);
  engine.Step(0.016f);
  r->SetEnabled(false);
  engine.Step(0.016f);
  // The second activation brings no new Awake or Start. Steps taken while inactive or disabled add
  // nothing, so the single Update comes from the Step after SetActive(true).
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Node* parent = engine.sceneRoot()->CreateChild("parent");
  parent->AddComponent<Recorder>("p");
  Node* child = parent->CreateChild("child");
  child->AddComponent<Recorder>("c");

  struct Killer : ComponentT<Killer> {
    Node* target = nullptr;
    void Update() override {
      if (target) target->Destroy();
      // Cleared after one use, because the killer lives on and the node is freed when this frame
      // ends.
      target = nullptr;
    }
  };
  engine.sceneRoot()->CreateChild("killer")->AddComponent<Killer>()->target = parent;
  engine.Step(0.016f);  // Start of everyone; the killer destroys the parent during its Update
  // The parent and the child still ran their Update this frame; then both were torn down.
  auto has = [](const std::string& e) {
    return std::find(gEvents.begin(), gEvents.end(), e) != gEvents.end();
  };
  EXPECT_TRUE(has("p.Update"));
  EXPECT_TRUE(has("c.Update"));
  EXPECT_TRUE(has("p.OnDisable"));
  EXPECT_TRUE(has("c.OnDestroy"));
  EXPECT_TRUE(has("p.OnDestroy"));
  EXPECT_EQ(engine.sceneRoot()->Find("parent"), nullptr);
  gEvents.clear();
  engine.Step(0.016f);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Lifecycle, DestroyingParentAndChildInOneFrameIsSafe) {
  Node* parent = engine.sceneRoot()->CreateChild("parent");
  Node* child = parent->CreateChild("child");
  child->AddComponent<Recorder>("c");
  // The child is queued on its own, destroyed again below, and also goes with its parent, yet its
  // OnDestroy must run once.
  child->Destroy();
  parent->Destroy();
  child->Destroy();  // twice is harmless
  engine.Step(0.016f);
  EXPECT_EQ(engine.sceneRoot()->childCount(), 0u);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "c.OnDestroy"), 1);
}

TEST_F(Lifecycle, ComponentDestroyRemovesOnlyIt) {
  Node* n = engine.sceneRoot()->CreateChild("n");
  auto* a = n->AddComponent<Recorder>("a");
  n->AddComponent<Recorder>("b");
  // Hides the component from lookups at once; it leaves the component list in the next Step, after
  // which the pointer is dead.
  a->Destroy();
  EXPECT_EQ(n->GetComponent<Recorder>()->id, "b");  // a destroyed component is no longer found
  engine.Step(0.016f);
  EXPECT_EQ(n->components().size(), 1u);
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "a.OnDestroy"), gEvents.end());
}

TEST_F(Lifecycle, SceneReplacementKeepsSurvivors) {
  // The empty braces are the loadSteps; the lambda builds a fresh tree when the scene is loaded.
  engine.RegisterScene("Home", {{}, [] {
                                  auto root = std::make_unique<Node>("Home");
                                  root->CreateChild("Canvas")->AddComponent<Recorder>("home");
                                  return root;
                                }});
  engine.RegisterScene("Main", {{}, [] {
                                  auto root = std::make_unique<Node>("Main");
                                  root->CreateChild("Canvas")->AddComponent<Recorder>("main");
                                  return root;
                                }});
  ASSERT_TRUE(engine.LoadScene("Home"));
  Node* manager = engine.sceneRoot()->CreateChild("Manager");
  manager->AddComponent<Recorder>("manager");
  // Moves the node out of the scene root, so replacing the scene does not reach it.
  manager->DontDestroyOnLoad();
  EXPECT_EQ(manager->parent(), engine.persistentRoot());
  engine.Step(0.016f);
  gEvents.clear();
  ASSERT_TRUE(engine.LoadScene("Main"));
  EXPECT_EQ(engine.activeSceneName(), "Main");
  // No Step lies between the load and these checks: outside a frame, LoadScene tears down the old
  // scene and wakes the new one before it returns.
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "home.OnDestroy"), gEvents.end());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "main.Awake"), gEvents.end());
  EXPECT_EQ(std::find(gEvents.begin(), gEvents.end(), "manager.OnDisable"), gEvents.end());
  EXPECT_EQ(engine.Find("Manager"), manager);
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  engine.Step(0.016f);
}

TEST_F(Lifecycle, BackgroundSceneLoadHoldsUntilReleased) {
  int loaded = 0;
  SceneDefinition def;
  for (int i = 0; i < 4; ++i) def.loadSteps.push_back([&] { ++loaded; });
  def.build = [] { return std::make_unique<Node>("Main"); };
  engine.RegisterScene("Main", def);
  auto load = engine.LoadSceneAsync("Main");
  ASSERT_NE(load, nullptr);
  // Set before the first Step, so the load cannot activate the scene before the flag is seen.
  load->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    engine.Step(0.016f);
    progress.push_back(load->progress());
  }
  EXPECT_EQ(loaded, 4);
  // One of four steps is done after the first frame: 0.9 * 1 / 4 = 0.225. The last 0.1 is kept for
  // the activation.
  EXPECT_FLOAT_EQ(progress[0], 0.225f);
  EXPECT_FLOAT_EQ(progress[5], 0.9f);  // held back at 0.9
  EXPECT_FALSE(load->isDone());
  EXPECT_NE(engine.activeSceneName(), "Main");
  load->allowSceneActivation = true;
  engine.Step(0.016f);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(engine.activeSceneName(), "Main");
}

TEST_F(Lifecycle, ActionsPostedFromOtherThreadsRunOnTheMainThread) {
  std::thread::id ranOn;
  std::thread worker([&] { engine.Post([&] { ranOn = std::this_thread::get_id(); }); });
  // After the join the action is surely queued, and a default id shows that it has not run yet.
  worker.join();
  EXPECT_TRUE(ranOn == std::thread::id());
  engine.Step(0.016f);
  EXPECT_TRUE(ranOn == std::this_thread::get_id());
}

TEST_F(Lifecycle, GameTimeAndFrameCount) {
  engine.timeScale = 0.5f;
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(engine.frameCount(), 2);
  // Two steps of 0.1 at half speed give 2 * 0.05 = 0.1 of game time, while the unscaled delta
  // stays 0.1.
  EXPECT_NEAR(engine.time(), 0.1, 1e-6);
  EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

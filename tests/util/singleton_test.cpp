/*
 * Covers three ways of having one instance of a class: a plain object made on first use, and two
 * kinds of component that live on a node of an Engine. Both component kinds take the one in the
 * scene, or else create one under the persistent root, which survives a change of scene. They
 * treat a second one differently: the korvex kind reports it and keeps the first, while in the
 * KorvexGames kind the later one destroys itself. The instance is remembered per class and not per
 * world, so the tests call ResetInstance to start clean.
 */
#include "util/singleton.hpp"

#include <gtest/gtest.h>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "util/games_singleton_component.hpp"
#include "util/manager.hpp"
#include "util/singleton_component.hpp"

using engine::LogType;

namespace {

struct Counter : korvex::Singleton<Counter> {
  // Counts constructions over the whole process and is not cleared by ResetInstance, so the test
  // compares it with the value it had before.
  static inline int made = 0;
  int value = 0;
  Counter() { ++made; }
};

struct PlainManager : korvex::Manager<PlainManager> {};
struct SetUpManager : korvex::Manager<SetUpManager> {
  bool ready = false;
  void Init() override { ready = true; }
};

TEST(PlainSingletons, OneInstanceUntilReset) {
  Counter::ResetInstance();
  int before = Counter::made;
  Counter::Instance().value = 5;
  EXPECT_EQ(Counter::Instance().value, 5);
  EXPECT_EQ(Counter::made, before + 1);
  Counter::ResetInstance();
  EXPECT_FALSE(Counter::HasInstance());
  EXPECT_EQ(Counter::Instance().value, 0);
  EXPECT_EQ(Counter::made, before + 2);

  korvex::IManager& plain = PlainManager::Instance();
  plain.Init();  // does nothing, harmlessly
  // Init is called through the interface to show that the manager's own override is reached.
  korvex::IManager& setUp = SetUpManager::Instance();
  setUp.Init();
  EXPECT_TRUE(SetUpManager::Instance().ready);
  SetUpManager::ResetInstance();
  // A new instance starts unprepared: making it does not call Init, so whoever resets a manager
  // has to call it again.
  EXPECT_FALSE(SetUpManager::Instance().ready);
}

// --- korvex::SingletonComponent ------------------------------------------------------------------------

struct RedThing : korvex::SingletonComponent<RedThing> {
  int awakened = 0;
  void Awake() override {
    // An override hides the base version, so the base Awake has to be called explicitly.
    SingletonComponent::Awake();
    ++awakened;
  }
};

class LockedSingleton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered full name is what appears in the created node's name and in the log messages
    // checked below.
    engine::ClassRegistry::Get().Register<RedThing>("util_tests", "Tests.Red.RedThing");
    RedThing::ResetInstance();
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    RedThing::ResetInstance();
    engine::Log::SetConsoleLevel(LogType::Information);
  }
};

TEST_F(LockedSingleton, TakesTheOneInTheScene) {
  engine::Engine world;
  RedThing* placed = world.sceneRoot()->CreateChild("Canvas")->CreateChild("Red")->AddComponent<RedThing>();
  EXPECT_EQ(RedThing::Instance(), placed);
  EXPECT_EQ(RedThing::Instance(), placed);
  // An empty persistent root shows that nothing was created beside the one in the scene.
  EXPECT_EQ(world.persistentRoot()->childCount(), 0u);
  EXPECT_EQ(placed->node()->parent()->name(), "Canvas");  // left where the scene put it
}

TEST_F(LockedSingleton, CreatesAPersistentOneNamedAfterTheClass) {
  engine::Engine world;
  world.sceneRoot()->CreateChild("Inactive")->SetActive(false);
  world.sceneRoot()->Find("Inactive")->AddComponent<RedThing>();  // not live: not taken
  RedThing* made = RedThing::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->node()->name(), "(singleton) Tests.Red.RedThing");
  EXPECT_EQ(made->node()->parent(), world.persistentRoot());
  // Creating it through Instance() has already woken it, exactly once, without a Step.
  EXPECT_EQ(made->awakened, 1);
  world.SetScene(std::make_unique<engine::Node>("Next"));
  // Destruction can wait until the next step, so the instance is checked only after one has run.
  world.Step(0.016f);
  EXPECT_EQ(RedThing::Instance(), made);
  EXPECT_FALSE(made->isDestroyed());
}

TEST_F(LockedSingleton, TwoInTheScenesIsReportedAndTheFirstKept) {
  engine::Engine world;
  RedThing* first = world.sceneRoot()->CreateChild("A")->AddComponent<RedThing>();
  world.sceneRoot()->CreateChild("B")->AddComponent<RedThing>();
  // The call still returns a usable instance; the duplicate only shows up as a message in the log.
  EXPECT_EQ(RedThing::Instance(), first);
  EXPECT_TRUE(engine::Log::HistoryContains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
      "scene might fix it."));
}

TEST_F(LockedSingleton, NothingIsCreatedOnceTheGameShutsDown) {
  {
    // The inner block ends the world while the class still remembers its instance, as happens when
    // the game quits.
    engine::Engine world;
    ASSERT_TRUE(RedThing::Instance());
  }  // the world and its singleton are destroyed
  // That the instance was destroyed is remembered beyond the world. From then on the answer is
  // null until ResetInstance clears it, even though the caller asks for an instance as usual.
  EXPECT_EQ(RedThing::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains(
      "[Singleton] Instance 'Tests.Red.RedThing' already destroyed on application quit. Won't create again - "
      "returning null."));
  // A new game starts clean.
  RedThing::ResetInstance();
  engine::Engine world;
  EXPECT_TRUE(RedThing::Instance());
}

// --- KorvexGames::Singleton::SingletonComponent ------------------------------------------------------------

struct AdThing : KorvexGames::Singleton::SingletonComponent<AdThing> {
  int setUps = 0;
  void Awake() override {
    // The base must run first, because it decides whether this component becomes the instance;
    // IsInstance() below depends on that. A duplicate returns early and never does its set-up, so
    // setUps stays 0 for it.
    SingletonComponent::Awake();
    if (!IsInstance()) return;
    ++setUps;
  }
};

// Deliberately never registered with the ClassRegistry, to test the name used in that case.
struct Unregistered : KorvexGames::Singleton::SingletonComponent<Unregistered> {};

class FoundOrCreated : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ClassRegistry::Get().Register<AdThing>("util_tests", "Tests.Ad.AdThing");
    AdThing::ResetInstance();
    Unregistered::ResetInstance();
    // Only the console is limited to errors. Warnings still reach the history, where the last test
    // looks for one.
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    AdThing::ResetInstance();
    engine::Log::SetConsoleLevel(LogType::Information);
  }
};

TEST_F(FoundOrCreated, CreatesANodeNamedAfterTheClassThatSurvivesSceneChanges) {
  engine::Engine world;
  // Asking whether there is an instance does not create one.
  EXPECT_FALSE(AdThing::IsInstantiated());
  AdThing* ad = AdThing::Instance();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(AdThing::IsInstantiated());
  // With an instance present, CreateInstance returns it and makes no second one.
  EXPECT_EQ(AdThing::CreateInstance(), ad);
  // The node gets the simple name, the part after the last dot of Tests.Ad.AdThing, where the
  // korvex kind uses the full name with a prefix.
  EXPECT_EQ(ad->node()->name(), "AdThing");
  EXPECT_EQ(ad->node()->parent(), world.persistentRoot());
  EXPECT_EQ(ad->setUps, 1);
  EXPECT_TRUE(engine::Log::HistoryContains("Create singleton object: AdThing"));
  world.SetScene(std::make_unique<engine::Node>("Next"));
  world.Step(0.016f);
  EXPECT_EQ(AdThing::Instance(), ad);

  // Without a registered name the class is known by its C++ name.
  Unregistered* other = Unregistered::Instance();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->node()->name(), "Unregistered");
}

TEST_F(FoundOrCreated, TheOneInTheSceneRegistersAndALaterOneDestroysItself) {
  engine::Engine world;
  engine::Node* holder = world.sceneRoot()->CreateChild("Managers");
  // The component registers itself as soon as it is added, so Instance() has nothing to create.
  // The whole node moves to the persistent root, along with anything else on it.
  AdThing* first = holder->AddComponent<AdThing>();
  EXPECT_EQ(AdThing::Instance(), first);
  EXPECT_EQ(holder->parent(), world.persistentRoot());  // marked to survive scene changes
  EXPECT_FALSE(engine::Log::HistoryContains("Create singleton object"));

  engine::Node* again = world.sceneRoot()->CreateChild("MoreManagers");
  AdThing* second = again->AddComponent<AdThing>();
  // The duplicate is still there to be read at this point: its destruction takes effect only in
  // the Step below.
  EXPECT_EQ(second->setUps, 0);
  world.Step(0.016f);
  EXPECT_TRUE(again->GetComponents<AdThing>().empty());
  // Only the component is removed; its node stays in the scene where it was.
  EXPECT_EQ(again->parent(), world.sceneRoot());
  EXPECT_EQ(AdThing::Instance(), first);
  EXPECT_EQ(first->setUps, 1);
}

TEST_F(FoundOrCreated, WithoutAGameItReportsThatItCannotCreate) {
  // No Engine exists in this test, so there is neither a scene to search nor a root to create
  // under. The result is null, with a warning for the search and an error for the creation.
  EXPECT_EQ(AdThing::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains("Can't find singleton object: Tests.Ad.AdThing"));
  EXPECT_TRUE(engine::Log::HistoryContains("Can't create singleton object: Tests.Ad.AdThing"));
  bool warned = false, erred = false;
  // HistoryContains looks only at the text, so this loop also checks that each message has the
  // right severity.
  for (auto& m : engine::Log::History()) {
    warned |= m.type == LogType::Warning && m.text == "Can't find singleton object: Tests.Ad.AdThing";
    erred |= m.type == LogType::Error && m.text == "Can't create singleton object: Tests.Ad.AdThing";
  }
  EXPECT_TRUE(warned && erred);
}

}  // namespace

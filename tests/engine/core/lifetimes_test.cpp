// What the frame loop keeps between the moment something is queued and the moment it is used: a node
// queued for destruction, a component waiting for its Start, a nested task. Each entry must notice that
// its object has gone meanwhile (these run under AddressSanitizer, which reports the old faults).
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/live_ptr.hpp"

using namespace engine;

namespace {

struct Counter : ComponentT<Counter> {
  int* starts = nullptr;
  int* destroys = nullptr;
  void Start() override {
    if (starts) ++*starts;
  }
  void OnDestroy() override {
    if (destroys) ++*destroys;
  }
};

// Runs `action` once, in its first Update.
struct OnFirstUpdate : ComponentT<OnFirstUpdate> {
  std::function<void()> action;
  void Update() override {
    if (auto a = std::move(action)) a();
    action = nullptr;
  }
};

std::unique_ptr<Node> FreshScene(const char* name) {
  auto root = std::make_unique<Node>(name);
  root->CreateChild("Canvas");
  return root;
}

class Lifetimes : public ::testing::Test {
 protected:
  Engine engine;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.f / 60);
  }
  void InFirstUpdate(std::function<void()> action) {
    engine.persistentRoot()->CreateChild("driver")->AddComponent<OnFirstUpdate>()->action = std::move(action);
  }
};

}  // namespace

TEST_F(Lifetimes, NodesAndComponentsDestroyedInAReplacedSceneAreLeftAlone) {
  // Destroyed, then their whole scene replaced in the same frame: the old scene is freed at the end of
  // the frame, before the destroy queues are read.
  engine.SetScene(FreshScene("Old"), "Old");
  Node* canvas = engine.Find("Canvas");
  Node* panel = canvas->CreateChild("Panel");
  int destroys = 0;
  panel->AddComponent<Counter>()->destroys = &destroys;
  auto* badge = canvas->CreateChild("Badge")->AddComponent<Counter>();
  badge->destroys = &destroys;
  InFirstUpdate([&] {
    panel->Destroy();
    badge->Destroy();
    engine.SetScene(FreshScene("New"), "New");
  });
  Frames(2);
  EXPECT_EQ(destroys, 2) << "OnDestroy once each, with the old scene";
  EXPECT_EQ(engine.activeSceneName(), "New");
  EXPECT_NE(engine.Find("Canvas"), nullptr);
}

TEST_F(Lifetimes, AComponentAddedAndDestroyedInOneUpdateNeverStarts) {
  Node* node = engine.sceneRoot()->CreateChild("n");
  int starts = 0, destroys = 0;
  InFirstUpdate([&] {
    auto* c = node->AddComponent<Counter>();
    c->starts = &starts;
    c->destroys = &destroys;
    c->Destroy();
  });
  Frames(3);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(destroys, 1);
  EXPECT_TRUE(node->components().empty());

  // The same with its node: enabled under a node that goes at the end of the frame.
  InFirstUpdate([&] {
    Node* doomed = engine.sceneRoot()->CreateChild("doomed");
    doomed->AddComponent<Counter>()->starts = &starts;
    doomed->Destroy();
  });
  Frames(3);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(engine.sceneRoot()->Find("doomed"), nullptr);
}

namespace {
struct Host : ComponentT<Host> {};

// Writes into its caller's frame every frame, as a nested task given a reference does.
Task CountInto(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame{};
  }
}
}  // namespace

TEST_F(Lifetimes, StoppingATaskStopsTheNestedTaskItAwaits) {
  auto* host = engine.sceneRoot()->CreateChild("host")->AddComponent<Host>();
  int seen = -1;
  auto outer = [&seen]() -> Task {
    int counter = 0;  // in the outer task's frame
    struct Report {
      int& from;
      int& to;
      ~Report() { to = from; }
    } report{counter, seen};
    co_await CountInto(counter);
  };
  TaskHandle handle = host->StartCoroutine(outer());
  Frames(2);
  EXPECT_EQ(engine.tasks().RunningCount(), 2u);
  handle.Stop();
  EXPECT_EQ(seen, 3) << "the outer frame went after the first step and two frames";
  EXPECT_EQ(engine.tasks().RunningCount(), 0u) << "the nested task went with it";
  Frames(3);  // a nested task left running would write into the freed frame here
  EXPECT_EQ(engine.tasks().RunningCount(), 0u);

  // Three deep, stopped from inside the innermost: it finishes its step, then all three go.
  std::vector<std::string> log;
  TaskHandle top;
  auto inner = [&]() -> Task {
    co_await NextFrame{};
    top.Stop();
    log.push_back("inner goes on to its next wait");
    co_await NextFrame{};
    log.push_back("inner resumed after the stop");
  };
  auto middle = [&]() -> Task {
    co_await inner();
    log.push_back("middle resumed after the stop");
  };
  auto outermost = [&]() -> Task {
    co_await middle();
    log.push_back("outer resumed after the stop");
  };
  top = host->StartCoroutine(outermost());
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"inner goes on to its next wait"}));
  EXPECT_FALSE(top.IsRunning());
  EXPECT_EQ(engine.tasks().RunningCount(), 0u);

  // Stopped from the nested task's very first step, before the parent has even suspended.
  log.clear();
  TaskHandle parent;
  auto first = [&]() -> Task {
    parent.Stop();
    co_await NextFrame{};
    log.push_back("nested resumed after the stop");
  };
  auto awaiting = [&]() -> Task {
    co_await NextFrame{};  // so that `parent` is set when the nested task starts
    co_await first();
    log.push_back("parent resumed after the stop");
  };
  parent = host->StartCoroutine(awaiting());
  Frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST(LivePtrTest, ReadsAsNullOnceItsObjectIsFreed) {
  auto owner = std::make_unique<Node>("owner");
  Node* child = owner->CreateChild("child");
  auto* component = child->AddComponent<Counter>();
  LivePtr<Node> node = child;
  LivePtr<Component> comp = component;
  EXPECT_EQ(node.get(), child);
  EXPECT_TRUE(node == child);
  EXPECT_FALSE(node.expired());
  owner.reset();
  EXPECT_EQ(node.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
  EXPECT_TRUE(node.expired());
  EXPECT_FALSE(LivePtr<Node>().expired()) << "an empty pointer never lived";
}

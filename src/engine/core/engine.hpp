#pragma once
// The running world and its frame loop. One Engine exists at a time (Engine::Current()); tests create
// one per test. Step(dt) runs one frame:
//   1. time advances (game time scaled by timeScale, real time from the real clock)
//   2. input: queued pointer events are hit-tested and dispatched
//   3. the main-thread action queue is drained (work handed back by other threads)
//   4. Start for components that have not started, then Update, then LateUpdate
//   5. tasks, 6. the frame systems (tweens, ...), 7. render
//   8. end of frame: tasks waiting for it, deferred destruction, end-of-frame hooks (the store commit)
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/live_ptr.hpp"
#include "engine/core/node.hpp"
#include "engine/core/task.hpp"
#include "engine/core/wake_signal.hpp"

namespace engine {

// A piece that ticks in the frame loop (tweens, particles, audio ...). Created on first use through
// Engine::System<T>() and owned by the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Tick(float deltaTime, float unscaledDeltaTime) = 0;
  // True while the system has something to advance in the next frame (a playing tween). A frame loop
  // that sleeps when nothing moves stays awake while any system is busy; unknown systems always are.
  virtual bool Busy() const { return true; }
};

// Draws the world; the render piece provides the window and offscreen backends.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void RenderFrame(const std::vector<Node*>& roots) = 0;
};

// Progress of a scene loaded in the background; the scene replaces the running one once its loading
// is done and activation is allowed.
class SceneLoad {
 public:
  float progress() const { return progress_; }  // 0..0.9 while loading, 1 once activated
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  size_t step_ = 0;
  float progress_ = 0;
  bool done_ = false;
};

// A scene: the work to prepare it (each step is one unit of background loading, such as reading a
// resource) and the builder of its node tree.
struct SceneDefinition {
  std::vector<std::function<void()>> loadSteps;
  std::function<std::unique_ptr<Node>()> build;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* Current();

  void Step(float deltaTime);

  // The world: the running scene's root and the root of the objects that survive scene changes.
  Node* sceneRoot() const { return sceneRoot_.get(); }
  Node* persistentRoot() const { return persistentRoot_.get(); }
  std::vector<Node*> roots() const { return {sceneRoot_.get(), persistentRoot_.get()}; }
  // Absolute lookup: a path from a root's children ("Canvas/Start"); the running scene first.
  Node* Find(std::string_view path) const;

  // Time.
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realtimeSinceStartup() const;
  long long frameCount() const { return frameCount_; }
  float timeScale = 1.f;
  int targetFrameRate = 60;
  // Tests replace the real clock (seconds since start).
  void SetRealTimeSource(std::function<double()> source) { realTime_ = std::move(source); }

  // Thread-safe: the action runs on the main thread in the next frame's action phase (and the wake
  // signal is notified, so a sleeping frame loop runs that frame).
  void Post(std::function<void()> action);
  // What worker-thread queues notify when they hand work to the main thread.
  const std::shared_ptr<WakeSignal>& wakeSignal() const { return wake_; }
  // Seconds of game-free waiting before the world needs another frame, at most `limit`: 0 while
  // something is pending or moving (queued input or actions, components to start, scene loads, busy
  // systems, tasks waiting a frame), else the time to the earliest task waiting on the clock. Tasks
  // waiting on a condition are checked on the frames that run anyway. What it cannot see (a component
  // polling the clock in Update, a picture that changed) is the frame loop's to add.
  double IdleTime(double limit) const;

  // Input.
  Input& input() { return input_; }
  void PostPointer(const PointerEvent& e) { input_.Post(e); }
  // Taps the centre of a node found by path: a pointer press and release handled in the next frame.
  bool Tap(std::string_view path);
  bool TapNode(const Node* node);

  // Tasks, systems, renderer, hooks.
  TaskScheduler& tasks() { return tasks_; }
  template <class T>
  T& System() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
      systemOrder_.push_back(std::make_unique<T>());
      it = systems_.emplace(typeid(T), systemOrder_.back().get()).first;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  Renderer* renderer() const { return renderer_.get(); }
  // Runs at the very end of every frame, in the order added.
  int AddEndOfFrameHook(std::function<void()> hook);
  void RemoveEndOfFrameHook(int id);

  // Scenes.
  void RegisterScene(const std::string& name, SceneDefinition definition);
  bool HasScene(const std::string& name) const;
  // Replaces the running scene now (objects marked DontDestroyOnLoad stay). False for an unknown name.
  bool LoadScene(const std::string& name);
  // Loads a scene over the next frames; null for an unknown name.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // Replaces the running scene with a given tree (tests and tools).
  void SetScene(std::unique_ptr<Node> root, std::string name = "Scene");

  // Deferred destruction (Node::Destroy, Component::Destroy). An entry whose object is freed before the
  // end of the frame (with a replaced scene, say) is skipped.
  void QueueDestroy(Node* node);
  void QueueDestroy(Component* component);
  // Destroys everything queued now (also runs at the end of every frame).
  void FlushDestroyed();

  // Components waiting for their Start (skipped if freed before it).
  void ScheduleStart(Component* component) { pendingStart_.emplace_back(component); }

 private:
  void RunComponents(int phase);
  void AdvanceSceneLoads();
  void ReplaceScene(std::unique_ptr<Node> root, const std::string& name);
  void DestroyTree(Node* node);

  std::unique_ptr<Node> sceneRoot_;
  std::unique_ptr<Node> persistentRoot_;
  double time_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  long long frameCount_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::function<double()> realTime_;

  std::shared_ptr<WakeSignal> wake_ = std::make_shared<WakeSignal>();
  mutable std::mutex actionsMutex_;
  std::vector<std::function<void()>> actions_;

  Input input_;
  TaskScheduler tasks_;
  std::map<std::type_index, EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> systemOrder_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::pair<int, std::function<void()>>> endHooks_;
  int nextHookId_ = 1;

  std::map<std::string, SceneDefinition> scenes_;
  std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
  std::string activeScene_;

  std::vector<std::unique_ptr<Node>> retired_;  // replaced scenes, freed at the end of the frame
  bool flushing_ = false;
  // The queues keep life-checked pointers: what they name may be freed before they are read.
  std::vector<LivePtr<Node>> destroyNodes_;
  std::vector<LivePtr<Component>> destroyComponents_;
  std::vector<LivePtr<Component>> pendingStart_;
  std::vector<LivePtr<Component>> updateList_;  // reused by the update phases
};

// Game-time shortcuts over the current engine (zero when there is none).
struct Time {
  static double time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();
  static long long frameCount();
};

}  // namespace engine

/*
 * Runs the world frame by frame and owns its node trees, tasks, systems and scenes. Step drives
 * everything in a fixed order, and callbacks may add, destroy or replace objects at nearly any
 * point in it. For that reason work is swapped out of its queue before it runs, components and
 * nodes are held through life-checked pointers, and memory is released in FlushDestroyed at the
 * end of the frame. Only the action queue is guarded by a mutex; the rest of the state has no lock
 * and belongs to the main thread.
 */
#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine() {
  if (gCurrent) Log::Warning("Engine: a second engine was created; it becomes the current one");
  gCurrent = this;
  Log::SetMainThread();
  sceneRoot_ = std::make_unique<Node>("SceneRoot");
  persistentRoot_ = std::make_unique<Node>("DontDestroyOnLoad");
  for (Node* root : roots()) {
    root->SetWorld(this);
    root->SetLiveRecursive(true);
  }
}

Engine::~Engine() {
  // Tear the world down with its callbacks while the engine is still whole.
  for (Node* root : roots()) root->SetLiveRecursive(false);
  for (Node* root : roots()) DestroyTree(root);
  tasks_.Clear();
  // systems_ holds plain pointers to objects owned by systemOrder_, so the map is emptied before
  // its targets are freed. The node trees go last, after their callbacks have run above.
  systems_.clear();
  systemOrder_.clear();
  renderer_.reset();
  sceneRoot_.reset();
  persistentRoot_.reset();
  // A newer engine may have taken over as the current one, and destroying this one must not clear
  // that.
  if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::Current() {
  return gCurrent;
}

double Engine::realtimeSinceStartup() const {
  if (realTime_) return realTime_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Engine::Post(std::function<void()> action) {
  {
    std::lock_guard lock(actionsMutex_);
    actions_.push_back(std::move(action));
  }
  // Notified after the lock is released, so a thread it wakes need not wait for actionsMutex_.
  wake_->Notify();
}

double Engine::IdleTime(double limit) const {
  if (limit <= 0) return 0;
  {
    std::lock_guard lock(actionsMutex_);
    if (!actions_.empty()) return 0;
  }
  if (input_.HasPending() || !pendingStart_.empty() || !sceneLoads_.empty()) return 0;
  for (const auto& system : systemOrder_)
    if (system->Busy()) return 0;
  return tasks_.IdleTime(time_, realtimeSinceStartup(), timeScale, limit);
}

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  unscaledDeltaTime_ = dt;
  // With dt 0.02 and timeScale 0.5, game time advances by 0.01 while the unscaled delta stays
  // 0.02.
  deltaTime_ = dt * timeScale;
  time_ += deltaTime_;
  ++frameCount_;

  Log::DeliverQueued();
  input_.Process(roots());

  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(actionsMutex_);
    // Swapped out under the lock and run without it: an action that calls Post would otherwise
    // lock the same mutex twice. What it posts waits for the next frame.
    actions.swap(actions_);
  }
  for (auto& a : actions) a();

  AdvanceSceneLoads();
  RunComponents(0);  // Start, Update
  tasks_.Tick();
  // Indexed because a Tick may create a system through System<T>(), which can reallocate the
  // vector. The new system then ticks in this same frame.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Tick(deltaTime_, unscaledDeltaTime_);
  RunComponents(1);  // LateUpdate
  if (renderer_) renderer_->RenderFrame(roots());

  tasks_.TickEndOfFrame();
  FlushDestroyed();
  for (size_t i = 0; i < endHooks_.size(); ++i) {
    auto hook = endHooks_[i].second;  // a copy: the hook may remove itself
    hook();
  }
}

namespace {
// Parents come before their children, and a node that is not live cuts off its whole subtree.
void CollectUpdatable(Node* node, std::vector<LivePtr<Component>>& out) {
  if (!node->isLive()) return;
  for (auto& c : node->components())
    if (c->enabled() && !c->isDestroyed()) out.emplace_back(c.get());
  for (auto& ch : node->children()) CollectUpdatable(ch.get(), out);
}
}  // namespace

void Engine::RunComponents(int phase) {
  if (phase == 0) {
    // Start: in the order the components became enabled, including ones enabled by another Start.
    std::vector<LivePtr<Component>> starting;
    // Each pass takes the whole queue, so a Start that schedules more components fills an empty
    // vector instead of the one being iterated. The loop ends when a pass adds nothing.
    while (!pendingStart_.empty()) {
      starting.clear();
      starting.swap(pendingStart_);
      for (auto& t : starting) {
        Component* c = t.get();
        // An entry that is disabled by now is dropped, not kept; SetEnabled schedules it again
        // when it is switched back on.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
      }
    }
  }
  // A snapshot of the live components (the callbacks may add and destroy); the member keeps its
  // capacity from frame to frame, and a nested Step (which nothing should do) simply makes its own.
  std::vector<LivePtr<Component>> list = std::move(updateList_);
  list.clear();
  for (Node* root : roots()) CollectUpdatable(root, list);
  for (auto& t : list) {
    Component* c = t.get();
    // Checked again at call time, since an earlier callback may have freed, disabled or destroyed
    // this one. A component first enabled during Update has not started, so it also gets no
    // LateUpdate until its Start has run next frame.
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (phase == 0)
      c->Update();
    else
      c->LateUpdate();
  }
  list.clear();
  updateList_ = std::move(list);
}

Node* Engine::Find(std::string_view path) const {
  // A match on the root itself is refused, so callers get only nodes below it.
  if (Node* n = sceneRoot_->Find(path); n && n != sceneRoot_.get()) return n;
  if (Node* n = persistentRoot_->Find(path); n && n != persistentRoot_.get()) return n;
  return nullptr;
}

bool Engine::TapNode(const Node* node) {
  if (!node || !node->isLive()) return false;
  Vec2 centre = node->WorldMatrix().Apply(node->rect().center());
  input_.Post({PointerEventType::Down, centre});
  input_.Post({PointerEventType::Up, centre});
  return true;
}

bool Engine::Tap(std::string_view path) {
  Node* node = Find(path);
  if (!node || !node->isLive()) {
    Log::Warning("tap: no active node at '" + std::string(path) + "'");
    return false;
  }
  return TapNode(node);
}

int Engine::AddEndOfFrameHook(std::function<void()> hook) {
  // Ids count up and are not reused, so removing with an old id leaves later hooks alone.
  int id = nextHookId_++;
  endHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Engine::RemoveEndOfFrameHook(int id) {
  std::erase_if(endHooks_, [id](auto& h) { return h.first == id; });
}

// --- scenes ----------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneDefinition definition) {
  scenes_[name] = std::move(definition);
}

bool Engine::HasScene(const std::string& name) const {
  return scenes_.count(name) > 0;
}

bool Engine::LoadScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("LoadScene: unknown scene '" + name + "'");
    return false;
  }
  // Runs every loading step in this call, then builds. The running scene is not touched until a
  // new root exists.
  for (auto& step : it->second.loadSteps) step();
  auto root = it->second.build ? it->second.build() : nullptr;
  if (!root) {
    Log::Error("scene '" + name + "' built nothing; the running scene stays");
    return false;
  }
  ReplaceScene(std::move(root), name);
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (!scenes_.count(name)) {
    Log::Error("LoadSceneAsync: unknown scene '" + name + "'");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  // The engine and the caller share this object, which is how the caller can clear
  // allowSceneActivation while the load is under way.
  sceneLoads_.push_back(load);
  return load;
}

void Engine::AdvanceSceneLoads() {
  for (size_t i = 0; i < sceneLoads_.size(); ++i) {
    // A copy of the shared pointer, because a step or a builder may call LoadSceneAsync and
    // reallocate sceneLoads_.
    auto load = sceneLoads_[i];
    auto it = scenes_.find(load->name_);
    if (it == scenes_.end()) {
      load->done_ = true;
      continue;
    }
    auto& steps = it->second.loadSteps;
    if (load->step_ < steps.size()) {
      steps[load->step_++]();  // one unit of loading per frame
      // With three steps the progress reads 0.3, 0.6 and 0.9 on successive frames; the build waits
      // for the frame after the last step.
      load->progress_ = 0.9f * static_cast<float>(load->step_) / static_cast<float>(steps.size());
      continue;
    }
    load->progress_ = 0.9f;
    if (!load->allowSceneActivation) continue;
    if (it->second.build) ReplaceScene(it->second.build(), load->name_);
    load->progress_ = 1.f;
    load->done_ = true;
  }
  std::erase_if(sceneLoads_, [](auto& l) { return l->done_; });
}

void Engine::SetScene(std::unique_ptr<Node> root, std::string name) {
  ReplaceScene(std::move(root), name);
}

void Engine::ReplaceScene(std::unique_ptr<Node> root, const std::string& name) {
  if (!root) {
    Log::Error("scene '" + name + "' built nothing; the running scene stays");
    return;
  }
  std::unique_ptr<Node> old = std::move(sceneRoot_);
  // The old tree stops being live before DestroyTree, which expects that.
  old->SetLiveRecursive(false);
  DestroyTree(old.get());
  // The old tree may still be referenced by this frame's callbacks: free it after the frame.
  Node* raw = old.release();
  sceneRoot_ = std::move(root);
  // Set before the new tree goes live, so callbacks triggered by that read the new scene's name.
  activeScene_ = name;
  sceneRoot_->SetWorld(this);
  sceneRoot_->SetLiveRecursive(true);
  retired_.emplace_back(raw);
}

// --- destruction -------------------------------------------------------------------------------------

void Engine::QueueDestroy(Node* node) {
  destroyNodes_.emplace_back(node);
}

void Engine::QueueDestroy(Component* component) {
  // Flagged at once, so isActiveAndEnabled turns false and the frame loop skips it, while the
  // object itself stays valid until the flush.
  component->destroyed_ = true;
  destroyComponents_.emplace_back(component);
}

void Engine::DestroyTree(Node* node) {
  // Called once the subtree is no longer live: OnDestroy for every component that woke up.
  node->destroyed_ = true;
  for (auto& c : node->components()) {
    tasks_.StopHost(c.get());
    // A component that never woke gets no OnDestroy, and destroyedCalled_ keeps one reached by two
    // routes from getting it twice.
    if (c->awoken_ && !c->destroyedCalled_) {
      c->destroyedCalled_ = true;
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
  for (size_t i = 0; i < node->childCount(); ++i) DestroyTree(node->child(i));
}

void Engine::FlushDestroyed() {
  // A callback below may call this again. The inner call returns, and the outer loop picks up
  // whatever was queued meanwhile.
  if (flushing_) return;
  flushing_ = true;
  // The replaced scenes go first; what the queues hold of them reads as gone.
  retired_.clear();
  while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
    std::vector<LivePtr<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& t : comps) {
      Component* c = t.get();
      if (!c || !c->node_) continue;
      Node* owner = c->node_;
      tasks_.StopHost(c);
      if (c->activeCalled_) {
        c->activeCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_ && !c->destroyedCalled_) {
        c->destroyedCalled_ = true;
        c->OnDestroy();
      }
      auto& list = owner->components_;
      // The node owns its components, so this erase frees c; it must not be used afterwards.
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }

    std::vector<LivePtr<Node>> nodes;
    nodes.swap(destroyNodes_);
    // A node whose ancestor is also going is freed with it.
    std::vector<LivePtr<Node>> tops;
    for (auto& t : nodes) {
      Node* n = t.get();
      if (!n) continue;
      bool covered = false;
      // If a parent and its child are both queued and the parent is flagged destroyed, only the
      // parent enters tops. The search through tops drops a node queued twice.
      for (Node* p = n->parent_; p; p = p->parent_)
        if (p->destroyed_) covered = true;
      if (!covered && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(t);
    }
    for (auto& t : tops) {
      Node* n = t.get();
      // Read again because the callbacks of an earlier tree may have freed this node. The two
      // world roots are never destroyed here.
      if (!n || n == sceneRoot_.get() || n == persistentRoot_.get()) continue;
      auto owned = n->DetachFromParent();
      if (!owned) continue;
      // The callbacks run while the detached tree still exists whole; the reset then frees it.
      DestroyTree(owned.get());
      owned.reset();
    }
  }
  flushing_ = false;
}

// --- Time ------------------------------------------------------------------------------------------------

double Time::time() {
  // Looked up on each call, so once a second engine is constructed these shortcuts report its
  // clock.
  return Engine::Current() ? Engine::Current()->time() : 0;
}
float Time::deltaTime() {
  return Engine::Current() ? Engine::Current()->deltaTime() : 0;
}
float Time::unscaledDeltaTime() {
  return Engine::Current() ? Engine::Current()->unscaledDeltaTime() : 0;
}
double Time::realtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->realtimeSinceStartup() : 0;
}
long long Time::frameCount() {
  return Engine::Current() ? Engine::Current()->frameCount() : 0;
}

}  // namespace engine

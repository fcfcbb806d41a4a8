/*
 * Moves a component through its lifecycle when it is switched on, switched off or destroyed, and
 * passes its coroutines to the scheduler of the world its node belongs to. The private flags
 * record which hooks have run, and the engine's frame loop reads and updates the same flags.
 * Without a world, destruction only sets a flag.
 */
#include "engine/core/component.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

Component::~Component() = default;

void Component::Load(const nlohmann::json& properties) {
  LoadDeclared(*this, properties);
}

std::vector<std::string_view> Component::DifferingProperties(const Component&) const {
  return {};
}

void Component::FinishClone(const Component& source, Component& copy) {
  copy.enabled_ = source.enabled_;
  copy.OnCloned(source);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || !node_->isLive() || destroyed_) return;
  if (enabled && !activeCalled_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    activeCalled_ = true;
    OnEnable();
    // Toggling before the first frame can queue a component twice; the engine checks started_, so
    // Start still runs once.
    if (!started_ && node_->world_) node_->world_->ScheduleStart(this);
  } else if (!enabled && activeCalled_) {
    activeCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return node_ && node_->isLive() && enabled_ && !destroyed_;
}

void Component::Destroy() {
  if (destroyed_) return;
  if (node_ && node_->world_) {
    node_->world_->QueueDestroy(this);
  } else {
    destroyed_ = true;  // detached: it simply stops counting; the node frees it
  }
}

TaskHandle Component::StartCoroutine(Task task) {
  Engine* world = node_ ? node_->world_ : nullptr;
  if (!world || !node_->isLive()) {
    Log::Warning("StartCoroutine: the node '" + (node_ ? node_->Path() : std::string("?")) +
                 "' is not active; the task was not started");
    return {};
  }
  return world->tasks().Start(this, std::move(task));
}

void Component::StopCoroutine(const TaskHandle& handle) {
  handle.Stop();
}

void Component::StopAllCoroutines() {
  if (node_ && node_->world_) node_->world_->tasks().StopHost(this);
}

}  // namespace engine

/*
 * Turns the store's save-failure callbacks into one pending flag that Show later spends on a
 * toast.
 */
#include "app/save_notice.hpp"

#include "engine/core/log.hpp"
#include "windows/bubble_manager.hpp"

namespace app {

SaveNotice::SaveNotice(engine::KeyValueStore& store) : store_(store) {
  store_.SetSaveListener(this);
}

SaveNotice::~SaveNotice() {
  // The store outlives this object and must not keep a pointer to it.
  store_.SetSaveListener(nullptr);
}

void SaveNotice::OnSavingFailed(const std::string& reason) {
  engine::Log::Warning("progress cannot be saved (" + reason + "); the player is told");
  waiting_ = true;
}

void SaveNotice::OnSavingResumed() {
  engine::Log::Info("progress is saved again");
  waiting_ = false;
}

void SaveNotice::Show() {
  // Without a bubble manager the flag stays set, so a later call tries again.
  if (!waiting_ || !BubbleManager::Instance) return;
  BubbleManager::Instance->ShowTips(kText);
  waiting_ = false;
}

}  // namespace app

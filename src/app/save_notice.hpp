#pragma once
// Tells the player with a toast that progress cannot be saved (the disk is full): once when saving
// stops, and again only if it stops again after having worked in between. The store keeps the changes
// and writes them when space returns. A notice that comes before any toast exists (the first frames)
// waits for one: Show() runs at the end of every frame, after the commit.
#include <string>

#include "engine/store/kv_store.hpp"

namespace app {

class SaveNotice final : public engine::KeyValueStore::SaveListener {
 public:
  static constexpr const char* kText = "存储空间不足，进度暂时无法保存";

  // Listens to `store` until destroyed.
  explicit SaveNotice(engine::KeyValueStore& store);
  ~SaveNotice();
  SaveNotice(const SaveNotice&) = delete;
  SaveNotice& operator=(const SaveNotice&) = delete;

  void OnSavingFailed(const std::string& reason) override;
  void OnSavingResumed() override;
  // Shows the waiting notice once the toast is there.
  void Show();

 private:
  engine::KeyValueStore& store_;
  bool waiting_ = false;
};

}  // namespace app

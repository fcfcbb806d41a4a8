// The toast that tells the player progress cannot be saved: on the main screen, with the store on a
// disk that refuses every new byte, then given space again, then full again.
#include "app/save_notice.hpp"

#include "engine/store/quota_vfs.hpp"
#include "flow/game_fixture.hpp"
#include "windows/bubble_manager.hpp"

namespace flow_test {
namespace {

using SaveNoticeTest = GameFixture;

TEST_F(SaveNoticeTest, AFullDiskIsToldOnceEachTimeSavingStops) {
  const fs::path file = store.File();
  store.Close();
  {
    test::QuotaVfs disk(1 << 30);
    ASSERT_TRUE(store.Open(file));  // now on the small disk
    app::SaveNotice notice(store);
    // As the program does: after the frame's commit.
    world->AddEndOfFrameHook([&notice] { notice.Show(); });
    OpenMainScene();
    EXPECT_EQ(Toast(), "");

    disk.SetQuota(0);
    store.SetString("replay", std::string(300000, 'r'));  // more than the files hold
    Frames(1);
    EXPECT_EQ(Toast(), app::SaveNotice::kText);
    BubbleManager::Instance->ShowTips("别的提示");
    for (int i = 0; i < 60; ++i) {
      store.SetInt("frame", i);
      Frames(1);
    }
    EXPECT_EQ(Toast(), "别的提示") << "told once, not at every failed commit";
    EXPECT_TRUE(store.HasPendingChanges());

    disk.Unlimited();
    Frames(1);
    EXPECT_FALSE(store.HasPendingChanges()) << "everything is written when space returns";
    disk.SetQuota(0);
    store.SetString("replay2", std::string(1000000, 'r'));  // more than the log now holds
    Frames(1);
    EXPECT_EQ(Toast(), app::SaveNotice::kText) << "stopping again is told again";

    disk.Unlimited();
    root.reset();  // the run, and its frame hook, go before the notice
    world = nullptr;
    store.Close();
  }
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("frame"), 59);
  EXPECT_EQ(store.GetString("replay2").size(), 1000000u);
}

}  // namespace
}  // namespace flow_test

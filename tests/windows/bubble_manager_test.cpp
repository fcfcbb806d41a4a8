// The toast: sizing to the screen, the 2 s rise, and a new toast replacing the one on screen.
#include "windows/bubble_manager.hpp"

#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "ui_fixture.hpp"

namespace ui_test {
namespace {

class BubbleManagerTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // 1283 / 5 and 1283 / 4 are not whole: the toast's heights use integer division.
    engine::Platform::SetScreenSize(720, 1283);
    // Made only after the screen size is set, because the first test expects sizes derived from it
    // without any further call.
    toast = AddToast();
    // A fatal failure in SetUp skips the test body, so the tests use toast without checking it
    // again.
    ASSERT_TRUE(toast);
  }
  float Height() const { return toast->tipsBG->node()->localPosition().y; }
  // True only when both nodes are active. Its negation would hold with just one of them hidden,
  // which is why the rise test checks each node at the end.
  bool Shown() const { return toast->tipsBG->node()->activeSelf() && toast->tipsText->node()->activeSelf(); }

  BubbleManager* toast = nullptr;
};

TEST_F(BubbleManagerTest, StartsHiddenAndSizedToTheScreen) {
  EXPECT_EQ(BubbleManager::Instance, toast);
  EXPECT_FALSE(toast->tipsBG->node()->activeSelf());
  EXPECT_FALSE(toast->tipsText->node()->activeSelf());
  EXPECT_FLOAT_EQ(toast->tipsBG->node()->size().x, 576.f);   // 80 % of 720
  // Unlike the heights, this keeps its fraction: 1283 * 0.05 = 64.15.
  EXPECT_FLOAT_EQ(toast->tipsBG->node()->size().y, 64.15f);  // 5 % of 1283
}

TEST_F(BubbleManagerTest, RisesForTwoSecondsThenHides) {
  toast->ShowTips("体力不足");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->tipsText->text(), "体力不足");
  // 256.6 loses its fraction before the sign is applied.
  EXPECT_FLOAT_EQ(Height(), -256.f);  // -(1283 / 5)
  // Halfway through, the height is only bounded by both ends, so the shape of the motion is left
  // open.
  Run(1.f);
  EXPECT_TRUE(Shown());
  EXPECT_GT(Height(), -256.f);
  EXPECT_LT(Height(), 320.f);
  // 1.98 s in total, just short of the end; the next step reaches 2.01 s and crosses it.
  Run(0.98f);
  EXPECT_TRUE(Shown());
  Run(0.03f);
  EXPECT_FALSE(toast->tipsBG->node()->activeSelf());
  EXPECT_FALSE(toast->tipsText->node()->activeSelf());
  EXPECT_FLOAT_EQ(Height(), 320.f);  // 1283 / 4
}

TEST_F(BubbleManagerTest, ANewToastReplacesTheOneOnScreen) {
  toast->ShowTips("视频还没准备好，请稍后再试");
  Run(1.5f);
  toast->ShowNoEnoughMoney();
  EXPECT_EQ(toast->tipsText->text(), "元宝不足");
  EXPECT_FLOAT_EQ(Height(), -256.f) << "starts again from the bottom at once";
  Run(1.f);  // the first toast's end has passed: it must not hide the second one
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->tipsText->text(), "元宝不足");
  // The second toast is now 2.05 s old. Its time counts from its own start, not from the first
  // one's, 3.55 s ago.
  Run(1.05f);
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(Height(), 320.f);
}

TEST_F(BubbleManagerTest, ASecondToastLayerReplacesTheFirst) {
  engine::Node* first = toast->node();
  BubbleManager* second = AddToast();
  ASSERT_TRUE(second);
  EXPECT_EQ(BubbleManager::Instance, second);
  // Already marked before any frame has run; the old pointer is not used again once one has.
  EXPECT_TRUE(first->isDestroyed());
  Run(1.f / 60.f);
  EXPECT_EQ(BubbleManager::Instance, second) << "the old one's end leaves the new one in place";
  second->ShowTips("网络连接失败!");
  EXPECT_TRUE(second->tipsBG->node()->activeSelf());
}

}  // namespace
}  // namespace ui_test

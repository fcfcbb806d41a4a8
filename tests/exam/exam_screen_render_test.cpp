// The exam screen and its tips window drawn offscreen from the shipped templates and art: a run played
// to a win by the autoplay bot and one that fails and revives, with pictures of the entry screen, a
// question growing in, the win panel and the fail panel.
#include <cmath>

#include "engine/render/offscreen_renderer.hpp"
#include "exam_fixture.hpp"

namespace exam_test {
namespace {

bool Near(engine::Color a, engine::Color b, float tolerance = 30.f / 255.f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

std::string Describe(engine::Color c) {
  return fmt::format("({:.0f}, {:.0f}, {:.0f})", c.r * 255, c.g * 255, c.b * 255);
}

class ExamScreenRender : public ExamFixture {
 protected:
  void SetUp() override {
    ExamFixture::SetUp();
    auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{1080, 1920}, 0.5f);
    picture = renderer.get();
    world->SetRenderer(std::move(renderer));
  }
  // A point of a node in canvas units: (fx, fy) of its rectangle from the bottom-left corner.
  static engine::Vec2 At(const engine::Node* node, float fx, float fy) {
    engine::Vec2 corners[4];
    node->GetWorldCorners(corners);
    return corners[0] + (corners[2] - corners[0]) * engine::Vec2{fx, fy};
  }
  engine::Color Pixel(const engine::Node* node, float fx, float fy) const {
    return picture->ReadCanvas(At(node, fx, fy));
  }
  void Save(const std::string& name) const {
    ASSERT_TRUE(picture->SavePNG(std::string(IDIOM_BINARY_DIR) + "/" + name + ".png"));
  }
  engine::OffscreenRenderer* picture = nullptr;
};

TEST_F(ExamScreenRender, AWholeRunToAWin) {
  Build(false);
  screen->Show();  // the first entry of the day opens the reward preview
  Run(0.7f);
  Save("exam_reward_preview");
  Tap(Tips()->RewardPreviewBtn);
  Run(0.4f);
  Save("exam_entry");
  const engine::Color paper = engine::Color::Hex("#F4E9D3");
  const engine::Color lacquer = Pixel(screen->StartExam->node(), 0.12f, 0.5f);
  EXPECT_GT(lacquer.r, lacquer.g + 0.4f) << Describe(lacquer);

  Start();
  for (int k = 0; k < 4; ++k) Answer(true);
  ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }, 3.f));
  Answer(true);
  Run(0.45f);  // the pulses of a right answer are done, the cells are jade
  Save("exam_right_answer");
  EXPECT_TRUE(Near(Pixel(exam->examGridS[0]->node(), 0.2f, 0.5f), engine::Color::Hex("#2E8B57")))
      << Describe(Pixel(exam->examGridS[0]->node(), 0.2f, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return exam->curProgress >= 5; }, 2.f));
  Run(0.25f);  // the next question grows in
  Save("exam_question");
  ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }, 2.f));
  Run(0.2f);
  // The blank is bright with a gold rim; the progress bar is jade up to 5/21.
  const engine::Color blank = Pixel(exam->curSelect->node(), 0.5f, 0.945f);
  EXPECT_GT(blank.r, blank.b + 0.2f) << Describe(blank);
  EXPECT_TRUE(Near(Pixel(exam->progress->node(), 0.1f, 0.5f), engine::Color::Hex("#2E8B57"), 60.f / 255.f))
      << Describe(Pixel(exam->progress->node(), 0.1f, 0.5f));
  EXPECT_FALSE(Near(Pixel(exam->progress->node(), 0.6f, 0.5f), engine::Color::Hex("#2E8B57"), 60.f / 255.f));

  for (int k = 5; k < 21; ++k) Answer(true);
  ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 3.f));
  Run(0.7f);
  Save("exam_win");
  EXPECT_EQ(Label(exam->progressText), "21/21题");
  engine::Node* paperPoint = Tips()->WindowContent;
  EXPECT_TRUE(Near(Pixel(paperPoint, 0.2f, 0.62f), paper, 40.f / 255.f))
      << Describe(Pixel(paperPoint, 0.2f, 0.62f));
  Tap(Tips()->DoubleCollectBtn);
  Run(0.4f);
  EXPECT_FALSE(TipsShown());
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

TEST_F(ExamScreenRender, AFailedRunRevivesAndGoesOn) {
  Build();
  Start();
  for (int k = 0; k < 2; ++k) Answer(true);
  Answer(false);
  Run(0.3f);
  Save("exam_wrong_answer");
  EXPECT_TRUE(Near(Pixel(exam->examGridS[1]->node(), 0.15f, 0.5f), engine::Color::Hex("#E9B7A8")))
      << Describe(Pixel(exam->examGridS[1]->node(), 0.15f, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 2.f));
  Run(0.7f);
  Save("exam_fail");
  Tap(Tips()->Revive);
  Run(0.5f);
  EXPECT_FALSE(TipsShown());
  EXPECT_EQ(Label(exam->progressText), "2/21题");
  Answer(true);
  ASSERT_TRUE(RunUntil([&] { return exam->curProgress >= 3; }, 2.f));
  EXPECT_TRUE(exam->startCountDown);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

TEST_F(ExamScreenRender, TheExitAndOnlineRewardPanels) {
  Build();
  GameplayConstants::IsExam = true;
  Tap(screen->Home);
  Run(0.7f);
  Save("exam_exit");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"ExitExam"});
  Tap(Tips()->CancelBtn);
  Run(0.4f);
  main->OnlineRewardCount = 3;
  TipsWindowData record;
  record.type = TipsType::OnlineReward;
  windows->ShowWindow(WindowType::TipsWindow, &record);
  Run(0.7f);
  Save("exam_online_reward");
  const engine::Color chest =
      Pixel(Tips()->node()->Find("WindowContent/Contents/OnlineReward/Box"), 0.5f, 0.5f);
  EXPECT_GT(chest.r, chest.b + 0.3f) << Describe(chest);
  EXPECT_EQ(Label(Tips()->OnlineRewardCount), "今日剩余领取次数：3");
}

}  // namespace
}  // namespace exam_test

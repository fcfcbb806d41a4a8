// The recycled list: how many rows it makes, which entries they show as the view or the bar moves, and
// re-opening, clamping and jumping to an entry.
#include "windows/ui_scroll_control.hpp"

#include <map>

#include "engine/render/image.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "ui_fixture.hpp"

namespace ui_test {
namespace {

class ScrollListTest : public UiFixture {
 protected:
  // A list view of the given visible height (1000 wide) with a scroll bar beside it, and a row template.
  void Build(float viewHigh) {
    engine::Node* view = canvas->CreateChild("List");
    view->SetSizeDelta({1000, viewHigh});
    rect = view->AddComponent<engine::ScrollRect>();
    rect->movementType = engine::ScrollMovementType::Unrestricted;
    rect->inertia = false;
    engine::Node* viewport = view->CreateChild("Viewport");
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->AddComponent<engine::RectMask2D>();
    auto* catcher = viewport->AddComponent<engine::Image>();  // drags and the wheel on empty space
    catcher->SetColor({0, 0, 0, 0});
    catcher->SetRaycastTarget(true);
    engine::Node* content = viewport->CreateChild("Content");
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, viewHigh});
    engine::Node* barNode = view->CreateChild("Scrollbar");
    barNode->SetAnchors({1, 0}, {1, 1});
    barNode->SetSizeDelta({20, 0});
    engine::Node* handle = barNode->CreateChild("Sliding Area")->CreateChild("Handle");
    handle->AddComponent<engine::Image>();
    bar = barNode->AddComponent<engine::Scrollbar>();
    bar->SetDirection(engine::ScrollbarDirection::TopToBottom);
    list = view->AddComponent<UIScrollControl>();
    list->scroll_bar = bar;
    rowTemplate = std::make_unique<engine::Node>("Row");
    rowTemplate->SetSizeDelta({900, 140});
    rowTemplate->CreateChild("Label")->AddComponent<engine::Text>();
    rowTemplate->SetActive(false);
  }

  void Open(int count, float high = 150) {
    shown.clear();
    list->OpenControl(rowTemplate.get(), count, high, [this](int i, engine::Node* row) {
      shown[row] = i;
      row->Find("Label")->GetComponent<engine::Text>()->SetText(std::to_string(i));
    });
  }

  // The entry each row object shows, in screen order.
  std::vector<int> Entries() {
    std::vector<int> out;
    for (auto& child : list->all_child_list) out.push_back(shown[child->go]);
    return out;
  }
  engine::Node* Content() { return rect->content(); }
  void ScrollContentTo(float y) {
    Content()->SetAnchoredPosition({0, y});
    world->Step(1.f / 60);
  }

  engine::ScrollRect* rect = nullptr;
  engine::Scrollbar* bar = nullptr;
  UIScrollControl* list = nullptr;
  std::unique_ptr<engine::Node> rowTemplate;
  std::map<engine::Node*, int> shown;
};

TEST_F(ScrollListTest, AShortListMakesOneRowPerEntryAndNoScrollBar) {
  Build(750);  // room for 5 rows
  Open(3);
  ASSERT_EQ(list->all_child_list.size(), 3u);
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(bar->node()->activeSelf());
  EXPECT_EQ(Content()->size().y, 750) << "the content is at least the visible area";
  // Entry 0 at the top of the content, the next ones a row height lower; rows are the view's width - 20.
  EXPECT_EQ(list->all_child_list[0]->go->anchoredPosition().y, (750 - 150) / 2.f);
  EXPECT_EQ(list->all_child_list[1]->go->anchoredPosition().y, (750 - 150) / 2.f - 150);
  EXPECT_EQ(list->all_child_list[0]->go->size(), engine::Vec2(980, 140));
  EXPECT_EQ(list->all_child_list[2]->go->name(), "cell_3");
  EXPECT_TRUE(list->all_child_list[2]->go->activeSelf());
}

TEST_F(ScrollListTest, ALongListMakesTheVisibleRowsPlusOneAndFollowsTheView) {
  Build(900);
  Open(33);
  ASSERT_EQ(list->all_child_list.size(), 7u) << "900 / 150 = 6, + 1";
  EXPECT_TRUE(bar->node()->activeSelf());
  EXPECT_EQ(Content()->size().y, 33 * 150);
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  ScrollContentTo(3 * 150 + 70);  // three and a half rows down
  EXPECT_EQ(list->cur_index, 3);
  EXPECT_EQ(Entries(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list->all_child_list[0]->go->anchoredPosition().y, (33 * 150 - 150) / 2.f - 3 * 150);
  EXPECT_NEAR(bar->value(), 520.f / (33 * 150 - 900), 1e-4) << "the bar follows the view";

  // Past the end the first entry is clamped: the last row never goes beyond entry 32.
  ScrollContentTo(100000);
  EXPECT_EQ(list->cur_index, 33 - 7);
  EXPECT_EQ(Entries().back(), 32);
  ScrollContentTo(-5000);
  EXPECT_EQ(list->cur_index, 0);

  // Dragging the bar moves the content: half way is half of (33 x 150 - 900).
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(Content()->anchoredPosition().y, (33 * 150 - 900) * 0.5f);
  EXPECT_EQ(list->cur_index, 13);
  world->Step(1.f / 60);
  EXPECT_EQ(list->cur_index, 13) << "the view's echo changes nothing";
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
}

TEST_F(ScrollListTest, TheWheelAndDraggingScrollTheRows) {
  Build(900);  // the view is centred on the screen: (540, 960)
  Open(33);
  // Five notches down of 60 units: two rows down.
  world->PostPointer({engine::PointerEventType::Scroll, {540, 960}, -5});
  world->Step(1.f / 60);
  world->Step(1.f / 60);
  EXPECT_EQ(Content()->anchoredPosition().y, 300);
  EXPECT_EQ(list->cur_index, 2);
  EXPECT_EQ(Entries().front(), 2);
  // Dragging up by 460 more moves the content with the pointer.
  world->PostPointer({engine::PointerEventType::Down, {540, 700}});
  world->Step(1.f / 60);
  for (float y = 700; y <= 1160; y += 46) {
    world->PostPointer({engine::PointerEventType::Move, {540, y}});
    world->Step(1.f / 60);
  }
  world->PostPointer({engine::PointerEventType::Up, {540, 1160}});
  world->Step(1.f / 60);
  world->Step(1.f / 60);
  EXPECT_NEAR(Content()->anchoredPosition().y, 760, 1);
  EXPECT_EQ(list->cur_index, 5);
  EXPECT_EQ(Entries(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(ScrollListTest, ReopeningDestroysTheOldRowsAndStartsAtTheTop) {
  Build(900);
  Open(33);
  ScrollContentTo(2000);
  ASSERT_GT(list->cur_index, 0);
  std::vector<engine::Node*> old;
  for (auto& child : list->all_child_list) old.push_back(child->go);
  Open(4);
  EXPECT_EQ(list->cur_index, 0);
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Content()->anchoredPosition().y, 0);
  EXPECT_FALSE(bar->node()->activeSelf());
  for (engine::Node* n : old) EXPECT_TRUE(n->isDestroyed());
  world->Step(1.f / 60);
  EXPECT_EQ(Content()->childCount(), 4u) << "the old rows are gone after the frame";
  EXPECT_EQ(list->cur_index, 0);
}

TEST_F(ScrollListTest, MoveToIndexScrollsOnlyPastTheFifthEntry) {
  Build(900);
  Open(33);
  list->MoveToIndex(3);
  EXPECT_EQ(Content()->anchoredPosition().y, 0);
  EXPECT_FALSE(engine::Log::HistoryContains("执行了"));
  list->MoveToIndex(10);
  EXPECT_TRUE(engine::Log::HistoryContains("执行了"));
  EXPECT_EQ(Content()->anchoredPosition().y, 900) << "6 rows of 150";
  world->Step(1.f / 60);
  EXPECT_EQ(list->cur_index, 6);
  EXPECT_EQ(Entries()[4], 10) << "entry 10 in the fifth row";
}

TEST_F(ScrollListTest, BadArgumentsLeaveTheListEmpty) {
  Build(900);
  list->OpenControl(nullptr, 5, 150, nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains("参数有误,_temp_obj == null"));
  Open(0);
  EXPECT_TRUE(engine::Log::HistoryContains("参数有误,_totall_count:0 _rect_high:150 _show_area_high:900"));
  EXPECT_FALSE(bar->node()->activeSelf());
  Open(5, 0.5f);
  EXPECT_EQ(list->all_child_list.size(), 5u) << "a fractional row height is fine";
  Open(5, -2.5f);
  EXPECT_TRUE(engine::Log::HistoryContains("_rect_high:-2.5 "));
  EXPECT_TRUE(list->all_child_list.empty());

  engine::Node* bare = canvas->CreateChild("Bare");
  auto* lonely = bare->AddComponent<UIScrollControl>();
  lonely->OpenControl(rowTemplate.get(), 3, 150, nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains("ScrollRect组件错误"));
  EXPECT_TRUE(lonely->all_child_list.empty());
}

}  // namespace
}  // namespace ui_test

/*
 * Shows a long list through a few row nodes that are moved and refilled while scrolling.
 * OpenControl sizes the content, builds the rows and connects the listeners; a scroll then reaches
 * ShowFrom, which turns the offset into the first entry and calls RefreshLayout when that entry
 * changes. Row k always stands for entry cur_index + k. The scroll view and the bar drive each
 * other, and the flags is_scroll_rect and is_scroll_bar keep one's update from echoing back
 * through the other.
 */
#include "windows/ui_scroll_control.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "util/text_format.hpp"

void UIScrollControl::Awake() {
  rect = node();
  scroll_rect = scrollRectPath_.empty() ? GetComponent<engine::ScrollRect>()
                                        : engine::RequireChild<engine::ScrollRect>(this, scrollRectPath_);
  if (!scrollBarPath_.empty()) scroll_bar = engine::RequireChild<engine::Scrollbar>(this, scrollBarPath_);
}

void UIScrollControl::OnDestroy() {
  all_child_list.clear();
  // The listeners capture `this`, so they must go before the list does; the tokens tell whether
  // the scroll view and the bar still exist to be asked.
  if (rectListener_ && !rectLife_.expired()) scroll_rect->onValueChanged.RemoveListener(rectListener_);
  if (barListener_ && !barLife_.expired()) scroll_bar->onValueChanged.RemoveListener(barListener_);
  rectListener_ = barListener_ = 0;
}

engine::Node* UIScrollControl::Content() const {
  return scroll_rect ? scroll_rect->content() : nullptr;
}

void UIScrollControl::OpenControl(const engine::Node* _temp_obj, int _total_count, float _rect_high,
                                  ScrollChild::RefreshAction _action) {
  if (!is_start) {
    if (!scroll_rect || !Content()) {
      engine::Log::Error("ScrollRect组件错误");
      return;
    }
    // Taken on the first opening only: the content is resized below, and a reopened list would
    // otherwise mistake that full height for the visible area.
    start_content_size = Content()->size();
    is_start = true;
  }
  engine::Node* content = Content();
  if (!content) {
    engine::Log::Error("ScrollRect组件错误");
    return;
  }
  // Clearing comes before the argument checks, so a refused call leaves no old rows behind.
  Clear();
  isUpcoefficient = isUp ? -1.f : 1.f;
  const float c = isUpcoefficient;
  const float showWidth = start_content_size.x;
  const float showHigh = start_content_size.y;

  // The content holds every entry, and at least the visible area; it starts at the top of the view (at
  // its bottom when the entries run upwards).
  const float contentHigh = std::max(static_cast<float>(_total_count) * _rect_high, showHigh);
  content->SetSize({showWidth, contentHigh});
  content->SetAnchoredPosition({0, isUp ? contentHigh - showHigh : 0.f});
  if (scroll_rect) scroll_rect->StopMovement();
  // Centre of entry 0, measured from the content's centre. With 100 entries of 150, the content is
  // 15000 high and entry 0 sits at 7425, entry 1 at 7275; running upwards, they sit at -7425 and
  // -7275.
  start_scrollChild_pos = {0, (contentHigh - _rect_high) * c * 0.5f};

  if (!_temp_obj) {
    engine::Log::Error("参数有误,_temp_obj == null");
    return;
  }
  if (_total_count <= 0 || _rect_high <= 0 || showHigh <= 0) {
    engine::Log::Error(Format("参数有误,_totall_count:{0} _rect_high:{1} _show_area_high:{2}", _total_count,
                              _rect_high, showHigh));
    if (scroll_bar) scroll_bar->node()->SetActive(false);
    return;
  }

  // A view of 600 fits four rows of 150, but scrolled by 75 it shows parts of five, hence the
  // extra row.
  const int visibleRows = static_cast<int>(std::ceil(showHigh / _rect_high));
  const int rows = std::min(visibleRows + 1, _total_count);
  const float rowWidth = (rect ? rect->size().x : showWidth) - 20;
  // The row keeps its template's height while the spacing is `_rect_high`: a 140 high template at
  // 150 leaves gaps of 10.
  const float rowHigh = _temp_obj->size().y;
  for (int k = 0; k < rows; ++k) {
    std::unique_ptr<engine::Node> copy = _temp_obj->Instantiate();
    copy->SetName(Format("cell_{0}", k + 1));
    copy->SetActive(true);
    copy->SetLocalEulerAngles({0, 0, 0});
    copy->SetLocalScale({1, 1, 1});
    // RefreshLayout's positions count from the content's centre, which holds only with these
    // anchors and pivot.
    copy->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    copy->SetPivot({0.5f, 0.5f});
    copy->SetSizeDelta({rowWidth, rowHigh});
    engine::Node* row = content->AddChild(std::move(copy));
    all_child_list.push_back(std::make_unique<ScrollChild>(row, _action));
  }

  rect_high = _rect_high;
  total_count = _total_count;
  cur_index = 0;
  if (scroll_bar) {
    // With four visible rows the bar appears from six entries on.
    const bool show = visibleRows + 1 < total_count;
    scroll_bar->node()->SetActive(show);
    scroll_bar->SetSize(std::clamp(showHigh / contentHigh, 0.f, 1.f));
  }

  RefreshLayout();
  // A reopened list keeps its listener; adding another would handle each scroll twice.
  if (!rectListener_) {
    rectListener_ =
        scroll_rect->onValueChanged.AddListener([this](engine::Vec2 p) { OnScrollRectChanged(p); });
    rectLife_ = scroll_rect->LifeToken();
  }
  start_content_pos = content->anchoredPosition().y;
  if (scroll_bar && scroll_bar->node()->activeSelf() && !barListener_) {
    barListener_ = scroll_bar->onValueChanged.AddListener([this](float v) { OnScrollBarChanged(v); });
    barLife_ = scroll_bar->LifeToken();
  }
}

void UIScrollControl::RefreshLayout() {
  const float c = isUpcoefficient;
  for (int k = 0; k < RowCount(); ++k) {
    const int i = cur_index + k;
    ScrollChild& child = *all_child_list[k];
    if (child.rect_tr)
      child.rect_tr->SetAnchoredPosition(
          {start_scrollChild_pos.x, start_scrollChild_pos.y - rect_high * i * c});
    child.Refresh(i);
  }
}

void UIScrollControl::RefreshIndex(int index) {
  // With cur_index 5, entry 7 is row 2; an entry without a row is ignored, as it is filled when
  // scrolled to.
  const int k = index - cur_index;
  if (k >= 0 && k < RowCount()) all_child_list[k]->Refresh(index);
}

void UIScrollControl::ShowFrom(float firstExact) {
  if (rect_high <= 0 || RowCount() == 0) return;
  int first = static_cast<int>(firstExact);  // truncated
  // Overscroll is held at the ends: 100 entries in five rows give a first entry from 0 to 95.
  first = std::clamp(first, 0, std::max(0, total_count - RowCount()));
  if (first != cur_index) {
    cur_index = first;
    RefreshLayout();
  }
}

void UIScrollControl::OnScrollRectChanged(engine::Vec2 normalized) {
  engine::Node* content = Content();
  if (!content) return;
  if (!is_scroll_bar && scroll_bar) {
    is_scroll_rect = true;
    scroll_bar->SetValue(1 - normalized.y);
    is_scroll_rect = false;
  }
  const float c = isUpcoefficient;
  // Multiplying by c makes the distance grow from 0 in both directions: 465 scrolled at 150 a row
  // is 3.1, so entry 3 comes first.
  ShowFrom((content->anchoredPosition().y * c - start_content_pos * c) / rect_high);
}

void UIScrollControl::OnScrollBarChanged(float value) {
  engine::Node* content = Content();
  if (is_scroll_rect || !content) return;
  is_scroll_bar = true;
  if (scroll_rect) scroll_rect->StopMovement();
  const float showHigh = start_content_size.y;
  engine::Vec2 pos = content->anchoredPosition();
  // Value 0.5 with 100 entries of 150 in a view of 600 scrolls by 7200, making entry 48 the first.
  pos.y = start_content_pos + (rect_high * static_cast<float>(total_count) - showHigh) * value;
  content->SetAnchoredPosition(pos);
  ShowFrom((pos.y - start_content_pos) / rect_high);
  is_scroll_bar = false;
}

void UIScrollControl::MoveToIndex(int index) {
  if (index <= 4) return;
  engine::Node* content = Content();
  if (!content) return;
  engine::Log::Info("执行了");
  engine::Vec2 pos = content->anchoredPosition();
  // Index 10 moves the content by 900, six rows, which puts it fifth. The move adds to the present
  // position, so it counts from the list's start only right after OpenControl.
  pos.y += (static_cast<float>(index) * kListRowHeight - 600) * isUpcoefficient;
  content->SetAnchoredPosition(pos);
  if (scroll_rect) scroll_rect->StopMovement();
  RefreshLayout();
}

void UIScrollControl::Clear() {
  for (auto& child : all_child_list) {
    child->refresh_callBack = nullptr;
    // Rows destroyed elsewhere are skipped.
    if (child->go && !child->go->isDestroyed()) {
      child->go->SetActive(false);
      child->go->Destroy();
    }
  }
  all_child_list.clear();
  if (scroll_bar) {
    is_scroll_rect = true;  // the list is being rebuilt: the content is placed by OpenControl
    scroll_bar->SetValue(0);
    is_scroll_rect = false;
  }
}

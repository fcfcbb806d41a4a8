#pragma once
// A recycled vertical list over the engine's scroll view: only the rows that fit in the view plus one are
// created, and they are filled again with other entries as the list scrolls (the rank ladder, the rank
// list). A component on the scroll view's node:
//
//   list->OpenControl(rowTemplate, entries, 150, [&](int i, engine::Node* row) { Fill(row, entries[i]); });
//   list->MoveToIndex(held);
//
// The scroll view follows the engine's contract for a vertical list (scroll_rect.hpp): the content panel
// is anchored at the viewport's top (pivot at its top edge), so its anchored y is how far it has
// scrolled; its size in the template is the visible area. Rows are anchored at the content's centre:
// entry i sits at y = (H - h) / 2 - h * i, H the content height, h the row height.
// The scroll bar is driven by this list, not by the scroll view: don't link it as the view's
// "verticalScrollbar"; give it the direction TopToBottom (value 0 shows the top of the list).
//
// Template keys:
//   "scrollRect": path of the node with the ScrollRect (default: this node)
//   "scrollBar":  path of the node with the Scrollbar (optional)
//   "isUp":       true when the entries run upwards (default false)
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "windows/scroll_child.hpp"

namespace engine {
class ScrollRect;
class Scrollbar;
}  // namespace engine

class UIScrollControl : public engine::ComponentT<UIScrollControl> {
 public:
  // The row height both lists of the game use; MoveToIndex counts in it.
  static constexpr float kListRowHeight = 150;

  UIScrollControl() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("scrollRect", &UIScrollControl::scrollRectPath_),
                      engine::Property("scrollBar", &UIScrollControl::scrollBarPath_),
                      engine::Property("isUp", &UIScrollControl::isUp)};
  }
  void Awake() override;
  void OnDestroy() override;

  // Opens (or re-opens, from entry 0) the list: `_total_count` entries of height `_rect_high`, each row a
  // copy of `_temp_obj` filled by `_action`. Errors are logged and leave the list empty.
  void OpenControl(const engine::Node* _temp_obj, int _total_count, float _rect_high,
                   ScrollChild::RefreshAction _action);
  // Scrolls so that entry `index` lands in the fifth row; indexes 0 to 4 leave the list at its top.
  void MoveToIndex(int index);
  // Re-places and re-fills every row from cur_index.
  void RefreshLayout();
  // Re-fills the row that shows entry `index`, if one does.
  void RefreshIndex(int index);
  // Destroys every row.
  void Clear();

  engine::ScrollRect* scroll_rect = nullptr;
  engine::Scrollbar* scroll_bar = nullptr;
  engine::Node* rect = nullptr;
  std::vector<std::unique_ptr<ScrollChild>> all_child_list;
  int total_count = 0;
  int cur_index = 0;
  float rect_high = 0;
  float start_content_pos = 0;
  engine::Vec2 start_content_size{};
  engine::Vec2 start_scrollChild_pos{};
  bool is_start = false;
  bool isUp = false;
  float isUpcoefficient = 1;
  bool is_scroll_rect = false;
  bool is_scroll_bar = false;

 private:
  void OnScrollRectChanged(engine::Vec2 normalized);
  void OnScrollBarChanged(float value);
  void ShowFrom(float firstExact);
  int RowCount() const { return static_cast<int>(all_child_list.size()); }
  engine::Node* Content() const;

  std::string scrollRectPath_;
  std::string scrollBarPath_;
  int rectListener_ = 0;
  int barListener_ = 0;
  std::weak_ptr<void> rectLife_, barLife_;
};

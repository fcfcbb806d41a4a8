#pragma once
// The rank ladder: every rank in a recycled list, the one held highlighted and scrolled into view.
// A titled window (its frame's close button closes it). Nodes, found in Awake:
//   "WindowContent/Body/shopSv"    UIScrollControl  the list
//   "WindowContent/Body/FameItem"  the row template (inactive, with a FameItem)
#include <string>

#include "windows/titled_window.hpp"

class UIScrollControl;

class FameWindow : public engine::ComponentT<FameWindow, TitledWindow> {
 public:
  static constexpr float kRowHeight = 150;

  FameWindow() = default;

  void Awake() override;
  void OnInit() override;
  using TitledWindow::OnShow;
  void OnShow() override;

  void CloseHandler();
  // Fills row object `row` with rank i.
  void RowFiller(int i, engine::Node* row);

  engine::Button* closeBtn = nullptr;
  engine::Node* itemTemplate = nullptr;
  UIScrollControl* shopSv = nullptr;
  int gradeId = 1;
  std::string name = "character_head";
};

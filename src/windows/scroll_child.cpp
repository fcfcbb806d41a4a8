/*
 * Runs the fill action only while both action and row exist.
 */
#include "windows/scroll_child.hpp"

void ScrollChild::Refresh(int index) {
  if (refresh_callBack && go) refresh_callBack(index, go);
}

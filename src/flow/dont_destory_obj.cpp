/*
 * Passes its own node to DontDestroyOnLoad as it awakes.
 */
#include "flow/dont_destory_obj.hpp"

void DontDestoryObj::Awake() {
  node()->DontDestroyOnLoad();
}

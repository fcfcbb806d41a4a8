#pragma once
// A plain single-instance manager: Manager<T>::Instance() like Singleton<T>, with an Init() that does
// nothing unless the manager overrides it. ResetInstance() (from Singleton) resets it between tests.
#include "util/i_manager.hpp"
#include "util/singleton.hpp"

namespace korvex {

template <class T>
class Manager : public Singleton<T>, public IManager {
 public:
  void Init() override {}

 protected:
  Manager() = default;
};

}  // namespace korvex

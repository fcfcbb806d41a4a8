#pragma once

namespace korvex {

// A manager that is set up once, after it is created.
class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Init() = 0;
};

}  // namespace korvex

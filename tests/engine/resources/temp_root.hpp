/*
 * Swaps the engine's resource root for a temporary folder and counts matching log entries. The
 * root is shared by the whole process, so nested instances must be destroyed in reverse order of
 * creation.
 */
#pragma once
// A throw-away resource folder for one test; it becomes the resource root and is removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"

namespace test {

class TempRoot {
 public:
  TempRoot() {
    static std::atomic<int> counter{0};
    // Process id and counter keep test processes running side by side, and several roots in one
    // process, apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("idiom-res-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left its folder behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(dir_);
  }
  ~TempRoot() {
    engine::Resources::SetRoot(previous_);
    std::error_code ec;
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the process.
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would restore the root and delete the folder a second time.
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  void Write(const std::string& relative, const std::string& content) const {
    auto file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

inline int CountLogs(engine::LogType type, std::string_view needle) {
  int n = 0;
  for (auto& m : engine::Log::History())
    if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace test

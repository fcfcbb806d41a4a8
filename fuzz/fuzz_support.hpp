#pragma once
// Shared set-up of the fuzz programs: a quiet log and a private resource folder.
//
// Every program reads the bytes it is given the way the game reads the file or reply in question, so
// the log would print a message for nearly every input; it stays silent unless IDIOM_FUZZ_LOG is set.
// Resource files are written to a folder of the program's own (under TMPDIR, or /dev/shm when there),
// which becomes the resource root, so the loaders run exactly as in the game.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"

namespace fuzz {

inline void QuietLog() {
  engine::Log::SetHistoryLimit(0);
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  if (std::getenv("IDIOM_FUZZ_LOG") == nullptr)
    if (auto logger = spdlog::get("idiom-ladder")) logger->set_level(spdlog::level::off);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A resource root of this process, made once and removed at exit.
class ResourceRoot {
 public:
  ResourceRoot() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::exists("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    dir_ = base / ("idiom-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetRoot(dir_);
  }
  ~ResourceRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ResourceRoot(const ResourceRoot&) = delete;
  ResourceRoot& operator=(const ResourceRoot&) = delete;

  void Write(const std::string& relative, std::string_view content) const {
    auto file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(content.data(), std::streamsize(content.size()));
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// A whole file read into memory; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Aborts with a message when a property the game relies on does not hold (libFuzzer records the input).
inline void Require(bool condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz

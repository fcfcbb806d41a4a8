#pragma once
// Where the window was and how big, kept between runs in a small text file in the data folder (apart
// from the player's save): one line "x y width height". A missing, damaged or implausible file reads as
// nothing remembered.
#include <filesystem>
#include <optional>

namespace app {

struct WindowPlacement {
  int x = 0, y = 0;
  int width = 540, height = 960;
  bool operator==(const WindowPlacement&) const = default;
};

class WindowSettings {
 public:
  static constexpr const char* kFileName = "window.txt";
  explicit WindowSettings(std::filesystem::path dataDir) : file_(std::move(dataDir) / kFileName) {}

  std::optional<WindowPlacement> Load() const;
  // False (the old file left alone) when it cannot be written.
  bool Save(const WindowPlacement& placement) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace app

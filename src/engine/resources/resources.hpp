#pragma once
// Shipped data by resource path, the way the game names it: "Data/Level/Level_12", "idioms",
// "UI/MainScene", "Sprites/board/cell". A path is given without extension; the loader tries the path
// as it is, then with the extensions that fit the kind of data asked for. A missing resource is an
// empty result (and one warning naming the path), never a crash. A path that would leave the resource
// folder (absolute, or with ".." segments) is refused the same way.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The folder holding the shipped resources (the build copies them to build/<kind>/resources).
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file of a resource path, trying the given extensions in order (e.g. {".svg", ".png"}).
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions);
  // Text resources: tries "", ".json", ".txt", ".csv", ".bytes".
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);
  // Whether a resource of any kind (text, image, sound, font) is there; logs nothing.
  static bool Exists(std::string_view path);
};

}  // namespace engine

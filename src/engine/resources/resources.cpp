#include "engine/resources/resources.hpp"

#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Set once at start-up (and by tests between runs), before any loading thread starts.
fs::path& RootPath() {
  static fs::path root = "resources";
  return root;
}

// A resource path names a file inside the root: relative, without "." or ".." segments. Both '/' and
// '\' separate segments so that a path written on another system cannot sneak out either.
bool IsSafe(std::string_view path) {
  if (path.empty()) return false;
  if (path.front() == '/' || path.front() == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // "C:..."
  if (path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == ".." || part == ".") return false;
    start = end + 1;
  }
  return true;
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Finds the file without logging; `refused` tells a path that was turned away.
std::optional<fs::path> Locate(std::string_view path, std::span<const std::string_view> extensions,
                               bool& refused) {
  refused = !IsSafe(path);
  if (refused) return std::nullopt;
  fs::path base = Resources::Root() / fs::path(std::string(path));
  if (IsRegularFile(base)) return base;
  for (std::string_view ext : extensions) {
    if (ext.empty()) continue;
    fs::path candidate = base;
    candidate += std::string(ext);
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

void ReportMissing(std::string_view path, bool refused) {
  if (refused) {
    Log::Warning("Resources: refused the path '" + std::string(path) +
                 "' (a resource path is relative to the resource folder and cannot leave it)");
  } else {
    Log::Warning("Resources: no resource at '" + std::string(path) + "' (under '" +
                 Resources::Root().string() + "')");
  }
}

std::optional<std::string> ReadFile(const fs::path& file, std::string_view path) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Resources: cannot open '" + std::string(path) + "' (" + file.string() + ")");
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) {
    Log::Warning("Resources: reading '" + std::string(path) + "' failed (" + file.string() + ")");
    return std::nullopt;
  }
  return std::move(out).str();
}

constexpr std::string_view kTextExtensions[] = {".json", ".txt", ".csv", ".bytes"};
// Every kind the loaders ask for: text, images, sounds, fonts.
constexpr std::string_view kAnyExtensions[] = {".json", ".txt", ".csv", ".bytes", ".svg", ".png",
                                               ".jpg",  ".wav", ".ogg", ".ttf",   ".otf"};

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
  return RootPath();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions) {
  bool refused = false;
  auto file = Locate(path, std::span(extensions.begin(), extensions.size()), refused);
  if (!file) ReportMissing(path, refused);
  return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  bool refused = false;
  auto file = Locate(path, kTextExtensions, refused);
  if (!file) {
    ReportMissing(path, refused);
    return std::nullopt;
  }
  auto text = ReadFile(*file, path);
  // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of the text.
  if (text && text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  return text;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
  bool refused = false;
  auto file = Locate(path, std::span(extensions.begin(), extensions.size()), refused);
  if (!file) {
    ReportMissing(path, refused);
    return std::nullopt;
  }
  auto text = ReadFile(*file, path);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(std::string_view path) {
  bool refused = false;
  return Locate(path, kAnyExtensions, refused).has_value();
}

}  // namespace engine

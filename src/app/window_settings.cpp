/*
 * Moves a window placement between memory and its one-line file. Load and Save apply the same
 * range check, so Save refuses a placement that Load would later reject. Load gives an empty
 * optional at the first step that fails.
 */
#include "app/window_settings.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace app {
namespace {
// The sizes --window accepts; positions within any plausible desktop.
bool Plausible(const WindowPlacement& p) {
  return p.width >= 120 && p.height >= 120 && p.width <= 8192 && p.height <= 8192 && p.x > -16384 &&
         p.x < 16384 && p.y > -16384 && p.y < 16384;
}
}  // namespace

std::optional<WindowPlacement> WindowSettings::Load() const {
  std::ifstream in(file_);
  if (!in) return std::nullopt;
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  std::istringstream fields(line);
  WindowPlacement p;
  if (!(fields >> p.x >> p.y >> p.width >> p.height)) return std::nullopt;
  std::string rest;
  // A fifth field spoils the line: "10 20 540 960 1" is refused, while trailing spaces pass.
  if (fields >> rest) return std::nullopt;
  if (!Plausible(p)) return std::nullopt;
  return p;
}

bool WindowSettings::Save(const WindowPlacement& p) const {
  if (!Plausible(p)) return false;
  // Written beside and renamed over, so a crash never leaves half a file.
  std::filesystem::path temp = file_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    out << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height << '\n';
    // Flushing forces buffered text out, so a failed write shows in the stream state before the
    // rename.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace app

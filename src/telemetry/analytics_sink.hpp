#pragma once
// The desktop stand-in of one platform analytics library: every call the game makes on it is appended
// as one JSON line to a file of its own (analytics/<name>.jsonl in the data folder), so an operator can
// see exactly what would have been sent. A write failure is logged once and the game goes on.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace KorvexGames::Tracking {

class AnalyticsSink {
 public:
  AnalyticsSink(std::filesystem::path file, std::string name);

  // One line: {"time": <utc ms>, "library": name, "call": call, ...fields}.
  void Record(const std::string& call, nlohmann::json fields = nlohmann::json::object());
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string name_;
  bool failed_ = false;
};

}  // namespace KorvexGames::Tracking

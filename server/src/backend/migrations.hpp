#pragma once
// The versioned schema: one list of steps, each with the statement text of both databases.
#include <string_view>
#include <vector>

namespace backend {

struct Migration {
  int version;
  std::vector<std::string_view> sqlite;
  std::vector<std::string_view> postgresql;
};

const std::vector<Migration>& Migrations();

}  // namespace backend

#pragma once
// One fault found in the shipped data: the file (relative to the resource folder), the field inside it
// ("idioms[2].grids[3]"; empty for the file as a whole) and what is wrong.
#include <string>

struct ContentViolation {
  std::string file;
  std::string field;
  std::string message;

  // "file: field: message" (the field left out when empty).
  std::string ToString() const {
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
  }
};

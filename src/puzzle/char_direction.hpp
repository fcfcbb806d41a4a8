#pragma once
// Which way the word of a placed character runs; a character shared by two words is a crossing.
enum class CharDirection : int {
  HORIZONTAL = 0,
  VERTICAL = 1,
  CROSS = 2,
};

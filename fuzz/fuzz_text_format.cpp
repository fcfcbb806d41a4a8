// The composite-format helper: a format text of the translation tables ("第{0}关", "{0:N2}") filled from
// arguments of every kind the game passes. The input is the format text; the arguments are fixed, with
// the extremes of each kind.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "util/text_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  static const std::vector<FormatArg> args = {
      FormatArg(12),
      FormatArg(std::numeric_limits<int64_t>::min()),
      FormatArg(std::numeric_limits<uint64_t>::max()),
      FormatArg(-0.5),
      FormatArg(std::numeric_limits<double>::infinity()),
      FormatArg(std::nan("")),
      FormatArg(1e300),
      FormatArg(3.4e38f),
      FormatArg(true),
      FormatArg("元宝"),
      FormatArg(std::string("\xff\xfe{0}")),
      FormatArg(-std::numeric_limits<double>::denorm_min()),
  };
  const std::string_view format = fuzz::AsText(data, size);
  const std::string out = FormatArgs(format, args);
  // Text without braces is copied as it is.
  if (format.find_first_of("{}") == std::string_view::npos)
    fuzz::Require(out == format, "a text without placeholders is kept");
  FormatArgs(format, {});
  return 0;
}

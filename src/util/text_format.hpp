#pragma once
// Composite formatting of the game's quoted texts: Format("第{0}关", 12) gives "第12关".
//
//   {N}      argument N in its plain form: integers in decimal, bools "True"/"False", floats in their
//            shortest round-trip form (0.3 -> "0.3", 30.0 -> "30", 1e15 -> "1E+15", 0.00001 -> "1E-05")
//   {N:Dk}   an integer padded with zeros to k digits ("{0:D2}" of 5 -> "05", of -5 -> "-05"); k is 0 to 99
//            here and below
//   {N:Nk}   a number with thousands separators and k decimals ("{0:N0}" of 1234567 -> "1,234,567")
//   {N:Fk}   a number with k decimals, no separators ("{0:F2}" of 0.5 -> "0.50")
//   {{ }}    a literal brace
// A placeholder that cannot be filled (index past the arguments, unknown format, "D" of a float, a width
// with a sign or past 99, a brace left open) is logged with the format text and kept in the output as typed.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// One argument of Format, kept in its own kind so that each kind prints the way the game shows it.
class FormatArg {
 public:
  using Value = std::variant<int64_t, uint64_t, double, float, bool, std::string>;

  FormatArg(bool v) : value_(v) {}    // NOLINT: implicit, so that Format takes plain values
  FormatArg(float v) : value_(v) {}   // NOLINT
  FormatArg(double v) : value_(v) {}  // NOLINT
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}      // NOLINT
  FormatArg(const std::string& v) : value_(v) {}                 // NOLINT
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T v) {  // NOLINT
    if constexpr (std::is_signed_v<T>)
      value_ = static_cast<int64_t>(v);
    else
      value_ = static_cast<uint64_t>(v);
  }

  const Value& value() const { return value_; }

 private:
  Value value_;
};

// The text of `format` with its placeholders filled from `args`.
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatArgs(format, std::vector<FormatArg>{FormatArg(args)...});
}

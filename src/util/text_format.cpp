/*
 * Fills "{N}" and "{N:format}" placeholders in one left-to-right pass over the format text.
 * FormatArgs copies literal text, resolves each placeholder to an argument, and hands it to Plain
 * when there is no format or to WithSpec when there is one. Both work from the kind held in the
 * variant, so a float and a double of similar value can print differently. A placeholder that
 * fails is logged and copied through, and the pass goes on after it.
 */
#include "util/text_format.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"

namespace {

constexpr int kMaxWidth = 99;

// Digits of the integer part grouped by three with ',' ("-1234567.5" -> "-1,234,567.5").
std::string GroupThousands(const std::string& plain) {
  // A leading minus is copied apart from the digits, so it never counts towards a group of three.
  size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
  size_t end = plain.find('.');
  if (end == std::string::npos) end = plain.size();
  std::string out = plain.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    out += plain[i];
    // Integer digits still to come after this one. For "1234567" a comma follows '1' (6 left) and
    // '4' (3 left), and none follows '7' (0 left).
    size_t left = end - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  out += plain.substr(end);
  return out;
}

// The shortest text that reads back as the same value, switching to "1E+15" / "1E-05" the way the game's
// platform prints floating-point numbers: scientific past `precision` integer digits or below 1e-4.
template <class T>
std::string ShortestRoundTrip(T v, int precision) {
  // NaN and infinities must leave here: their text has no exponent, and std::stoi below would
  // throw on it.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Without a precision argument to_chars writes the fewest digits that restore the value in type
  // T, so a float 0.3 gives "3e-01" and not the longer digits of its double. 64 bytes are ample,
  // as the longest double takes 24.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);  // "-d.ddde+XX"
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // drop the '.'
  int exponent = std::stoi(sci.substr(e + 1));
  // 12.5 is "1.25e+01": digits "125", exponent 1, scale 2, so the point goes after two digits and
  // the last branch gives "12.5".
  int scale = exponent + 1;  // digits before the decimal point
  std::string out = negative ? "-" : "";
  // For a double, 1e15 has scale 16, past 15, and prints "1E+15". 0.0001 has scale -3 and stays
  // "0.0001", while 0.00001 has scale -4 and prints "1E-05".
  if (scale > precision || scale < -3) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int mag = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits: 5 is written "05", 15 stays as it is.
    if (mag < 10) out += '0';
    out += std::to_string(mag);
    return out;
  }
  if (scale <= 0) {
    out += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  } else if (static_cast<size_t>(scale) >= digits.size()) {
    // The digits end before the decimal point, so zeros fill the gap: 30.0 has digits "3" and
    // scale 2, giving "30". Zero itself has digits "0" and scale 1, and prints "0".
    out += digits + std::string(static_cast<size_t>(scale) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
  }
  return out;
}

std::string Plain(const FormatArg::Value& v) {
  struct Visitor {
    std::string operator()(int64_t x) const { return std::to_string(x); }
    std::string operator()(uint64_t x) const { return std::to_string(x); }
    // The 15 here and the 7 for float only set where scientific notation starts; they do not
    // round. 1e7 prints "10000000" as a double but "1E+07" as a float.
    std::string operator()(double x) const { return ShortestRoundTrip(x, 15); }
    std::string operator()(float x) const { return ShortestRoundTrip(x, 7); }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    std::string operator()(const std::string& x) const { return x; }
  };
  return std::visit(Visitor{}, v);
}

std::string FixedDecimals(double x, int decimals) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{:.{}f}", x, std::clamp(decimals, 0, 99));
}

// One "{N:format}" argument with a format; nullopt when the format does not apply to this kind of value.
std::optional<std::string> WithSpec(const FormatArg::Value& v, char kind, int width) {
  const bool isInt = std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v);
  const bool isFloat = std::holds_alternative<double>(v) || std::holds_alternative<float>(v);
  if (kind == 'D') {
    if (!isInt) return std::nullopt;
    // The sign is taken off before padding and does not count towards the width: -5 with D2 goes
    // "5", "05", "-05". A number already longer than the width is left whole.
    std::string digits = Plain(v);
    bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.size() < static_cast<size_t>(width))
      digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }
  if (kind == 'N' || kind == 'F') {
    if (!isInt && !isFloat) return std::nullopt;
    std::string plain;
    if (isInt) {
      // Integers are extended as text and never pass through double, which could not hold every
      // 64-bit value exactly. 1234567 with N2 becomes "1234567.00", then "1,234,567.00".
      plain = Plain(v);
      if (width > 0) plain += "." + std::string(static_cast<size_t>(width), '0');
    } else {
      double x = std::holds_alternative<double>(v) ? std::get<double>(v) : std::get<float>(v);
      plain = FixedDecimals(x, width);
    }
    return kind == 'N' ? GroupThousands(plain) : plain;
  }
  return std::nullopt;
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  auto complain = [&](std::string_view what, std::string_view piece) {
    engine::Log::Errorf("Format: {} '{}' in \"{}\" ({} argument(s)); kept as typed", what, piece, format,
                        args.size());
  };
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      // "}}" consumes both braces and writes one. A lone '}' is logged but still written, so the
      // output is the same.
      if (i + 1 < format.size() && format[i + 1] == '}')
        ++i;
      else
        complain("unmatched brace", "}");
      out += '}';
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    // The first '}' ends the placeholder, so a format part cannot contain a brace.
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      complain("placeholder left open", format.substr(i));
      out += format.substr(i);
      break;
    }
    std::string_view piece = format.substr(i, close - i + 1);
    std::string_view inside = format.substr(i + 1, close - i - 1);
    // Moved to the closing brace before any of the exits below, so each continue resumes just
    // after the placeholder.
    i = close;
    std::string_view indexText = inside.substr(0, inside.find(':'));
    std::string_view fmtText =
        inside.find(':') == std::string_view::npos ? std::string_view() : inside.substr(inside.find(':') + 1);
    size_t index = 0;
    auto [ptr, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The whole index text must be a number: "{}", "{ 0}" and "{0x}" all fail here, and so does
    // "{-1}", since the index is unsigned.
    if (indexText.empty() || ec != std::errc() || ptr != indexText.data() + indexText.size()) {
      complain("bad placeholder", piece);
      out += piece;
      continue;
    }
    if (index >= args.size()) {
      complain("no argument for", piece);
      out += piece;
      continue;
    }
    const FormatArg::Value& value = args[index].value();
    // Tests for the colon, not for an empty format: "{0}" prints plainly, while "{0:}" goes on,
    // fails the size check and is kept as typed.
    if (inside.find(':') == std::string_view::npos) {
      out += Plain(value);
      continue;
    }
    // A width is one or two digits, 0 to 99: a sign or more digits make the placeholder malformed.
    int width = 0;
    bool widthOk = fmtText.size() >= 1 && fmtText.size() <= 3;
    if (widthOk && fmtText.size() > 1) {
      auto [wp, wec] = std::from_chars(fmtText.data() + 1, fmtText.data() + fmtText.size(), width);
      widthOk =
          wec == std::errc() && wp == fmtText.data() + fmtText.size() && width >= 0 && width <= kMaxWidth;
    } else if (widthOk) {
      width = (fmtText[0] == 'N' || fmtText[0] == 'F') ? 2 : 0;  // "N" alone has two decimals
    }
    char kind = fmtText.empty() ? '\0' : static_cast<char>(fmtText[0] & ~0x20);  // 'd' reads as 'D'
    std::optional<std::string> filled = widthOk ? WithSpec(value, kind, width) : std::nullopt;
    if (!filled) {
      complain("format does not apply to its argument", piece);
      out += piece;
      continue;
    }
    out += *filled;
  }
  return out;
}

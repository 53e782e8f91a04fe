// NumberText: the decimal text forms of numbers that the stored text and the getters of Parser use,
// and the strict parsers that read them back. Everything here is independent of the C locale: the
// decimal separator is always '.'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ak::DataService {

class NumberText {
 public:
  // General form with 7 significant digits when that reads back to the same float, else 9;
  // trailing zeros dropped; fixed-point for decimal exponents from -4 to digits - 1, otherwise
  // E, a sign and at least two exponent digits (1E-05, 0.0001, 16777216, 1.5E+20).
  // Not-a-number and the infinities give "NaN", "Infinity" and "-Infinity".
  static std::string FormatFloat(float value);
  // As FormatFloat with 15 or 17 significant digits.
  static std::string FormatDouble(double value);

  // Optional surrounding white space, an optional sign, decimal digits that fit the width.
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<int64_t> ParseLong(std::string_view text);
  // Optional surrounding white space, an optional sign, digits with an optional fraction and an
  // optional exponent. A value outside the type's range does not parse.
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  // "true" or "false" in any letter case, with optional surrounding white space.
  static std::optional<bool> ParseBool(std::string_view text);

  static std::string_view Trim(std::string_view text);
};

}  // namespace ak::DataService

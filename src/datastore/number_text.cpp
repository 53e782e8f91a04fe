// NumberText: formatting through std::to_chars and parsing through std::from_chars, both of which
// ignore the locale, with the grammar checked by hand first because from_chars accepts neither a
// leading '+' nor surrounding white space. A standard library without the floating-point forms
// (the browser build's) formats with snprintf("%.*g") and parses with strtod instead: the same
// text, since to_chars with a precision is defined as printf's, and the page's C library is
// correctly rounded and knows only the C locale.
#include "datastore/number_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_to_chars) && !defined(AK_FLOAT_CHARCONV_FALLBACK)
#define AK_FLOAT_CHARCONV 1
#endif

namespace ak::DataService {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// to_chars in general form gives "1e-05"; the stored form spells the exponent with a capital E.
template <typename T>
std::string General(T value, int digits) {
  char buffer[64];
#ifdef AK_FLOAT_CHARCONV
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text(buffer, result.ptr);
#else
  int length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
  std::string text(buffer, static_cast<size_t>(std::clamp(length, 0, int(sizeof buffer) - 1)));
#endif
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// from_chars for a decimal number already checked by IsDecimalNumber (or an integer).
template <typename T>
std::from_chars_result ReadNumber(std::string_view text, T& value) {
  if constexpr (std::is_integral_v<T>) {
    return std::from_chars(text.data(), text.data() + text.size(), value);
  } else {
#ifdef AK_FLOAT_CHARCONV
    return std::from_chars(text.data(), text.data() + text.size(), value);
#else
    // strtod needs a terminated string, and reports a subnormal as ERANGE too; from_chars
    // reports only a result it cannot represent (zero or infinity) as out of range.
    std::string terminated(text);
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_same_v<T, float>) {
      value = std::strtof(terminated.c_str(), &end);
    } else {
      value = std::strtod(terminated.c_str(), &end);
    }
    std::errc ec = errno == ERANGE && (value == 0 || std::isinf(value))
                       ? std::errc::result_out_of_range
                       : std::errc();
    return {text.data() + (end - terminated.c_str()), ec};
#endif
  }
}

template <typename T>
std::optional<T> FromChars(std::string_view text) {
  T value{};
  auto result = ReadNumber(text, value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Strips white space and a leading '+'; leaves a '-' for from_chars. Empty when the sign is not
// followed by anything.
std::string_view StripSign(std::string_view text, bool& ok) {
  text = NumberText::Trim(text);
  ok = !text.empty();
  if (ok && text.front() == '+') {
    text.remove_prefix(1);
    ok = !text.empty() && text.front() != '-' && text.front() != '+';
  }
  return text;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  bool ok = false;
  text = StripSign(text, ok);
  if (!ok) return std::nullopt;
  size_t start = text.front() == '-' ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i)
    if (!IsDigit(text[i])) return std::nullopt;
  return FromChars<T>(text);
}

// digits [. digits] [(e|E) [sign] digits], at least one digit before the exponent.
bool IsDecimalNumber(std::string_view text) {
  size_t i = text.size() && text[0] == '-' ? 1 : 0;
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// Whether a number accepted by IsDecimalNumber has a magnitude below one, judged from the place of
// its first significant digit and its exponent (the exponent saturates, so huge ones still judge).
bool BelowOne(std::string_view text) {
  size_t i = text.front() == '-' ? 1 : 0;
  int64_t place = 0;  // decimal exponent of the first significant digit
  bool seenPoint = false, seenSignificant = false;
  int64_t integerDigits = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      seenPoint = true;
      continue;
    }
    if (!seenSignificant && text[i] != '0') {
      seenSignificant = true;
      place = seenPoint ? place - 1 : 0;
    } else if (!seenSignificant && seenPoint) {
      --place;
    }
    if (!seenPoint && seenSignificant) ++integerDigits;
  }
  if (!seenSignificant) return true;
  if (integerDigits > 0) place = integerDigits - 1;
  int64_t exponent = 0;
  bool negative = false;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t{1} << 40);
  }
  return place + (negative ? -exponent : exponent) < 0;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
  bool ok = false;
  text = StripSign(text, ok);
  if (!ok || !IsDecimalNumber(text)) return std::nullopt;
  // from_chars reports a value beyond the range as result_out_of_range; an underflow to zero or
  // a subnormal is accepted as the nearest value.
  T value{};
  auto result = ReadNumber(text, value);
  if (result.ptr != text.data() + text.size()) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero of its sign; too large does not parse.
    if (!BelowOne(text)) return std::nullopt;
    return text.front() == '-' ? -T(0) : T(0);
  }
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

template <typename T>
std::string RoundTrip(T value, int shortDigits, int longDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text = General(value, shortDigits);
  auto back = FromChars<T>(text);
  if (back && *back == value) return text;
  return General(value, longDigits);
}

}  // namespace

std::string NumberText::FormatFloat(float value) {
  return RoundTrip(value, 7, 9);
}

std::string NumberText::FormatDouble(double value) {
  return RoundTrip(value, 15, 17);
}

std::optional<int32_t> NumberText::ParseInt(std::string_view text) {
  return ParseInteger<int32_t>(text);
}

std::optional<int64_t> NumberText::ParseLong(std::string_view text) {
  return ParseInteger<int64_t>(text);
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
  return ParseReal<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
  return ParseReal<double>(text);
}

std::optional<bool> NumberText::ParseBool(std::string_view text) {
  text = Trim(text);
  auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      if (c != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoreCase(text, "true")) return true;
  if (equalsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

std::string_view NumberText::Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace ak::DataService

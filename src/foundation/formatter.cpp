// Formatter: thousands grouping with a per-language separator table.
#include "foundation/formatter.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/system/log.h"

namespace ak {

namespace {

// Space-grouping languages get a no-break space (U+00A0) so a number never wraps across two
// lines of a label. French is listed with them too: its newer narrow no-break space (U+202F) is
// missing from many game fonts.
constexpr std::string_view NoBreakSpace = "\xC2\xA0";

constexpr std::array<std::pair<std::string_view, std::string_view>, 42> Separators{{
    {"Afrikaans", NoBreakSpace},
    {"Arabic", ","},
    {"Basque", "."},
    {"Belarusian", NoBreakSpace},
    {"Bulgarian", NoBreakSpace},
    {"Catalan", "."},
    {"Chinese", ","},
    {"ChineseSimplified", ","},
    {"ChineseTraditional", ","},
    {"Czech", NoBreakSpace},
    {"Danish", "."},
    {"Dutch", "."},
    {"English", ","},
    {"Estonian", NoBreakSpace},
    {"Faroese", "."},
    {"Finnish", NoBreakSpace},
    {"French", NoBreakSpace},
    {"German", "."},
    {"Greek", "."},
    {"Hebrew", ","},
    {"Hungarian", NoBreakSpace},
    {"Icelandic", "."},
    {"Indonesian", "."},
    {"Italian", "."},
    {"Japanese", ","},
    {"Korean", ","},
    {"Latvian", NoBreakSpace},
    {"Lithuanian", NoBreakSpace},
    {"Norwegian", NoBreakSpace},
    {"Polish", NoBreakSpace},
    {"Portuguese", "."},
    {"Romanian", "."},
    {"Russian", NoBreakSpace},
    {"SerboCroatian", "."},
    {"Slovak", NoBreakSpace},
    {"Slovenian", "."},
    {"Spanish", "."},
    {"Swedish", NoBreakSpace},
    {"Thai", ","},
    {"Turkish", "."},
    {"Ukrainian", NoBreakSpace},
    {"Vietnamese", "."},
}};

std::string& CurrentSeparator() {
  static std::string separator = ",";
  return separator;
}

}  // namespace

std::string Formatter::FormatNumber(int64_t number) {
  // Through unsigned so the most negative value has a magnitude too.
  uint64_t magnitude =
      number < 0 ? uint64_t{0} - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  const std::string& separator = CurrentSeparator();

  std::string text;
  if (number < 0) text.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text.push_back(digits[i]);
  }
  return text;
}

void Formatter::SetLanguage(const std::string& name) {
  for (const auto& [language, separator] : Separators) {
    if (language == name) {
      CurrentSeparator() = separator;
      return;
    }
  }
  Log::Error("Language not found: " + name);
}

}  // namespace ak

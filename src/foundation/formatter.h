// Formatter: numbers as the player reads them — coin amounts grouped by thousands with the
// separator of the current language.
#pragma once

#include <cstdint>
#include <string>

namespace ak {

class Formatter {
 public:
  // Digits grouped by thousands, no decimals, a leading '-' for negatives: 10000 -> "10,000"
  // in English, "10.000" in German.
  static std::string FormatNumber(int64_t number);

  // Selects the group separator by language name, as the localisation names them ("English",
  // "German", "French", ...). An unknown name logs "Language not found: <name>" and keeps the
  // current separator. English (",") until set.
  static void SetLanguage(const std::string& name);
};

}  // namespace ak

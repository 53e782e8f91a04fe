// FontLocator: finds the game's font file. An explicit path wins; otherwise fontconfig is asked
// (`fc-match -f '%{file}' 'DejaVu Sans'`, started without a shell) for the installed DejaVu Sans.
#pragma once

#include <optional>
#include <string>

namespace ak {

class FontLocator {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";

  // The font file to use, or nullopt with `*why` saying what is missing and how to fix it.
  static std::optional<std::string> Find(const std::string& explicitPath, std::string* why);
  // What fontconfig answers for a family: its file when that file exists, else nullopt.
  static std::optional<std::string> AskFontconfig(const std::string& family);
};

}  // namespace ak

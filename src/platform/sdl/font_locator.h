// FontLocator: finds the game's font file. An explicit path wins; then the file where Debian's
// fonts-dejavu-core puts DejaVu Sans; only when that is missing is fontconfig asked
// (`fc-match -f '%{file}' 'DejaVu Sans'`, started without a shell), which costs a process start.
#pragma once

#include <optional>
#include <string>

namespace ak {

class FontLocator {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  static constexpr const char* kKnownPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The font file to use, or nullopt with `*why` saying what is missing and how to fix it.
  static std::optional<std::string> Find(const std::string& explicitPath, std::string* why);
  // What fontconfig answers for a family: its file when that file exists, else nullopt.
  static std::optional<std::string> AskFontconfig(const std::string& family);
};

}  // namespace ak

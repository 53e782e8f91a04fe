// What every fuzz target shares: a scratch folder of its own, quiet logging, and a check that
// stops the run with a message libFuzzer keeps next to the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/log.h"

namespace ak::fuzz {

// The folder lives as long as the process, and goes with it; each process has its own.
inline const std::filesystem::path& ScratchDir() {
  struct Scratch {
    std::filesystem::path dir;
    Scratch() {
      std::string pattern = (std::filesystem::temp_directory_path() / "ak-fuzz-XXXXXX").string();
      if (!mkdtemp(pattern.data())) std::abort();
      Log::SetConsole(false);
      dir = pattern;
    }
    ~Scratch() {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  };
  static const Scratch scratch;
  return scratch.dir;
}

inline void Check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "cannot write the scratch file");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace ak::fuzz

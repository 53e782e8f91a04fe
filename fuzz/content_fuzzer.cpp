// One content file (AK_FUZZ_CONTENT_FILE) in an otherwise shipped content folder: the load either
// succeeds or stops with one ContentError line; nothing else may come out of it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "ads/ads_config.h"
#include "content/content_error.h"
#include "content/content_loader.h"
#include "foundation/app_config.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Built on the first call and kept for the process, so the copying is paid once and fuzz inputs
// never overwrite the shipped content.
const fs::path& AssetsCopy() {
  static const fs::path dir = [] {
    fs::path root = ak::fuzz::ScratchDir() / "assets";
    fs::create_directories(root);
    fs::copy(fs::path(AK_DEFAULT_ASSETS_DIR) / "content", root / "content");
    return root;
  }();
  return dir;
}

void CheckOneLine(const std::string& message) {
  ak::fuzz::Check(!message.empty(), "an empty error message");
  // Reading bytes as unsigned lets UTF-8 bytes from 0x80 up pass, while a newline (0x0a) stops the
  // run.
  for (unsigned char c : message) ak::fuzz::Check(c >= 0x20 && c != 0x7f, message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = AK_FUZZ_CONTENT_FILE;
  std::string why;
  // The two config files are parsed straight from memory; other names go through the folder on
  // disk.
  if (file == "app.json") {
    ak::AppConfig config;
    if (!config.Parse(text, &why)) CheckOneLine(why);
    return 0;
  }
  if (file == "ads.json") {
    if (!ak::AdsConfig::Parse(text, &why)) CheckOneLine(why);
    return 0;
  }
  // Each input replaces the previous one in the same file, so its neighbours stay as shipped.
  ak::fuzz::WriteFile(AssetsCopy() / "content" / file, text);
  try {
    ak::ContentLoader::Load(AssetsCopy().string());
  } catch (const ak::ContentError& e) {
    // Only ContentError is caught; another exception type escapes and libFuzzer reports it as a
    // crash.
    CheckOneLine(e.what());
  }
  return 0;
}

// The text table: any input leaves the service usable, with tables or without.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "localisation/localize.h"
#include "platform/system/application.h"

// Resets the shared text table, initialises it with the raw input bytes, looks up one key and then
// switches to each listed language. Nothing is checked here, so an input fails only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs once per process, so later inputs reuse this configuration.
  static const bool configured = [] {
    ak::Application::Configure({.dataDir = (ak::fuzz::ScratchDir() / "data").string(),
                                .language = "German",
                                .logToFile = false});
    return true;
  }();
  (void)configured;
  ak::Localize& localize = ak::Localize::Instance();
  localize.Reset();
  localize.Init(std::string(reinterpret_cast<const char*>(data), size));
  localize.Get("play");
  for (const std::string& language : localize.languages()) localize.SwitchLanguage(language);
  return 0;
}

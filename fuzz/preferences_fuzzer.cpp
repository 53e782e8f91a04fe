// The preference file: any content is either loaded or kept aside, and the store then answers
// and saves normally.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz_support.h"
#include "platform/system/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = ak::fuzz::ScratchDir() / "prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json";
  ak::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  {
    ak::PreferenceStore store(file.string());
    store.GetInt("UnlockedStage", 0);
    store.GetFloat("MusicVolume", 1);
    store.SetInt("fuzz", 1);
  }
  ak::PreferenceStore again(file.string());
  ak::fuzz::Check(again.GetInt("fuzz", 0) == 1, "a value set after loading was not saved");
  return 0;
}

// content/app.json: the shipped file reads; each field is checked as strictly as the code that
// uses it (the probe hands curl the URL and whole milliseconds), and a bad file says which field.
#include "foundation/app_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace ak {
namespace {

// Field checks start from the shipped file and replace one field at a time, so a refusal can be
// put down to that field; texts that fail as a whole are written out by hand. Both kinds go
// through AppConfig::Parse, and its result and exact message are compared. If the file can't be
// opened this returns an empty string, on which the JSON parse in the first test throws.
std::string ShippedText() {
  std::ifstream in(std::string(AK_DEFAULT_ASSETS_DIR) + "/" + AppConfig::File);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AppConfig, EachFieldIsCheckedAsStrictlyAsItsUse) {
  const nlohmann::json shipped = nlohmann::json::parse(ShippedText());
  struct Case {
    const char* field;
    nlohmann::json value;
    std::string error;  // "" when the file reads
  };
  const std::string timeoutError =
      "content/app.json: field 'checkInternetTimeout' must be a number of seconds from 0.001 to 60";
  // The time-out limits are inclusive: 0.001 s is exactly 1 ms and 60 passes, while 61 doesn't.
  // The URLs fail on a space in the host, a port above 65535 and a trailing newline.
  const Case cases[] = {
      {"checkInternetTimeout", 0.001, ""},
      {"checkInternetTimeout", 60, ""},
      {"checkInternetTimeout", 1e-50, timeoutError},  // 0 ms: no time-out at all to curl
      {"checkInternetTimeout", 0, timeoutError},
      {"checkInternetTimeout", 61, timeoutError},
      {"checkInternetUrl", "https://exa mple.com/",
       "content/app.json: field 'checkInternetUrl' must be an http or https URL"},
      {"moreGamesUrl", "https://example.com:99999/",
       "content/app.json: field 'moreGamesUrl' must be an http or https URL"},
      {"privacyPolicyUrl", "https://example.com/\n",
       "content/app.json: field 'privacyPolicyUrl' must be an http or https URL"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's bad value out of the next.
    nlohmann::json changed = shipped;
    changed[c.field] = c.value;
    AppConfig config;
    std::string why;
    EXPECT_EQ(config.Parse(changed.dump(), &why), c.error.empty()) << c.field << " " << c.value;
    EXPECT_EQ(why, c.error);
  }
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(AppConfig, TextThatIsNotOneObjectSaysWhy) {
  // 1e400 is beyond the largest double, about 1.8e308. In the nesting case the outer object is
  // level 1 and the array at "a" level 2, so 63 further steps of [0] lead to level 65, the first
  // one refused, and the message gives that path.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"[1]", "content/app.json: not a JSON object"},
      {R"({"checkInternetTimeout": 1e400})",
       "content/app.json: not valid JSON: checkInternetTimeout: number overflow parsing '1e400'"},
      {R"({"iosAppId": "1", "iosAppId": "2"})",
       "content/app.json: not valid JSON: iosAppId: the key is given twice in one object"},
      {R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"b":1})",
       "content/app.json: not valid JSON: a" + Repeated("[0]", 63) +
           ": nests deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    AppConfig config;
    std::string why;
    EXPECT_FALSE(config.Parse(c.text, &why));
    EXPECT_EQ(why, c.error);
  }
}

}  // namespace
}  // namespace ak

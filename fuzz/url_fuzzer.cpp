// The URL check the probe, the store links and the browser share: it never accepts what curl or
// the browser would read differently: a space or control character, another scheme, nothing
// after the scheme.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/system/url_opener.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  if (!ak::UrlOpener::IsOpenableUrl(url)) return 0;
  for (unsigned char c : url) ak::fuzz::Check(c > 0x20 && c != 0x7f, "a space or control byte");
  size_t start = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  ak::fuzz::Check(start > 0, "not http or https");
  ak::fuzz::Check(start < url.size(), "nothing after the scheme");
  return 0;
}

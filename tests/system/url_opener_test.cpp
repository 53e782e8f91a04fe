// UrlOpener: which addresses are accepted, and that the opener gets the URL as one argument.
#include "platform/system/url_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
  std::string url;
  bool openable;
};

TEST(UrlOpener, AcceptsOnlyHttpAndHttpsAddressesWithAHost) {
  const UrlCase cases[] = {
      {"http://example.com", true},
      {"https://a.b/c?d=1&e=2", true},
      {"HTTP://X.COM", true},
      {"HtTpS://x.com:8080/p#frag", true},
      {"https://user@host.org/", true},
      {"http://[::1]:8080/", true},
      {"https://x.com/a;b$(id)'\"`&|<>", true},  // odd but harmless without a shell
      {"https://例え.jp/パス", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"http://", false},
      {"https://", false},
      {"http:///path", false},
      {"http://?q", false},
      {"http://@/", false},
      {"http://:80/", false},
      {"http://host:/", false},
      {"http://host:8o/", false},
      {"http://host:65535/", true},
      {"http://host:65536/", false},
      {"http://host:0/", false},
      {"http://host:0000080/", false},
      {"http://[::1/", false},
      {"http://[]/", false},
      {"http:/x.com", false},
      {"ftp://x.com", false},
      {"mailto:a@b.c", false},
      {"data:text/html,hi", false},
      {"", false},
      {"-x", false},
      {"--help http://x.com", false},
      {" http://x.com", false},
      {"http://x.com/a b", false},
      {"http://x.com/\n", false},
      {"http://x.com/\tb", false},
      {std::string("http://x.com/\0b", 15), false},
      {"http://x.com/\x7f", false},
      {"http://x.com/\x1b[31m", false},
  };
  for (const UrlCase& c : cases) {
    EXPECT_EQ(UrlOpener::IsOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
  }
}

// A stand-in opener: writes how many arguments it got, and the last one byte for byte.
class FakeOpener : public testing::Test {
 protected:
  // The script's first argument is the output path from SetCommand; after the shift only what the
  // opener appended is left, so the count should be 1. printf '%s' adds no newline, which keeps
  // the URL comparable byte for byte.
  FakeOpener() {
    _script = _dir.path() / "opener.sh";
    std::ofstream(_script) << "out=\"$1\"; shift\n"
                              "printf '%s' \"$#\" > \"$out.count\"\n"
                              "printf '%s' \"$1\" > \"$out.arg\"\n";
    _opener.SetCommand({"sh", _script.string(), Out().string()});
  }
  // Only a base path: the script adds ".count" and ".arg" to it.
  fs::path Out() const { return _dir.path() / "out"; }
  std::string Read(const char* suffix) const {
    std::ifstream in(Out().string() + suffix, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared first because the other members' setup uses its path, and so that the folder is
  // removed after the opener is gone.
  test::TempDir _dir;
  fs::path _script;
  UrlOpener _opener;
};

TEST_F(FakeOpener, GetsTheUrlAsExactlyOneArgumentWhateverItHolds) {
  // ${IFS} stands in for a space, which the URL check refuses. If a shell ever parsed one of
  // these, touch would create a file named "pwned".
  const std::string urls[] = {
      "https://a.b/c?d=1&e=2",
      "https://x.com/a;touch${IFS}pwned;b",
      "https://x.com/$(touch${IFS}pwned)`touch${IFS}pwned`",
      "https://x.com/'\"quoted\"'&&touch${IFS}pwned||#|<>*",
  };
  for (const std::string& url : urls) {
    // Waits for the script to end, so both output files are complete before they are read.
    ASSERT_TRUE(_opener.OpenAndWait(url)) << url;
    EXPECT_EQ(Read(".count"), "1") << url;
    EXPECT_EQ(Read(".arg"), url);
  }
  EXPECT_FALSE(fs::exists(_dir.path() / "pwned"));
  // The name is relative, so a stray touch would land in the working directory; the temporary
  // folder is checked as well.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, RefusedUrlsAndMissingCommandsAreLoggedAndNothingRuns) {
  test::LogCapture log;
  EXPECT_FALSE(_opener.Open("file:///etc/passwd"));
  EXPECT_FALSE(_opener.Open("http://x.com/\nFAKE LOG LINE"));
  EXPECT_FALSE(fs::exists(Out().string() + ".arg"));

  // The URL is acceptable here, so the false result can only come from the program that does not
  // exist.
  UrlOpener missing;
  missing.SetCommand({(_dir.path() / "no-such-opener").string()});
  EXPECT_FALSE(missing.Open("https://x.com"));

  std::vector<std::string> errors = log.Errors();
  // One line per failed call, in call order, which the indexes below depend on.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1].find('\n'), std::string::npos) << errors[1];  // escaped, not a second line
  EXPECT_NE(errors[2].find("no-such-opener"), std::string::npos) << errors[2];
}

// Looks at the result alone: Open may return before the script has written its files, so they are
// not read here.
TEST_F(FakeOpener, OpenReturnsAtOnceAndReturnsTrueForAStartedOpener) {
  EXPECT_TRUE(_opener.Open("https://x.com"));  // reaped on its own thread
}

}  // namespace
}  // namespace ak

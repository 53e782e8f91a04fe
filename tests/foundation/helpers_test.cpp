// Small helpers: time stamps, identifiers, number formatting and null-safe callback calls.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/action_util.h"
#include "foundation/formatter.h"
#include "foundation/guid_helper.h"
#include "foundation/random_helper.h"
#include "foundation/time_helper.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// Reads the system clock directly and cuts it to whole milliseconds, as a reference that does not
// depend on TimeHelper. The test takes one reading before and one after the helper calls and
// expects the helper's values to lie between them.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(TimeHelper, TimestampsAreUnixMillisecondsAndSeconds) {
  const int64_t before = NowMs();
  const int64_t stamp = TimeHelper::GetTimestamp();
  const int32_t seconds = TimeHelper::GetTimestampBySecond();
  const int64_t after = NowMs();
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
  // Both bounds are cut down to whole seconds as well: 1,700,000,000,999 ms gives 1,700,000,000.
  // Using a range instead of one value keeps the check valid when a second passes between the
  // calls.
  EXPECT_GE(seconds, before / 1000);
  EXPECT_LE(seconds, after / 1000);
  EXPECT_GT(stamp, int64_t{1'600'000'000'000});  // after September 2020: the epoch is 1970
  EXPECT_EQ(TimeHelper::MillisecondPerDay, 24 * 60 * 60 * 1000);
}

// 8-4-4-4-12 lowercase hex, version digit 4, variant digit 8, 9, a or b.
bool IsVersionFourGuid(const std::string& text) {
  // The length check comes first because the indexes 14 and 19 below are valid only for the full
  // 36 characters.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version; index 19 opens the
  // fourth, five characters on, and holds the variant.
  return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

TEST(GuidHelper, VersionFourShapeAndUnique) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string guid = GuidHelper::NewGuid();
    ASSERT_EQ(guid.size(), 36u);
    ASSERT_TRUE(IsVersionFourGuid(guid)) << guid;
    // The set drops duplicates, so a final size of 2000 means that no identifier came up twice.
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST(GuidHelper, IndependentOfTheGameSeed) {
  RandomHelper::SetSeed(1);
  const std::string first = GuidHelper::NewGuid();
  // Setting the same seed again would repeat the identifier if it were drawn from RandomHelper's
  // generator.
  RandomHelper::SetSeed(1);
  EXPECT_NE(GuidHelper::NewGuid(), first);
}

// The formatter's language is shared by the whole process, so TearDown puts English back and no
// test depends on which one ran before it.
class FormatterTest : public ::testing::Test {
 protected:
  void TearDown() override { Formatter::SetLanguage("English"); }
};

TEST_F(FormatterTest, GroupsThousands) {
  struct Case {
    const char* language;
    int64_t number;
    const char* expected;
  };
  // The rows cover both sides of the first separator (999 and 1000), and INT64_MIN, whose
  // magnitude does not fit in int64_t, so simply negating it would overflow. The bytes C2 A0 are a
  // no-break space in UTF-8. Those literals are split because a hex escape takes in all hex digits
  // that follow it, and the 5 of "500" would become part of the escape.
  const Case cases[] = {
      {"English", 0, "0"},
      {"English", 999, "999"},
      {"English", 1000, "1,000"},
      {"English", 10000, "10,000"},
      {"English", 100000, "100,000"},
      {"English", -999, "-999"},
      {"English", -1234567, "-1,234,567"},
      {"English", INT64_MIN, "-9,223,372,036,854,775,808"},
      {"English", INT64_MAX, "9,223,372,036,854,775,807"},
      {"German", 1234567, "1.234.567"},
      {"Vietnamese", -10000, "-10.000"},
      {"French", 1500,
       "1\xC2\xA0"
       "500"},
      {"Russian", 1000000,
       "1\xC2\xA0"
       "000\xC2\xA0"
       "000"},
      {"ChineseSimplified", 5000, "5,000"},
  };
  for (const Case& c : cases) {
    Formatter::SetLanguage(c.language);
    EXPECT_EQ(Formatter::FormatNumber(c.number), c.expected) << c.language << " " << c.number;
  }
}

TEST_F(FormatterTest, UnknownLanguageLogsAndKeepsTheSeparator) {
  // German is set first because its dot can be told apart from the English comma, so the last
  // check shows that the separator was kept and not reset.
  Formatter::SetLanguage("German");
  std::vector<std::string> errors;
  Log::SetConsole(false);
  // The callback writes to the local errors vector, so it must be unsubscribed before the test
  // returns.
  const int64_t subscription = Log::Subscribe([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  Formatter::SetLanguage("Klingon");
  Log::Unsubscribe(subscription);
  Log::SetConsole(true);

  EXPECT_EQ(errors, std::vector<std::string>{"Language not found: Klingon"});
  EXPECT_EQ(Formatter::FormatNumber(1000), "1.000");
}

TEST(ActionUtil, ExecuteCallsOnlyWhenSet) {
  std::function<void()> none;
  std::function<void(int)> noneWithData;
  // Calling an empty std::function directly would throw std::bad_function_call, so these four
  // calls pass only if each helper tests the callback first.
  ActionUtil::Execute(none);
  ActionUtil::Execute(noneWithData, 1);
  ActionExtension::Execute(none);
  ActionExtension::Execute(noneWithData, 1);

  int total = 0;
  std::function<void()> bump = [&] { ++total; };
  std::function<void(int)> add = [&](int n) { total += n; };
  ActionUtil::Execute(bump);
  ActionUtil::Execute(add, 10);
  ActionExtension::Execute(bump);
  ActionExtension::Execute(add, 100);
  // The two plain calls add 1 each and the calls with data add 10 and 100, so 112 means that each
  // of the four ran exactly once.
  EXPECT_EQ(total, 112);
  EXPECT_TRUE(bump);  // the plain calls keep the callback
}

TEST(ActionUtil, ExecuteOnceRunsAtMostOnceEvenWhenReentered) {
  std::function<void()> empty;
  ActionUtil::ExecuteOnce(empty);  // nothing to run

  int calls = 0;
  std::function<void()> onClose;
  // The callback refers to the variable that holds it. ExecuteOnce has to empty that variable
  // before making the call, so that the inner ExecuteOnce finds nothing to run and the recursion
  // stops.
  onClose = [&] {
    ++calls;
    ActionUtil::ExecuteOnce(onClose);  // reached again from inside its own call
  };
  ActionUtil::ExecuteOnce(onClose);
  ActionUtil::ExecuteOnce(onClose);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(onClose);

  std::vector<int> seen;
  std::function<void(int)> onDone;
  onDone = [&](int n) {
    seen.push_back(n);
    ActionUtil::ExecuteOnce(onDone, n + 1);
  };
  ActionUtil::ExecuteOnce(onDone, 7);
  ActionUtil::ExecuteOnce(onDone, 8);
  // The call with 7 records 7; its inner call with 8 and the later one with 8 both find the
  // variable empty.
  EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(ActionUtil, ACallbackStoredDuringExecuteOnceIsKept) {
  int second = 0;
  std::function<void()> next;
  // Running the callback stores a new one in the same variable. If ExecuteOnce cleared the
  // variable after the call instead of before it, the new callback would be lost and the assertion
  // below would fail.
  next = [&] { next = [&] { ++second; }; };
  ActionUtil::ExecuteOnce(next);
  ASSERT_TRUE(next);
  ActionUtil::ExecuteOnce(next);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace ak

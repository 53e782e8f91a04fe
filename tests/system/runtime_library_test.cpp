// A library loaded at run time: its functions found, and each way it can fail named in one line.
#include "platform/system/runtime_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ak {
namespace {

TEST(RuntimeLibraryTest, FindsItsFunctionsOrSaysWhichPartIsMissing) {
  size_t (*length)(const char*) = nullptr;
  RuntimeLibrary libc("libc.so.6");
  libc.Get("strlen", length);
  ASSERT_TRUE(libc.error().empty()) << libc.error();
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("keep"), 4u);

  void (*missing)() = nullptr;
  libc.Get("ak_no_such_function", missing).Get("strlen", length);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(libc.error(), "libc.so.6 has no ak_no_such_function") << "the first one missing";

  RuntimeLibrary absent("libak-no-such-library.so.1");
  absent.Get("strlen", length);
  EXPECT_EQ(length, nullptr);
  EXPECT_EQ(absent.error().rfind("libak-no-such-library.so.1 could not be loaded: ", 0), 0u)
      << absent.error();
}

}  // namespace
}  // namespace ak

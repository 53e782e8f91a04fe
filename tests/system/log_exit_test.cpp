// Logging stays safe while the process exits: a thread or a static object that logs after the
// other static objects have been destroyed (the preference writer draining its last write, say)
// must not bring the exit down. The object below is initialised before the log is first used,
// so it is destroyed after anything the log could have torn down at exit.
#include <gtest/gtest.h>

#include "platform/system/log.h"

namespace ak {
namespace {

struct LogsAtExit {
  ~LogsAtExit() { Log::Info("A line written while the process exits"); }
} logsAtExit;

TEST(LogAtExit, ALineWrittenAfterTheStaticObjectsHaveGoneIsSafe) {
  Log::Info("The log is in use");  // builds the log's state after logsAtExit
  SUCCEED() << "the check is that this program exits cleanly";
}

}  // namespace
}  // namespace ak

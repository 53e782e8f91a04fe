// Web requests made in the helper process, the game program started again for one GET (as the
// window program makes them): the same answers as a transfer in this process, without libcurl
// ever loaded here; a cancelled request ends its helper; a helper that cannot start or answer
// fails the request, and the log tells once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/web_request.h"
#include "support/local_web_server.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

using std::chrono::milliseconds;

bool LibcurlLoadedHere() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

class WebRequestHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { WebRequest::UseHelperProcess(AK_GAME_BINARY); }
  void TearDown() override { WebRequest::UseHelperProcess(""); }
};

TEST_F(WebRequestHelperTest, AnswersAsATransferInThisProcessWouldWithoutLoadingLibcurlHere) {
  bool loadedBefore = LibcurlLoadedHere();
  LocalWebServer ok;
  LocalWebServer notFound("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  struct Case {
    std::string url;
    long status;
    std::string error;  // the start of the expected error; empty: none
  } cases[] = {
      {ok.url(), 200, ""},
      {notFound.url(), 404, "HTTP status 404"},
      {"http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/", 0, "Failed to connect"},
      {"file:///etc/passwd", 0, "not a usable http or https URL"},
  };
  for (const Case& c : cases) {
    WebResponse response = WebRequest::Perform(c.url, milliseconds(5000));
    EXPECT_EQ(response.status, c.status) << c.url;
    EXPECT_EQ(response.error.rfind(c.error, 0), 0u) << c.url << ": " << response.error;
    EXPECT_EQ(response.ok(), c.error.empty()) << c.url;
  }
  if (!loadedBefore) {
    EXPECT_FALSE(LibcurlLoadedHere());
  }
  // Every helper has been waited for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(WebRequestHelperTest, AnUnansweredRequestEndsAtItsTimeOutOrWhenCancelled) {
  LocalWebServer silent("");
  WebResponse timedOut = WebRequest::Perform(silent.url(), milliseconds(300));
  EXPECT_EQ(timedOut.status, 0);
  EXPECT_NE(timedOut.error.find("imed out"), std::string::npos) << timedOut.error;

  // Cancelled a moment after it started, a request with a minute to run ends and takes its helper
  // with it.
  std::atomic<bool> cancelled{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(milliseconds(200));
    cancelled = true;
  });
  auto start = std::chrono::steady_clock::now();
  WebResponse response = WebRequest::Perform(silent.url(), milliseconds(60000), &cancelled);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(response.error, "the request was cancelled");
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(WebRequestHelperTest, AHelperThatCannotStartOrAnswerFailsTheRequestAndTheLogTellsOnce) {
  struct Case {
    std::string program;
    std::string error;
  } cases[] = {
      {"/nonexistent/archer-keep",
       "the web request helper /nonexistent/archer-keep could not be "
       "started: No such file or directory"},
      {"/bin/true", "the web request helper ended without an answer (exit code 0)"},
      {"/bin/false", "the web request helper ended without an answer (exit code 1)"},
  };
  LocalWebServer ok;
  for (const Case& c : cases) {
    LogCapture log;
    WebRequest::UseHelperProcess(c.program);
    for (int i = 0; i < 2; ++i) {
      WebResponse response = WebRequest::Perform(ok.url(), milliseconds(2000));
      EXPECT_EQ(response.error, c.error) << c.program;
      EXPECT_EQ(response.status, 0) << c.program;
    }
    EXPECT_EQ(log.Count(c.error + "; the game goes on offline"), 1) << c.program;
  }
}

TEST(WebRequestHelperProgramTest, RefusesAStartWithoutAUrlAndATimeOut) {
  for (const char* args : {"", " http://127.0.0.1:1/", " http://127.0.0.1:1/ soon",
                           " http://127.0.0.1:1/ 0", " http://127.0.0.1:1/ 100 more"}) {
    std::string command =
        std::string(AK_GAME_BINARY) + " " + WebRequest::HelperArgument + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 64) << args;
  }
}

}  // namespace
}  // namespace ak::test

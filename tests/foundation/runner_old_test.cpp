// The object-free timed tasks: delays in scaled and real time, intervals, per-frame updates,
// conditions, frame counts and moving values, each on the headless clock with exact frame times.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/run_controller.h"
#include "foundation/runner_old.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so summed frame times meet delays exactly

// Counts frames as the test steps them, so a callback can note when it ran (0: inside the call).
class RunnerOldTest : public ::testing::Test {
 protected:
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      world.Step(kFrame);
    }
  }
  size_t Running() { return world.engine().routines().Count(); }

  HeadlessWorld world;
  int frame = 0;
};

struct DelayCase {
  const char* name;
  float delay;
  bool skipTimeScale;
  float timeScale;
  std::vector<int> expected;  // frames in which the action ran
};

TEST_F(RunnerOldTest, DelayRunsOnceWhenItsTimeHasPassed) {
  const DelayCase cases[] = {
      {"zero runs inside the call", 0, false, 1, {0}},
      {"negative runs inside the call", -1, false, 1, {0}},
      {"half a second of scaled time", 0.5f, false, 1, {2}},
      {"scaled time frozen at time scale 0", 0.5f, false, 0, {}},
      {"real time goes on at time scale 0", 0.5f, true, 0, {2}},
      {"scaled time at half speed", 0.5f, false, 0.5f, {4}},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    std::vector<int> ran;
    size_t before = Running();
    auto handle = RunnerOld::Delay(c.delay, c.skipTimeScale, [&] { ran.push_back(frame); });
    ASSERT_NE(handle, nullptr);
    // A delay of 0 or less leaves no task behind: it finished inside the call.
    EXPECT_EQ(Running(), c.delay <= 0 ? before : before + 1);
    StepFrames(8);
    EXPECT_EQ(ran, c.expected);
    handle->Stop();
    StepFrames(1);
    frame = 0;
  }
  Time::SetTimeScale(1);
}

TEST_F(RunnerOldTest, StopBeforeTheDelayEndsTheTaskWithoutTheAction) {
  bool ran = false;
  auto handle = RunnerOld::Delay(0.5f, [&] { ran = true; });
  StepFrames(1);
  size_t running = Running();
  handle->Stop();
  EXPECT_FALSE(handle->NotStop());
  StepFrames(1);
  EXPECT_EQ(Running(), running - 1);  // ended at its next step
  StepFrames(4);
  EXPECT_FALSE(ran);
}

TEST_F(RunnerOldTest, UpdateIntervalRunsAtOnceThenCountsAfreshFromTheFullInterval) {
  std::vector<int> ran;
  // 0.4 s frames against a 1 s interval: 1 - 3 * 0.4 overshoots by 0.2, which is dropped, so
  // the calls come every third frame (carrying it over would give frame 5 for the second).
  auto handle = RunnerOld::UpdateInterval(1, [&] { ran.push_back(frame); });
  EXPECT_EQ(ran, (std::vector<int>{0}));
  for (int i = 0; i < 9; ++i) {
    ++frame;
    world.Step(0.4f);
  }
  EXPECT_EQ(ran, (std::vector<int>{0, 3, 6, 9}));
  handle->Stop();
  StepFrames(8);
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(RunnerOldTest, UpdateIntervalInRealTimeIgnoresTheTimeScale) {
  Time::SetTimeScale(0);
  int ran = 0;
  auto handle = RunnerOld::UpdateInterval(0.5f, true, [&] { ++ran; });
  StepFrames(4);
  EXPECT_EQ(ran, 3);
  handle->Stop();
  Time::SetTimeScale(1);
}

TEST_F(RunnerOldTest, UpdateRunsEveryFrameFromTheNextOneUntilStopped) {
  std::vector<int> ran;
  auto handle = RunnerOld::Update([&] { ran.push_back(frame); });
  EXPECT_TRUE(ran.empty());
  StepFrames(3);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  handle->Stop();
  StepFrames(3);
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(RunnerOldTest, UpdateUntilFiresOnceInTheFirstFrameTheConditionHolds) {
  // Already true: still not inside the call.
  int checks = 0, successes = 0;
  RunnerOld::UpdateUntil([&] { return ++checks > 0; }, [&] { ++successes; });
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(successes, 0);
  StepFrames(1);
  EXPECT_EQ(successes, 1);
  StepFrames(3);
  EXPECT_EQ(checks, 1);  // the task ended in the step it succeeded
  EXPECT_EQ(successes, 1);

  // True from frame 3 on.
  std::vector<int> succeeded;
  int startFrame = frame;
  auto handle = RunnerOld::UpdateUntil([&] { return frame - startFrame >= 3; },
                                       [&] { succeeded.push_back(frame - startFrame); });
  StepFrames(6);
  EXPECT_EQ(succeeded, (std::vector<int>{3}));
  EXPECT_FALSE(handle->NotStop());

  // Stopped first: neither further checks nor onSuccess.
  checks = 0;
  bool succeededLate = false;
  auto stopped =
      RunnerOld::UpdateUntil([&] { return ++checks >= 3; }, [&] { succeededLate = true; });
  StepFrames(1);
  stopped->Stop();
  StepFrames(4);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(succeededLate);
}

TEST_F(RunnerOldTest, DelayFrameRunsAfterExactlyThatManyFrames) {
  struct Case {
    int frames;
    int expected;  // frame of the call; 0 = inside the call
  };
  for (Case c : {Case{0, 0}, Case{-2, 0}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.frames);
    frame = 0;
    std::vector<int> ran;
    RunnerOld::DelayFrame(c.frames, [&] { ran.push_back(frame); });
    StepFrames(5);
    EXPECT_EQ(ran, (std::vector<int>{c.expected}));
  }
  frame = 0;
  int ran = 0;
  RunnerOld::DelayOneFrame([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  StepFrames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(RunnerOldTest, AStoppedDelayFrameKeepsCountingButNeverRuns) {
  bool ran = false;
  size_t before = Running();
  auto handle = RunnerOld::DelayFrame(3, [&] { ran = true; });
  StepFrames(1);
  handle->Stop();
  StepFrames(1);
  EXPECT_EQ(Running(), before + 1);  // still counting
  StepFrames(1);
  EXPECT_EQ(Running(), before);  // done at frame 3
  EXPECT_FALSE(ran);
}

TEST_F(RunnerOldTest, UpdateValueOfZeroTimeEndsInsideTheCall) {
  std::vector<std::string> events;
  RunnerOld::UpdateValue(
      0, 10, 0, [&](float v) { events.push_back(std::to_string(v)); },
      [&] { events.push_back("success"); });
  EXPECT_EQ(events, (std::vector<std::string>{std::to_string(10.0f), "success"}));
}

TEST_F(RunnerOldTest, UpdateValueMovesToItsEndExactlyThenSucceedsInTheSameStep) {
  std::vector<float> values;
  std::vector<size_t> successAfter;  // how many values had been seen when onSuccess ran
  RunnerOld::UpdateValue(
      2, 4, 1, [&](float v) { values.push_back(v); },
      [&] { successAfter.push_back(values.size()); });
  EXPECT_EQ(values, (std::vector<float>{2}));
  StepFrames(3);
  EXPECT_TRUE(successAfter.empty());
  StepFrames(1);
  EXPECT_EQ(values, (std::vector<float>{2, 2.5f, 3, 3.5f, 4}));
  EXPECT_EQ(successAfter, (std::vector<size_t>{5}));
  StepFrames(3);
  EXPECT_EQ(values.size(), 5u);
}

TEST_F(RunnerOldTest, UpdateValueForms) {
  // 0 to 1 in scaled time: stands still at time scale 0.
  Time::SetTimeScale(0);
  std::vector<float> scaled, real;
  auto frozen = RunnerOld::UpdateValue(
      1, [&](float v) { scaled.push_back(v); }, nullptr);
  // 0 to 1 in real time: moves regardless.
  bool realDone = false;
  RunnerOld::UpdateValue(
      0.5f, true, [&](float v) { real.push_back(v); }, [&] { realDone = true; });
  StepFrames(2);
  EXPECT_EQ(scaled, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(real, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1);

  // Stopped halfway: no more values and never onSuccess.
  bool done = false;
  std::vector<float> values;
  auto handle = RunnerOld::UpdateValue(
      0, 1, 1, [&](float v) { values.push_back(v); }, [&] { done = true; });
  StepFrames(2);
  handle->Stop();
  StepFrames(4);
  EXPECT_EQ(values, (std::vector<float>{0, 0.25f, 0.5f}));
  EXPECT_FALSE(done);
  frozen->Stop();
}

TEST_F(RunnerOldTest, AStartOperationOnAStoppedHandleRunsNothing) {
  auto handle = RunnerOld::Create();
  handle->Stop();
  int ran = 0;
  handle->ExecuteDelay(0, false, [&] { ++ran; });
  handle->ExecuteUpdate([&] { ++ran; });
  handle->ExecuteUpdateValue(
      0, 1, 0, false, [&](float) { ++ran; }, [&] { ++ran; });
  StepFrames(3);
  EXPECT_EQ(ran, 0);
}

TEST_F(RunnerOldTest, TasksRunOnOnePersistentHostAndSurviveASceneLoad) {
  world.engine().scenes().Register("Next", [] { Node::Create("Scenery"); });
  int ran = 0;
  RunnerOld::Delay(1, [&] { ++ran; });
  RunnerOld::Update([&] { ++ran; });
  Node* host = RunController::Instance()->node();
  EXPECT_EQ(host->name(), "RunController");
  LoadScene("Next");
  StepFrames(4);
  EXPECT_TRUE(host->IsAlive());
  EXPECT_EQ(ran, 4 + 1);
}

// A throwing callback ends its own task only; the engine logs it with the host's name.
TEST_F(RunnerOldTest, AFailingCallbackEndsOnlyItsOwnTask) {
  test::LogCapture log;
  int failing = 0, healthy = 0;
  RunnerOld::Update([&] {
    if (++failing == 2) throw std::runtime_error("bad step");
  });
  RunnerOld::Update([&] { ++healthy; });
  StepFrames(4);
  EXPECT_EQ(failing, 2);
  EXPECT_EQ(healthy, 4);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("'RunController'"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("bad step"), std::string::npos);
}

}  // namespace
}  // namespace ak

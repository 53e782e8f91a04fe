// The Runner's tasks on their persistent host: delays and frames, conditions, repeats, per-frame
// and fixed-step updates, eased lerps, the list of started records and StopAll, and records
// hosted on other components.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/runner.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

constexpr float kFrame = 0.25f;

using LerpCall = std::pair<float, bool>;

bool Listed(const Runner::RunInfoPtr& info) {
  for (const auto& listed : Runner::runInfos())
    if (listed == info) return true;
  return false;
}

class RunnerTest : public ::testing::Test {
 protected:
  // The list is process-wide and outlives each test's engine; start every test with it empty.
  RunnerTest() {
    Runner::StopAll();
    world.Step(kFrame);  // so the frame time seen inside a starting call is kFrame
  }
  ~RunnerTest() override { Time::SetTimeScale(1); }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      world.Step(kFrame);
    }
  }

  HeadlessWorld world;
  int frame = 0;
};

TEST_F(RunnerTest, DelayNeverRunsInsideTheCallAndIsListedUnlessSkipped) {
  std::vector<int> ran;
  auto zero = Runner::Delay(0, [&] { ran.push_back(frame); });
  auto skipped = Runner::Delay(
      0.5f, [&] { ran.push_back(10 + frame); }, true);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(Listed(zero));
  EXPECT_FALSE(Listed(skipped));
  EXPECT_TRUE(skipped->IsSkipAdd());
  StepFrames(3);
  EXPECT_EQ(ran, (std::vector<int>{1, 12}));
  EXPECT_TRUE(Listed(zero));  // records stay listed after their task has ended
}

TEST_F(RunnerTest, ScaledTasksStandStillAtTimeScaleZero) {
  Time::SetTimeScale(0);
  int delays = 0, repeats = 0;
  std::vector<LerpCall> lerp;
  Runner::Delay(0.5f, [&] { ++delays; });
  Runner::Repeat(0.5f, [&] { ++repeats; });
  Runner::Lerp(1, [&](float v, bool done) { lerp.emplace_back(v, done); });
  StepFrames(6);
  EXPECT_EQ(delays, 0);
  EXPECT_EQ(repeats, 1);  // only the call inside Repeat itself
  // The first step still saw the last frame's time; from then on nothing moves.
  ASSERT_EQ(lerp.size(), 7u);
  for (size_t i = 1; i < lerp.size(); ++i) EXPECT_EQ(lerp[i], lerp[1]);
  EXPECT_FALSE(lerp.back().second);
}

TEST_F(RunnerTest, DelayOneFrameAndWaitCondition) {
  std::vector<std::string> ran;
  Runner::DelayOneFrame([&] { ran.push_back("frame " + std::to_string(frame)); });
  Runner::WaitCondition([] { return true; }, [&] { ran.push_back("at once"); });
  int checks = 0;
  Runner::WaitCondition([&] { return ++checks == 3; },
                        [&] { ran.push_back("condition " + std::to_string(frame)); });
  EXPECT_EQ(ran, (std::vector<std::string>{"at once"}));
  StepFrames(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"at once", "frame 1", "condition 2"}));
  EXPECT_EQ(checks, 3);
}

TEST_F(RunnerTest, RepeatRunsAtOnceThenEverySecondUntilStopped) {
  std::vector<int> ran;
  auto info = Runner::Repeat(1, [&] { ran.push_back(frame); });
  EXPECT_EQ(ran, (std::vector<int>{0}));
  StepFrames(8);
  EXPECT_EQ(ran, (std::vector<int>{0, 4, 8}));
  info->Stop();
  EXPECT_FALSE(info->callback);
  StepFrames(8);
  EXPECT_EQ(ran.size(), 3u);

  // Started again it holds no callback any more: a routine runs, and does nothing.
  info->Start();
  StepFrames(4);
  EXPECT_EQ(ran.size(), 3u);
  info->Stop();
}

TEST_F(RunnerTest, UpdateEveryFrameAndFixedUpdateEveryFixedStep) {
  int updates = 0, fixed = 0;
  auto update = Runner::Update([&] { ++updates; });
  int64_t stepsBefore = world.engine().time().fixedStepCount;
  auto fixedInfo = Runner::FixedUpdate([&] { ++fixed; });
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(fixed, 1);
  StepFrames(3);
  EXPECT_EQ(updates, 4);
  int64_t steps = world.engine().time().fixedStepCount - stepsBefore;
  EXPECT_GT(steps, 3);
  EXPECT_EQ(fixed, 1 + steps);

  update->Stop();
  fixedInfo->Stop();
  StepFrames(2);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(fixed, 1 + steps);
}

TEST_F(RunnerTest, LerpCallsOnceAFrameAndEndsWithExactlyOne) {
  struct Case {
    const char* name;
    Easings::Functions easing;
    std::vector<LerpCall> expected;
  };
  const Case cases[] = {
      {"linear",
       Easings::Functions::Linear,
       {{0, false}, {0.25f, false}, {0.5f, false}, {0.75f, false}, {1, true}}},
      {"quadratic in",
       Easings::Functions::QuadIn,
       {{0, false}, {0.0625f, false}, {0.25f, false}, {0.5625f, false}, {1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LerpCall> calls;
    Runner::Lerp(1, c.easing, [&](float v, bool done) { calls.emplace_back(v, done); });
    ASSERT_EQ(calls.size(), 1u);
    StepFrames(6);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(RunnerTest, ALerpOfNoTimeEndsOnTheNextFrameEvenWhilePaused) {
  Time::SetTimeScale(0);
  for (float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    std::vector<LerpCall> calls;
    Runner::Lerp(time, [&](float v, bool done) { calls.emplace_back(v, done); });
    StepFrames(3);
    EXPECT_EQ(calls, (std::vector<LerpCall>{{0, false}, {1, true}}));
  }
}

TEST_F(RunnerTest, StopAllStopsEveryListedTaskAndEmptiesTheList) {
  int listed = 0, skipped = 0;
  Runner::Update([&] { ++listed; });
  Runner::Repeat(0.25f, [&] { ++listed; });
  Runner::Delay(0.5f, [&] { ++listed; });
  Runner::Delay(
      0.5f, [&] { ++skipped; }, true);
  auto manual = RunInfo::Create(Runner::GetInstance());
  manual->SetType(RunInfoType::Update).SetCallback([&] { ++skipped; }).SkipAdd().Start();
  EXPECT_EQ(Runner::runInfos().size(), 3u);
  listed = skipped = 0;

  Runner::StopAll();
  EXPECT_TRUE(Runner::runInfos().empty());
  StepFrames(2);
  EXPECT_EQ(listed, 0);
  EXPECT_EQ(skipped, 1 + 2);  // the skipped delay and two frames of the skipped update
}

TEST_F(RunnerTest, GetInstanceKeepsOneHostAndRecreatesItAfterItsDestruction) {
  world.engine().scenes().Register("Home", [] {});
  Runner* host = Runner::GetInstance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Runner::GetInstance(), host);
  EXPECT_EQ(host->node()->name(), "Runner");
  EXPECT_TRUE(host->node()->keptAcrossLoads());
  LoadScene("Home");
  StepFrames(1);
  EXPECT_EQ(Runner::GetInstance(), host);

  auto info = Runner::Update(nullptr);
  DestroyImmediate(host->node());
  info->Stop();  // its host is gone: nothing to do, nothing breaks
  Runner* again = Runner::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsAlive());
  EXPECT_EQ(again->node()->name(), "Runner");
  int ran = 0;
  Runner::DelayOneFrame([&] { ++ran; });
  StepFrames(1);
  EXPECT_EQ(ran, 1);
}

class Host : public Component {};

TEST_F(RunnerTest, AnyLiveComponentCanHostARecord) {
  Node* node = Node::Create("Tower");
  int ran = 0;
  auto info = RunInfo::Create(node->AddComponent<Host>());
  info->SetType(RunInfoType::Repeat).SetInterval(0.5f).SetCallback([&] { ++ran; }).Start();
  EXPECT_TRUE(Listed(info));
  StepFrames(2);
  EXPECT_EQ(ran, 2);
  node->SetActive(false);  // the host's deactivation ends its routines
  StepFrames(4);
  EXPECT_EQ(ran, 2);
}

TEST_F(RunnerTest, RecordsThatCannotRunSaySoAndBreakNothingElse) {
  test::LogCapture log;
  int healthy = 0;
  Runner::Update([&] { ++healthy; });

  auto hostless = RunInfo::Create(nullptr);
  hostless->SetType(RunInfoType::Update).Start();
  EXPECT_FALSE(Listed(hostless));

  auto unknown = RunInfo::Create(Runner::GetInstance());
  unknown->SetType(static_cast<RunInfoType>(9)).Start();
  EXPECT_TRUE(Listed(unknown));
  unknown->Stop();  // nothing was started

  // Required callbacks missing: the first step fails inside the call, logged with the host.
  auto noCondition = Runner::WaitCondition(nullptr, [] {});
  auto noLerp = Runner::Lerp(1, nullptr);
  EXPECT_TRUE(Listed(noCondition));
  EXPECT_TRUE(Listed(noLerp));

  // A callback that throws ends its own task only.
  int failing = 0;
  Runner::Update([&] {
    if (++failing == 2) throw std::runtime_error("bad step");
  });
  StepFrames(3);
  EXPECT_EQ(failing, 2);
  EXPECT_EQ(healthy, 4);

  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("without a live host"), std::string::npos);
  EXPECT_NE(errors[1].find("unknown type 9"), std::string::npos);
  for (size_t i = 2; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find("'Runner'"), std::string::npos);
  EXPECT_NE(errors[4].find("bad step"), std::string::npos);
}

}  // namespace
}  // namespace ak

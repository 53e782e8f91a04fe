// The main-thread dispatcher (at once on the main thread, in hand-over order from others, a
// failing action survived) and the input of one frame (pointer events and the back key).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

// Checks two ways in which something from outside reaches a frame. Work given to the dispatcher on
// the main thread runs inside the call, while work from another thread waits in a queue that the
// next Step empties. Injected pointer and back key input likewise waits for the next Step, where a
// Probe's Update records what Input shows.
TEST(Dispatcher, RunOnTheMainThreadRunsAtOnce) {
  HeadlessWorld world;
  int ran = 0;
  world.engine().dispatcher().Run([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(world.engine().dispatcher().Pending(), 0u);
}

TEST(Dispatcher, HandOffsFromOtherThreadsRunInTheNextFrameInHandOverOrder) {
  // The workers only queue actions and the vector is filled during Step on the main thread, so it
  // needs no lock.
  std::vector<std::string> ran;  // main thread only
  HeadlessWorld world;
  MainThreadDispatcher& dispatcher = world.engine().dispatcher();
  for (const char* who : {"first", "second"}) {
    std::thread worker([&dispatcher, &ran, who] {
      for (int i = 0; i < 3; ++i)
        dispatcher.Run([&ran, who, i] { ran.push_back(who + std::to_string(i)); });
    });
    // Joining before the next worker starts fixes the hand-over order: the three actions of
    // "first" are queued before those of "second".
    worker.join();
  }
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(dispatcher.Pending(), 6u);
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first0", "first1", "first2", "second0", "second1",
                                           "second2"}));
  // A drained action must not run again, so the count stays at 6.
  world.Step();
  EXPECT_EQ(ran.size(), 6u);
}

TEST(Dispatcher, AFailingHandOffIsLoggedAndTheRestStillRun) {
  LogCapture log;
  std::vector<int> ran;
  HeadlessWorld world;
  MainThreadDispatcher& dispatcher = world.engine().dispatcher();
  std::thread worker([&] {
    dispatcher.Run([&] { ran.push_back(1); });
    dispatcher.Run([] { throw std::runtime_error("socket closed"); });
    // An int is not a std::exception and has no text to log. Catching std::exception alone would
    // let it escape and stop the actions behind it.
    dispatcher.Run([] { throw 7; });
    dispatcher.Run([&] {
      ran.push_back(2);
      // Post queues even on the main thread, where Run would call the action at once and put 3
      // into this frame.
      dispatcher.Post([&] { ran.push_back(3); });  // queued during the drain: next frame
    });
  });
  worker.join();
  world.Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.Count("A main-thread hand-off failed: socket closed"), 1);
  // One error for each of the two throwing actions; only the first has a known text to look for.
  EXPECT_EQ(log.Errors().size(), 2u);
  world.Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// What Input showed during each frame's Update.
struct Seen {
  std::vector<PointerEvent::Kind> events;
  bool back = false;
  bool held = false;
  Vec2 position;
};

class FrameInput : public CoreTest {
 protected:
  void SetUp() override {
    Probe* probe = Probed("Reader");
    probe->onUpdate = [this](Probe&) {
      // Copies what Input shows during Update, since the events are gone by the time the test
      // looks. Update runs once per Step, so seen[n] belongs to the n-th Step, counted from 0.
      Seen s;
      for (const PointerEvent& e : Engine::Current().input().events()) s.events.push_back(e.kind);
      s.back = Input::GetBackKeyUp();
      s.held = Input::GetPointerHeld();
      s.position = Input::pointerPosition();
      seen.push_back(s);
    };
  }
  std::vector<Seen> seen;
};

TEST_F(FrameInput, InjectedInputIsVisibleInTheNextFrameOnly) {
  using K = PointerEvent::Kind;
  // Everything injected before a Step arrives together in that frame, and the position shown is
  // the last one, {110, 210}.
  world.PressPointer({100, 200});
  world.MovePointer({110, 210});
  world.PressBack();
  world.Step();
  world.Step();
  world.ReleasePointer({120, 220});
  world.Step();
  EXPECT_FALSE(Input::GetBackKeyUp());  // between frames

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].events, (std::vector<K>{K::Press, K::Move}));
  EXPECT_TRUE(seen[0].back);
  EXPECT_TRUE(seen[0].held);
  EXPECT_EQ(seen[0].position, (Vec2{110, 210}));

  EXPECT_TRUE(seen[1].events.empty());
  EXPECT_FALSE(seen[1].back);
  EXPECT_TRUE(seen[1].held);  // still held down
  EXPECT_EQ(seen[1].position, (Vec2{110, 210}));

  EXPECT_EQ(seen[2].events, (std::vector<K>{K::Release}));
  EXPECT_FALSE(seen[2].back);
  // The frame that carries the release already shows the pointer as not held.
  EXPECT_FALSE(seen[2].held);
  EXPECT_EQ(seen[2].position, (Vec2{120, 220}));
}

}  // namespace
}  // namespace ak::test

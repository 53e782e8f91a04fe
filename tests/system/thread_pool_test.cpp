// ThreadPool: every item runs, in hand-over order on one thread, and a throwing item is survived;
// without threads the items run on the caller's thread only when it says so.
#include "platform/system/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/log_capture.h"

namespace ak {
namespace {

TEST(ThreadPool, RunsEveryItemOffTheCallingThreadBeforeItIsDestroyed) {
  std::atomic<int> done{0};
  std::atomic<int> onCaller{0};
  const std::thread::id caller = std::this_thread::get_id();
  {
    ThreadPool pool(4);
    for (int i = 0; i < 1000; ++i) {
      pool.Run([&] {
        if (std::this_thread::get_id() == caller) ++onCaller;
        ++done;
      });
    }
  }  // finishes the queue, then joins
  EXPECT_EQ(done.load(), 1000);
  EXPECT_EQ(onCaller.load(), 0);
}

TEST(ThreadPool, OneThreadRunsItemsInHandOverOrderIncludingOnesQueuedByItems) {
  std::vector<int> order;  // only the pool's single thread writes it; read after the join
  std::promise<void> queued;
  {
    ThreadPool pool(1);
    pool.Run([&] {
      order.push_back(0);
      // Items 1 and 2 are handed over before this one hands over item 3.
      queued.get_future().wait();
      pool.Run([&] { order.push_back(3); });
    });
    pool.Run([&] { order.push_back(1); });
    pool.Run([&] { order.push_back(2); });
    queued.set_value();
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(ThreadPool, AThrowingItemIsLoggedAndThePoolGoesOn) {
  test::LogCapture log;
  ThreadPool pool(1);
  pool.Run([] { throw std::runtime_error("disk on fire"); });
  pool.Run([] { throw 42; });
  pool.Run(nullptr);
  std::promise<void> after;
  pool.Run([&] { after.set_value(); });
  after.get_future().get();

  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);
  // The empty item is refused on the calling thread, so the lines need not come in item order.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("disk on fire") != std::string::npos;
  }));
}

TEST(ThreadPool, SameThreadModeRunsItemsOnlyWhenAskedAndNeverOnAnotherThread) {
  test::LogCapture log;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> order;
  bool offCaller = false;
  {
    ThreadPool pool(0);
    ASSERT_TRUE(pool.sameThread());
    auto item = [&](int n) {
      return [&, n] {
        offCaller |= std::this_thread::get_id() != caller;
        order.push_back(n);
      };
    };
    pool.Run(item(0));
    pool.Run([&] {
      order.push_back(1);
      pool.Run(item(3));  // queued by an item: waits for the next round
      throw std::runtime_error("item failed");
    });
    pool.Run(item(2));
    EXPECT_TRUE(order.empty());  // handing over runs nothing

    EXPECT_EQ(pool.RunQueued(), 3);
    EXPECT_EQ(pool.itemsRun(), 3u);  // the thrower counts: it ran
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(log.Errors().size(), 1u);  // the throw is logged, the round goes on

    pool.Run([&] { pool.Run(item(5)); });
    pool.Drain();  // everything, also what the items queue
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(pool.RunQueued(), 0);
    EXPECT_EQ(pool.itemsRun(), 6u);

    pool.Run(item(6));
  }  // the destructor runs what is left
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5, 6}));
  EXPECT_FALSE(offCaller);
}

TEST(ThreadPool, WithThreadsTheSameThreadCallsDoNothing) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> done{0};
  {
    ThreadPool pool(1);
    EXPECT_FALSE(pool.sameThread());
    pool.Run([&] {
      released.wait();
      ++done;
    });
    EXPECT_EQ(pool.RunQueued(), 0);
    pool.Drain();  // returns at once: the worker is still held
    EXPECT_EQ(done.load(), 0);
    release.set_value();
  }
  EXPECT_EQ(done.load(), 1);
}

}  // namespace
}  // namespace ak

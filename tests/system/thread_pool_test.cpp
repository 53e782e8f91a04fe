// ThreadPool: every item runs, in hand-over order on one thread, and a throwing item is survived.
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

}  // namespace
}  // namespace ak

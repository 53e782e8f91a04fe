// ThreadPool: a fixed set of background threads that run work items handed over from any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ak {

// Items start in the order they were handed over (with more than one thread they may finish in
// another order). The destructor runs everything still queued, then joins.
class ThreadPool {
 public:
  explicit ThreadPool(int threads = 2);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Thread-safe, and allowed from inside a work item. An item that throws is logged and the pool
  // goes on with the next one.
  void Run(std::function<void()> work);

 private:
  void WorkerLoop();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;  // under _mutex
  bool _stopping = false;                    // under _mutex
  std::vector<std::thread> _threads;
};

}  // namespace ak

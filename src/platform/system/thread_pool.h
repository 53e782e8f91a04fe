// ThreadPool: a fixed set of background threads that run work items handed over from any thread,
// or, where a process has no threads (a browser page without cross-origin isolation), a queue the
// main thread works through at a fixed point of each frame.
#pragma once

#include <condition_variable>
#include <cstdint>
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
  // What Application::Pool uses: 0 (the same-thread mode) in a build without threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr int kDefaultThreads = 0;
#else
  static constexpr int kDefaultThreads = 2;
#endif

  // threads == 0 (or less): the same-thread mode. Run only queues; the items run, in order, when
  // the owner calls RunQueued (the engine does once a frame) or Drain.
  explicit ThreadPool(int threads = kDefaultThreads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Thread-safe, and allowed from inside a work item. An item that throws is logged and the pool
  // goes on with the next one.
  void Run(std::function<void()> work);

  bool sameThread() const {
    return _threads.empty();
  }
  // Same-thread mode: runs the items queued before the call; what they queue waits for the next
  // call, so an item that queues itself again cannot hold up the frame. With threads: nothing.
  // Returns how many items ran.
  int RunQueued();
  // Same-thread mode: runs items until none is left, for callers that would otherwise wait for
  // the workers (flushing at quit, a store closing). With threads: nothing.
  void Drain();
  // Same-thread mode: how many items have run so far (a page saves its files after a frame whose
  // items wrote them). Main thread.
  uint64_t itemsRun() const {
    return _itemsRun;
  }

 private:
  void WorkerLoop();
  static void RunOne(const std::function<void()>& work);

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;  // under _mutex
  bool _stopping = false;                    // under _mutex
  std::vector<std::thread> _threads;
  uint64_t _itemsRun = 0;
};

}  // namespace ak

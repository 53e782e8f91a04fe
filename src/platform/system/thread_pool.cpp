// ThreadPool: the queue, the workers, and what happens when a work item throws.
#include "platform/system/thread_pool.h"

#include <exception>
#include <string>

#include "platform/system/log.h"

namespace ak {

ThreadPool::ThreadPool(int threads) {
  if (threads < 1) threads = 1;
  _threads.reserve(static_cast<size_t>(threads));
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (std::thread& thread : _threads) thread.join();
}

void ThreadPool::Run(std::function<void()> work) {
  if (!work) {
    Log::Error("Thread pool: an empty work item was handed over and ignored");
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
  }
  _wake.notify_one();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
      // Stopping only ends a worker once the queue is empty: queued work is never dropped.
      if (_queue.empty()) return;
      work = std::move(_queue.front());
      _queue.pop_front();
    }
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("Thread pool: a work item threw: ") + e.what());
    } catch (...) {
      Log::Error("Thread pool: a work item threw something that is not a std::exception");
    }
  }
}

}  // namespace ak

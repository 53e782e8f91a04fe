// ThreadPool: the queue, the workers, and what happens when a work item throws.
#include "platform/system/thread_pool.h"

#include <exception>
#include <string>

#include "platform/system/log.h"

namespace ak {

ThreadPool::ThreadPool(int threads) {
  // Leaving _threads empty is what sameThread() tests.
  if (threads < 1) return;  // same-thread mode
  _threads.reserve(static_cast<size_t>(threads));
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  if (sameThread()) {
    Drain();
    return;
  }
  {
    std::lock_guard lock(_mutex);
    // Set under the lock so that a worker between testing its condition and going to sleep cannot
    // miss the wake-up.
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
  if (!sameThread()) _wake.notify_one();
}

int ThreadPool::RunQueued() {
  if (!sameThread()) return 0;
  size_t count;
  {
    std::lock_guard lock(_mutex);
    // The count is fixed before anything runs: with three items queued, the first of which queues
    // a fourth, this call runs three and leaves the fourth.
    count = _queue.size();
  }
  int ran = 0;
  for (; count > 0; --count, ++ran) {
    std::function<void()> work;
    {
      std::lock_guard lock(_mutex);
      if (_queue.empty()) break;  // a nested Drain took them
      work = std::move(_queue.front());
      _queue.pop_front();
    }
    // Runs without the lock, so the item may itself call Run.
    RunOne(work);
    ++_itemsRun;
  }
  return ran;
}

// Repeats until a pass runs nothing, so items queued by other items run too; one that always
// queues itself again would keep this from returning.
void ThreadPool::Drain() {
  while (RunQueued() > 0) {
  }
}

// An exception leaving a worker's thread function would end the process, so it stops here.
void ThreadPool::RunOne(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string("Thread pool: a work item threw: ") + e.what());
  } catch (...) {
    Log::Error("Thread pool: a work item threw something that is not a std::exception");
  }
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
    RunOne(work);
  }
}

}  // namespace ak

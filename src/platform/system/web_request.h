// WebRequest: one plain HTTP(S) GET with a time-out. libcurl performs it on the application's
// thread pool; the answer is handed to the main thread through the engine's dispatcher, so the
// frame loop never waits on the network.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace ak {

class MainThreadDispatcher;

struct WebResponse {
  long status = 0;         // the HTTP status, 0 when no answer came
  std::string error = "";  // empty when the request succeeded
  bool ok() const { return error.empty(); }
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  // Starts a GET of `url` (http or https only). `onDone` runs on the thread owning `dispatcher`
  // unless Cancel was called first. A status of 400 or above counts as an error.
  static std::shared_ptr<WebRequest> Get(const std::string& url, std::chrono::milliseconds timeout,
                                         Callback onDone, MainThreadDispatcher& dispatcher);
  // Starts on the current engine's dispatcher.
  static std::shared_ptr<WebRequest> Get(const std::string& url, std::chrono::milliseconds timeout,
                                         Callback onDone);

  // The request's owner is going away: the answer is dropped and a transfer in progress is
  // aborted at libcurl's next progress report. Any thread.
  void Cancel();

  // libcurl's process-wide set-up (and its TLS library's). Not thread-safe in libcurl, so main
  // calls it first, before any other thread exists; Get calls it too, on the caller's thread, for
  // programs without that main. Later calls do nothing.
  static void GlobalInit();
  // The matching clean-up, once no transfer can start any more (after the pool has been joined).
  static void GlobalCleanup();

  // The transfer itself, blocking; runs on a pool thread. A browser page has none: there it
  // returns an error.
  static WebResponse Perform(const std::string& url, std::chrono::milliseconds timeout,
                             const std::atomic<bool>* cancelled = nullptr);

 private:
  WebRequest() = default;
  void Finish(WebResponse response);
  // A browser page's transfer, through the browser's fetch; it calls Finish when it has ended.
  static void StartFetch(std::shared_ptr<WebRequest> request, const std::string& url,
                         std::chrono::milliseconds timeout);

  std::atomic<bool> _cancelled{false};  // any thread
  std::mutex _mutex;
  MainThreadDispatcher* _dispatcher = nullptr;  // under _mutex; null once cancelled
  Callback _onDone;                             // under _mutex; moved out when posted
};

}  // namespace ak

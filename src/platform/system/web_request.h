// WebRequest: one plain HTTP(S) GET with a time-out. libcurl (loaded, not linked) performs it on
// the application's thread pool, or in a helper process the pool thread waits for; the answer is
// handed to the main thread through the engine's dispatcher, so the frame loop never waits on the
// network.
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

  // The shared library loaded for the transfers, with dlopen.
  static constexpr const char* DefaultLibraryName = "libcurl.so.4";

  // Loads libcurl and makes its process-wide set-up (and its TLS library's), on the caller's
  // thread; later calls do nothing. Get does it on its caller's thread unless DeferLoading was
  // called. Without the library every request ends with an error saying so (logged once).
  static void GlobalInit();
  // For a program whose start must not wait for libcurl: from now on requests wait, unsent,
  // until LoadDeferred loads the library on the pool and sends them; the caller's thread never
  // loads it. Only for a program that joins the pool (Application::Stop) before it exits: the
  // TLS library's exit handler must not run while a pool thread is still setting it up.
  static void DeferLoading();
  // Loads libcurl on the pool, then sends the requests that waited. Does nothing unless
  // DeferLoading was called (and only the first time).
  static void LoadDeferred();
  // The matching clean-up, once no transfer can start any more (after the pool has been joined).
  // Does nothing when the library was never loaded.
  static void GlobalCleanup();
#ifndef __EMSCRIPTEN__
  // The next load takes `name` instead (a missing one plays a machine without libcurl).
  static void UseLibraryForTesting(const std::string& name);

  // For a program that keeps libcurl and its TLS library (some 8 MB) out of its own memory: from
  // now on each transfer runs in a short-lived helper process, `program` started with
  // HelperArgument, and this process never loads libcurl. `program`'s main hands such a start to
  // RunHelper; by default it is this program's own file. An empty `program` brings the transfers
  // back into this process.
  static constexpr const char* HelperArgument = "--web-request-helper";
  static void UseHelperProcess(std::string program = "/proc/self/exe");
  // A helper's whole run, argv being program, HelperArgument, URL, time-out in ms: the GET, its
  // answer written to standard output. Returns the process's exit code.
  static int RunHelper(int argc, char** argv);
#endif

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

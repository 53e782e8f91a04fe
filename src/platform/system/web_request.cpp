// The GET behind WebRequest, on libcurl's easy interface; in a browser page, through the
// browser's fetch instead (web_request_page.cpp).
//
// The desktop build does not link libcurl: the library and its two dozen dependencies (TLS,
// Kerberos, LDAP, SSH, ...) would cost every start their loading, their set-up and a longer
// symbol look-up for every library loaded after them (the GL driver among them). It is loaded
// with dlopen, kept to itself (RTLD_LOCAL), and the few functions used here are resolved; the
// headers give only the types and constants.
//
// The window program goes further (UseHelperProcess): each transfer runs in a helper, this
// program started again with HelperArgument, which loads libcurl, makes the GET, writes the
// answer to its standard output and ends. The game's own memory never holds the TLS library.
#include "platform/system/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#endif

#include <mutex>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/system/application.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"
#include "platform/system/runtime_library.h"
#include "platform/system/thread_pool.h"
#include "platform/system/url_opener.h"

namespace ak {
namespace {

#ifndef __EMSCRIPTEN__
// The probe only wants to know that an answer came; the body is read and dropped.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

int AbortWhenCancelled(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(data);
  return cancelled && cancelled->load() ? 1 : 0;
}

// The libcurl functions this file calls, resolved from the loaded library.
struct Curl {
  CURLcode (*globalInit)(long flags) = nullptr;
  void (*globalCleanup)() = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
};

// The process's libcurl: loaded and set up at most once, under `mutex`.
struct CurlLibrary {
  std::mutex mutex;
  std::string name = WebRequest::DefaultLibraryName;
  bool onPool = false;   // DeferLoading was called: the caller's thread never loads
  bool parking = false;  // ... and LoadDeferred not yet: transfers wait in `parked`
  std::vector<std::function<void()>> parked;
  bool tried = false;
  bool initialised = false;  // curl_global_init succeeded; GlobalCleanup undoes it
  bool cleanedUp = false;    // no transfer starts any more
  Curl curl;
  std::string error;   // why it is unusable; empty once loaded
  std::string helper;  // the helper program transfers run in; empty: in this process
  bool helperTroubleLogged = false;
};

// Never destroyed: a pool thread may still be in a transfer while the process exits.
CurlLibrary& Library() {
  static CurlLibrary* library = new CurlLibrary();
  return *library;
}

// Under library.mutex: loads, resolves and sets up libcurl, or records why it cannot (logged
// once; every request after that ends with the same error and the game goes on offline).
void LoadLocked(CurlLibrary& library) {
  library.tried = true;
  Curl& c = library.curl;
  RuntimeLibrary loaded(library.name);
  loaded.Get("curl_global_init", c.globalInit)
      .Get("curl_global_cleanup", c.globalCleanup)
      .Get("curl_easy_init", c.easyInit)
      .Get("curl_easy_setopt", c.easySetopt)
      .Get("curl_easy_perform", c.easyPerform)
      .Get("curl_easy_getinfo", c.easyGetinfo)
      .Get("curl_easy_cleanup", c.easyCleanup)
      .Get("curl_easy_strerror", c.easyStrerror);
  if (!loaded.error().empty()) {
    library.error = loaded.error();
  } else if (CURLcode code = c.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    // Where libcurl's set-up is not thread-safe, what keeps it safe is that it runs here, once,
    // under library.mutex, before any easy handle; nothing else in the game calls libcurl.
    library.error = library.name + " could not be set up: " + c.easyStrerror(code);
  } else {
    library.initialised = true;
  }
  // A library that failed stays loaded: unloading one that may have started its TLS library is
  // not worth the risk for a run that is offline anyway.
  if (!library.error.empty())
    Log::Error("web requests: " + library.error + "; the game goes on offline");
}

// The loaded functions, or null with `error` set. The first call loads the library.
const Curl* LoadedCurl(std::string& error) {
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  if (library.cleanedUp) {
    error = "web requests have been shut down";
    return nullptr;
  }
  if (!library.tried) LoadLocked(library);
  if (!library.error.empty()) {
    error = library.error;
    return nullptr;
  }
  return &library.curl;
}

// Starts `transfer` on the pool, or keeps it for LoadDeferred. Loads the library on the caller's
// thread first unless DeferLoading was called.
void StartTransfer(std::function<void()> transfer) {
  CurlLibrary& library = Library();
  {
    std::lock_guard lock(library.mutex);
    if (library.parking) {
      library.parked.push_back(std::move(transfer));
      return;
    }
    if (!library.onPool && !library.tried && !library.cleanedUp && library.helper.empty())
      LoadLocked(library);
  }
  Application::Pool().Run(std::move(transfer));
}

// The helper program transfers run in; empty when they run in this process.
std::string HelperProgram() {
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  return library.helper;
}

// RunHelper's exit code when libcurl could not be used at all (its error is the answer's).
constexpr int kHelperLibraryUnusable = 3;
// What a helper may take beyond the transfer's own time-out: its start and libcurl's loading.
constexpr std::chrono::seconds kHelperGrace{10};

// A helper that cannot do its work fails every request the same way: the log tells once.
void LogHelperTrouble(const std::string& error) {
  CurlLibrary& library = Library();
  {
    std::lock_guard lock(library.mutex);
    if (library.helperTroubleLogged) return;
    library.helperTroubleLogged = true;
  }
  Log::Error("web requests: " + error + "; the game goes on offline");
}

// The GET made by `program` (RunHelper) and waited for on this thread; the helper is killed when
// the request is cancelled or it outlives the time-out.
WebResponse PerformInHelper(const std::string& program, const std::string& url,
                            std::chrono::milliseconds timeout, const std::atomic<bool>* cancelled) {
  WebResponse response;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    response.error = std::string("no pipe for the web request helper: ") + std::strerror(errno);
    return response;
  }
  // Only the answer's pipe goes to the helper: none of the game's files, sockets or devices.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::string ms = std::to_string(timeout.count());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(WebRequest::HelperArgument),
                             const_cast<char*>(url.c_str()), ms.data(), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    response.error =
        "the web request helper " + program + " could not be started: " + std::strerror(spawned);
    LogHelperTrouble(response.error);
    return response;
  }
  std::string answer;
  bool killed = false;
  auto deadline = std::chrono::steady_clock::now() + timeout + kHelperGrace;
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    int ready = poll(&readable, 1, 50);
    if (ready > 0) {
      char buffer[512];
      ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got > 0) {
        if (answer.size() < 4096) answer.append(buffer, static_cast<size_t>(got));
        continue;
      }
      if (got == 0 || errno != EINTR) break;  // the helper has ended (or its pipe broke)
    } else if (ready < 0 && errno != EINTR) {
      break;
    }
    if ((cancelled && cancelled->load()) || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (killed) {
    response.error = cancelled && cancelled->load()
                         ? "the request was cancelled"
                         : "the web request helper did not answer in time";
    return response;
  }
  // The answer: the HTTP status on the first line, the error (or nothing) on the second.
  size_t firstEnd = answer.find('\n');
  size_t secondEnd = firstEnd == std::string::npos ? firstEnd : answer.find('\n', firstEnd + 1);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto [end, bad] = std::from_chars(
      answer.data(), answer.data() + std::min(firstEnd, answer.size()), response.status);
  if (secondEnd == std::string::npos || bad != std::errc() || end != answer.data() + firstEnd ||
      (code != 0 && code != kHelperLibraryUnusable)) {
    response.status = 0;
    response.error = "the web request helper ended without an answer (" +
                     (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                          : "exit code " + std::to_string(code)) +
                     ")";
    LogHelperTrouble(response.error);
    return response;
  }
  response.error = answer.substr(firstEnd + 1, secondEnd - firstEnd - 1);
  if (code == kHelperLibraryUnusable) {
    if (response.error.empty()) response.error = "libcurl could not be used";
    LogHelperTrouble(response.error);
  }
  return response;
}
#endif

}  // namespace

// A browser page has no libcurl: nothing to load, set up or clean up there.
void WebRequest::GlobalInit() {
#ifndef __EMSCRIPTEN__
  if (!HelperProgram().empty()) return;  // this process never loads it
  std::string error;
  LoadedCurl(error);
#endif
}

void WebRequest::DeferLoading() {
#ifndef __EMSCRIPTEN__
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  library.onPool = true;
  library.parking = true;
#endif
}

void WebRequest::LoadDeferred() {
#ifndef __EMSCRIPTEN__
  CurlLibrary& library = Library();
  std::vector<std::function<void()>> parked;
  {
    std::lock_guard lock(library.mutex);
    if (!library.parking) return;
    library.parking = false;
    parked.swap(library.parked);
  }
  Application::Pool().Run([parked = std::move(parked)] {
    GlobalInit();
    for (const std::function<void()>& transfer : parked) Application::Pool().Run(transfer);
  });
#endif
}

void WebRequest::GlobalCleanup() {
#ifndef __EMSCRIPTEN__
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  if (library.cleanedUp) return;
  library.cleanedUp = true;
  if (library.initialised) library.curl.globalCleanup();
  library.initialised = false;
#endif
}

#ifndef __EMSCRIPTEN__
void WebRequest::UseLibraryForTesting(const std::string& name) {
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  // A library loaded before stays loaded (and set up): only the next load is affected.
  library.name = name;
  library.tried = false;
  library.cleanedUp = false;
  library.error.clear();
}

void WebRequest::UseHelperProcess(std::string program) {
  CurlLibrary& library = Library();
  std::lock_guard lock(library.mutex);
  library.helper = std::move(program);
  library.helperTroubleLogged = false;
}

int WebRequest::RunHelper(int argc, char** argv) {
  long ms = 0;
  std::string_view timeout = argc == 4 ? argv[3] : "";
  auto [end, bad] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), ms);
  if (argc != 4 || bad != std::errc() || end != timeout.data() + timeout.size() || ms <= 0) {
    std::fprintf(stderr, "usage: %s %s URL TIMEOUT_MS\n", argc > 0 ? argv[0] : "archer-keep",
                 HelperArgument);
    return 64;
  }
  WebResponse response;
  bool usable = LoadedCurl(response.error) != nullptr;
  if (usable) response = Perform(argv[2], std::chrono::milliseconds(ms));
  std::printf("%ld\n%s\n", response.status, OneLine(response.error).c_str());
  std::fflush(stdout);
  GlobalCleanup();
  return usable ? 0 : kHelperLibraryUnusable;
}
#endif

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            std::chrono::milliseconds timeout, Callback onDone,
                                            MainThreadDispatcher& dispatcher) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->_dispatcher = &dispatcher;
  request->_onDone = std::move(onDone);
#ifdef __EMSCRIPTEN__
  if (UrlOpener::IsOpenableUrl(url)) {
    StartFetch(request, url, timeout);
  } else {
    request->Finish(Perform(url, timeout));
  }
#else
  // The pool item keeps the request alive until it has handed its answer over.
  StartTransfer(
      [request, url, timeout] { request->Finish(Perform(url, timeout, &request->_cancelled)); });
#endif
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            std::chrono::milliseconds timeout, Callback onDone) {
  return Get(url, timeout, std::move(onDone), Engine::Current().dispatcher());
}

void WebRequest::Cancel() {
  _cancelled = true;
  std::lock_guard lock(_mutex);
  _dispatcher = nullptr;
  _onDone = nullptr;
}

void WebRequest::Finish(WebResponse response) {
  // Posting under the lock: Cancel (called before the dispatcher's engine goes) cannot slip in
  // between the test and the hand-over.
  std::lock_guard lock(_mutex);
  if (!_dispatcher || !_onDone) return;
  _dispatcher->Post([self = shared_from_this(), response = std::move(response)] {
    // A Cancel after the answer was handed over but before it is run drops it all the same.
    Callback onDone;
    {
      std::lock_guard lock(self->_mutex);
      if (!self->_dispatcher) return;
      onDone = std::move(self->_onDone);
      self->_onDone = nullptr;
    }
    if (onDone) onDone(response);
  });
}

WebResponse WebRequest::Perform(const std::string& url, std::chrono::milliseconds timeout,
                                const std::atomic<bool>* cancelled) {
  WebResponse response;
  if (!UrlOpener::IsOpenableUrl(url)) {
    response.error = "not a usable http or https URL: " + OneLine(url);
    return response;
  }
#ifdef __EMSCRIPTEN__
  (void)timeout;
  (void)cancelled;
  response.error = "a browser page has no blocking requests";
  return response;
#else
  if (std::string helper = HelperProgram(); !helper.empty())
    return PerformInHelper(helper, url, timeout, cancelled);
  const Curl* lib = LoadedCurl(response.error);
  if (!lib) return response;
  CURL* curl = lib->easyInit();
  if (!curl) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  lib->easySetopt(curl, CURLOPT_URL, url.c_str());
  lib->easySetopt(curl, CURLOPT_HTTPGET, 1L);
  // Redirects stay on the web; no file:// or other scheme is ever followed.
  lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // Signals are the process's; a pool thread must not take them for its time-outs.
  lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
  lib->easySetopt(curl, CURLOPT_XFERINFODATA, cancelled);
  CURLcode code = lib->easyPerform(curl);
  lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (code != CURLE_OK) {
    response.error = errorText[0] ? errorText : lib->easyStrerror(code);
  } else if (response.status >= 400) {
    response.error = "HTTP status " + std::to_string(response.status);
  }
  lib->easyCleanup(curl);
  return response;
#endif
}

}  // namespace ak

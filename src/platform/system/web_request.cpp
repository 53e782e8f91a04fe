// The GET behind WebRequest, on libcurl's easy interface; in a browser page, through the
// browser's fetch instead (web_request_page.cpp).
//
// The desktop build does not link libcurl: the library and its two dozen dependencies (TLS,
// Kerberos, LDAP, SSH, ...) would cost every start their loading, their set-up and a longer
// symbol look-up for every library loaded after them (the GL driver among them). It is loaded
// with dlopen, kept to itself (RTLD_LOCAL), and the few functions used here are resolved; the
// headers give only the types and constants.
#include "platform/system/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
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
  std::string error;  // why it is unusable; empty once loaded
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
    if (!library.onPool && !library.tried && !library.cleanedUp) LoadLocked(library);
  }
  Application::Pool().Run(std::move(transfer));
}
#endif

}  // namespace

// A browser page has no libcurl: nothing to load, set up or clean up there.
void WebRequest::GlobalInit() {
#ifndef __EMSCRIPTEN__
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
  _dispatcher->Post(
      [onDone = std::move(_onDone), response = std::move(response)] { onDone(response); });
  _onDone = nullptr;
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

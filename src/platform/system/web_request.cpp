// The GET behind WebRequest, on libcurl's easy interface; in a browser page, through the
// browser's fetch instead (web_request_page.cpp).
#include "platform/system/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <mutex>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/system/application.h"
#include "platform/system/json_text.h"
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
#endif

std::once_flag globalInit;
std::atomic<bool> globalCleanedUp{false};

}  // namespace

// A browser page has no libcurl: nothing to set up or clean up there.
void WebRequest::GlobalInit() {
#ifndef __EMSCRIPTEN__
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
}

void WebRequest::GlobalCleanup() {
#ifndef __EMSCRIPTEN__
  if (!globalCleanedUp.exchange(true)) curl_global_cleanup();
#endif
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            std::chrono::milliseconds timeout, Callback onDone,
                                            MainThreadDispatcher& dispatcher) {
  GlobalInit();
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
  Application::Pool().Run(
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
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Redirects stay on the web; no file:// or other scheme is ever followed.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // Signals are the process's; a pool thread must not take them for its time-outs.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled);
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (code != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (response.status >= 400) {
    response.error = "HTTP status " + std::to_string(response.status);
  }
  curl_easy_cleanup(curl);
  return response;
#endif
}

}  // namespace ak

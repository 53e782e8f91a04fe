// WebRequest's transfer in a browser page: the browser's fetch, aborted at the time-out. An
// answer from another origin is opaque to the page (it is fetched without CORS, so the page
// neither needs the server's consent nor logs a refusal): it counts as an answer with status 0.
#include <emscripten.h>

#include <functional>
#include <map>
#include <string>

#include "platform/system/web_request.h"

namespace ak {
namespace {

using FetchEnd = std::function<void(long status, int failure)>;

std::map<int, FetchEnd>& InFlight() {
  static std::map<int, FetchEnd> inFlight;
  return inFlight;
}

}  // namespace
}  // namespace ak

// The page's script (web/pre.js) fetches and answers through this, with `failure` 0 when an answer
// came, 1 when the address could not be reached and 2 when the time-out ran out.
extern "C" EMSCRIPTEN_KEEPALIVE void ak_fetch_end(int id, long status, int failure) {
  auto& inFlight = ak::InFlight();
  auto it = inFlight.find(id);
  if (it == inFlight.end()) return;
  ak::FetchEnd end = std::move(it->second);
  inFlight.erase(it);
  end(status, failure);
}

namespace ak {

void WebRequest::StartFetch(std::shared_ptr<WebRequest> request, const std::string& url,
                            std::chrono::milliseconds timeout) {
  static int nextId = 1;
  int id = nextId++;
  // The entry keeps the request alive until its answer has been handed over.
  InFlight().emplace(id, [request, url, timeout](long status, int failure) {
    WebResponse response;
    response.status = status;
    if (failure == 2) {
      response.error =
          "no answer from " + url + " within " + std::to_string(timeout.count()) + " ms";
    } else if (failure != 0) {
      response.error = "the browser could not reach " + url;
    } else if (status >= 400) {
      response.error = "HTTP status " + std::to_string(status);
    }
    request->Finish(std::move(response));
  });
  EM_ASM({ Module.akFetch($0, UTF8ToString($1), $2); }, id, url.c_str(),
         static_cast<int>(timeout.count()));
}

}  // namespace ak

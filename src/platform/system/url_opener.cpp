// UrlOpener: URL checks and the posix_spawnp launch of the opener command; in a browser page, a
// new tab.
#include "platform/system/url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/system/log.h"

extern char** environ;

namespace ak {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// A refused URL may hold newlines or escape codes; the log line must not.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

pid_t WaitFor(pid_t pid, int* status) {
  pid_t result;
  do {
    result = waitpid(pid, status, 0);
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

UrlOpener::UrlOpener() : _command{"xdg-open"} {}

bool UrlOpener::IsOpenableUrl(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }

  // authority = [userinfo@]host[:port], up to the path, query or fragment
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {  // IPv6 literal
    size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
      if (port.empty()) return false;
    }
  } else {
    size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
  }
  if (host.empty() || port.size() > 5) return false;
  long number = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return port.empty() || (number >= 1 && number <= 65535);
}

void UrlOpener::SetCommand(std::vector<std::string> argvPrefix) {
  _command = argvPrefix.empty() ? std::vector<std::string>{"xdg-open"} : std::move(argvPrefix);
}

bool UrlOpener::Open(const std::string& url) const {
  pid_t pid = Spawn(url);
  if (pid < 0) return false;
  if (pid == 0) return true;  // a browser tab: nothing to reap
  // Reaping on a thread of its own keeps the caller free and leaves no zombie behind, without
  // touching the process-wide SIGCHLD handling.
  std::thread([pid] {
    int status = 0;
    WaitFor(pid, &status);
  }).detach();
  return true;
}

bool UrlOpener::OpenAndWait(const std::string& url) const {
  pid_t pid = Spawn(url);
  if (pid < 0) return false;
  if (pid == 0) return true;
  int status = 0;
  if (WaitFor(pid, &status) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int UrlOpener::Spawn(const std::string& url) const {
  if (!IsOpenableUrl(url)) {
    Log::Error("Open URL: refused \"" + Printable(url) + "\" (only http and https addresses)");
    return -1;
  }
#ifdef __EMSCRIPTEN__
  // A browser page opens a new tab; there is no process (0 says so).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return 0;
#else
  std::vector<char*> argv;
  argv.reserve(_command.size() + 2);
  for (const std::string& part : _command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(const_cast<char*>(url.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Error("Open URL: cannot start " + _command.front() + ": " +
               std::error_code(error, std::generic_category()).message());
    return -1;
  }
  return pid;
#endif
}

}  // namespace ak

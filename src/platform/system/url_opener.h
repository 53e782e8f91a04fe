// UrlOpener: hands a web address to the system browser, for http and https addresses only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ak {

// The opener command runs as its own process with the URL as one argument; no shell is ever
// involved, so nothing in the URL can become a command or an option.
class UrlOpener {
 public:
  UrlOpener();

  // http:// or https:// (any letter case), a non-empty host, a port (when given) from 1 to
  // 65535, and no spaces or control characters anywhere. The probe, the store links and the
  // browser all check with this.
  static bool IsOpenableUrl(std::string_view url);

  // The command and leading arguments the URL is appended to; {"xdg-open"} by default, looked up
  // on PATH. An empty list restores the default.
  void SetCommand(std::vector<std::string> argvPrefix);

  // Starts the opener and returns at once; the finished process is reaped on a detached thread.
  // False (with an error line) for a refused URL or when the command cannot be started.
  bool Open(const std::string& url) const;

  // The same, but waits for the opener to exit; true only when it started and exited with status
  // 0. Blocks, so it is for tests and tools, never for the game's main thread.
  bool OpenAndWait(const std::string& url) const;

 private:
  // The child's pid; 0 in a browser page (a new tab, no process); -1 after logging why.
  int Spawn(const std::string& url) const;

  std::vector<std::string> _command;
};

}  // namespace ak

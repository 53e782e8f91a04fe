/*
 * Picks the font file by trying sources from cheapest to dearest and returning the first that is a
 * regular file. Find checks paths itself and hands over to AskFontconfig last, which runs a child
 * process and reads its answer through a pipe. No state is kept, so each call searches afresh.
 */
#include "platform/sdl/font_locator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

extern char** environ;

namespace ak {

std::optional<std::string> FontLocator::Find(const std::string& explicitPath, std::string* why) {
  std::error_code ec;
  if (!explicitPath.empty()) {
    // With an error_code the check does not throw; a path that cannot be examined counts as no
    // file. A bad explicit path ends the search instead of falling back to another font.
    if (std::filesystem::is_regular_file(explicitPath, ec)) return explicitPath;
    if (why) *why = "the font file " + explicitPath + " given with --font does not exist";
    return std::nullopt;
  }
  if (std::filesystem::is_regular_file(kKnownPath, ec)) return std::string(kKnownPath);
  if (auto found = AskFontconfig(kFamily)) return found;
  if (why)
    *why = std::string("no font: fontconfig found no '") + kFamily +
           "' (install fonts-dejavu-core and fontconfig, or pass --font FILE)";
  return std::nullopt;
}

std::optional<std::string> FontLocator::AskFontconfig(const std::string& family) {
#ifdef __EMSCRIPTEN__
  (void)family;
  return std::nullopt;  // a browser page has no fontconfig: its font is packed and named
#else
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string format = "%{file}";
  std::vector<char*> argv = {const_cast<char*>("fc-match"), const_cast<char*>("-f"), format.data(),
                             const_cast<char*>(family.c_str()), nullptr};
  pid_t pid = -1;
  int error = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never see the end of the
  // output.
  close(out[1]);
  std::string answer;
  if (error == 0) {
    char buffer[512];
    ssize_t n;
    // Reads to the end before waiting for the child, which could otherwise block on a full pipe.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) answer.append(buffer, static_cast<size_t>(n));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output of a child that failed or was killed is dropped, even if it looks like a path.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer.clear();
  }
  close(out[0]);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  std::error_code ec;
  if (answer.empty() || !std::filesystem::is_regular_file(answer, ec)) return std::nullopt;
  return answer;
#endif
}

}  // namespace ak

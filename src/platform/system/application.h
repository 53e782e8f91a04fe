// Application: what the game knows of the process it runs in — the persistent data directory,
// the identifier, the platform and device language, opening a URL, quitting, a subscription to
// log lines, the display's synchronisation interval, the preference store and the thread pool.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/log.h"

namespace ak {

class PreferenceStore;
class ThreadPool;
class UrlOpener;

enum class RuntimePlatform { Desktop, Android, IPhone };

struct ApplicationConfig {
  std::string dataDir;  // empty: the per-user directory of the platform
  std::string identifier = "io.archerkeep.game";
  std::string language;  // empty: the device's language
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool logToFile = true;
};

class Application {
 public:
  // Resolves and creates the data directory, opens the preference store and the log file.
  // Calling it again (tests do) flushes and replaces the previous preference store.
  static void Configure(const ApplicationConfig& config);
  static bool configured();
  // Flushes the preference store; the process may end afterwards.
  static void Shutdown();
  // Ends the background threads before the process does: the pool runs what is queued and is
  // joined, the preference store writes what is pending and its writer is joined. main calls it
  // on every way out, so no thread of ours is still running while static objects are destroyed.
  // Pool() or Preferences() after it start them afresh.
  static void Stop();

  static const std::string& persistentDataPath();
  static const std::string& identifier();
  static RuntimePlatform platform();
  // The device language as a language name ("English", "German", …); "Unknown" for a language
  // the game has no name for.
  static std::string systemLanguage();
  // Maps a POSIX or BCP 47 locale ("de_DE.UTF-8", "pt-BR") to a language name.
  static std::string LanguageFromLocale(const std::string& locale);

  // Opens an http or https URL in the system browser; anything else is refused and logged.
  static bool OpenURL(const std::string& url);
  static UrlOpener& urlOpener();

  // Asks the main loop to end. Before the process exits the loop calls RunQuitHandlers, where
  // the data store drains its queue.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
  static int64_t AddQuitHandler(std::function<void()> handler);
  static void RemoveQuitHandler(int64_t id);
  static void RunQuitHandlers();

  // Pause and resume: the window backend reports minimising, losing focus and the mobile
  // enter-background events as paused = true, and their ends as false. Handlers (the game
  // controller's OnPause / OnResume) hear each change once: a second report of the same state
  // is dropped, since a minimised window also loses its focus.
  static int64_t AddPauseHandler(std::function<void(bool paused)> handler);
  static void RemovePauseHandler(int64_t id);
  static void SetPaused(bool paused);
  static bool paused();

  // Going into the background: a phone may end a backgrounded game without warning, so the
  // backend gives the data store's handlers a bounded time to write what is queued. Each handler
  // gets the deadline and must return by it (waiting on its queue until then at most); the
  // preference store is flushed afterwards. Main thread.
  using Deadline = std::chrono::steady_clock::time_point;
  static int64_t AddBackgroundHandler(std::function<void(Deadline deadline)> handler);
  static void RemoveBackgroundHandler(int64_t id);
  static void RunBackgroundHandlers(
      std::chrono::milliseconds budget = std::chrono::milliseconds(1000));

  // Log lines, delivered on the main thread at the engine's next hand-off drain.
  static int64_t SubscribeLog(std::function<void(LogLevel, const std::string&)> listener);
  static void UnsubscribeLog(int64_t id);

  // Vertical blanks per presented frame: 1 is the display rate, 2 half of it.
  static int syncInterval();
  static void SetSyncInterval(int interval);

  static PreferenceStore& Preferences();
  static ThreadPool& Pool();
  // A pool in the same-thread mode runs the items queued so far; the engine calls this once a
  // frame, just before the hand-off drain, so their answers arrive in the same frame. Nothing
  // happens with a threaded pool or none yet.
  static void RunPoolItemsHere();
  // Replaces the pool by one with `threads` threads (0: the same-thread mode) once the old one
  // has run its queue. For tests of the same-thread mode; call it while nothing is handing over.
  static void ResetPool(int threads);
};

}  // namespace ak

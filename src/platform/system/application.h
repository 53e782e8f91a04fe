// Application: what the game knows of the process it runs in — the persistent data directory,
// the identifier, the platform and device language, opening a URL, quitting, a subscription to
// log lines, the display's synchronisation interval, the preference store and the thread pool.
#pragma once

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

  // Log lines, delivered on the main thread at the engine's next hand-off drain.
  static int64_t SubscribeLog(std::function<void(LogLevel, const std::string&)> listener);
  static void UnsubscribeLog(int64_t id);

  // Vertical blanks per presented frame: 1 is the display rate, 2 half of it.
  static int syncInterval();
  static void SetSyncInterval(int interval);

  static PreferenceStore& Preferences();
  static ThreadPool& Pool();
};

}  // namespace ak

/*
 * Keeps the process-wide state in one lazily built AppState and serves it through static calls.
 * Configure settles the data path, then opens the preference store on the thread pool; asking for
 * the path or the preferences earlier configures with defaults. Quit, pause and background
 * handlers sit in separate maps, and their runners walk a copy so that handlers can unregister
 * while they run. Quitting only raises a flag: the handlers run when RunQuitHandlers is called,
 * which ends by flushing the preferences. Stop drops the pool and the store, and both are made
 * again on demand.
 */
#include "platform/system/application.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/system/preference_store.h"
#include "platform/system/thread_pool.h"
#include "platform/system/url_opener.h"

namespace ak {
namespace {

struct AppState {
  bool configured = false;
  ApplicationConfig config;
  std::string dataPath;
  std::unique_ptr<PreferenceStore> preferences;
  std::unique_ptr<ThreadPool> pool;
  UrlOpener opener;
  std::atomic<bool> quit{false};
  std::map<int64_t, std::function<void()>> quitHandlers;
  // One counter numbers all three handler maps, starting at 1, so 0 is never a handler's id. The
  // maps are ordered by id, so handlers run in the order they were added.
  int64_t lastHandlerId = 0;
  std::map<int64_t, std::function<void(bool)>> pauseHandlers;
  std::map<int64_t, std::function<void(Application::Deadline)>> backgroundHandlers;
  bool paused = false;
  int syncInterval = 1;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation. Of
// the fields, quit alone is atomic; access to the others is not locked here.
AppState& State() {
  static AppState state;
  return state;
}

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  // A variable set to an empty string counts as unset. With only HOME=/home/u the result is
  // /home/u/.local/share/archer-keep; with neither variable it is a folder under the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (fs::path(xdg) / "archer-keep").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "archer-keep").string();
  }
  return (fs::current_path() / "archer-keep-data").string();
}

std::string DeviceLocale() {
  // This is the POSIX order of precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  // With none set the empty result maps to English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return "";
}

std::unique_ptr<PreferenceStore> OpenPreferences(const std::string& dataPath) {
  // Without threads the preference writes are items of the pool, done once a frame.
  return std::make_unique<PreferenceStore>(
      (std::filesystem::path(dataPath) / "prefs.json").string(), &Application::Pool());
}

}  // namespace

void Application::Configure(const ApplicationConfig& config) {
  namespace fs = std::filesystem;
  AppState& s = State();
  // The new store may open the same prefs.json, so the old one's pending writes must reach the
  // disk first.
  if (s.preferences) s.preferences->Flush();
  s.config = config;
  s.dataPath = config.dataDir.empty() ? DefaultDataDir() : config.dataDir;
  std::error_code ec;
  // The error_code form does not throw: a failure is logged and configuration carries on.
  fs::create_directories(s.dataPath, ec);
  if (ec) Log::Error("Cannot create the data directory " + s.dataPath + ": " + ec.message());
  s.preferences = OpenPreferences(s.dataPath);
  if (config.logToFile) Log::OpenFile(s.dataPath);
  s.configured = true;
}

bool Application::configured() {
  return State().configured;
}

void Application::Shutdown() {
  if (State().preferences) State().preferences->Flush();
}

void Application::Stop() {
  AppState& s = State();
  // The configured flag and dataPath are left alone, so a later Preferences() reopens the same
  // file without another Configure.
  s.pool.reset();
  s.preferences.reset();
}

const std::string& Application::persistentDataPath() {
  if (!State().configured) Configure({});
  return State().dataPath;
}

const std::string& Application::identifier() {
  return State().config.identifier;
}

RuntimePlatform Application::platform() {
  return State().config.platform;
}

std::string Application::systemLanguage() {
  const std::string& configured = State().config.language;
  if (!configured.empty()) return configured;
  return LanguageFromLocale(DeviceLocale());
}

std::string Application::LanguageFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> kNames = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},
      {"bg", "Bulgarian"},     {"bs", "SerboCroatian"}, {"ca", "Catalan"},
      {"cs", "Czech"},         {"da", "Danish"},        {"de", "German"},
      {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
      {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},
      {"fo", "Faroese"},       {"fr", "French"},        {"he", "Hebrew"},
      {"hr", "SerboCroatian"}, {"hu", "Hungarian"},     {"id", "Indonesian"},
      {"is", "Icelandic"},     {"it", "Italian"},       {"ja", "Japanese"},
      {"ko", "Korean"},        {"lt", "Lithuanian"},    {"lv", "Latvian"},
      {"nb", "Norwegian"},     {"nl", "Dutch"},         {"nn", "Norwegian"},
      {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
      {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
      {"sk", "Slovak"},        {"sl", "Slovenian"},     {"sr", "SerboCroatian"},
      {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"}};
  // The rfind from position 0 is a prefix test, so "C.UTF-8" also counts as the plain C locale.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
    return "English";
  }
  std::string lower;
  for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Cuts at the first separator: "de_DE.UTF-8" gives "de", "sr@latin" gives "sr", and a bare "fr"
  // is kept whole.
  std::string code = lower.substr(0, lower.find_first_of("_-.@"));
  if (code == "zh") {
    // Script first (zh-Hans, zh-Hant), then the region's usual script.
    if (lower.find("hant") != std::string::npos) return "ChineseTraditional";
    if (lower.find("hans") != std::string::npos) return "ChineseSimplified";
    // Reached only without a script tag, so "zh-Hans-HK" is already simplified while "zh_HK"
    // becomes traditional here. A bare "zh" matches no region and falls through to "Chinese" in
    // the table.
    for (const char* region : {"_tw", "-tw", "_hk", "-hk", "_mo", "-mo"})
      if (lower.find(region) != std::string::npos) return "ChineseTraditional";
    for (const char* region : {"_cn", "-cn", "_sg", "-sg"})
      if (lower.find(region) != std::string::npos) return "ChineseSimplified";
  }
  auto it = kNames.find(code);
  return it == kNames.end() ? "Unknown" : it->second;
}

bool Application::OpenURL(const std::string& url) {
  return State().opener.Open(url);
}

UrlOpener& Application::urlOpener() {
  return State().opener;
}

void Application::Quit() {
  State().quit = true;
}
bool Application::quitRequested() {
  return State().quit;
}
void Application::ClearQuitRequest() {
  State().quit = false;
}

int64_t Application::AddQuitHandler(std::function<void()> handler) {
  AppState& s = State();
  s.quitHandlers.emplace(++s.lastHandlerId, std::move(handler));
  return s.lastHandlerId;
}

void Application::RemoveQuitHandler(int64_t id) {
  State().quitHandlers.erase(id);
}

void Application::RunQuitHandlers() {
  // Copy: a handler may remove itself or others.
  auto handlers = State().quitHandlers;
  // Unlike the pause and background runs, this one does not look ids up again: a handler removed
  // by an earlier one still runs.
  for (auto& [id, handler] : handlers) {
    if (handler) handler();
  }
  // Comes last so that preferences changed by the quit handlers are flushed too.
  Shutdown();
}

int64_t Application::AddPauseHandler(std::function<void(bool paused)> handler) {
  AppState& s = State();
  s.pauseHandlers.emplace(++s.lastHandlerId, std::move(handler));
  return s.lastHandlerId;
}

void Application::RemovePauseHandler(int64_t id) {
  State().pauseHandlers.erase(id);
}

void Application::SetPaused(bool paused) {
  AppState& s = State();
  if (s.paused == paused) return;
  // Updated before the handlers run, so paused() already gives them the new state and a nested
  // report of the same state is dropped.
  s.paused = paused;
  // Copy: a handler may remove itself or others.
  auto handlers = s.pauseHandlers;
  for (auto& [id, handler] : handlers) {
    // The live map is consulted as well: a handler removed earlier in this pass is skipped, and
    // one added during it waits for the next change.
    if (handler && State().pauseHandlers.count(id)) handler(paused);
  }
}

bool Application::paused() {
  return State().paused;
}

int64_t Application::AddBackgroundHandler(std::function<void(Deadline deadline)> handler) {
  AppState& s = State();
  s.backgroundHandlers.emplace(++s.lastHandlerId, std::move(handler));
  return s.lastHandlerId;
}

void Application::RemoveBackgroundHandler(int64_t id) {
  State().backgroundHandlers.erase(id);
}

void Application::RunBackgroundHandlers(std::chrono::milliseconds budget) {
  // One deadline is shared by all handlers. With a budget of 1000 ms, if the first takes 700 ms,
  // the second has 300 ms left. The steady clock keeps wall-clock changes from moving it.
  Deadline deadline = std::chrono::steady_clock::now() + budget;
  auto handlers = State().backgroundHandlers;
  for (auto& [id, handler] : handlers) {
    if (handler && State().backgroundHandlers.count(id)) handler(deadline);
  }
  // Small, and written by its own thread; a phone that ends the process now keeps the settings.
  if (State().preferences) State().preferences->Flush();
}

int64_t Application::SubscribeLog(std::function<void(LogLevel, const std::string&)> listener) {
  // Posted lines share ownership of the listener, so a line still queued when the subscription
  // ends has a valid function to call.
  auto shared =
      std::make_shared<std::function<void(LogLevel, const std::string&)>>(std::move(listener));
  // Called under the log's lock on whatever thread logged: hand the line over, never call out.
  return Log::Subscribe([shared](LogLevel level, const std::string& text) {
    // With no current engine there is nothing to post to, and the listener misses that line.
    if (Engine* engine = Engine::TryCurrent()) {
      engine->dispatcher().Post([shared, level, text] { (*shared)(level, text); });
    }
  });
}

void Application::UnsubscribeLog(int64_t id) {
  Log::Unsubscribe(id);
}

int Application::syncInterval() {
  return State().syncInterval;
}
void Application::SetSyncInterval(int interval) {
  // Negative intervals are stored as 0.
  State().syncInterval = std::max(0, interval);
}

PreferenceStore& Application::Preferences() {
  AppState& s = State();
  if (!s.configured) Configure({});
  if (!s.preferences) s.preferences = OpenPreferences(s.dataPath);  // asked for again after Stop
  return *s.preferences;
}

ThreadPool& Application::Pool() {
  AppState& s = State();
  if (!s.pool) s.pool = std::make_unique<ThreadPool>();
  return *s.pool;
}

void Application::ResetPool(int threads) {
  AppState& s = State();
  // Dropped first so the old pool is gone before the new one starts; plain assignment would build
  // the new one while the old still existed.
  s.pool.reset();
  s.pool = std::make_unique<ThreadPool>(threads);
}

void Application::RunPoolItemsHere() {
  // Reads the pointer directly because Pool() would create a pool just to find it empty.
  if (ThreadPool* pool = State().pool.get()) pool->RunQueued();
}

}  // namespace ak

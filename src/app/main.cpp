// archer-keep: the game's command line and main loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_config.h"
#include "app/balance_command.h"
#include "app/game_boot.h"
#include "app/profile_command.h"
#include "app/sim_command.h"
#include "app/stage_shortcut.h"
#include "app/stages_command.h"
#include "app/version.h"
#include "app/window_app.h"
#include "battle/gameplay.h"
#include "battle/unlock.h"
#include "content/content_error.h"
#include "content/content_service.h"
#include "devpanel/dev_element.h"
#include "foundation/formatter.h"
#include "foundation/random_helper.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"
#include "platform/system/web_request.h"
#include "progression/user_data.h"
#include "ui/ui_controller.h"

namespace {

extern "C" void OnSignal(int) {
  ak::Application::Quit();
}

struct Options {
  std::string dataDir;
  std::string assetsDir;
  std::string language;
  std::optional<uint32_t> seed;
  std::string window = "1280x720";
  bool fullscreen = false;
  std::optional<int> frames;
  bool headless = false;
  std::string font;
  std::string screenshot;
  int stage = 0;
  std::vector<std::string> press;
  std::string ads;
};

// The headless backend: the game's start-up on an engine with the player's settings and data
// directory, a stretch of frames and no window. The designer's shortcuts (--stage, --press) run
// as in a window; one that has not happened by the last frame fails the run with its reason.
int RunHeadless(const Options& options) {
  ak::HeadlessWorld world;
  if (!options.assetsDir.empty()) world.engine().resources().SetAssetsRoot(options.assetsDir);
  std::string why;
  ak::GameController* game = ak::StartGame(&why);
  if (!game) {
    std::cerr << why << "\n";
    return 2;
  }
  if (options.stage > 0 && !ak::OpenStageAfterStartUp(game, options.stage)) return 1;
  std::shared_ptr<const ak::PressProgress> pressed;
  if (!options.press.empty()) pressed = ak::PressAfterStartUp(game, options.press);
  int frames = 0;
  int limit = options.frames.value_or(120);
  while (frames < limit && !ak::Application::quitRequested()) {
    // Each frame gets the profile store's answers to what the last one asked, so a run takes the
    // same frames on every machine however fast they go.
    ak::UserData::Instance().Flush(std::chrono::seconds(10));
    world.Step();
    ++frames;
  }
  ak::Application::RunQuitHandlers();
  const std::string ran = std::to_string(frames) + " frames";
  if (pressed && !pressed->missing.empty()) return 1;  // its line is out already
  if (pressed && pressed->pressed < options.press.size()) {
    ak::Log::Error("--press " + options.press[pressed->pressed] + ": not reached in " + ran +
                   "; give more --frames.");
    return 1;
  }
  const ak::Gameplay* battle = ak::Gameplay::Instance();
  if (options.stage > 0 &&
      !(battle && battle->Level() && battle->Level()->numberlevel == options.stage)) {
    ak::Log::Error("--stage " + std::to_string(options.stage) + ": its battle had not started in " +
                   ran + "; give more --frames.");
    return 1;
  }
  std::string showing;
  if (ak::IUIController* ui = ak::UIController::Instance())
    if (ak::UI::Screen* screen = ui->GetCurrentScreen()) showing = ", showing " + screen->name();
  std::cout << "archer-keep " << ak::GameVersion() << ": ran " << ran << " on the headless backend"
            << showing << "; data in " << ak::Application::persistentDataPath() << "\n";
  // A data folder that cannot be written lost this run's progress: that is a failed run.
  std::string problem = ak::UserData::Instance().SaveProblem();
  if (!problem.empty()) {
    std::cerr << "archer-keep: progress was not saved: " << problem << "\n";
    return 1;
  }
  return 0;
}

int Run(int argc, char** argv) {
  CLI::App app{"Archer Keep: an archery tower-defence game"};
  app.set_version_flag("--version", std::string("archer-keep ") + ak::GameVersion());
  Options options;
  app.add_option("--data-dir", options.dataDir,
                 "Where the profile, settings and logs live (default: the per-user directory)");
  app.add_option("--assets", options.assetsDir, "The assets directory to load content from");
  app.add_option("--lang", options.language, "Language name, e.g. English (default: the device's)");
  app.add_option("--seed", options.seed, "Fixes every random draw");
  app.add_option("--window", options.window, "Window size as WIDTHxHEIGHT")->capture_default_str();
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  app.add_option("--frames", options.frames,
                 "Frames to run before quitting (headless: 120; window: until closed)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--font", options.font,
                 "Font file for text (default: DejaVu Sans via fontconfig)");
  app.add_option("--screenshot", options.screenshot,
                 "Save the last frame as a PNG and quit (with --frames N; default 60 frames)");
  app.add_option("--press", options.press,
                 "Tap the button reading this label once start-up has settled (e.g. Play); "
                 "given again, the next label a second later")
      ->allow_extra_args(false);
  app.add_option("--stage", options.stage, "Go straight into this stage's battle (1 to 69)")
      ->check(CLI::Range(1, 69));
  bool dev = false;
  app.add_flag("--dev", dev, "Offer the developer panel (always there in development builds)");
  app.add_option("--ads", options.ads, "on or off for this run (default: the settings file; on)")
      ->check(CLI::IsMember({"on", "off"}));
  std::string profileDataDir;
  CLI::App* profile = app.add_subcommand(
      "profile", "Print the player's profile as JSON, creating it when there is none");
  profile->add_option("--data-dir", profileDataDir, "Where the profile lives");
  ak::StagesOptions stagesOptions;
  CLI::App* stages =
      app.add_subcommand("stages", "Print the 69 stage cells built from the content");
  stages->add_flag("--json", stagesOptions.json, "Print them as a JSON array");
  stages->fallthrough();  // `stages --assets DIR` reaches the option above
  ak::SimCommandOptions simOptions;
  CLI::App* sim = ak::AddSimCommand(app, simOptions);
  ak::BalanceOptions balanceOptions;
  CLI::App* balance = ak::AddBalanceCommand(app, balanceOptions);
  CLI11_PARSE(app, argc, argv);
#ifdef __EMSCRIPTEN__
  // The page's file system: the saved data (IndexedDB, mounted by the page's script) and the
  // font packed beside the assets.
  if (options.dataDir.empty()) options.dataDir = "/data";
  if (options.font.empty()) options.font = "/fonts/DejaVuSans.ttf";
#endif
  if (*profile)
    return ak::RunProfileCommand(profileDataDir.empty() ? options.dataDir : profileDataDir);
  if (*stages) {
    stagesOptions.assetsDir = options.assetsDir;
    return ak::RunStagesCommand(stagesOptions, std::cout, std::cerr);
  }
  if (*sim) {
    if (simOptions.dataDir.empty()) simOptions.dataDir = options.dataDir;
    if (!simOptions.seed) simOptions.seed = options.seed;
    simOptions.assetsDir = options.assetsDir;
    return ak::RunSimCommand(simOptions, std::cout, std::cerr);
  }
  if (*balance) {
    balanceOptions.assetsDir = options.assetsDir;
    return ak::RunBalanceCommand(balanceOptions, std::cout, std::cerr);
  }

  // Nothing is drawn without a window: a picture of it would be blank.
  if (options.headless && !options.screenshot.empty()) {
    ak::Log::Error(
        "--screenshot needs a window: drop --headless (without a display, run under xvfb-run -a).");
    return 1;
  }
  ak::DevElement::Enable(dev);
  if (!options.ads.empty()) ak::AdsConfig::SetCommandLine(options.ads == "on");
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  ak::ApplicationConfig config;
  config.dataDir = options.dataDir;
  config.language = options.language;
  ak::Application::Configure(config);
  if (options.seed) ak::RandomHelper::SetSeed(*options.seed);
  if (std::string lang = ak::Application::systemLanguage(); lang != "Unknown") {
    ak::Formatter::SetLanguage(lang);
  }
  ak::Log::Info(std::string("Archer Keep ") + ak::GameVersion() + " starting; data in " +
                ak::Application::persistentDataPath());
  // Bad content stops start-up with its one line, whichever backend runs.
  try {
    ak::ContentService::Instance().Load(options.assetsDir.empty() ? AK_DEFAULT_ASSETS_DIR
                                                                  : options.assetsDir);
  } catch (const ak::ContentError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  if (options.headless) return RunHeadless(options);
  ak::WindowAppOptions window;
  window.assetsDir = options.assetsDir;
  window.window = options.window;
  window.fullscreen = options.fullscreen;
  window.font = options.font;
  window.screenshot = options.screenshot;
  window.frames = options.frames.value_or(0);
  window.stage = options.stage;
  window.press = options.press;
  return ak::RunWindowApp(window);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // A web request's helper (see the window program) is this program started again: only the GET.
  if (argc > 1 && std::strcmp(argv[1], ak::WebRequest::HelperArgument) == 0)
    return ak::WebRequest::RunHelper(argc, argv);
#endif
  int code = 1;
  try {
    code = Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "archer-keep: " << ak::OneLine(e.what()) << "\n";
  } catch (...) {
    std::cerr << "archer-keep: stopped by an error that names no reason\n";
  }
  // Every way out passes here: our threads end before the static objects they use (a window
  // program's pool may be loading libcurl).
  ak::Application::Stop();
  ak::WebRequest::GlobalCleanup();
  return code;
}

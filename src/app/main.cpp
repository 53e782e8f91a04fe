// archer-keep: the game's command line and main loop.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_config.h"
#include "app/balance_command.h"
#include "app/game_boot.h"
#include "app/profile_command.h"
#include "app/sim_command.h"
#include "app/stages_command.h"
#include "app/version.h"
#include "app/window_app.h"
#include "content/content_error.h"
#include "content/content_service.h"
#include "devpanel/dev_element.h"
#include "foundation/formatter.h"
#include "foundation/random_helper.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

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
// directory, a stretch of frames and no window.
int RunHeadless(const Options& options) {
  ak::HeadlessWorld world;
  if (!options.assetsDir.empty()) world.engine().resources().SetAssetsRoot(options.assetsDir);
  std::string why;
  if (!ak::StartGame(&why)) {
    std::cerr << why << "\n";
    return 2;
  }
  int frames = 0;
  int limit = options.frames.value_or(120);
  while (frames < limit && !ak::Application::quitRequested()) {
    world.Step();
    ++frames;
  }
  ak::Application::RunQuitHandlers();
  std::cout << "archer-keep " << ak::GameVersion() << ": ran " << frames
            << " frames on the headless backend; data in " << ak::Application::persistentDataPath()
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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

// Simulator: the store and profile, the stage cells, and the battle loop.
#include "app/simulator.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <tuple>

#include "battle/battle_templates.h"
#include "battle/gameplay.h"
#include "battle/tower.h"
#include "battle/unlock.h"
#include "content/content_loader.h"
#include "content/content_templates.h"
#include "definitions/game_define.h"
#include "foundation/guid_helper.h"
#include "foundation/random_helper.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"

namespace ak {

namespace {

// Real time, not game time, and counted afresh by each PumpStore call.
constexpr std::chrono::seconds kStoreLimit{30};

// mkdtemp replaces the X characters in place, which is why it gets the string's own writable
// buffer; afterwards pattern is the name of the new directory. Removing it is up to the caller.
std::string MakeTempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "archer-keep-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw SimError("cannot create a temporary data directory under " +
                   std::filesystem::temp_directory_path().string());
  return pattern;
}

// The match is exact, including case. skill is written only when true is returned.
bool SkillFromName(const std::string& name, Skill& skill) {
  for (Skill s : {Skill::ice, Skill::boom, Skill::lighting}) {
    if (BattleTemplates::SkillName(s) == name) {
      skill = s;
      return true;
    }
  }
  return false;
}

// 0.1, 0, 60: a limit as the player typed it.
std::string FormatLimit(float value) {
  // Stream formatting drops trailing zeros, where std::to_string would turn 0.1 into 0.100000.
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// Keeps the order given: "ice=0,boom=1" becomes (ice, 0), (boom, 1). "none" yields an empty list,
// which is not the same as leaving the option out: PrepareProfile then deletes every skill of the
// profile.
std::vector<std::pair<Skill, int>> Simulator::ParseSkills(const std::string& text) {
  std::vector<std::pair<Skill, int>> out;
  if (text == "none") return out;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    size_t eq = item.find('=');
    // Without an equals sign eq is npos and the whole item is taken as the name. So "ice" passes
    // the name test and is told that a level is missing, while "fire" is reported as unknown.
    std::string name = item.substr(0, eq);
    Skill skill;
    if (!SkillFromName(name, skill))
      throw SimError("--skills: unknown skill \"" + name + "\" (use ice, boom, lighting or none)");
    if (eq == std::string::npos)
      throw SimError("--skills: \"" + item + "\" needs a level, e.g. " + name + "=0");
    std::string level = item.substr(eq + 1);
    char* end = nullptr;
    long value = std::strtol(level.c_str(), &end, 10);
    // An empty level needs its own test, because strtol reads it as 0 with end at the terminator.
    // "1x" is caught by the character left at end, and a number too large for long is clamped by
    // strtol and fails the range test.
    if (level.empty() || *end != '\0' || value < 0 || value > GameDefine::MaxSkillLevel)
      throw SimError("--skills: the level of " + name + " must be 0 to " +
                     std::to_string(GameDefine::MaxSkillLevel) + ", not \"" + level + "\"");
    // PrepareProfile stores one record per entry, so a repeated skill would give the profile two
    // records of one type.
    for (const auto& [seen, unused] : out)
      if (seen == skill) throw SimError("--skills: " + name + " is given twice");
    out.emplace_back(skill, static_cast<int>(value));
  }
  // Reached with an empty list only when the text itself was empty; an empty item between commas
  // has already failed as an unknown skill.
  if (out.empty()) throw SimError("--skills: give skills as ice=0,boom=1,lighting=2 or none");
  return out;
}

// The order matters. Content comes before CheckOptions, which takes the highest arrow level and
// archer count from it, and the checks come before the data directory, so a bad option leaves no
// temporary directory behind. The store must be running before the profile can be changed.
Simulator::Simulator(SimOptions options) : _options(std::move(options)) {
  _world = std::make_unique<HeadlessWorld>();
  Resources& resources = _world->engine().resources();
  if (!_options.assetsDir.empty()) resources.SetAssetsRoot(_options.assetsDir);
  _content = ContentLoader::Load(resources.assetsRoot());
  CheckOptions();
  // One seed drives both the shared random helper and the bot, so a given seed fixes both.
  _seed = _options.seed ? *_options.seed : std::random_device{}();
  RandomHelper::SetSeed(_seed);

  // Remembers who made the directory: only a temporary one is ever deleted, a directory the player
  // named is left in place.
  _ownsDataDir = _options.dataDir.empty();
  _dataDir = _ownsDataDir ? MakeTempDir() : _options.dataDir;
  ApplicationConfig config;
  config.dataDir = _dataDir;
  config.logToFile = false;
  Application::Configure(config);
  try {
    StartStore();
    PrepareProfile();
  } catch (...) {
    // The destructor does not run for a half-made simulator: close and tidy up here.
    UserData::Instance().CloseConnection();
    if (_ownsDataDir) {
      // The error_code form keeps a failed removal from throwing, so the exception that started
      // the clean-up is the one that reaches the caller.
      std::error_code ignored;
      std::filesystem::remove_all(_dataDir, ignored);
    }
    throw;
  }

  RegisterBattleContent(_content);
  RegisterLevelCellTemplate(resources);
  _cells = BuildLevelGenerator(_content, resources.LoadPrefab(LevelCellTemplate));
  // PlayStage loads the battle scene anew for each stage, and the cells in _stages have to survive
  // that.
  _cells->node()->DontDestroyOnLoad();
  _cells->Gen();
  _stages.clear();
  // The cells are stored in the order the search returns them, and PlayStage looks up stage n at
  // index n - 1, so that order has to be the stage order.
  for (Unlock* cell : _cells->node()->GetComponentsInChildren<Unlock>(true))
    _stages.push_back(cell);
  _bot = std::make_unique<AutoplayBot>(_options.bot, _content, _seed, _options.human);
}

// Runs frames until the store has nothing left to flush and the dispatcher holds no results, then
// closes the connection. The world must last until then because PumpStore steps it, and the
// directory goes last because the store works in it. If the pump gives up, closing goes ahead
// anyway.
Simulator::~Simulator() {
  UserData& store = UserData::Instance();
  PumpStore([&] {
    return store.Flush(std::chrono::milliseconds(0)) &&
           _world->engine().dispatcher().Pending() == 0;
  });
  store.CloseConnection();
  _world.reset();
  if (_ownsDataDir) {
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
  }
}

void Simulator::CheckOptions() const {
  const int last = GameDefine::TotalStage;
  if (_options.stage < 1 || _options.stage > last)
    throw SimError("--stage must be 1 to " + std::to_string(last) + ", not " +
                   std::to_string(_options.stage));
  if (_options.toStage != 0 && (_options.toStage < _options.stage || _options.toStage > last))
    throw SimError("--to must be " + std::to_string(_options.stage) + " to " +
                   std::to_string(last) + ", not " + std::to_string(_options.toStage));
  const int levels = static_cast<int>(_content.arrows.size());
  // Levels count from 0, so with five arrows the valid levels are 0 to 4.
  if (_options.arrowLevel && (*_options.arrowLevel < 0 || *_options.arrowLevel >= levels))
    throw SimError("--arrow-level must be 0 to " + std::to_string(levels - 1) + ", not " +
                   std::to_string(*_options.arrowLevel));
  const int archers = static_cast<int>(_content.archers.size());
  const int most = archers < 3 ? archers : 3;  // the profile buys at most two extra archers
  if (_options.archers && (*_options.archers < 1 || *_options.archers > most))
    throw SimError("--archers must be 1 to " + std::to_string(most) + ", not " +
                   std::to_string(*_options.archers));
  // Written as a negated comparison so that NaN, for which every ordering comparison is false, is
  // refused too; the speed and human limits below use the same form.
  if (!(_options.timeLimit > 0)) throw SimError("the time limit must be positive");
  if (!(_options.speed > 0 && _options.speed <= 4))
    throw SimError("--speed must be 1 or 2, not " + FormatLimit(_options.speed));
  const HumanLimits& human = _options.human;
  // Each entry is the option's name, its value and its lower bound. Only the hold time may not be
  // 0: --hold-seconds 0 reports "must be 0.1 to 60, not 0".
  for (auto [name, value, least] : {std::tuple{"--reaction", human.reaction, 0.0f},
                                    std::tuple{"--reaction-spread", human.reactionSpread, 0.0f},
                                    std::tuple{"--aim-error", human.aimError, 0.0f},
                                    std::tuple{"--hold-seconds", human.holdSeconds, 0.1f},
                                    std::tuple{"--gap-seconds", human.gapSeconds, 0.0f},
                                    std::tuple{"--skill-delay", human.skillDelay, 0.0f}}) {
    if (!(value >= least && value <= 60))
      throw SimError(std::string(name) + " must be " + FormatLimit(least) + " to 60, not " +
                     FormatLimit(value));
  }
}

// The condition is tested first, so one that already holds costs no frame. Otherwise each round
// lets the worker finish and then steps a frame in which its results can arrive. False means the
// time ran out or a flush did not finish.
bool Simulator::PumpStore(const std::function<bool()>& condition) {
  UserData& store = UserData::Instance();
  auto deadline = std::chrono::steady_clock::now() + kStoreLimit;
  while (!condition()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The flush gets only the time that remains, so the limit covers all rounds together and not
    // each one.
    if (left.count() <= 0 || !store.Flush(left)) return false;
    _world->Step(Step);
  }
  return true;
}

// Init is asynchronous: its callbacks arrive during the frames that PumpStore runs, which is why
// this method pumps until they have.
void Simulator::StartStore() {
  UserData& store = UserData::Instance();
  store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  store.RegistModel<UserSkill>(DataService::DataCacheType::All);
  store.RegistModel<UserTutorial>(DataService::DataCacheType::All);
  std::optional<std::string> failure;
  store.OnError([&failure](const DataService::ErrorInfo& error) {
    // Only the first error is kept, since later ones may merely follow from it.
    if (!failure) failure = error.Message;
  });
  // Set by the innermost callback, after the store has opened, the user info exists and the
  // migration check has finished.
  bool done = false;
  store.Init(UserData::DatabaseName, [&done] {
    UserDataService::Instance().InitUserInfo(
        [&done] { UserDataService::Instance().CheckMigrateFromVer12([&done] { done = true; }); });
  });
  // A reported failure also ends the wait, so the player does not sit out the whole limit for it.
  bool ready = PumpStore([&] { return done || failure.has_value(); });
  if (failure || !ready)
    throw SimError("the profile store in " + _dataDir +
                   " failed: " + (failure ? *failure : "start-up did not finish"));
}

// Options left out keep what the profile already has, which matters when the player names an
// existing data directory.
void Simulator::PrepareProfile() {
  UserDataService& profile = UserDataService::Instance();
  if (_options.arrowLevel || _options.archers) {
    profile.UpdateInfo([this](const std::shared_ptr<UserInfo>& info) {
      if (_options.arrowLevel) info->ArrowLevel = *_options.arrowLevel;
      // MoreArcher counts only the extra archers, so 3 archers in play are stored as 2.
      if (_options.archers) info->MoreArcher = *_options.archers - 1;
    });
  }
  if (_options.skills) {
    UserData& store = UserData::Instance();
    // The old records go first, so the list replaces the profile's skills instead of adding to
    // them, and a skill not listed ends up locked.
    for (const auto& owned : store.GetAll<UserSkill>()) store.Delete<UserSkill>(owned->Id);
    for (const auto& [skill, level] : *_options.skills) {
      auto record = std::make_shared<UserSkill>();
      record->Id = GuidHelper::NewGuid();
      record->Type = skill;
      record->Level = level;
      store.Put(record);
    }
  }
}

// Reads the stored profile and not the options, so it also shows upgrades that came with a given
// data directory. Without user info it reports arrow 0 and 1 archer; locked skills are left out.
std::string Simulator::UpgradeSummary() const {
  UserDataService& profile = UserDataService::Instance();
  std::shared_ptr<UserInfo> info = profile.GetUserInfo();
  std::string text = "arrow " + std::to_string(info ? info->ArrowLevel : 0) + ", ";
  int archers = (info ? info->MoreArcher : 0) + 1;
  text += std::to_string(archers) + (archers == 1 ? " archer" : " archers");
  std::string skills;
  for (Skill s : {Skill::ice, Skill::boom, Skill::lighting}) {
    if (!profile.IsUnlockSkill(s)) continue;
    skills += (skills.empty() ? "" : " ") + BattleTemplates::SkillName(s) + " " +
              std::to_string(profile.GetSkillLevel(s));
  }
  return text + ", " + (skills.empty() ? "no skills" : skills);
}

SimResult Simulator::PlayStage(int stage) {
  SimResult result;
  result.stage = stage;
  // Also refuses a cell reference that is empty, before any scene is loaded.
  if (stage < 1 || stage > static_cast<int>(_stages.size()) || !_stages[stage - 1])
    throw SimError("no stage cell " + std::to_string(stage));

  // As the play screen does it: load the battle scene, and one frame after it has been built
  // start the battle with the cell and the profile's extra archers.
  LoadScene(BattleTemplates::GameplayScene);
  _world->Step(Step);
  _world->Step(Step);
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) throw SimError("the scene \"Gameplay\" built no Gameplay");
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  // Taken before the battle starts, because the end handler changes the coins in the profile;
  // coinsEarned is the difference.
  const int coinsBefore = info->Coin;

  auto wallStart = std::chrono::steady_clock::now();
  const double start = Time::time();
  gameplay->Play(_stages[stage - 1].get(), info->MoreArcher);
  Time::SetTimeScale(_options.speed);
  _bot->Begin(*gameplay);
  while (!gameplay->ended()) {
    // Tested before the bot and the frame, so a battle that reaches the limit is not played any
    // further.
    if (Time::time() - start >= _options.timeLimit) {
      result.timedOut = true;
      break;
    }
    // The bot acts before the step, so its touches are in place for the frame that follows.
    _bot->Tick(*gameplay);
    _world->Step(Step);
    ++result.frames;
  }
  result.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  result.simSeconds = Time::time() - start;
  // won() is consulted only once the battle has ended, so a timed-out battle is never a win.
  result.win = gameplay->ended() && gameplay->won();
  result.kills = gameplay->CurrentEnemy();
  result.total = gameplay->TotalEnemy();
  // The end handler stored the battle's coins; an undecided battle stored nothing.
  result.coinsEarned = (result.timedOut ? gameplay->coin() : info->Coin) - coinsBefore;
  // Without a tower both hit point fields stay at 0.
  if (Tower* tower = Tower::Instance()) {
    result.towerHp = tower->hpPre;
    result.towerHpMax = tower->hpMax;
  }
  return result;
}

std::vector<SimResult> Simulator::Run(const std::function<bool(const SimResult&)>& onResult) {
  std::vector<SimResult> results;
  const int last = _options.toStage == 0 ? _options.stage : _options.toStage;
  for (int stage = _options.stage; stage <= last; ++stage) {
    results.push_back(PlayStage(stage));
    // The result is already in the list when the callback hears it, so the stage that ends the
    // range early is still returned. An empty callback plays the whole range.
    if (onResult && !onResult(results.back())) break;
  }
  return results;
}

}  // namespace ak

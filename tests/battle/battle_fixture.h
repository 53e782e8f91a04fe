// BattleTest: a headless engine with the player's store and a new profile in a temporary data
// directory, the shipped content plus two test kinds with round numbers, and helpers to load the
// battle scene, make stage cells, spawn enemies and count what the battle tells its hooks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_hooks.h"
#include "battle/battle_templates.h"
#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "battle/tower.h"
#include "battle/unlock.h"
#include "content/content_loader.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "progression/profile_fixture.h"
#include "progression/user_data_service.h"

namespace ak::test {

class BattleTest : public ProfileTest {
 protected:
  // Frames of 1/64 s: sums of them are exact, so a time is reached in a known frame.
  static constexpr float kStep = 1.0f / 64.0f;

  void SetUp() override {
    ProfileTest::SetUp();
    ASSERT_TRUE(StartStore());
    ASSERT_TRUE(StartProfile());
    BattleHooks::Instance().Reset();
    content = ContentLoader::Load(AK_DEFAULT_ASSETS_DIR);
    // "dummy": 10 hit points, strikes for 10 every 0.5 s, pays 5, barely walks.
    AddKind("dummy", TypeAttack::normal);
    AddKind("mage", TypeAttack::magic);
  }
  void TearDown() override {
    BattleHooks::Instance().Reset();
    ProfileTest::TearDown();
  }

  void AddKind(const std::string& name, TypeAttack attack) {
    auto kind = std::make_shared<EnemyKind>(*content.enemies.front());
    kind->name = name;
    kind->prefab = "Enemy/" + name;
    kind->speedMove = 0.01f;
    kind->hpMax = 10;
    kind->dame = 10;
    kind->bonus = 5;
    kind->typeAttack = attack;
    kind->attack = {4, 0.125f};
    kind->die = {2, 0.125f};
    content.enemies.push_back(kind);
  }

  // Registers the templates and scenes from `content` as it stands.
  void Register() { RegisterBattleContent(content); }

  // The battle scene loaded as the play screen loads it (one frame to build, one to start).
  Gameplay* LoadBattle() {
    LoadScene(BattleTemplates::GameplayScene);
    Step(2);
    return Gameplay::Instance();
  }

  // A stage cell: `count` of each named kind, every spawn after `timeGen` seconds.
  Unlock* Cell(const std::vector<std::pair<std::string, int>>& groups, int stage = 1,
               float timeGen = 0.25f) {
    Node* node = Node::Create("Level" + std::to_string(stage));
    node->DontDestroyOnLoad();
    auto* cell = node->AddComponent<Unlock>();
    cell->numberlevel = stage;
    for (const auto& [name, count] : groups)
      cell->listEnemy.push_back({Kind(name), count, timeGen});
    return cell;
  }
  EnemyTemplate Kind(const std::string& name) const {
    EnemyTemplate kind = content.FindEnemy(name);
    EXPECT_TRUE(kind) << name;
    return kind;
  }

  // An enemy from its template at `at`, before its first frame (its Start has not run).
  EnemyController* Spawn(const std::string& name, Vec3 at) {
    const Prefab* prefab = world.engine().resources().LoadPrefab("Enemy/" + name);
    EXPECT_NE(prefab, nullptr) << name;
    Node* node = Resources::Instantiate(*prefab, nullptr);
    node->SetPosition(at);
    return node->GetComponent<EnemyController>();
  }

  std::vector<EnemyController*> Enemies() const {
    std::vector<EnemyController*> out;
    for (Node* node : Node::FindAllWithTag(EnemyController::EnemyTag))
      out.push_back(node->GetComponent<EnemyController>());
    return out;
  }

  void Step(int frames = 1) { world.StepFrames(frames, kStep); }
  void Advance(float seconds) { world.Advance(seconds, kStep); }
  bool Until(const std::function<bool()>& condition, float limit = 30) {
    return world.PumpUntil(condition, limit, kStep);
  }

  std::shared_ptr<UserInfo> Profile() { return UserDataService::Instance().GetUserInfo(); }

  // Records every hook call; each test that needs them calls Listen() first.
  struct Heard {
    std::vector<std::pair<int, int>> kills;
    std::vector<int> money;
    std::vector<std::pair<float, float>> towerHp;
    int wins = 0, loses = 0, interstitials = 0, maps = 0;
    std::vector<int> rated;
    std::vector<std::string> hints, events;
    std::function<void()> closeWin, closeLose;
  };
  void Listen() {
    BattleHooks& hooks = BattleHooks::Instance();
    hooks.onKills = [this](int current, int total) { heard.kills.emplace_back(current, total); };
    hooks.onMoney = [this](int coin) { heard.money.push_back(coin); };
    hooks.onTowerHp = [this](float pre, float max) { heard.towerHp.emplace_back(pre, max); };
    hooks.onShowWin = [this](int, std::function<void()> onClose) {
      ++heard.wins;
      heard.closeWin = std::move(onClose);
    };
    hooks.onShowLose = [this](std::function<void()> onClose) {
      ++heard.loses;
      heard.closeLose = std::move(onClose);
    };
    hooks.onInterstitial = [this] { ++heard.interstitials; };
    hooks.onRateWin = [this](int stage) { heard.rated.push_back(stage); };
    hooks.onHint = [this](const std::string& text) { heard.hints.push_back(text); };
    hooks.onShowMap = [this] { ++heard.maps; };
    hooks.onEvent = [this](const std::string& name) { heard.events.push_back(name); };
  }

  GameContent content;
  Heard heard;
};

}  // namespace ak::test

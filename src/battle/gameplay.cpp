// Gameplay: the battle's start, spawns, arrow pool, aim relay, skills, kills and its one end.
#include "battle/gameplay.h"

#include <memory>
#include <string>

#include "battle/arrow_controller.h"
#include "battle/battle_hooks.h"
#include "battle/battle_sound.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/skill_handler.h"
#include "battle/unlock.h"
#include "definitions/game_define.h"
#include "foundation/random_helper.h"
#include "foundation/runner_extension.h"
#include "foundation/saturating.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/system/log.h"
#include "progression/user_data_service.h"
#include "ui/tween_util.h"
#include "ui/ui_controller.h"

namespace ak {

void Gameplay::Play(Unlock* level, int moreArchers) {
  if (!level) {
    Log::Error("Gameplay.Play: no stage cell was given; the battle does not start.");
    return;
  }
  if (Background) Background->sprite = level->backGround;
  _level = level;
  _stage = level->numberlevel;
  _hpMaxFactor = level->hpMaxFactor;
  _speedMoveFactor = level->speedMoveFactor;
  _listEnemy.clear();
  SetupMoreArchers(moreArchers);

  // Groups are flattened into single spawns, so a group of 3 becomes three entries with the same
  // wait, and GenEnemy can mix the groups.
  for (const Enemy& group : level->listEnemy)
    for (int i = 0; i < group.count; ++i) _listEnemy.push_back({group.timeGen, group.enemy});
  _totalEnemy = static_cast<int>(_listEnemy.size());
  BattleHooks::Instance().Kills(_currentEnemy, _totalEnemy);

  UserDataService& profile = UserDataService::Instance();
  std::shared_ptr<UserInfo> info = profile.GetUserInfo();
  if (!info) {
    Log::Error("Gameplay.Play: there is no profile yet; start-up creates it before any battle.");
    return;
  }
  _coin = info->Coin;
  BattleHooks::Instance().Money(_coin);

  // The level is clamped to the list: below 0 becomes 0, and with 4 arrows a level of 6 ends up at
  // index 3.
  size_t arrowLevel = static_cast<size_t>(info->ArrowLevel < 0 ? 0 : info->ArrowLevel);
  if (arrowLevel >= listArrowUpgrade.size()) {
    // A profile above the catalogue (content shrank since): the best arrow there is.
    Log::Error("Gameplay.Play: no arrow for arrow level " + std::to_string(arrowLevel) +
               "; the top arrow is used.");
    arrowLevel = listArrowUpgrade.empty() ? 0 : listArrowUpgrade.size() - 1;
  }
  arrow = listArrowUpgrade.empty() ? nullptr : listArrowUpgrade[arrowLevel].arrow;
  ArrowList.clear();

  // The archers get an aim before the player first touches the screen: the middle of its width, at
  // a third of its height.
  UpdateTouch(
      {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) / 3.0f, 0});

  // Setting this handler is what lets the battle end; OnEnd does nothing while it is empty, as
  // after an early return above.
  _endGame = [this](bool isWin) { EndGame(isWin); };
  _played = true;

  profile.UpdateInfo([](const std::shared_ptr<UserInfo>& user) {
    user->PlayCount = SaturatingAdd(user->PlayCount, 1);
  });
  BattleSound::PlayMusic("Play");
  StartRoutine(GenEnemy());
  BattleHooks::Instance().Event("Play");

  if (info->PlayCount <= HintBattles) {
    RunnerExtension::Delay(node(), HintDelay, [] {
      BattleHooks::Instance().Hint(Localize::Text(LocalizeKeys::HoldToFightFaster));
    });
  }
}

// The count is of archers beyond the first, hence the inclusive test: 0 activates one and 2
// activates three, as far as there are slots. Only slot 0 makes the shooting sound, so a volley
// isn't heard once per archer.
void Gameplay::SetupMoreArchers(int moreArchers) {
  for (int i = 0; i <= moreArchers && i < static_cast<int>(players.size()); ++i) {
    PlayerController* archer = players[static_cast<size_t>(i)].get();
    if (!archer) continue;
    archer->node()->SetActive(true);
    archer->ShootSound = i == 0;
  }
}

// Draws entries at random without putting them back. Each wait comes before its own spawn, so the
// waits add up: entries of 1 and 2 seconds are both out after about 3, whichever is drawn first.
Routine Gameplay::GenEnemy() {
  while (!_listEnemy.empty()) {
    int index = RandomHelper::RandInt(static_cast<int>(_listEnemy.size()));
    // Copied, because the erase removes the element and the entry is still needed after the wait.
    EnemyGen entry = _listEnemy[static_cast<size_t>(index)];
    _listEnemy.erase(_listEnemy.begin() + index);
    co_await WaitSeconds{entry.GenTime};

    const Prefab* prefab =
        entry.Enemy ? Engine::Current().resources().LoadPrefab(entry.Enemy->prefab) : nullptr;
    Node* clone = prefab ? Resources::Instantiate(*prefab, nullptr) : nullptr;
    auto* enemy = clone ? clone->GetComponent<EnemyController>() : nullptr;
    if (!enemy) {
      Log::Error("Gameplay: the enemy template '" + (entry.Enemy ? entry.Enemy->prefab : "") +
                 "' is missing or carries no EnemyController; that spawn is skipped.");
      if (clone) Destroy(clone);
      continue;
    }
    // The factors must be in place before the enemy's Begin runs, which takes its hit points and
    // animation speed from them once only.
    enemy->hpMaxFactor = _hpMaxFactor;
    enemy->speedFactor = _speedMoveFactor;

    int lane = RandomHelper::RandInt(static_cast<int>(enemyPositions.size()));
    // The lane also sets the drawing order, so lane 0 gets 5 and lane 2 gets 7, and overlapping
    // enemies are sorted by lane.
    if (enemy->SpriteRenderer) enemy->SpriteRenderer->sortingOrder = lane + 5;
    Vec3 at = GenPoint ? GenPoint->position() : Vec3{};
    clone->SetPosition(at + Vec3{0, enemyPositions[static_cast<size_t>(lane)], 0});
  }
}

// Returns the first inactive arrow of the pool and grows the pool only when none is free. The
// arrow comes back inactive, so the caller must activate it before asking again or it gets the
// same one.
ArrowController* Gameplay::GetArrow() {
  for (const Ref<ArrowController>& pooled : ArrowList)
    if (pooled && !pooled->node()->activeInHierarchy()) return pooled.get();
  if (!arrow) {
    Log::Error("Gameplay.GetArrow: this battle has no arrow template.");
    return nullptr;
  }
  Node* clone = Resources::Instantiate(*arrow, nullptr);
  auto* made = clone ? clone->GetComponentInChildren<ArrowController>(true) : nullptr;
  if (!made) {
    Log::Error("Gameplay.GetArrow: the arrow template '" + arrow->path +
               "' carries no ArrowController.");
    if (clone) Destroy(clone);
    return nullptr;
  }
  // The new arrow has to be inactive for the second search below to find it.
  clone->SetActive(false);
  ArrowList.push_back(made);
  for (const Ref<ArrowController>& pooled : ArrowList)
    if (pooled && !pooled->node()->activeInHierarchy()) return pooled.get();
  return nullptr;
}

void Gameplay::UpdateTouch(Vec3 screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  currentTouchPosition = {world.x, world.y, 0};
  UpdateTouchPosition(currentTouchPosition);
}

void Gameplay::UpdateTouchPosition(Vec3 worldPoint) {
  for (const Ref<PlayerController>& archer : players)
    if (archer) archer->UpdateTouch(worldPoint);
}

void Gameplay::SpeedUp() {
  for (const Ref<PlayerController>& archer : players)
    if (archer) archer->SpeedUp();
}

void Gameplay::SlowDown() {
  for (const Ref<PlayerController>& archer : players)
    if (archer) archer->SlowDown();
}

// False means that ice was aimed above IceMaxY and nothing was placed. Other calls return true,
// even when no template matches the skill.
bool Gameplay::PlaySkill(Skill skill) {
  if (skill == Skill::ice && currentTouchPosition.y > IceMaxY) return false;
  for (const SkillTemplate& entry : listSkillPrefab) {
    if (entry.skill != skill || !entry.prefab) continue;
    Node* clone = Resources::Instantiate(*entry.prefab, nullptr);
    if (!clone) break;
    clone->SetPosition(currentTouchPosition);
    clone->SetEulerAngles({});
    if (auto* area = clone->GetComponent<SkillHandler>()) area->Play();
    break;
  }
  return true;
}

// The total is kept only in the battle until EndGame writes it to the profile.
void Gameplay::UpdateMoney(int bonus) {
  _coin = SaturatingAdd(_coin, bonus);
  BattleHooks::Instance().Money(_coin);
}

void Gameplay::CheckWin() {
  ++_currentEnemy;
  BattleHooks::Instance().Kills(_currentEnemy, _totalEnemy);
  if (_currentEnemy == _totalEnemy) OnEnd(true);
}

void Gameplay::GameOver() {
  OnEnd(false);
}

void Gameplay::Win() {
  OnEnd(true);
}

// The handler is taken out and cleared before it runs, so the first end wins and a later or nested
// Win or GameOver finds nothing to call.
void Gameplay::OnEnd(bool isWin) {
  if (!_endGame) return;
  std::function<void(bool)> handler = std::move(_endGame);
  _endGame = nullptr;
  handler(isWin);
}

void Gameplay::EndGame(bool isWin) {
  _won = isWin;
  BattleSound::StopMusic();

  bool askForAd = false;
  const int coin = _coin;
  UserDataService::Instance().UpdateInfo([&](const std::shared_ptr<UserInfo>& user) {
    user->Coin = coin;
    user->InterstitialCounter = SaturatingAdd(user->InterstitialCounter, 1);
    // With a target of 3, the third ended battle resets the counter and asks for the ad; wins and
    // losses both count.
    if (user->InterstitialCounter >= GameDefine::InterstitialTarget) {
      user->InterstitialCounter = 0;
      askForAd = true;
    }
  });
  if (askForAd) TweenUtil::Delay(EndDelay, [] { BattleHooks::Instance().Interstitial(); });

  // The popups' close takes the player home; by then this battle may be gone.
  Ref<Gameplay> self = this;
  auto goHome = [self] {
    if (self) self->GoHome();
  };
  BattleHooks& hooks = BattleHooks::Instance();
  if (isWin) {
    UserDataService::Instance().ClearStage(_stage);
    // The total is copied so that the delayed popup doesn't read it from a battle that may be
    // gone. A loss shows its popup without this delay.
    const int total = _totalEnemy;
    TweenUtil::Delay(EndDelay, [total, goHome] { BattleHooks::Instance().ShowWin(total, goHome); });
    hooks.RateWin(_stage);
    hooks.Event("Win");
  } else {
    hooks.ShowLose(goHome);
    hooks.Event("Lose");
    if (_stage == 1) hooks.Event("LoseStage1");
  }
}

void Gameplay::GoHome() {
  // The step captures nothing of the battle, so it can run late in the fade; without a UI
  // controller it runs at once.
  auto switchStep = [] {
    BattleHooks::Instance().ShowMap();
    LoadScene("Home");
  };
  if (IUIController* ui = UIController::Instance()) {
    ui->FadeOutFadeIn(switchStep);
  } else {
    switchStep();
  }
}

}  // namespace ak

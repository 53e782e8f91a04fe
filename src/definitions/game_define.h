// GameDefine and CommonDefine: the constants of the game rules and the texts of their messages,
// the skill cool-down table and the arrow damage per level.
#pragma once

#include <array>
#include <string_view>

namespace ak {

class GameDefine {
 public:
  static constexpr int DefaultCoin = 500;
  static constexpr int TotalStage = 69;
  static constexpr float BaseArrowDamage = 1.0f;
  static constexpr float ArrowDamageFactor = 1.5f;
  static constexpr int InterstitialTarget = 1;
  static constexpr int MaxSkillLevel = 2;
  static constexpr int LevelUpSkillPrice = 500;
  // Seconds of recharge, indexed by skill level; the three skills share it.
  static constexpr std::array<float, MaxSkillLevel + 1> SkillCoolDownTime{10.0f, 7.5f, 5.0f};
  static constexpr int BuyArcherCost = 10000;

  // Shown to the player as written: "\n" breaks the line, "{0}" takes the number or stage.
  static constexpr std::string_view AlreadyMaxLevel = "Already max level";
  static constexpr std::string_view RequireStage = "Require win stage {0}";
  static constexpr std::string_view LevelUpArrowConfirm = "Level up?\n{0} golds";
  static constexpr std::string_view SkillLevelUpConfirm = "Level up?\nFaster cool down time";
  static constexpr std::string_view BuyArcherConfirm = "Buy archer?\n{0} golds";

  // SkillCoolDownTime[level]. A level outside 0..MaxSkillLevel (a damaged profile) reads the
  // nearest end of the table instead of memory past it.
  static float SkillCoolDown(int level);

  // BaseArrowDamage x ArrowDamageFactor ^ arrowLevel, in single precision: 1, 1.5, 2.25, 3.375…
  static float ArrowDamage(int arrowLevel);
};

class CommonDefine {
 public:
  // Coins for one watched rewarded video.
  static constexpr int VideoReward = 1000;
};

}  // namespace ak

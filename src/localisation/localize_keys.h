// LocalizeKeys: the keys of the game's texts in the "Localize" table (assets/localize.json).
// Templates put these on their LocalizeText components and code asks Localize::Text for them;
// the content check walks All, so a key added here without a text in every language of the
// table fails the tests rather than a player's screen.
//
// Texts with "{0}" / "{1}" are patterns: the code fills them (numbers through the Formatter).
#pragma once

#include <array>
#include <string_view>

namespace ak {

// Each constant pairs a C++ name with the string that Localize looks up by exact match, so a
// change to the string must be made in every language table as well. A key without an entry still
// compiles: Localize::Text then logs an error and returns the key itself, while a
// LocalizeComponent keeps its designed text. Adding a text takes three steps: the constant, its
// name in All, and an entry for each language.
struct LocalizeKeys {
  // Notices and confirmations.
  static constexpr const char* AlreadyMaxLevel = "already_max_level";
  static constexpr const char* RequireStage = "require_stage";                  // {0} stage
  static constexpr const char* LevelUpArrowConfirm = "level_up_arrow_confirm";  // {0} price
  // No placeholder is noted here, unlike for the arrow's confirmation above. Localize::Fill drops
  // an argument that the pattern does not mention, without any error, so a price passed here shows
  // only if the table's text has a "{0}".
  static constexpr const char* SkillLevelUpConfirm = "skill_level_up_confirm";
  static constexpr const char* BuyArcherConfirm = "buy_archer_confirm";  // {0} price
  static constexpr const char* UnlockConfirm = "unlock_confirm";
  static constexpr const char* UnlockSuccess = "unlock_success";
  static constexpr const char* QuitConfirm = "quit_confirm";
  static constexpr const char* HoldToFightFaster = "hold_to_fight_faster";
  // The argument is what a video pays, not the price or the missing amount.
  static constexpr const char* NotEnoughCoin = "not_enough_coin";  // {0} coins a video pays
  static constexpr const char* ShareCopied = "share_copied";
  static constexpr const char* ShareFailed = "share_failed";

  // Values on screens, popups and rows.
  static constexpr const char* CoinGain = "coin_gain";      // {0} coins
  // Arguments are matched by number, not by their place in the text, so a language may reorder
  // them: with {"3", "10"}, "{0} / {1}" gives "3 / 10" and "{1}: {0}" gives "10: 3".
  static constexpr const char* KillCount = "kill_count";    // {0} kills so far, {1} needed
  // The displayed level counts from 1, so a caller that holds a level counted from 0 must add 1
  // before formatting it.
  static constexpr const char* ArrowLevel = "arrow_level";  // {0} level from 1
  // Both arguments are needed: with only the level passed, "{1}" would stay in the label as
  // literal text.
  static constexpr const char* SkillLevel = "skill_level";  // {0} level, {1} top
  // Fill inserts the argument unchanged and adds no percent sign, so the sign has to come from the
  // table's text or from the argument, but not from both.
  static constexpr const char* ArrowDamageGain = "arrow_damage_gain";  // {0} percent
  static constexpr const char* SkillMax = "skill_max";
  static constexpr const char* SkillLevelUpPrice = "skill_level_up_price";  // {0} price
  static constexpr const char* SkillUnlockPrice = "skill_unlock_price";     // {0} price
  static constexpr const char* SkillIce = "skill_ice";
  static constexpr const char* SkillBoom = "skill_boom";
  // The table's entry must use exactly this spelling, or the look-up finds nothing.
  static constexpr const char* SkillLighting = "skill_lighting";

  // Buttons and titles.
  static constexpr const char* GameTitle = "game_title";
  // Keys used without arguments can still go through Localize::Text: its argument list defaults to
  // empty, and Fill then copies the text as it stands, braces included.
  static constexpr const char* Yes = "yes";
  static constexpr const char* No = "no";
  static constexpr const char* Ok = "ok";
  static constexpr const char* Close = "close";
  static constexpr const char* Back = "back";
  static constexpr const char* Play = "play";
  static constexpr const char* Settings = "settings";
  static constexpr const char* Sound = "sound";
  static constexpr const char* Music = "music";
  static constexpr const char* EnergySaving = "energy_saving";
  static constexpr const char* Win = "win";
  static constexpr const char* Lose = "lose";
  static constexpr const char* EnemiesKilled = "enemies_killed";
  static constexpr const char* BuyArcher = "buy_archer";
  static constexpr const char* UpgradeArrow = "upgrade_arrow";
  static constexpr const char* Skills = "skills";
  static constexpr const char* WatchVideo = "watch_video";
  static constexpr const char* FreeCoins = "free_coins";
  static constexpr const char* Rate = "rate";
  static constexpr const char* RateTitle = "rate_title";
  static constexpr const char* RateStars = "rate_stars";
  static constexpr const char* RateNow = "rate_now";
  static constexpr const char* Share = "share";
  static constexpr const char* ShareTitle = "share_title";
  static constexpr const char* ShareNow = "share_now";
  static constexpr const char* SharePost = "share_post";
  static constexpr const char* MoreGames = "more_games";
  static constexpr const char* PrivacyPolicy = "privacy_policy";

  // Ads, videos and links.
  static constexpr const char* HouseCloseIn = "house_close_in";
  static constexpr const char* HouseRewardIn = "house_reward_in";
  static constexpr const char* HouseRewardEarned = "house_reward_earned";
  // Close in spelling to the key above but a separate entry; there is no partial matching, so the
  // table needs both.
  static constexpr const char* HouseRewarded = "house_rewarded";
  // Tip keys come in pairs, one ending in _title and one without it, so a new tip needs two
  // constants and two names in All.
  static constexpr const char* HouseTipHoldTitle = "house_tip_hold_title";
  static constexpr const char* HouseTipHold = "house_tip_hold";
  static constexpr const char* HouseTipIceTitle = "house_tip_ice_title";
  static constexpr const char* HouseTipIce = "house_tip_ice";
  static constexpr const char* HouseTipBoomTitle = "house_tip_boom_title";
  static constexpr const char* HouseTipBoom = "house_tip_boom";
  static constexpr const char* HouseTipArcherTitle = "house_tip_archer_title";
  static constexpr const char* HouseTipArcher = "house_tip_archer";
  static constexpr const char* HouseTipArrowTitle = "house_tip_arrow_title";
  static constexpr const char* HouseTipArrow = "house_tip_arrow";
  static constexpr const char* HouseTipMapTitle = "house_tip_map_title";
  static constexpr const char* HouseTipMap = "house_tip_map";
  static constexpr const char* VideoAdsOff = "video_ads_off";
  static constexpr const char* VideoNotReady = "video_not_ready";
  static constexpr const char* RewardNotPaid = "reward_not_paid";
  static constexpr const char* LinkFailed = "link_failed";
  // The battle's speed button, showing the chosen pace.
  static constexpr const char* SpeedNormal = "speed_normal";
  // SettingService::GameSpeed returns either 1 or FastSpeed, which is why two texts are enough; a
  // third pace would need its own key here.
  static constexpr const char* SpeedFast = "speed_fast";
  // What the player is told about the saved game (the data store's notices).
  static constexpr const char* StoreReset = "store_reset";
  static constexpr const char* StoreRestored = "store_restored";
  static constexpr const char* StoreReadOnly = "store_read_only";
  static constexpr const char* StoreDiskFull = "store_disk_full";
  static constexpr const char* StoreInUse = "store_in_use";
  static constexpr const char* StoreNotSaving = "store_not_saving";
  static constexpr const char* StoreSavingAgain = "store_saving_again";
  static constexpr const char* StoreSaveFailed = "store_save_failed";
  static constexpr const char* StoreRebuilt = "store_rebuilt";
  // The browser page's hint over a screen held upright.
  static constexpr const char* TurnYourPhone = "turn_your_phone";

  // Stands after the constants because an initializer inside the class can use only members
  // already declared. The array's size follows from the list, so no count needs updating, but a
  // name left out here still compiles and is then missed by whatever walks All. The explicit
  // string_view type turns each const char* into a view with its length at compile time. Repeated
  // names are not rejected; they would simply appear twice.
  static constexpr auto All = std::to_array<std::string_view>({
      AlreadyMaxLevel,
      RequireStage,
      LevelUpArrowConfirm,
      SkillLevelUpConfirm,
      BuyArcherConfirm,
      UnlockConfirm,
      UnlockSuccess,
      QuitConfirm,
      HoldToFightFaster,
      NotEnoughCoin,
      ShareCopied,
      ShareFailed,
      CoinGain,
      KillCount,
      ArrowLevel,
      SkillLevel,
      ArrowDamageGain,
      SkillMax,
      SkillLevelUpPrice,
      SkillUnlockPrice,
      SkillIce,
      SkillBoom,
      SkillLighting,
      GameTitle,
      Yes,
      No,
      Ok,
      Close,
      Back,
      Play,
      Settings,
      Sound,
      Music,
      EnergySaving,
      Win,
      Lose,
      EnemiesKilled,
      BuyArcher,
      UpgradeArrow,
      Skills,
      WatchVideo,
      FreeCoins,
      Rate,
      RateTitle,
      RateStars,
      RateNow,
      Share,
      ShareTitle,
      ShareNow,
      SharePost,
      MoreGames,
      PrivacyPolicy,
      HouseCloseIn,
      HouseRewardIn,
      HouseRewardEarned,
      HouseRewarded,
      HouseTipHoldTitle,
      HouseTipHold,
      HouseTipIceTitle,
      HouseTipIce,
      HouseTipBoomTitle,
      HouseTipBoom,
      HouseTipArcherTitle,
      HouseTipArcher,
      HouseTipArrowTitle,
      HouseTipArrow,
      HouseTipMapTitle,
      HouseTipMap,
      VideoAdsOff,
      VideoNotReady,
      RewardNotPaid,
      LinkFailed,
      SpeedNormal,
      SpeedFast,
      StoreReset,
      StoreRestored,
      StoreReadOnly,
      StoreDiskFull,
      StoreInUse,
      StoreNotSaving,
      StoreSavingAgain,
      StoreSaveFailed,
      StoreRebuilt,
      TurnYourPhone,
  });
};

}  // namespace ak

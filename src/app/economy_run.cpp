// EconomyRun: the shop, the rules and the road.
#include "app/economy_run.h"

#include <algorithm>
#include <memory>

#include "battle/battle_templates.h"
#include "definitions/game_define.h"
#include "foundation/guid_helper.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"

namespace ak {

namespace {

constexpr int kMostArchers = 2;  // extra archers a profile can buy

// Gives what a skill at this level has cost in total: the unlock plus one flat price per level.
// Level 0 is unlocked but never raised, so it costs row.Cost alone; level 2 adds twice
// LevelUpSkillPrice. A locked skill (-1) or one without a catalogue row counts as 0.
int SkillPrice(const GameContent& content, Skill skill, int level) {
  if (level < 0) return 0;
  for (const SkillData& row : content.skills)
    if (row.Type == skill) return row.Cost + level * GameDefine::LevelUpSkillPrice;
  return 0;
}

}  // namespace

EconomyRun::EconomyRun(SimOptions options, BuyRule rule, int maxBattles)
    : _simulator(std::move(options)), _rule(rule), _maxBattles(maxBattles) {}

// Matches exact lower-case names; on an unknown one `rule` keeps its value and the result is
// false.
bool EconomyRun::RuleFromName(const std::string& name, BuyRule& rule) {
  if (name == "spend")
    rule = BuyRule::spend;
  else if (name == "save")
    rule = BuyRule::save;
  else
    return false;
  return true;
}

int EconomyRun::ProfilePrice(const GameContent& content, int arrowLevel, int archers,
                             const std::vector<std::pair<Skill, int>>& skills) {
  int price = 0;
  // Level 0 is free, so the sum starts at 1: arrow level 3 adds the costs of levels 1, 2 and 3.
  // Levels past the catalogue's end add nothing.
  for (int level = 1; level <= arrowLevel && level < static_cast<int>(content.arrows.size());
       ++level)
    price += content.arrows[level].Cost;
  for (const auto& [skill, level] : skills) price += SkillPrice(content, skill, level);
  // `archers` includes the free first one, so 3 archers add two purchases; pass at least 1.
  return price + (archers - 1) * GameDefine::BuyArcherCost;
}

int EconomyRun::OwnedPrice(const GameContent& content) {
  UserDataService& profile = UserDataService::Instance();
  std::shared_ptr<UserInfo> info = profile.GetUserInfo();
  std::vector<std::pair<Skill, int>> skills;
  for (Skill s : {Skill::ice, Skill::boom, Skill::lighting})
    if (profile.IsUnlockSkill(s)) skills.emplace_back(s, profile.GetSkillLevel(s));
  return ProfilePrice(content, info->ArrowLevel, info->MoreArcher + 1, skills);
}

// Each offer captures the level it leads to, so the list is out of date after a purchase. The
// `buy` actions don't take the coins; Shop does that.
std::vector<EconomyRun::Offer> EconomyRun::Offers() const {
  const GameContent& content = _simulator.content();
  UserDataService& profile = UserDataService::Instance();
  std::shared_ptr<UserInfo> info = profile.GetUserInfo();
  std::vector<Offer> offers;
  const int next = info->ArrowLevel + 1;
  // The size test must come first: at the last arrow level, `next` is one past the end of the
  // catalogue.
  if (next < static_cast<int>(content.arrows.size()) &&
      info->MaxStage >= content.arrows[next].RequireStage) {
    offers.push_back({"arrow " + std::to_string(next), content.arrows[next].Cost,
                      [info, next] { info->ArrowLevel = next; }});
  }
  for (const SkillData& row : content.skills) {
    const Skill skill = row.Type;
    const std::string name = BattleTemplates::SkillName(skill);
    if (!profile.IsUnlockSkill(skill)) {
      if (info->MaxStage < row.RequireStage) continue;
      offers.push_back({name, row.Cost, [skill] {
                          auto record = std::make_shared<UserSkill>();
                          record->Id = GuidHelper::NewGuid();
                          record->Type = skill;
                          record->Level = 0;
                          UserData::Instance().Put(record);
                        }});
    } else if (std::shared_ptr<UserSkill> record = profile.GetUserSkill(skill);
               record && record->Level < GameDefine::MaxSkillLevel) {
      // The label names the level being bought: a skill at level 0 is offered as "boom 1".
      offers.push_back(
          {name + " " + std::to_string(record->Level + 1), GameDefine::LevelUpSkillPrice, [record] {
             ++record->Level;
             UserData::Instance().Put(record);
           }});
    }
  }
  if (info->MoreArcher < kMostArchers) {
    // The label counts the first archer too: with MoreArcher at 0 this sells "archer 2", at 1
    // "archer 3", and at 2 nothing.
    offers.push_back({"archer " + std::to_string(info->MoreArcher + 2), GameDefine::BuyArcherCost,
                      [info] { ++info->MoreArcher; }});
  }
  std::stable_sort(offers.begin(), offers.end(),
                   [](const Offer& a, const Offer& b) { return a.price < b.price; });
  return offers;
}

std::vector<std::string> EconomyRun::Shop() {
  std::vector<std::string> bought;
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  for (;;) {
    // Built anew on each pass, since a purchase can put the next level on sale.
    std::vector<Offer> offers = Offers();
    if (_rule == BuyRule::save) {
      // The arrow offer is known only by the label prefix that Offers gives it, so the two must
      // change together.
      auto arrow = std::find_if(offers.begin(), offers.end(),
                                [](const Offer& o) { return o.name.rfind("arrow ", 0) == 0; });
      // If the arrow costs too much, the search below finds nothing and the coins are kept for a
      // later battle.
      if (arrow != offers.end()) offers = {*arrow};  // saving: nothing else while it is on sale
    }
    // The offers are sorted by price, so the first match is the cheapest.
    auto affordable = std::find_if(offers.begin(), offers.end(),
                                   [&](const Offer& o) { return o.price <= info->Coin; });
    if (affordable == offers.end()) break;
    info->Coin -= affordable->price;
    affordable->buy();
    bought.push_back(affordable->name);
  }
  // Saves the coins, arrow level and archers once for all purchases; skill records were stored by
  // their own offers.
  if (!bought.empty()) UserDataService::Instance().PutUserInfo(info);
  return bought;
}

std::vector<EconomyBattle> EconomyRun::Run(
    const std::function<void(const EconomyBattle&)>& onBattle) {
  std::vector<EconomyBattle> battles;
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  int earned = 0, spent = 0;
  while (info->MaxStage < GameDefine::TotalStage &&
         static_cast<int>(battles.size()) < _maxBattles) {
    EconomyBattle battle;
    battle.battle = static_cast<int>(battles.size()) + 1;
    battle.result = _simulator.PlayStage(info->MaxStage + 1);
    earned += battle.result.coinsEarned;
    // Read after the battle and before shopping, so the difference is purchases alone: 500 before
    // and 120 after adds 380 to `spent`.
    const int before = info->Coin;
    battle.bought = Shop();
    spent += before - info->Coin;
    battle.coinsAfter = info->Coin;
    battle.earned = earned;
    battle.spent = spent;
    battle.owned = OwnedPrice(_simulator.content());
    battles.push_back(battle);
    // The reference is good only during the call, as a later push_back may move the elements.
    if (onBattle) onBattle(battles.back());
  }
  return battles;
}

}  // namespace ak

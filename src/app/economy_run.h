// EconomyRun: a new player's road through the stages. A fresh profile plays the lowest stage it
// has not beaten (so a loss is replayed), and after every battle buys upgrades by a rule:
// - `spend` spends as the coins come: the cheapest upgrade it may buy, again and again, until
//   none is affordable;
// - `save` saves for the next arrow: while the next arrow level is on sale (its stage cleared) it
//   buys that alone, once the coins are there; while there is none on sale it spends like `spend`.
// The prices and limits are the shop's own (catalogue costs and required stages, the fixed skill
// level and archer prices); the purchases change the profile as the upgrade actions do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/simulator.h"

namespace ak {

enum class BuyRule { spend, save };

struct EconomyBattle {
  int battle = 0;  // 1 for the first battle of the run
  SimResult result;
  int coinsAfter = 0;  // held once this battle's purchases are made
  int earned = 0;      // coins earned by all battles so far (the starting coins not counted)
  int spent = 0;       // coins spent on upgrades so far
  int owned = 0;       // the price of every upgrade owned (the profile's worth)
  std::vector<std::string> bought;  // "arrow 3", "boom", "boom 1", "archer 2"
};

class EconomyRun {
 public:
  // `options` must describe a new profile (no upgrades given); `maxBattles` ends a run that stalls.
  EconomyRun(SimOptions options, BuyRule rule, int maxBattles = 400);

  // Plays until the last stage is beaten or `maxBattles` have been played.
  std::vector<EconomyBattle> Run(
      const std::function<void(const EconomyBattle&)>& onBattle = nullptr);

  // The price of what the profile owns now: arrow levels, skills and their levels, extra archers.
  static int OwnedPrice(const GameContent& content);
  // The same for a profile given by its upgrades (levels of skills; -1 is a locked skill).
  static int ProfilePrice(const GameContent& content, int arrowLevel, int archers,
                          const std::vector<std::pair<Skill, int>>& skills);

  static bool RuleFromName(const std::string& name, BuyRule& rule);

 private:
  struct Offer {
    std::string name;
    int price = 0;
    std::function<void()> buy;
  };
  // What the shop sells this profile now, cheapest first (ties: arrow, skills, archers).
  std::vector<Offer> Offers() const;
  std::vector<std::string> Shop();

  Simulator _simulator;
  BuyRule _rule;
  int _maxBattles;
};

}  // namespace ak

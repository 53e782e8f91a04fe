// Purchases through the top bar and the upgrade popups, with the rules' messages: the arrow at
// its last row, the stage requirement, a coin short, a skill at its top level, unlock then level
// up, and an archer with a coin short of its price.
#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "foundation/formatter.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/buy_archer.h"
#include "screens/level_up_arrow_popup.h"
#include "screens/skill_popup.h"
#include "screens/top_element.h"

namespace ak::test {
namespace {

// Every test here begins in a started game with the top bar shown, and reaches the popups through
// `top` as a player would. Notice() and Question() read back what the rules say, and Answer()
// replies to the question.
class UpgradeTest : public GameLoopTest {
 protected:
  // The assertions stop a test whose game or top bar did not come up, so the bodies use `top`
  // unchecked. After a Restart the tests read only the profile and the user data service, not
  // `top`.
  void SetUp() override {
    ASSERT_TRUE(Start());
    UIController::Current()->ShowElement<UI::TopElement>();
    top = Open<UI::TopElement>();
    ASSERT_TRUE(top);
  }
  // Sets the live profile and hands it to the store. Leaving out arrowLevel puts the arrow back to
  // row 0, whatever the profile had before.
  void SetProfile(int coin, int maxStage, int arrowLevel = 0) {
    Profile()->Coin = coin;
    Profile()->MaxStage = maxStage;
    Profile()->ArrowLevel = arrowLevel;
    UserDataService::Instance().PutUserInfo(Profile());
    Settle();
  }
  // Goes through the top bar's own check, so the result is null when the bar refuses, as it does
  // at the last row.
  UI::LevelUpArrowPopup* OpenArrowPopup() {
    top->UpgradeArrow();
    Run(0.6f);
    return Open<UI::LevelUpArrowPopup>();
  }
  // Null when the popup did not open or has no row for the skill.
  UI::ItemSkill* Row(Skill skill) {
    top->OpenSkillPopup();
    Run(0.6f);
    UI::SkillPopup* popup = Open<UI::SkillPopup>();
    if (!popup) return nullptr;
    for (const Ref<UI::ItemSkill>& item : popup->ListItem)
      if (item && item->SkillType == skill) return item.get();
    return nullptr;
  }
  static int ArrowRows() { return static_cast<int>(GlobalData::Instance()->ArrowDataList.size()); }
  // `i` is a profile's ArrowLevel, counted from 0, and must stay below ArrowRows().
  static const ArrowData& ArrowRow(int i) { return GlobalData::Instance()->ArrowDataList[i]; }

  UI::TopElement* top = nullptr;
};

TEST_F(UpgradeTest, ArrowPopupShowsBothLevelsAndBuysTheNextOne) {
  int cost = ArrowRow(1).Cost;
  // Exactly the price and exactly the required stage: both limits are inclusive, and the purchase
  // must leave 0 coins.
  SetProfile(cost, ArrowRow(1).RequireStage);
  UI::LevelUpArrowPopup* popup = OpenArrowPopup();
  ASSERT_TRUE(popup);
  // Labels count from 1 and the stored level from 0, so a fresh profile at level 0 shows "Lv 1"
  // and is offered "Lv 2".
  EXPECT_EQ(popup->Level1->text, "Lv 1");
  EXPECT_EQ(popup->Level2->text, "Lv 2");
  EXPECT_EQ(popup->TextCost->text, Formatter::FormatNumber(cost));
  EXPECT_EQ(popup->TextDesc->text, "+50% Damage");

  popup->Upgrade();
  EXPECT_EQ(Question(), "Level up?\n" + Formatter::FormatNumber(cost) + " golds");
  Answer(true);
  Settle();
  Run(2.0f);
  EXPECT_EQ(Profile()->Coin, 0);
  EXPECT_EQ(Profile()->ArrowLevel, 1);
  EXPECT_EQ(Open<UI::LevelUpArrowPopup>(), nullptr);  // closed itself after the purchase
  EXPECT_EQ(top->ArrowButton->sprite, ArrowRow(1).Sprite);
  // Stored, not only cached.
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->ArrowLevel, 1);
}

// The numbers are offsets from the arrow table, so the cases still sit on the limits when prices
// or stages change.
struct ArrowCase {
  const char* name;
  int coinDelta;   // from the next row's cost
  int stageDelta;  // from the next row's required stage
  bool atLastRow;
  std::string notice;  // "" for none; "{stage}" stands for the required stage
};

class ArrowRules : public UpgradeTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowRules, RefusalsChangeNothing) {
  const ArrowCase& row = GetParam();
  int level = row.atLastRow ? ArrowRows() - 1 : 1;
  // Clamped so the last row does not index past the table: with 5 rows, level 4 gives min(5, 4) =
  // 4, while the other cases start at level 1 and look at row 2.
  int next = std::min(level + 1, ArrowRows() - 1);
  int coins = ArrowRow(next).Cost + row.coinDelta;
  SetProfile(coins, ArrowRow(next).RequireStage + row.stageDelta, level);
  // The top bar stops the last row before the popup; the popup's own action says it too.
  top->UpgradeArrow();
  Run(0.6f);
  if (row.atLastRow) {
    EXPECT_EQ(Notice(), "Already max level");
    // Closed so that the notice checked further down can only come from the popup's own Upgrade.
    CloseNotice();
    UIController::Current()->ShowPopup<UI::LevelUpArrowPopup>(ViewArgs{Ref<UI::TopElement>(top)});
    Run(0.6f);
  }
  UI::LevelUpArrowPopup* popup = Open<UI::LevelUpArrowPopup>();
  ASSERT_TRUE(popup);
  popup->Upgrade();
  Run(0.6f);
  std::string expected = row.notice;
  // "{stage}" is 7 characters long; for a required stage of 5 the text becomes "Require win stage
  // 5". Texts without it are compared as they are.
  if (size_t at = expected.find("{stage}"); at != std::string::npos)
    expected.replace(at, 7, std::to_string(ArrowRow(next).RequireStage));
  EXPECT_EQ(Notice(), expected);
  // A refusal comes before the confirmation, so no question is asked. A coin short gives no notice
  // either.
  EXPECT_EQ(Question(), "");
  EXPECT_EQ(Profile()->Coin, coins);
  EXPECT_EQ(Profile()->ArrowLevel, level);
  EXPECT_NE(Open<UI::LevelUpArrowPopup>(), nullptr);  // stays open
}

// The case name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Gameloop, ArrowRules,
    ::testing::Values(ArrowCase{"LastRow", 100000, 100, true, "Already max level"},
                      ArrowCase{"StageNotCleared", 100000, -1, false, "Require win stage {stage}"},
                      ArrowCase{"OneCoinShort", -1, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, SkillUnlockThenLevelUpToTheTop) {
  const SkillData* boom = GlobalData::Instance()->GetSkillData(Skill::boom);
  // Pays for the unlock and two level-ups exactly, so the coins must end at 0.
  SetProfile(boom->Cost + 2 * GameDefine::LevelUpSkillPrice, boom->RequireStage);
  UI::ItemSkill* row = Row(Skill::boom);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->UnlockButtonText->text, "Unlock\n" + Formatter::FormatNumber(boom->Cost));
  EXPECT_EQ(row->Level->text, "Lv 1/3");

  row->Unlock();
  EXPECT_EQ(Question(), "Do you want to unlock?");
  Answer(true);
  Settle();
  Run(0.6f);
  EXPECT_EQ(Notice(), "Unlock success");
  EXPECT_EQ(row->UnlockButtonText->text, "Unlock\n" + Formatter::FormatNumber(boom->Cost));
  CloseNotice();  // the row refreshes when the notice closes
  EXPECT_TRUE(UserDataService::Instance().IsUnlockSkill(Skill::boom));
  // Unlocking and levelling are separate: a new skill is at stored level 0, shown as "Lv 1/3", the
  // same label as while locked.
  EXPECT_EQ(UserDataService::Instance().GetSkillLevel(Skill::boom), 0);
  EXPECT_FLOAT_EQ(UserDataService::Instance().GetSkillCoolDownTime(Skill::boom), 10.0f);
  EXPECT_EQ(row->LevelUpButtonText->text, "Level Up\n500");
  EXPECT_EQ(row->Level->text, "Lv 1/3");

  // Stored levels run from 0 to 2, so two purchases reach the top. The same row object is used
  // throughout and must refresh itself in place.
  for (int level = 1; level <= 2; ++level) {
    row->LevelUp();
    EXPECT_EQ(Question(), "Level up?\nFaster cool down time");
    Answer(true);
    Settle();
    Run(0.3f);
    EXPECT_EQ(UserDataService::Instance().GetSkillLevel(Skill::boom), level);
  }
  EXPECT_EQ(Profile()->Coin, 0);
  EXPECT_EQ(row->LevelUpButtonText->text, "Max");
  EXPECT_EQ(row->Level->text, "Lv 3/3");
  // At level 2 the button still answers, with the rule's message.
  Profile()->Coin = 5000;
  row->LevelUp();
  Run(0.6f);
  EXPECT_EQ(Notice(), "Already max level");
  EXPECT_EQ(UserDataService::Instance().GetSkillLevel(Skill::boom), 2);
  EXPECT_EQ(Profile()->Coin, 5000);

  ASSERT_TRUE(Restart());
  EXPECT_EQ(UserDataService::Instance().GetSkillLevel(Skill::boom), 2);
  // The 5000 was set on the live profile and never put, so the stored 0 comes back.
  EXPECT_EQ(Profile()->Coin, 0);
}

TEST_F(UpgradeTest, SkillUnlockRefusals) {
  const SkillData* boom = GlobalData::Instance()->GetSkillData(Skill::boom);
  // Coins suffice and the stage is one below, so only the stage rule can refuse; the second half
  // turns this round.
  SetProfile(boom->Cost, boom->RequireStage - 1);
  Row(Skill::boom)->Unlock();
  Run(0.6f);
  EXPECT_EQ(Notice(), "Require win stage " + std::to_string(boom->RequireStage));
  CloseNotice();
  SetProfile(boom->Cost - 1, boom->RequireStage);
  Row(Skill::boom)->Unlock();
  Run(0.6f);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Question(), "");
  EXPECT_FALSE(UserDataService::Instance().IsUnlockSkill(Skill::boom));
  EXPECT_EQ(Profile()->Coin, boom->Cost - 1);
}

// Unlike the arrow and the skill, the archer asks first and checks the coins after the answer:
// 9,999 against a price of 10,000 still brings up the question.
TEST_F(UpgradeTest, ArcherWithOneCoinShortAsksAndThenChangesNothing) {
  SetProfile(GameDefine::BuyArcherCost - 1, 10);
  bool succeeded = false;
  std::make_shared<BuyArcher>()->Execute([&] { succeeded = true; });
  EXPECT_EQ(Question(), "Buy archer?\n10,000 golds");
  Answer(true);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(Profile()->Coin, GameDefine::BuyArcherCost - 1);
  EXPECT_EQ(Profile()->MoreArcher, 0);

  // Enough for two archers, 20,000 down to 0, which is also the most a profile can have.
  Profile()->Coin = 2 * GameDefine::BuyArcherCost;
  for (int bought = 1; bought <= 2; ++bought) {
    std::make_shared<BuyArcher>()->Execute([&] { succeeded = true; });
    Answer(true);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(Profile()->MoreArcher, bought);
  }
  EXPECT_EQ(Profile()->Coin, 0);
  EXPECT_TRUE(UserDataService::Instance().IsMaxArcher());
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->MoreArcher, 2);
}

}  // namespace
}  // namespace ak::test

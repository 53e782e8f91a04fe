// The first-play tutorial through the real start-up: the lock while the home screen settles, the
// play button lifted under the pointer and put back on the tap, the pointer on the end popup's OK
// button after a won or lost first battle, the stored record, and no second run after a restart.
#include <cmath>

#include "battle/gameplay.h"
#include "battle/unlock.h"
#include "datastore/sqlite_database.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/ui/canvas.h"
#include "screens/home_screen.h"
#include "screens/play_screen.h"
#include "tutorial/main_tutorial.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_target.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak::test {
namespace {

class FirstPlayTest : public GameLoopTest {
 protected:
  FirstPlayTest() { runTutorials = true; }
  static TutorialController* Tutorial() { return TutorialController::Instance(); }
  static int LockLevel() { return UIController::Current()->lockLevel(); }
  static bool OverlayUp() { return Tutorial()->Content->activeSelf(); }
  static Node* Target(const std::string& key) {
    TutorialTarget* target = TutorialTarget::Get(key);
    return target ? target->node() : nullptr;
  }
  static bool Lifted(Node* node) {
    return node && node->parent() == Tutorial()->ObjectParent.get();
  }

  // A real press and release on the centre of `node` (a UI node; canvases share their units).
  void TapOn(Node* node) {
    ASSERT_NE(node, nullptr);
    Vec3 at = node->position();
    Canvas* canvas = Tutorial()->node()->GetComponent<Canvas>();
    Vec2 screen = canvas->CanvasToScreenPoint(Vec2{at.x, at.y});
    world->PressPointer(screen);
    world->ReleasePointer(screen);
    Run(0.3f);  // the button's pop and a frame
  }

  // The pointer stands 20 units above the element in its local space, turned by 180 degrees.
  void ExpectPointerOn(Node* node) {
    ASSERT_NE(node, nullptr);
    Node* pointer = Tutorial()->Pointer.get();
    Vec3 expected = node->position();
    expected.z = 0;
    Vec3 local = pointer->parent()->InverseTransformPoint(expected);
    EXPECT_NEAR(pointer->localPosition().x, local.x, 1e-3f);
    EXPECT_NEAR(pointer->localPosition().y, local.y + MainTutorial::PointerOffset, 1e-3f);
    EXPECT_NEAR(pointer->localEulerAngles().z, 180.0f, 1e-3f);
  }

  // The map's stage-1 cell (the first cell the stage builder made).
  static Unlock* StageOne() {
    for (const auto& root : Engine::Current().roots())
      for (Unlock* cell : root->GetComponentsInChildren<Unlock>(true))
        if (cell->numberlevel == 1) return cell;
    return nullptr;
  }

  // Home screen to the end popup's pointer, through the map's own stage-1 cell.
  void PlayFirstBattle(bool win) {
    ASSERT_TRUE(PumpUntil([&] { return !LockLevel() && OverlayUp(); }, 60));
    TapOn(Target("PlayButton"));
    Unlock* cell = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (cell = StageOne()) && Lifted(cell->node()); }));
    EXPECT_EQ(LockLevel(), 0);
    UIButton* start = cell->unLock->GetComponentInChildren<UIButton>();
    ASSERT_NE(start, nullptr);
    start->OnPointerClick(PointerEventData{});
    ASSERT_TRUE(
        PumpUntil([&] { return Gameplay::Instance() && Gameplay::Instance()->Level() == cell; }));
    Run(0.5f);
    EXPECT_EQ(LockLevel(), 0);  // the battle is played freely
    EXPECT_FALSE(OverlayUp());
    if (win) {
      Gameplay::Instance()->Win();
    } else {
      Gameplay::Instance()->GameOver();
    }
    const char* key = win ? "WinOkButton" : "LoseOkButton";
    ASSERT_TRUE(PumpUntil([&] { return Lifted(Target(key)); }, 300));
    EXPECT_EQ(LockLevel(), 0);
    ExpectPointerOn(Target(key));
  }

  std::vector<std::string> StoredTutorials() {
    Settle();
    DataService::Internal::SqliteDatabase db((dir.path() / UserData::DatabaseName).string());
    db.Open();
    std::vector<std::string> values;
    for (const auto& row : db.ExecuteQuery("SELECT Value FROM UserTutorial").Rows)
      values.push_back(std::get<std::string>(row["Value"]));
    return values;
  }
};

TEST_F(FirstPlayTest, ANewProfileIsLockedWhileTheHomeScreenSettlesThenPointedAtPlay) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  ASSERT_TRUE(Tutorial()->IsRunningTutorial());
  float locked = 0;
  while (LockLevel() > 0 && locked < 2) {
    Run(kDt);
    locked += kDt;
  }
  EXPECT_NEAR(locked, UI::HomeScreen::ShowFinishDelay, 2 * kDt + 1e-3f);

  Node* play = Target("PlayButton");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(OverlayUp());
  EXPECT_TRUE(Lifted(play));
  ExpectPointerOn(play);
}

TEST_F(FirstPlayTest, TheTappedPlayButtonGoesBackToItsPlaceAndTheMapOpens) {
  ASSERT_TRUE(Start());
  Node* play = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (play = Target("PlayButton")) && !Lifted(play); }));
  Node* parent = play->parent();
  int index = play->GetSiblingIndex();
  Vec3 position = play->position();
  Vec3 scale = play->localScale();
  ASSERT_TRUE(PumpUntil([&] { return Lifted(play) && LockLevel() == 0; }, 60));

  TapOn(play);
  EXPECT_EQ(play->parent(), parent);
  EXPECT_EQ(play->GetSiblingIndex(), index);
  EXPECT_NEAR(play->position().x, position.x, 1e-3f);
  EXPECT_NEAR(play->position().y, position.y, 1e-3f);
  EXPECT_NEAR(play->localScale().x, scale.x, 1e-3f);
  EXPECT_NEAR(play->localScale().y, scale.y, 1e-3f);
  EXPECT_FALSE(OverlayUp());
  EXPECT_TRUE(PumpUntil([&] {
    return CurrentScreen() && CurrentScreen() != play->GetComponentInParent<UI::Screen>();
  }));
}

class FirstBattleTest : public FirstPlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstBattleTest, TheEndPopupsOkButtonCompletesTheTutorialOnce) {
  const bool win = GetParam();
  ASSERT_TRUE(Start());
  PlayFirstBattle(win);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(StoredTutorials().empty());
  TapOn(Target(win ? "WinOkButton" : "LoseOkButton"));
  EXPECT_FALSE(OverlayUp());
  EXPECT_TRUE(Tutorial()->IsCompleted<MainTutorial>());
  ASSERT_TRUE(PumpUntil([&] { return !Tutorial()->IsRunningTutorial(); }));
  EXPECT_EQ(StoredTutorials(),
            std::vector<std::string>{R"({"Status":"Completed","Id":"MainTutorial"})"});

  // The profile still has no cleared stage after a loss; the record alone keeps it from rerunning.
  UserDataService::Instance().UpdateInfo(
      [](const std::shared_ptr<UserInfo>& info) { info->MaxStage = 0; });
  ASSERT_TRUE(Restart());
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  Run(0.5f);
  EXPECT_FALSE(Tutorial()->IsRunningTutorial());
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(Lifted(Target("PlayButton")));
  EXPECT_EQ(LockLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(WonOrLost, FirstBattleTest, ::testing::Bool());

}  // namespace
}  // namespace ak::test

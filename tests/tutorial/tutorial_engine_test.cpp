// The tutorial engine on the real start-up: status records, the target registry and its errors,
// a script that finds no stage cell, and the clearing of the channel on completion.
#include "gameloop/gameloop_fixture.h"
#include "support/log_capture.h"
#include "tutorial/main_tutorial.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_target.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak::test {
namespace {

// A script of one step: completes when "Go" is heard.
class OneStep : public TutorialAction {
 public:
  // GetUserTutorial and SetStatus are called with this string, and ClassName returns it too, so a
  // record addressed by name and the script class stay tied to one key.
  static constexpr const char* Name = "OneStep";
  std::string ClassName() const override { return Name; }

 protected:
  // Only registers a listener and returns, so the script stays the running one until a test sends
  // "Go".
  void OnExecute() override {
    auto self = Self<OneStep>();
    OnEvent("Go", [self] { self->Complete(); });
  }
};

// Brings up the whole game for each test, with tutorials on. A failed Start() is a fatal failure
// in SetUp, and gtest then skips the test body.
class TutorialEngineTest : public GameLoopTest {
 protected:
  // Set in the constructor because SetUp calls Start(), which must already find the flag.
  TutorialEngineTest() { runTutorials = true; }
  void SetUp() override { ASSERT_TRUE(Start()); }
  // Looked up on each call and not kept in a field, so a test that calls Restart() does not go on
  // with a pointer from before it.
  static TutorialController* Tutorial() { return TutorialController::Instance(); }
  static int LockLevel() { return UIController::Current()->lockLevel(); }
};

TEST_F(TutorialEngineTest, SetCompletedWritesOnceAndAfterwardsAnswersAtOnce) {
  EXPECT_FALSE(Tutorial()->IsCompleted<OneStep>());
  EXPECT_EQ(Tutorial()->GetUserTutorial(OneStep::Name), nullptr);
  int calls = 0;
  Tutorial()->SetCompleted<OneStep>([&] { ++calls; });
  EXPECT_TRUE(Tutorial()->IsCompleted<OneStep>());  // the cache has it before the write
  Settle();
  EXPECT_EQ(calls, 1);
  // Kept so that the second SetCompleted can be shown to leave the very same record object in
  // place, not an equal new one.
  std::shared_ptr<UserTutorial> first = Tutorial()->GetUserTutorial(OneStep::Name);
  Tutorial()->SetCompleted<OneStep>([&] { ++calls; });
  EXPECT_EQ(calls, 2);  // at once, nothing written
  EXPECT_EQ(Tutorial()->GetUserTutorial(OneStep::Name), first);

  // The completion must come back after a restart, not just sit in the cache of the first run.
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(Tutorial()->IsCompleted<OneStep>());
  TutorialAction* before = Tutorial()->RunningTutorial();  // the first-play one, for a new profile
  Tutorial()->CheckExecute<OneStep>();
  // Compared with the earlier pointer and not with null, since another script may be running here;
  // a completed script must not displace it.
  EXPECT_EQ(Tutorial()->RunningTutorial(), before);
}

TEST_F(TutorialEngineTest, AnUnknownStatusCountsAsNotCompleted) {
  Tutorial()->SetStatus(OneStep::Name, "Started", nullptr);
  EXPECT_FALSE(Tutorial()->IsCompleted<OneStep>());
  Tutorial()->CheckExecute<OneStep>();
  // The cast gives null both when nothing runs and when another script does, so this passes only
  // if OneStep itself was started.
  EXPECT_NE(dynamic_cast<OneStep*>(Tutorial()->RunningTutorial()), nullptr);
}

TEST_F(TutorialEngineTest, CompletionClearsTheRunningScriptAndEveryListenerOfTheChannel) {
  Settle();
  int other = 0;
  // Registered by the test and not by the script: its silence at the end shows that completion
  // empties the whole channel, not just the script's own "Go" listener.
  TutorialEvent::Instance().Listen("Other", [&] { ++other; });
  Tutorial()->CheckExecute<OneStep>();
  ASSERT_TRUE(Tutorial()->IsRunningTutorial());
  TutorialEvent::Instance().Notify("Go");
  Settle();
  EXPECT_FALSE(Tutorial()->IsRunningTutorial());
  TutorialEvent::Instance().Notify("Other");
  EXPECT_EQ(other, 0);
}

TEST_F(TutorialEngineTest, TargetsAreFoundByKeyAndADuplicateIsRefused) {
  LogCapture errors;
  Node* holder = UIBuild::Stretched("Holder", UIController::Current()->screenParent.get());
  UIButton* a = UIBuild::Button("A", holder, {100, 50}, {}, "A", Color::White());
  UIButton* b = UIBuild::Button("B", holder, {100, 50}, {}, "B", Color::White());
  TutorialTarget* first = TutorialTarget::Place(a, "Probe");
  // The second target asks for a key that A holds. The first registration stays, and the one
  // logged error names the refused node and the key.
  TutorialTarget::Place(b, "Probe");
  EXPECT_EQ(TutorialTarget::Get("Probe"), first);
  EXPECT_EQ(errors.Count("Duplicate key B Probe"), 1);

  Tutorial()->ShowPointer("Missing", nullptr, nullptr);
  EXPECT_EQ(errors.Count("Target not found Missing"), 1);
  EXPECT_FALSE(Tutorial()->Content->activeSelf());

  // Destroy takes effect with the frame, hence the Run. Afterwards the key is empty: B, refused
  // earlier, does not move up into A's place.
  Destroy(a->node());
  Run(kDt);
  EXPECT_EQ(TutorialTarget::Get("Probe"), nullptr);
}

TEST_F(TutorialEngineTest, AfterThePlayButtonTheMapsStageOneCellIsPointedAt) {
  LogCapture errors;
  // Waits for both conditions, so the press below comes with the pointer showing and no lock held;
  // the later lock level above 0 is then due to the press.
  ASSERT_TRUE(PumpUntil([&] { return Tutorial()->Content->activeSelf() && LockLevel() == 0; }));
  TutorialTarget* play = TutorialTarget::Get("PlayButton");
  ASSERT_NE(play, nullptr);
  play->Button->OnPointerClick(PointerEventData{});
  Run(kDt * 3);
  EXPECT_GT(LockLevel(), 0);  // until the map has shown
  ASSERT_TRUE(PumpUntil([&] { return LockLevel() == 0; }));
  // Runs on for half a second to catch a lock that is taken again, or a pointer that is hidden,
  // shortly after the map has shown.
  Run(0.5f);
  EXPECT_EQ(LockLevel(), 0);
  EXPECT_TRUE(Tutorial()->Content->activeSelf());  // the cell is lifted, the pointer on it
  EXPECT_TRUE(Tutorial()->IsRunningTutorial());
  EXPECT_FALSE(Tutorial()->IsCompleted<MainTutorial>());
  EXPECT_EQ(errors.Count("no stage cell 1"), 0);
}

}  // namespace
}  // namespace ak::test

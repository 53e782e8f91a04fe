// The rating prompt through the game loop: a win of a rating stage made online flags the profile
// and queues the prompt on the home screen, which shows it next and stores the flag false; made
// offline it keeps the flag for a later win. The popup's rate button counts the acceptance.
#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/render/camera.h"
#include "platform/system/share_helper.h"
#include "platform/system/url_opener.h"
#include "progression/rate_service.h"
#include "screens/home_screen.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/rate_popup.h"
#include "screens/share_popup.h"
#include "screens/win_popup.h"
#include "support/local_web_server.h"

namespace ak::test {
namespace {

class RatingTest : public GameLoopTest {
 protected:
  // The store page goes to a command that opens nothing.
  void SetUp() override { Application::urlOpener().SetCommand({"true"}); }
  void TearDown() override {
    GameLoopTest::TearDown();
    Application::urlOpener().SetCommand({});
    ShareHelper::SetShareSheet(nullptr);
  }
  // One probe against `url`, answered.
  bool Probe(const std::string& url) {
    int64_t answered = controller->probesAnswered();
    controller->CheckInternetUrl = url;
    controller->CheckInternet();
    return PumpUntil([&] { return controller->probesAnswered() > answered; }, 1000000);
  }
  UI::MapScreen* Map() { return dynamic_cast<UI::MapScreen*>(CurrentScreen()); }
  UI::HomeScreen* Home() { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }
  // Home → map → the stage's cell → a battle held on the nearest enemy until won → OK → map.
  void WinStage(int stage) {
    Run(0.6f);
    ASSERT_TRUE(Tap("Play"));
    ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
    Run(0.6f);
    ASSERT_TRUE(Tap(std::to_string(stage)));
    ASSERT_TRUE(PumpUntil([&] { return Open<Gameplay>() != nullptr; }));
    Run(0.5f);
    Vec2 finger = world->screenSize() * 0.5f;
    world->PressPointer(finger);
    ASSERT_TRUE(PumpUntil(
        [&] {
          if (Vec3 target; NearestEnemy(&target)) world->MovePointer(finger = {target.x, target.y});
          return Open<UI::WinPopup>() != nullptr;
        },
        60 * 600));
    world->ReleasePointer(finger);
    Run(2.0f);
    ASSERT_TRUE(Tap("OK"));
    ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
    Run(0.6f);
  }
  void BackHome() {
    ASSERT_TRUE(Tap("Back"));
    ASSERT_TRUE(PumpUntil([&] { return Home() != nullptr; }));
    Run(1.5f);  // the queue's first delay
  }
  void SetProfile(int maxStage) {
    Profile()->MaxStage = maxStage;
    UserDataService::Instance().PutUserInfo(Profile());
    Settle();
  }
};

TEST_F(RatingTest, AWinOfStageFiveOnlineQueuesThePromptForTheNextHomeScreen) {
  LocalWebServer server;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Probe(server.url()));
  ASSERT_TRUE(controller->InternetConnected());
  SetProfile(4);
  ASSERT_NO_FATAL_FAILURE(WinStage(5));
  EXPECT_TRUE(Profile()->ShowRatePopup);
  EXPECT_EQ(Open<UI::RatePopup>(), nullptr);  // not on the map

  ASSERT_NO_FATAL_FAILURE(BackHome());
  ASSERT_NE(Open<UI::RatePopup>(), nullptr);
  EXPECT_TRUE(Shown("Rate it five stars!"));
  EXPECT_FALSE(Profile()->ShowRatePopup);
  ASSERT_TRUE(Tap("Rate now"));
  Run(0.6f);
  EXPECT_EQ(Profile()->ClickRateCount, 1);
  EXPECT_FALSE(Shown("Rate it five stars!"));
  EXPECT_TRUE(
      UI::RatePopup::StoreLink().ends_with("/store/apps/details?id=" + Application::identifier()));

  ASSERT_TRUE(Restart());
  EXPECT_FALSE(Profile()->ShowRatePopup);
  EXPECT_EQ(Profile()->ClickRateCount, 1);
  EXPECT_EQ(Profile()->MaxStage, 5);
}

TEST_F(RatingTest, AWinOfStageFiveOfflineKeepsTheFlagForALaterWin) {
  ASSERT_TRUE(Start());
  ASSERT_FALSE(controller->InternetConnected());  // the probe went to a closed port
  SetProfile(4);
  ASSERT_NO_FATAL_FAILURE(WinStage(5));
  EXPECT_TRUE(Profile()->ShowRatePopup);
  ASSERT_NO_FATAL_FAILURE(BackHome());
  EXPECT_EQ(Open<UI::RatePopup>(), nullptr);

  ASSERT_TRUE(Restart());
  EXPECT_TRUE(Profile()->ShowRatePopup);
  // A later win made online, of any stage, queues the prompt.
  LocalWebServer server;
  ASSERT_TRUE(Probe(server.url()));
  ASSERT_NO_FATAL_FAILURE(WinStage(6));
  ASSERT_NO_FATAL_FAILURE(BackHome());
  EXPECT_NE(Open<UI::RatePopup>(), nullptr);
  EXPECT_FALSE(Profile()->ShowRatePopup);
}

TEST_F(RatingTest, TwoQueuedPromptsFollowEachOtherHoweverTheFirstIsClosed) {
  LocalWebServer server;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Probe(server.url()));
  Run(0.6f);
  ASSERT_TRUE(Tap("Play"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);
  RateService::Instance().OnWin(5);
  RateService::Instance().OnWin(5);
  Settle();
  EXPECT_TRUE(Profile()->ShowRatePopup);
  ASSERT_NO_FATAL_FAILURE(BackHome());
  ASSERT_NE(Open<UI::RatePopup>(), nullptr);
  world->PressBack();  // closes the first without rating
  ASSERT_TRUE(PumpUntil([&] { return Open<UI::RatePopup>() == nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return Open<UI::RatePopup>() != nullptr; }, 120));
  Run(0.6f);  // its show transition
  ASSERT_TRUE(Tap("Rate now"));
  Run(0.6f);
  EXPECT_EQ(Open<UI::RatePopup>(), nullptr);
  EXPECT_EQ(Profile()->ClickRateCount, 1);
  EXPECT_FALSE(Profile()->ShowRatePopup);
}

TEST_F(RatingTest, SharePopupSharesTheStoreLinkAsTheHomeScreenDoes) {
  auto sheet = std::make_shared<HeadlessShareSheet>();
  ShareHelper::SetShareSheet(sheet);
  ASSERT_TRUE(Start());
  UIController::Current()->ShowPopup<UI::SharePopup>();
  Run(0.6f);
  ASSERT_NE(Open<UI::SharePopup>(), nullptr);
  ASSERT_TRUE(Tap("Post"));
  EXPECT_EQ(sheet->shares(), 0);
  ASSERT_TRUE(Tap("Share now"));
  EXPECT_EQ(sheet->shares(), 1);
  EXPECT_EQ(sheet->clipboard(), UI::HomeScreen::ShareLink());
  Run(0.1f);
  EXPECT_TRUE(Shown("Link copied to the clipboard"));
}

}  // namespace
}  // namespace ak::test

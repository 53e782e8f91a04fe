// The start-up sequence end to end: the profile made before the home screen, found again on the
// next start, the previous version's progress carried over once, the notice after a database
// had to be set aside, the reachability probe against a closed port and without libcurl, and the
// home scene's march in sight behind the home screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "battle/enemy_controller.h"
#include "foundation/player_setting.h"
#include "foundation/random_helper.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/core/dispatcher.h"
#include "platform/core/time.h"
#include "platform/system/web_request.h"
#include "screens/home_screen.h"
#include "support/log_capture.h"
#include "ui/ui_art.h"

namespace ak::test {
namespace {

// A probe's answer comes from a transfer on the pool: headless frames are quick, so each frame
// waited through lets a millisecond of wall time pass too (a loaded machine may take a while).
std::function<bool()> Answered(GameController* const& controller, int probes) {
  return [&controller, probes] {
    if (controller->probesAnswered() >= probes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  };
}

TEST_F(GameLoopTest, FirstStartCreatesTheProfileBeforeTheHomeScreenAndTheNextFindsIt) {
  ASSERT_TRUE(Launch());
  // Until the store reports back, the home scene is loaded but no screen is current.
  bool profileWhenHomeShown = false;
  ASSERT_TRUE(PumpUntil([&] {
    if (CurrentScreen()) profileWhenHomeShown = Profile() != nullptr;
    return CurrentScreen() != nullptr;
  }));
  EXPECT_TRUE(profileWhenHomeShown);
  EXPECT_NE(dynamic_cast<UI::HomeScreen*>(CurrentScreen()), nullptr);
  EXPECT_EQ(Engine::Current().scenes().activeScene(), "Home");
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin);

  Profile()->Coin = 1234;
  UserDataService::Instance().PutUserInfo(Profile());
  std::string id = Profile()->Id;
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->Id, id);
  EXPECT_EQ(Profile()->Coin, 1234);
  EXPECT_TRUE(Localize::Instance().initialised());
}

// The profile is asked for as the game is set up, before its first frame (a window backend opens
// its window meanwhile): once the store has answered, the first frame shows the home screen.
TEST_F(GameLoopTest, TheProfileIsReadBeforeTheFirstFrameAndTheFirstFrameShowsHome) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(UserData::Instance().Flush(std::chrono::seconds(10)));  // no frame has run
  EXPECT_TRUE(std::filesystem::exists(dir.path() / UserData::DatabaseName));
  EXPECT_EQ(Engine::Current().scenes().activeScene(), GameController::HomeScene);
  world->Step(kDt);
  EXPECT_TRUE(controller->started());
  EXPECT_NE(dynamic_cast<UI::HomeScreen*>(CurrentScreen()), nullptr);
  // The first frame shows the whole home screen: the scene's landscape behind it, its title over.
  EXPECT_FALSE(world->drawList().QuadsOf(UIArt::HomeBack.name).empty());
  EXPECT_FALSE(world->drawList().QuadsOf(UIArt::TitleBanner.name).empty());
  // That frame built the home screen alone; the other screens and the popups follow, one a frame,
  // once the home screen's first frames (the GL driver's slowest) are past.
  Node* screens = UIController::Current()->screenParent.get();
  Node* popups = UIController::Current()->popupParent.get();
  EXPECT_EQ(screens->childCount(), 1);
  int popupsAtStart = popups->childCount();
  world->StepFrames(GameController::kPreloadAfterFrames - 1, kDt);
  EXPECT_EQ(screens->childCount(), 1);
  EXPECT_FALSE(controller->preloaded());
  world->StepFrames(20, kDt);
  EXPECT_EQ(screens->childCount(), 3);
  EXPECT_GE(popups->childCount(), popupsAtStart + 5);
  EXPECT_TRUE(controller->preloaded());
}

TEST_F(GameLoopTest, TheHomeScenesMarchIsInSightBehindTheHomeScreen) {
  RandomHelper::SetSeed(7);  // the same marchers every run
  ASSERT_TRUE(Start());
  // One marcher a second from the left edge; the slowest need more than a second to come in, so
  // give the first few time to walk in whatever was drawn.
  Run(6);
  EXPECT_GE(MarchersInSight(), 2);
}

TEST_F(GameLoopTest, PreviousVersionProgressIsCarriedOverOnce) {
  Configure();
  PlayerSetting::SetInt(UserDataService::MoneyKey, 300);
  PlayerSetting::SetInt("star0", 3);
  PlayerSetting::SetInt("star1", 2);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Profile()->MaxStage, 2);
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin + 300);
  EXPECT_FALSE(PlayerSetting::HasKey(UserDataService::MoneyKey));

  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->MaxStage, 2);
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin + 300);
}

TEST_F(GameLoopTest, OldCoinsLeftBehindByAStartCutShortAreNotAddedAgain) {
  Configure();
  PlayerSetting::SetInt(UserDataService::MoneyKey, 300);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin + 300);
  // That start ended after the coins were committed and before the old key's removal reached the
  // disk (a quit or a kill in between): the key is back.
  PlayerSetting::SetInt(UserDataService::MoneyKey, 300);
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin + 300);
  EXPECT_FALSE(PlayerSetting::HasKey(UserDataService::MoneyKey));
}

TEST_F(GameLoopTest, UnreadableDatabaseIsToldBeforeTheHomeScreenAndItsWalkThrough) {
  {
    std::ofstream bad(dir.path() / UserData::DatabaseName, std::ios::binary);
    bad << "this is not a database, just forty-odd bytes of text";
  }
  runTutorials = true;  // a fresh profile starts the first-play walk-through
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(PumpUntil([&] { return !Notice().empty(); }));
  EXPECT_TRUE(UserData::Instance().IsDatabaseReset());
  std::string aside = UserData::Instance().SetAsideFile();
  EXPECT_EQ(Notice(),
            GameController::NoticeText({DataService::StoreNotice::Kind::Reset, aside, {}, 0}));
  EXPECT_NE(Notice().find(aside), std::string::npos) << Notice();
  // Nothing covers it: no screen yet, no walk-through.
  Run(1.0f);
  EXPECT_EQ(CurrentScreen(), nullptr);
  EXPECT_FALSE(TutorialController::Instance()->IsRunningTutorial());

  CloseNotice();
  ASSERT_TRUE(PumpUntil([&] { return controller->started(); }));
  EXPECT_NE(dynamic_cast<UI::HomeScreen*>(CurrentScreen()), nullptr);
  EXPECT_EQ(Profile()->Coin, UserDataService::DefaultCoin);
  EXPECT_TRUE(TutorialController::Instance()->IsRunningTutorial());
  Run(1.0f);
  EXPECT_EQ(Notice(), "");  // told once
}

TEST_F(GameLoopTest, LoadSceneRunsEachCallbackOneFrameAfterItsRequest) {
  ASSERT_TRUE(Start());
  std::vector<int64_t> ran;
  int64_t first = Time::frameCount();
  controller->LoadScene("Home", [&] { ran.push_back(Time::frameCount() - first); });
  world->Step(kDt);
  controller->LoadScene("Home", [&] { ran.push_back(Time::frameCount() - first); });
  controller->LoadScene("Home");  // no callback: waits its frame and does nothing
  world->StepFrames(3, kDt);
  EXPECT_EQ(ran, (std::vector<int64_t>{1, 2}));
  // The persistent objects survived the loads; the home screen is still current.
  EXPECT_EQ(GameController::Instance(), controller);
  EXPECT_NE(CurrentScreen(), nullptr);
}

TEST_F(GameLoopTest, UnreachableProbeAnswersFalseWithoutHoldingFramesAndRepeatsOnRealTime) {
  ASSERT_TRUE(Start());
  // The closed port refuses at once, but the answer still comes through a later frame.
  ASSERT_TRUE(PumpUntil(Answered(controller, 1)));
  EXPECT_FALSE(controller->InternetConnected());

  // Paused game time does not hold the next probe back: it follows 60 s of real time.
  Time::SetTimeScale(0);
  world->Advance(59.0f, 0.5f);
  EXPECT_EQ(controller->probesAnswered(), 1);
  world->Advance(1.5f, 0.5f);
  ASSERT_TRUE(PumpUntil(Answered(controller, 2)));
  EXPECT_FALSE(controller->InternetConnected());
}

TEST_F(GameLoopTest, WithoutLibcurlTheProbeAnswersFalseAndTheLogTellsOnce) {
  const std::string missing = "libak-no-such-curl.so.4";
  LogCapture log;
  WebRequest::UseLibraryForTesting(missing);

  ASSERT_TRUE(Start());
  ASSERT_TRUE(PumpUntil(Answered(controller, 1)));
  EXPECT_FALSE(controller->InternetConnected());
  WebResponse again = WebRequest::Perform("http://127.0.0.1:1/", std::chrono::milliseconds(500));
  EXPECT_EQ(again.error.rfind(missing + " could not be loaded: ", 0), 0u) << again.error;
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(log.Count(missing + " could not be loaded"), 1);
  EXPECT_EQ(log.Errors().size(), 1u);

  // With the library back, a transfer is made again and fails only on the closed port.
  WebRequest::UseLibraryForTesting(WebRequest::DefaultLibraryName);
  WebResponse refused =
      WebRequest::Perform("http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/",
                          std::chrono::milliseconds(2000));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error.find("could not be loaded"), std::string::npos) << refused.error;
}

// The answer comes to the owner's thread through its dispatcher; a Cancel made there before it is
// run drops it, even when the transfer had already handed it over.
TEST(WebRequestTest, ACancelBeforeTheAnswerRunsDropsItEvenOnceHandedOver) {
  using namespace std::chrono;
  MainThreadDispatcher dispatcher;
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/";
  for (bool cancel : {false, true}) {
    int answers = 0;
    auto request = WebRequest::Get(
        url, milliseconds(2000), [&answers](const WebResponse&) { ++answers; }, dispatcher);
    auto deadline = steady_clock::now() + seconds(10);
    while (dispatcher.Pending() == 0 && steady_clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(1));
    ASSERT_EQ(dispatcher.Pending(), 1u) << "the refused transfer hands its answer over";
    if (cancel) request->Cancel();
    dispatcher.Drain();
    EXPECT_EQ(answers, cancel ? 0 : 1) << (cancel ? "cancelled" : "not cancelled");
  }
}

TEST(WebRequestTest, RefusedConnectionAndNonWebUrlsReportAnError) {
  using std::chrono::milliseconds;
  WebResponse refused = WebRequest::Perform(
      "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/", milliseconds(2000));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.status, 0);
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", ""}) {
    WebResponse response = WebRequest::Perform(url, milliseconds(2000));
    EXPECT_FALSE(response.ok()) << url;
  }
}

}  // namespace
}  // namespace ak::test

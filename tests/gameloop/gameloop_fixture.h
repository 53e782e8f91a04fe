// GameLoopTest: the game's real start-up (StartGame) on a headless engine over a temporary data
// directory, with the reachability probe pointed at a closed local port. Helpers restart the
// game on the same directory, tap what is on display and read the open notice or confirmation.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_config.h"
#include "app/game_boot.h"
#include "app/game_controller.h"
#include "battle/enemy_controller.h"
#include "content/content_service.h"
#include "localisation/localize.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "platform/ui/text.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "support/local_web_server.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_controller.h"
#include "ui/confirm_popup.h"
#include "ui/notify_popup.h"
#include "ui/ui_controller.h"

namespace ak::test {

class GameLoopTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  static void SetUpTestSuite() { ContentService::Instance().Load(AK_DEFAULT_ASSETS_DIR); }
  void TearDown() override { Stop(); }

  // Fixtures of the tutorial itself turn this on.
  bool runTutorials = false;
  // House ads would cover the end popups; the ads have their own tests.
  bool runAds = false;
  // The device's language; empty: the machine's own.
  std::string language;

  // One run of the game up to its home screen.
  bool Start() {
    return Launch() && PumpUntil([&] { return controller->started(); });
  }
  // The process's settings: this test's data folder, no log file, the device's language.
  void Configure() {
    ApplicationConfig config;
    config.dataDir = dir.str();
    config.logToFile = false;
    config.language = language;
    Application::Configure(config);
  }
  // The game's start as far as the calls that start it; the store reports back in later frames.
  bool Launch() {
    Configure();
    Localize::Instance().Reset();
    world = std::make_unique<HeadlessWorld>();
    AdsConfig::SetCommandLine(runAds);
    std::string why;
    controller = StartGame(&why);
    EXPECT_TRUE(controller) << why;
    if (!controller) return false;
    // The first-play tutorial has its own tests; here it would lift the map's first cell.
    if (TutorialController* tutorial = TutorialController::Instance())
      tutorial->runTutorials = runTutorials;
    controller->CheckInternetUrl = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/";
    return true;
  }
  // The process ends: what is queued is written, the database closed and the preferences saved.
  void Stop() {
    if (!world) return;
    Settle();
    UserData::Instance().CloseConnection();
    Application::Preferences().Flush();  // before the directory goes
    world.reset();
    controller = nullptr;
  }
  bool Restart() {
    Stop();
    return Start();
  }

  // Frames until the condition holds; the store's worker is let finish before each one.
  bool PumpUntil(const std::function<bool()>& condition, int frames = 600) {
    for (int frame = 0; frame < frames && !condition(); ++frame) {
      UserData::Instance().Flush(std::chrono::seconds(10));
      world->Step(kDt);
    }
    return condition();
  }
  void Settle() {
    PumpUntil([&] {
      return UserData::Instance().Flush(std::chrono::milliseconds(0)) &&
             world->engine().dispatcher().Pending() == 0;
    });
  }
  // Lets transitions and delays run out.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      UserData::Instance().Flush(std::chrono::seconds(10));
      world->Step(kDt);
    }
  }

  template <class T>
  static T* Open() {
    for (const auto& root : Engine::Current().roots()) {
      if (T* view = root->GetComponentInChildren<T>()) return view;
    }
    return nullptr;
  }
  // The message of the open notice, or "" when none is open.
  std::string Notice() {
    UI::NotifyPopup* popup = Open<UI::NotifyPopup>();
    return popup && popup->txtMessage ? popup->txtMessage->text : "";
  }
  std::string Question() {
    UI::ConfirmPopup* popup = Open<UI::ConfirmPopup>();
    return popup && popup->txtMessage ? popup->txtMessage->text : "";
  }
  void Answer(bool yes) {
    UI::ConfirmPopup* popup = Open<UI::ConfirmPopup>();
    ASSERT_TRUE(popup) << "no confirmation is open";
    if (yes) {
      popup->OnYes();
    } else {
      popup->OnNo();
    }
    Run(0.6f);
  }
  void CloseNotice() {
    UI::NotifyPopup* popup = Open<UI::NotifyPopup>();
    ASSERT_TRUE(popup) << "no notice is open";
    popup->OnOk();
    Run(0.6f);
  }

  // Presses and releases on the first text run reading `label`; false when none is on display.
  bool Tap(const std::string& label) {
    const DrawCommand* c = world->drawList().FindText(label);
    if (!c) return false;
    world->PressPointer(c->position);
    world->ReleasePointer(c->position);
    Run(0.3f);  // a button's click lands after its pop and a frame
    return true;
  }
  bool Shown(const std::string& label) { return world->drawList().FindText(label) != nullptr; }

  // The screen point of the walking enemy nearest the tower (the one furthest along), as the
  // player sees it.
  static bool NearestEnemy(Vec3* screen) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    float fieldLeft = camera->ScreenToWorldPoint({0, 0, 0}).x;
    const EnemyController* nearest = nullptr;
    for (Node* node : Node::FindAllWithTag(EnemyController::EnemyTag)) {
      auto* enemy = node->GetComponent<EnemyController>();
      if (!enemy || enemy->isDie || node->position().x < fieldLeft) continue;
      if (!nearest || node->position().x > nearest->node()->position().x) nearest = enemy;
    }
    if (!nearest) return false;
    *screen = camera->WorldToScreenPoint(nearest->node()->position());
    return true;
  }
  // The marching enemies a player sees: drawn, their middle on screen and under nothing opaque
  // of the screens above the scene (the tutorial's shade lets them through).
  int MarchersInSight() {
    int inSight = 0;
    for (Node* node : Node::FindAllWithTag(EnemyController::EnemyTag)) {
      auto* enemy = node->GetComponent<EnemyController>();
      auto drawn = world->drawList().QuadsOf(enemy->SpriteRenderer->sprite->name);
      if (drawn.empty()) continue;
      const Rect body = drawn.front()->Bounds();
      const Vec2 middle{body.x + body.width / 2, body.y + body.height / 2};
      if (middle.x < 0 || middle.x > world->screenSize().x) continue;
      bool hidden = false;
      for (const DrawCommand& c : world->drawList().commands()) {
        const Rect r = c.Bounds();
        hidden |= c.layer == DrawLayer::Canvas && c.color.a > 0.9f && middle.x >= r.x &&
                  middle.x <= r.x + r.width && middle.y >= r.y && middle.y <= r.y + r.height;
      }
      inSight += !hidden;
    }
    return inSight;
  }
  static std::shared_ptr<UserInfo> Profile() { return UserDataService::Instance().GetUserInfo(); }
  UI::Screen* CurrentScreen() { return UIController::Current()->GetCurrentScreen(); }

  TempDir dir;
  std::unique_ptr<HeadlessWorld> world;
  GameController* controller = nullptr;
};

}  // namespace ak::test

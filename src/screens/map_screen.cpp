// MapScreen: what each showing restores, and the way back.
#include "screens/map_screen.h"

#include "audio/audio_manager.h"
#include "foundation/runner_extension.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/system/log.h"
#include "tutorial/tutorial_event.h"
#include "ui/coin_element.h"
#include "ui/ui_controller.h"

namespace ak::UI {
namespace {

// Views of other parts of the game, named rather than typed so the map does not wait for them:
// the home screen and the top bar. A view whose template is not registered yet is skipped.
ViewType HomeScreenType() {
  return {"HomeScreen", ViewKind::Screen};
}
ViewType TopElementType() {
  return {"TopElement", ViewKind::Element};
}

bool Registered(const std::string& path) {
  return Engine::Current().resources().LoadPrefab(path) != nullptr;
}

}  // namespace

void MapScreen::OnShow(const ViewArgs&) {
  Time::SetTimeScale(1);
  RunnerExtension::DelayOneFrame(this, [] {
    if (IAudioManager* audio = AudioManager::Instance()) audio->PlayMusic("Home");
  });
  if (IUIController* ui = UIController::Instance()) {
    if (Registered(UIController::GetPathElement(TopElementType().name)))
      ui->ShowElement(TopElementType(), {});
    ui->ShowElement<CoinElement>();
  }
  TutorialEvent::Instance().Notify(TutorialEventType::ShowMapScreen);
}

void MapScreen::Back() {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  if (!Registered(UIController::GetPathScreen(HomeScreenType().name))) {
    Log::Error("MapScreen::Back: there is no home screen to go back to yet.");
    return;
  }
  ui->SwitchScreen(HomeScreenType(), {});
}

}  // namespace ak::UI

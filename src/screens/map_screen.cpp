// MapScreen: what each showing restores, the saved scroll position, the buy-archer button and the
// way back.
#include "screens/map_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/audio_manager.h"
#include "battle/unlock.h"
#include "foundation/player_setting.h"
#include "foundation/runner_extension.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/system/log.h"
#include "platform/ui/scroll_rect.h"
#include "progression/buy_archer.h"
#include "progression/user_data_service.h"
#include "screens/coin_element.h"
#include "tutorial/tutorial_event.h"
#include "ui/ui_controller.h"

namespace ak::UI {
namespace {

// Views of other parts of the game, named rather than typed so the map does not depend on them:
// the home screen and the top bar. A view whose template is not registered is skipped.
ViewType HomeScreenType() {
  return {"HomeScreen", ViewKind::Screen};
}
ViewType TopElementType() {
  return {"TopElement", ViewKind::Element};
}

bool Registered(const std::string& path) {
  return Engine::Current().resources().LoadPrefab(path) != nullptr;
}

// A stored position outside 0..1 (or not a number) is a damaged preference: the nearest end.
float SavedPosition() {
  float position = PlayerSetting::GetFloat(MapScreen::MapScrollNormalize, 0);
  if (std::isnan(position)) return 0;
  return std::clamp(position, 0.0f, 1.0f);
}

}  // namespace

void MapScreen::OnCreate() {
  unlocks.clear();
  for (Unlock* cell : node()->GetComponentsInChildren<Unlock>(true)) unlocks.emplace_back(cell);
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
}

void MapScreen::OnShow(const ViewArgs&) {
  Time::SetTimeScale(1);
  RunnerExtension::DelayOneFrame(this, [] {
    if (IAudioManager* audio = AudioManager::Instance()) audio->PlayMusic("Home");
  });
  for (const Ref<Unlock>& cell : unlocks)
    if (cell) cell->UpdateUI();
  if (IUIController* ui = UIController::Instance()) {
    if (Registered(UIController::GetPathElement(TopElementType().name)))
      ui->ShowElement(TopElementType(), {});
    ui->ShowElement<CoinElement>();
  }
  TutorialEvent::Instance().Notify(TutorialEventType::ShowMapScreen);
  UpdateBuyArcherButton();
  if (scrollRect) {
    scrollRect->StopMovement();
    scrollRect->SetHorizontalNormalizedPosition(SavedPosition());
  }
}

void MapScreen::OnHide() {
  Screen::OnHide();
  if (scrollRect) {
    PlayerSetting::SetFloat(MapScrollNormalize, scrollRect->horizontalNormalizedPosition());
  }
}

void MapScreen::UpdateBuyArcherButton() {
  if (BuyArcherButton) BuyArcherButton->SetActive(!UserDataService::Instance().IsMaxArcher());
}

void MapScreen::BuyArcher() {
  if (UserDataService::Instance().IsMaxArcher()) return;
  Ref<MapScreen> self(this);
  std::make_shared<ak::BuyArcher>()->Execute([self] {
    if (self && self->BuyArcherButton) self->BuyArcherButton->SetActive(false);
  });
}

void MapScreen::Back() {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  if (!Registered(UIController::GetPathScreen(HomeScreenType().name))) {
    Log::Error("MapScreen::Back: there is no home screen to go back to.");
    return;
  }
  ui->SwitchScreen(HomeScreenType(), {});
}

}  // namespace ak::UI

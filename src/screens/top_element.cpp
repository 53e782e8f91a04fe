// The top bar's buttons.
#include "screens/top_element.h"
#include "localisation/localize.h"

#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "localisation/localize_keys.h"
#include "platform/ui/image.h"
#include "progression/user_data_service.h"
#include "screens/level_up_arrow_popup.h"
#include "screens/skill_popup.h"
#include "screens/video_reward_popup.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak::UI {

// Wires the map's top bar: adds the coin button when the bar is created, refreshes the arrow
// picture from the profile on each show, and opens the popups behind the buttons. UpgradeArrow
// passes this bar to its popup as an argument; the other two popups are opened without any.
void TopElement::OnCreate() {
  // A node of this name already under the bar is kept, so a repeated call adds no second button or
  // listener.
  if (node()->Find("CoinButton")) return;
  Ref<TopElement> ref(this);
  UIBuild::Button("CoinButton", node(), {180, 80}, {250, 0}, LocalizeKeys::FreeCoins,
                  {0.78f, 0.36f, 0.08f, 1})
      ->OnClick.AddListener([ref] {
        if (ref) ref->OpenVideoReward();
      });
}

void TopElement::OnShow(const ViewArgs&) {
  UpdateArrowButton();
}

void TopElement::UpdateArrowButton() {
  GlobalData* data = GlobalData::Instance();
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  // The empty list has to be ruled out before the next lines: last would be -1 and std::clamp
  // would get a lower bound above its upper one.
  if (!ArrowButton || !data || !info || data->ArrowDataList.empty()) return;
  int last = static_cast<int>(data->ArrowDataList.size()) - 1;
  // The level is held within the list: with five pictures last is 4, so level 7 shows picture 4
  // and level -1 shows picture 0.
  ArrowButton->sprite = data->ArrowDataList[std::clamp(info->ArrowLevel, 0, last)].Sprite;
}

void TopElement::OpenSkillPopup() {
  if (IUIController* ui = UIController::Instance()) ui->ShowPopup<SkillPopup>();
}

void TopElement::OpenVideoReward() {
  if (IUIController* ui = UIController::Instance()) ui->ShowPopup<VideoRewardPopup>();
}

void TopElement::UpgradeArrow() {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  // Asked before the popup opens, so a player at the top level is offered no purchase.
  if (UserDataService::Instance().IsMaxArrowLevel()) {
    ui->Notify(Localize::Text(LocalizeKeys::AlreadyMaxLevel), nullptr);
    return;
  }
  ui->ShowPopup<LevelUpArrowPopup>(ViewArgs{Ref<TopElement>(this)});
}

}  // namespace ak::UI

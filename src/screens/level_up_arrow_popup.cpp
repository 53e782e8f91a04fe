// The arrow upgrade popup.
#include "screens/level_up_arrow_popup.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include <algorithm>
#include <cmath>

#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "foundation/formatter.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_up_arrow.h"
#include "progression/user_data_service.h"
#include "screens/top_element.h"

namespace ak::UI {

// Fills the popup from the player's stored arrow level and the arrow rows in GlobalData, then
// hands the purchase to a LevelUpArrow command. That command's callback closes the popup and
// refreshes the opener kept by OnShow.
void LevelUpArrowPopup::OnShow(const ViewArgs& param) {
  _topElement = ViewArg<Ref<TopElement>>(param, 0);
  UpdateIcon();
}

void LevelUpArrowPopup::UpdateIcon() {
  GlobalData* data = GlobalData::Instance();
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  if (!data || !info || data->ArrowDataList.empty()) return;
  const auto& rows = data->ArrowDataList;
  int last = static_cast<int>(rows.size()) - 1;
  // Both indices are clamped so that a stored level can't read outside the rows. With 5 rows and
  // level 4, next stays 4 and both sides show the last row.
  int level = std::clamp(info->ArrowLevel, 0, last);
  int next = std::clamp(level + 1, 0, last);
  if (LeftIcon) LeftIcon->sprite = rows[level].Sprite;
  if (RightIcon) RightIcon->sprite = rows[next].Sprite;
  if (Level1) Level1->text = Localize::Text(LocalizeKeys::ArrowLevel, {std::to_string(level + 1)});
  if (Level2) Level2->text = Localize::Text(LocalizeKeys::ArrowLevel, {std::to_string(next + 1)});
  if (TextCost) TextCost->text = Formatter::FormatNumber(rows[next].Cost);
  // Rounded because truncation could lose a percent: a factor of 1.15 gives about 14.99999, which
  // must show as 15.
  int gain = static_cast<int>(std::lround((GameDefine::ArrowDamageFactor - 1) * 100));
  if (TextDesc)
    TextDesc->text = Localize::Text(LocalizeKeys::ArrowDamageGain, {std::to_string(gain)});
}

void LevelUpArrowPopup::Upgrade() {
  Ref<LevelUpArrowPopup> self(this);
  std::make_shared<LevelUpArrow>()->Execute([self] {
    if (!self) return;
    // Copied out before Close, so the refresh doesn't depend on the popup still being there.
    Ref<TopElement> top = self->_topElement;
    self->Close();
    if (top) top->UpdateArrowButton();
  });
}

}  // namespace ak::UI

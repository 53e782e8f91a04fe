// The skill popup and its rows.
#include "screens/skill_popup.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "foundation/formatter.h"
#include "foundation/object_switcher.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_up_skill.h"
#include "progression/unlock_skill.h"
#include "progression/user_data_service.h"

namespace ak::UI {
namespace {

// Fills the skill rows from the catalogue and the player's profile and starts the purchases.
// Showing the popup refreshes each row through UpdateUi, which chooses between the level-up and
// the unlock button. Unlock and LevelUp each run a purchase action whose callback calls UpdateUi
// again, so the row follows the profile without the popup being reopened.
const char* NameKey(Skill skill) {
  switch (skill) {
    case Skill::ice:
      return LocalizeKeys::SkillIce;
    case Skill::boom:
      return LocalizeKeys::SkillBoom;
    case Skill::lighting:
      return LocalizeKeys::SkillLighting;
  }
  // Reached by a value that none of the cases lists; the function still returns a usable key.
  return LocalizeKeys::SkillIce;
}

}  // namespace

void SkillPopup::OnShow(const ViewArgs&) {
  for (const Ref<ItemSkill>& item : ListItem) {
    // The list may hold empty entries, which are skipped.
    if (item) item->UpdateUi();
  }
}

void ItemSkill::UpdateUi() {
  GlobalData* global = GlobalData::Instance();
  const SkillData* data = global ? global->GetSkillData(SkillType) : nullptr;
  // Without a catalogue row there is no picture or unlock cost to show, so the row keeps what it
  // showed before.
  if (!data) return;
  UserDataService& service = UserDataService::Instance();
  if (nameSkillText) nameSkillText->text = Localize::Text(NameKey(SkillType));
  if (iconSkill) iconSkill->sprite = data->Sprite;
  // Stored levels count from 0 and shown ones from 1, so a stored 0 reads as level 1. The maximum
  // gets the same +1, which makes a skill at MaxSkillLevel show two equal numbers.
  if (Level)
    Level->text = Localize::Text(LocalizeKeys::SkillLevel,
                                 {std::to_string(service.GetSkillLevel(SkillType) + 1),
                                  std::to_string(GameDefine::MaxSkillLevel + 1)});
  if (service.IsUnlockSkill(SkillType)) {
    if (ButtonSwitcher) ButtonSwitcher->Switch("LevelUp");
    // Set on each refresh in both directions, since the same row may pass from a price to the
    // maximum-level text, which needs no coin.
    if (LevelUpCoin) LevelUpCoin->SetActive(!service.IsMaxSkillLevel(SkillType));
    if (LevelUpButtonText)
      LevelUpButtonText->text =
          service.IsMaxSkillLevel(SkillType)
              ? Localize::Text(LocalizeKeys::SkillMax)
              : Localize::Text(LocalizeKeys::SkillLevelUpPrice,
                               {Formatter::FormatNumber(GameDefine::LevelUpSkillPrice)});
  } else {
    if (ButtonSwitcher) ButtonSwitcher->Switch("Unlock");
    // The unlock cost belongs to the skill's catalogue row, while the level-up price above is one
    // constant for all skills.
    if (UnlockButtonText)
      UnlockButtonText->text =
          Localize::Text(LocalizeKeys::SkillUnlockPrice, {Formatter::FormatNumber(data->Cost)});
  }
}

void ItemSkill::Unlock() {
  auto action = std::make_shared<UnlockSkill>();
  action->SkillType = SkillType;
  // The callback tests this Ref before using it, so a row that is gone when the purchase ends is
  // not touched.
  Ref<ItemSkill> self(this);
  action->Execute([self] {
    if (self) self->UpdateUi();
  });
}

void ItemSkill::LevelUp() {
  auto action = std::make_shared<LevelUpSkill>();
  // Must be set before Execute, which receives only the callback and not the skill.
  action->skill = SkillType;
  Ref<ItemSkill> self(this);
  action->Execute([self] {
    if (self) self->UpdateUi();
  });
}

}  // namespace ak::UI

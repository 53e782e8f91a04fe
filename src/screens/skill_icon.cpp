// SkillIcon: picture, lock, recharge and the tap.
#include "screens/skill_icon.h"

#include <algorithm>
#include <string>

#include "definitions/global_data.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"
#include "progression/user_data_service.h"
#include "screens/battle_link.h"

namespace ak::UI {

// Runs one skill's recharge as a countdown from _maxTime to zero and draws the remaining share on
// Fg. Play loads the length and the lock from the profile, Update counts down, and PlaySkill fires
// at zero and refills. If Play comes before Start, _played keeps Start from overwriting its
// values.
void SkillIcon::Start() {
  _bg = node()->GetComponent<Image>();
  if (_played) return;
  _maxTime = _curTime = 1;
  UpdateFill();
}

void SkillIcon::Update() {
  // A locked skill does not count down, so its overlay stays at the full recharge.
  if (!_isUnlock || _curTime <= 0) return;
  // The last step may pass zero: 0.01 left less a 0.016 frame gives -0.006. That counts as ready,
  // and UpdateFill clamps what is drawn.
  _curTime -= Time::deltaTime();
  UpdateFill();
}

void SkillIcon::Play() {
  _played = true;
  // Start may not have cached the picture yet.
  if (!_bg) _bg = node()->GetComponent<Image>();
  const GlobalData* catalogue = GlobalData::Instance();
  const SkillData* row = catalogue ? catalogue->GetSkillData(SkillType) : nullptr;
  if (row) {
    if (Fg) Fg->sprite = row->Sprite;
    if (_bg) _bg->sprite = row->Sprite;
  } else {
    // A value outside the enum has no member, so the message falls back to its number.
    const DataService::EnumMember* member =
        DescribeEnum(SkillType).FindByNumber(static_cast<int64_t>(SkillType));
    Log::Error("SkillIcon '" + name() + "': the skill catalogue has no row for '" +
               (member ? member->Name : std::to_string(static_cast<int>(SkillType))) +
               "'; the button keeps its picture.");
  }
  UserDataService& profile = UserDataService::Instance();
  _isUnlock = profile.IsUnlockSkill(SkillType);
  if (LockImage) LockImage->node()->SetActive(!_isUnlock);
  _maxTime = _curTime = profile.GetSkillCoolDownTime(SkillType);
  UpdateFill();
}

void SkillIcon::PlaySkill() {
  if (!_isUnlock || _curTime > 0) return;
  // A skill the battle refuses costs no recharge and can be tapped again at once.
  if (!BattleLink::PlaySkill(SkillType)) return;
  FillFull();
}

void SkillIcon::FillFull() {
  _curTime = _maxTime;
  UpdateFill();
}

void SkillIcon::UpdateFill() {
  if (!Fg) return;
  // A recharge of no length is always ready, rather than a division by zero.
  float fill = _maxTime > 0 ? _curTime / _maxTime : 0;
  // With 3 of 12 seconds left the fill is 0.25.
  Fg->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

}  // namespace ak::UI

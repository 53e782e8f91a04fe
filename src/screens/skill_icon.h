// SkillIcon: one battle skill button. It shows the skill's picture under a radial cool-down
// overlay (fill 1 = the whole recharge ahead, 0 = ready) and a lock while the player does not own
// the skill; a tap fires the skill through the battle and, when the battle takes it, starts the
// recharge again. The recharge runs on game time, so it stops while the game is paused.
#pragma once

#include "definitions/skill.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {
class Image;
}

namespace ak::UI {

class SkillIcon : public Component {
 public:
  Skill SkillType = Skill::ice;  // template setting
  Ref<Image> Fg;                 // the cool-down overlay, a filled image
  Ref<Image> LockImage;          // shown while the skill is locked

  // At the start of each battle: picture, lock and a full recharge from the profile.
  void Play();
  // The button's click: fires only when unlocked, ready and accepted by the battle.
  void PlaySkill();
  // Puts the skill back on its full recharge.
  void FillFull();
  void UpdateFill();

  bool isUnlock() const { return _isUnlock; }
  float maxTime() const { return _maxTime; }
  float curTime() const { return _curTime; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<Image> _bg;
  bool _isUnlock = false;
  float _maxTime = 1;
  float _curTime = 1;
  // Play ran before the first frame: Start must not put the placeholder recharge back.
  bool _played = false;
};

}  // namespace ak::UI

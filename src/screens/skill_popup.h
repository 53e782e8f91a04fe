// SkillPopup: one ItemSkill row per battle skill, each refreshed on every showing; ItemSkill: a
// row's picture, name and level, and the button that unlocks the skill or raises its level.
#pragma once

#include <vector>

#include "definitions/skill.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Image;
class ObjectSwitcher;
class Text;
}  // namespace ak

namespace ak::UI {

class ItemSkill : public Component {
 public:
  Skill SkillType = Skill::ice;
  Ref<Image> iconSkill;
  Ref<Text> nameSkillText;
  Ref<Text> Level;
  Ref<ObjectSwitcher> ButtonSwitcher;  // children "LevelUp" and "Unlock"
  Ref<Text> UnlockButtonText;
  Ref<Text> LevelUpButtonText;
  Ref<Node> LevelUpCoin;  // the coin beside the level-up price, hidden at the maximum level

  void UpdateUi();
  void Unlock();
  // Live also at the top level, where the purchase itself answers "Already max level".
  void LevelUp();
};

class SkillPopup : public Popup {
 public:
  std::vector<Ref<ItemSkill>> ListItem;

  // Arguments are ignored.
  void OnShow(const ViewArgs& param) override;
};

}  // namespace ak::UI

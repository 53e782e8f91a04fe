// PlayScreen: the screen of a battle. Shown with a stage cell, it loads the battle scene and
// starts the battle there; its full-screen touch region aims the archers (press and drag) and
// holds them at the fast pace while pressed; it shows the tower's hit points as a bar, the kills
// against the kills needed and the battle's coins; its skill buttons fire the skills; its pause
// button stops game time under the settings popup.
//
// Arguments: (the stage cell to play, an Unlock* or Ref<Unlock>).
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "ui/screen.h"

namespace ak {
class Image;
class Text;
class TouchHandler;
class Unlock;
}  // namespace ak

namespace ak::UI {

class SkillIcon;

class PlayScreen : public Screen {
 public:
  Ref<Image> hp;  // the tower's bar, a filled image
  Ref<Text> money;
  Ref<TouchHandler> touchRegion;
  Ref<Text> KillText;
  std::vector<Ref<SkillIcon>> listSkillIcon;

  // Does not run the screen's action queue: nothing waits for the battle screen.
  void OnShow(const ViewArgs& param) override;

  void UpdateKill(int current, int total);
  void updateHp(float hpPre, float hpMax);
  void UpdateMoney(int coins);
  // The pause button.
  void btPause();

 private:
  void StartBattle(const Ref<Unlock>& level);
};

}  // namespace ak::UI

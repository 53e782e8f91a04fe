// PlayScreen: the screen of a battle. Shown with a stage cell, it loads the battle scene and
// starts the battle there; its full-screen touch region aims the archers (press and drag) and
// holds them at the fast pace while pressed; it shows the tower's hit points as a bar, the kills
// against the kills needed and the battle's coins; its skill buttons fire the skills; its pause
// button stops game time under the settings popup; its speed button switches the battle between
// the normal and the double pace (remembered across battles, Settings' GameSpeed), and every
// place that lets game time run again in a battle restores that chosen pace.
//
// Arguments: (the stage cell to play, an Unlock* or Ref<Unlock>).
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "ui/screen.h"

namespace ak {
class Image;
class LocalizeText;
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
  Ref<LocalizeText> speedLabel;  // reads the chosen pace: "1x" or "2x"

  // Does not run the screen's action queue: nothing waits for the battle screen.
  void OnShow(const ViewArgs& param) override;
  // The stage's backdrop, as its battle will draw it.
  void AppendArtAhead(const ViewArgs& param, DrawList& list) override;

  void UpdateKill(int current, int total);
  void updateHp(float hpPre, float hpMax);
  void UpdateMoney(int coins);
  // The pause button.
  void btPause();
  // The speed button: toggles 1x / 2x; a running battle changes pace at once, a stopped one
  // (paused, or its end popup shown) keeps time stopped and takes the pace when it runs again.
  void btSpeed();
  // The time scale of a running battle: the chosen pace.
  static float RunningTimeScale();

 private:
  void StartBattle(const Ref<Unlock>& level);
  void ShowSpeed();
};

}  // namespace ak::UI

// MainTutorial: the first-play tutorial. It leads a new player from the home screen's play
// button to stage 1 and, after that first battle, to the OK button of the end popup, then marks
// itself completed.
#pragma once

#include "tutorial/tutorial_action.h"

namespace ak {

class MainTutorial : public TutorialAction {
 public:
  static constexpr const char* Name = "MainTutorial";
  static constexpr float PointerOffset = 20;
  static constexpr float PointerAngle = 180;

  std::string ClassName() const override { return Name; }

 protected:
  void OnExecute() override;

 private:
  void PointPlayButton();
  void PointStageOne();
  void WaitForBattleEnd();
  void PointEndPopup(bool won);
  static void AdjustPointer(TutorialPointer& pointer);
};

}  // namespace ak

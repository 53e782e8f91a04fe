// The first-play tutorial's steps, in order.
#include "tutorial/main_tutorial.h"

#include "battle/unlock.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "ui/ui_button.h"

namespace ak {
namespace {

// The first stage cell numbered 1 among the active cells of the scene.
Unlock* FindStageOne() {
  // Roots are searched in order and the search ends at the first match, so a duplicate number
  // further on is never looked at.
  for (const auto& root : Engine::Current().roots()) {
    for (Unlock* cell : root->GetComponentsInChildren<Unlock>())
      if (cell->numberlevel == 1) return cell;
  }
  return nullptr;
}

}  // namespace

void MainTutorial::AdjustPointer(TutorialPointer& pointer) {
  // The offset is added to the pointer's position while the angle replaces its old one: applied
  // twice to the same pointer, this would lift it by 40 but still leave it at 180 degrees.
  pointer.Translate(0, PointerOffset).SetRotate(PointerAngle);
}

void MainTutorial::OnExecute() {
  // Each step captures this shared handle, which keeps the script alive while it waits inside an
  // event or click callback.
  auto self = Self<MainTutorial>();
  LockUntilEvent(TutorialEventType::ShowHomeScreenFinish, [self] { self->PointPlayButton(); });
}

void MainTutorial::PointPlayButton() {
  auto self = Self<MainTutorial>();
  ShowPointer("PlayButton", AdjustPointer, [self] {
    // The lock begins with the click and covers the change to the map; the stage cell is looked up
    // only once the map has announced itself.
    self->LockUntilEvent(TutorialEventType::ShowMapScreen, [self] { self->PointStageOne(); });
  });
}

void MainTutorial::PointStageOne() {
  Unlock* cell = FindStageOne();
  UIButton* button =
      cell && cell->unLock ? cell->unLock->GetComponentInChildren<UIButton>() : nullptr;
  if (!button) {
    // Stays running: the next home screen without a cleared stage starts it over.
    Log::Error("MainTutorial: no stage cell 1 with a play button in the scene.");
    return;
  }
  auto self = Self<MainTutorial>();
  // The pointer stands at the cell, while the click that moves the script on is that of the button
  // inside it.
  ShowPointer(cell->node(), button, AdjustPointer, [self] { self->WaitForBattleEnd(); });
}

void MainTutorial::WaitForBattleEnd() {
  auto self = Self<MainTutorial>();
  // Waits without a lock, because the player has to fight the battle meanwhile. The lock starts
  // when the end popup appears and lasts until its finish event.
  OnEvent(TutorialEventType::ShowEndGamePopup, [self] {
    self->LockUntilEvent(TutorialEventType::ShowEndGamePopupFinish,
                         std::function<void(bool)>([self](bool won) { self->PointEndPopup(won); }));
  });
}

void MainTutorial::PointEndPopup(bool won) {
  auto self = Self<MainTutorial>();
  // The flag arrives with the finish event: WinPopup sends true, which selects WinOkButton, and
  // false selects LoseOkButton.
  ShowPointer(won ? "WinOkButton" : "LoseOkButton", AdjustPointer, [self] { self->Complete(); });
}

}  // namespace ak

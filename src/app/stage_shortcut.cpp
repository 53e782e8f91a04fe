/*
 * Drives the started game from outside, by waiting on RunnerOld until the controller reports it
 * has started. Opening a stage builds a separate set of level cells under a node that survives
 * scene loads, then hands the matching cell to the play screen. Pressing labels looks each one up
 * in the last drawn frame and pushes pointer events at its position, with each tap scheduling the
 * next. Both entry points return before any of this has happened.
 */
#include "app/stage_shortcut.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_controller.h"
#include "battle/level_generator.h"
#include "battle/unlock.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "definitions/game_define.h"
#include "foundation/runner_old.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/system/log.h"
#include "screens/play_screen.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace ak {

bool OpenStageAfterStartUp(GameController* controller, int stage) {
  if (stage < 1 || stage > GameDefine::TotalStage) {
    Log::Error("--stage " + std::to_string(stage) + ": give a stage from 1 to " +
               std::to_string(GameDefine::TotalStage) + ".");
    return false;
  }
  // A designer jumping into a stage is not a first-time player.
  if (TutorialController* tutorial = TutorialController::Instance()) tutorial->runTutorials = false;
  // The wait also ends when this ref tests empty, so a controller that goes away doesn't leave the
  // poll running; the action then tests it again and does nothing.
  Ref<GameController> game(controller);
  RunnerOld::UpdateUntil(
      [game] { return !game || game->started(); },
      [game, stage] {
        if (!game) return;
        // The cells live across scene loads, as the map's do, so the battle can read its cell.
        Resources& resources = Engine::Current().resources();
        // The template has to be registered before LoadPrefab asks for it below.
        RegisterLevelCellTemplate(resources);
        Node* holder = Node::Create("StageShortcut");
        holder->DontDestroyOnLoad();
        LevelGenerator* generator = BuildLevelGenerator(
            ContentService::Instance().content(), resources.LoadPrefab(LevelCellTemplate), holder);
        generator->Gen();
        for (Unlock* cell : holder->GetComponentsInChildren<Unlock>(true)) {
          if (cell->numberlevel != stage) continue;
          // The screen receives the cell itself, which is why the holder is kept after this action
          // ends.
          UIController::Instance()->SwitchScreen<UI::PlayScreen>(ViewArgs{cell});
          return;
        }
        Log::Error("--stage " + std::to_string(stage) + ": the stage builder made no such cell.");
      });
  // True means the stage number was accepted; a failure to find its cell later shows up just in
  // the log.
  return true;
}

namespace {

// Taps labels[next] after `delay` seconds of real time, then the rest a second apart.
void PressInTurn(std::shared_ptr<const std::vector<std::string>> labels,
                 std::shared_ptr<PressProgress> progress, size_t next, float delay) {
  // Ends the chain after the last label, and at once for an empty list.
  if (next >= labels->size()) return;
  RunnerOld::Delay(delay, true, [labels, progress, next] {
    const std::string& label = (*labels)[next];
    Engine& engine = Engine::Current();
    // Looked up when the tap is due, not when it is scheduled, so a label that appears because of
    // the previous tap can be found.
    const DrawList& shown = engine.GetSystem<RenderSystem>().lastList();
    const DrawCommand* target = shown.FindText(label);
    if (!target) {
      std::vector<const DrawCommand*> pictures = shown.QuadsOf(label);
      if (!pictures.empty()) target = pictures.back();  // the topmost
    }
    if (!target) {
      Log::Error("--press " + label + ": no such text or picture on display.");
      progress->missing = label;
      // Returning without scheduling another step is what ends the script; pressed keeps the count
      // of taps made before this label.
      return;
    }
    engine.input().PushPointer(PointerEvent::Kind::Press, target->position);
    engine.input().PushPointer(PointerEvent::Kind::Release, target->position);
    ++progress->pressed;
    // With the first delay of 0.5, three labels are tapped about 0.5, 1.5 and 2.5 seconds after
    // start-up.
    PressInTurn(labels, progress, next + 1, 1.0f);
  });
}

}  // namespace

std::shared_ptr<const PressProgress> PressAfterStartUp(GameController* controller,
                                                       std::vector<std::string> labels) {
  Ref<GameController> game(controller);
  // Labels and progress are shared because the delayed steps run after this function has returned;
  // the caller reads the same progress object that the steps update.
  auto script = std::make_shared<const std::vector<std::string>>(std::move(labels));
  auto progress = std::make_shared<PressProgress>();
  // Half a second after start-up: the home screen's first transition and locks are over.
  RunnerOld::UpdateUntil([game] { return !game || game->started(); },
                         [script, progress] { PressInTurn(script, progress, 0, 0.5f); });
  return progress;
}

}  // namespace ak

// The designer's shortcut `archer-keep --stage N`: once the normal start-up has shown the home
// screen, the game goes straight into stage N's battle.
#pragma once

namespace ak {

class GameController;

// Returns false (with an error line) for a stage outside 1..TotalStage.
bool OpenStageAfterStartUp(GameController* controller, int stage);

}  // namespace ak

// The designer's shortcuts: `archer-keep --stage N` goes straight into stage N's battle once the
// normal start-up has shown the home screen; `--press LABEL` taps a labelled button then.
#pragma once

#include <string>

namespace ak {

class GameController;

// Returns false (with an error line) for a stage outside 1..TotalStage.
bool OpenStageAfterStartUp(GameController* controller, int stage);

// `archer-keep --press LABEL`: once start-up has settled, presses and releases the pointer on the
// first text on display that reads LABEL, as a player would (scripted screenshots use it).
void PressAfterStartUp(GameController* controller, const std::string& label);

}  // namespace ak

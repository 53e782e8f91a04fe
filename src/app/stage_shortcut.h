// The designer's shortcuts: `archer-keep --stage N` goes straight into stage N's battle once the
// normal start-up has shown the home screen; `--press LABEL` taps labelled buttons then.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ak {

class GameController;

// Returns false (with an error line) for a stage outside 1..TotalStage.
bool OpenStageAfterStartUp(GameController* controller, int stage);

// `archer-keep --press LABEL [--press LABEL2 ...]`: once start-up has settled, presses and releases
// the pointer on the first text on display that reads each label in turn (or else on the topmost
// picture of that art name, e.g. ui/pause), a second apart, as a player would (scripted
// screenshots use it). A label not on display ends the script there. The progress tells a
// headless run how far the script got.
struct PressProgress {
  size_t pressed = 0;   // labels tapped so far
  std::string missing;  // the label that was not on display, if one was not
};
std::shared_ptr<const PressProgress> PressAfterStartUp(GameController* controller,
                                                       std::vector<std::string> labels);

}  // namespace ak

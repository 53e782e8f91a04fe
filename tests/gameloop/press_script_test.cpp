// The scripted taps of `archer-keep --press A --press B`: after start-up the labels are tapped in
// turn, a second apart, as a player would; a label not on display ends the script with one error
// line.
#include <string>
#include <vector>

#include "app/stage_shortcut.h"
#include "gameloop/gameloop_fixture.h"
#include "screens/home_screen.h"
#include "screens/map_screen.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

using PressScriptTest = GameLoopTest;

TEST_F(PressScriptTest, TapsEachLabelInTurnAndStopsAtOneNotOnDisplay) {
  struct Case {
    std::vector<std::string> labels;
    bool onMap;  // where the script leaves the player
    bool skillsOpen;
    std::string error;
  } cases[] = {
      {{"Play"}, true, false, ""},
      {{"Play", "Back"}, false, false, ""},
      {{"Play", "Back", "Play"}, true, false, ""},
      {{"Nope", "Play"}, false, false, "--press Nope: no such text or picture on display."},
      {{"Play", "ui/close"}, true, false, "--press ui/close: no such text or picture on display."},
      {{"Play", "Skills"}, true, true, ""},
      {{"Play", "Skills", "ui/close"}, true, false, ""},  // the popup's close button, by its art
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.size() == 1 ? c.labels[0] : c.labels[0] + " ... " + c.labels.back());
    ASSERT_TRUE(Restart());
    LogCapture log;
    PressAfterStartUp(controller, c.labels);
    Run(0.5f + static_cast<float>(c.labels.size()) + 1.0f);
    EXPECT_EQ(dynamic_cast<UI::MapScreen*>(CurrentScreen()) != nullptr, c.onMap);
    EXPECT_EQ(dynamic_cast<UI::HomeScreen*>(CurrentScreen()) != nullptr, !c.onMap);
    EXPECT_EQ(Shown("Ice"), c.skillsOpen);  // the first row of the skills popup
    std::vector<std::string> errors = log.Errors();
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.error);
    }
  }
}

}  // namespace
}  // namespace ak::test

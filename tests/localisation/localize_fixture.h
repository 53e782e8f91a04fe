// LocalizeTest: a headless UI world with a configured application (device language chosen per
// test), a fresh localisation service and the error lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/formatter.h"
#include "localisation/localize.h"
#include "localisation/localize_text.h"
#include "platform/system/application.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "uikit/ui_test_world.h"

namespace ak::test {

class LocalizeTest : public ::testing::Test {
 protected:
  LocalizeTest() {
    Localize::Instance().Reset();
    SetDeviceLanguage("English");
  }
  ~LocalizeTest() override { Localize::Instance().Reset(); }

  void SetDeviceLanguage(const std::string& language) {
    Application::Configure({.dataDir = dir.str(), .language = language, .logToFile = false});
  }

  // A label with its design-time text and a key, as a template builds it.
  LocalizeText* AddLabel(const std::string& key, const std::string& designText = "design") {
    Text* text = ui.AddRect("Label", {0, 0}, {300, 60})->AddComponent<Text>();
    text->text = designText;
    LocalizeText* localize = text->node()->AddComponent<LocalizeText>();
    localize->Key = key;
    return localize;
  }
  static std::string Shown(const LocalizeText* label) {
    return label->node()->GetComponent<Text>()->text;
  }
  bool Drawn(const std::string& text) { return ui.drawList().FindText(text) != nullptr; }

  TempDir dir;
  UiTestWorld ui;
  LogCapture log;
};

}  // namespace ak::test

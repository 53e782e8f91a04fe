// LocalizeText on screen: filled when it starts and on every language change, keeping its
// design-time text when the key finds nothing, labels that started before Init, empty keys,
// destroyed labels, and labels that change the list while it is being refreshed.
#include "localisation/localize_text.h"

#include <gtest/gtest.h>

#include "localisation/localize_fixture.h"

namespace ak {
namespace {

using Errors = std::vector<std::string>;

constexpr const char* Tables = R"({
  "English": {"play": "Play", "quit": "Do you want to quit?"},
  "German": {"play": "Spielen"}
})";

// Writes down each text it is given, in a log shared by several labels.
class RecordingLabel : public LocalizeComponent {
 public:
  std::vector<std::string>* seen = nullptr;
  std::function<void()> onUpdate;

 protected:
  void OnUpdate(const std::string& text) override {
    if (seen) seen->push_back(name() + ":" + text);
    if (onUpdate) onUpdate();
  }
};

class LocalizeTextTest : public test::LocalizeTest {
 protected:
  RecordingLabel* AddRecorder(const std::string& name, const std::string& key,
                              std::vector<std::string>* seen) {
    auto* label = Node::Create(name, ui.canvasNode)->AddComponent<RecordingLabel>();
    label->Key = key;
    label->seen = seen;
    return label;
  }
};

TEST_F(LocalizeTextTest, FillsOnStartAndFollowsTheLanguage) {
  Localize::Instance().Init(Tables);
  LocalizeText* play = AddLabel("play");
  LocalizeText* quit = AddLabel("quit", "Quit?");
  ui.world.Step();
  EXPECT_TRUE(Drawn("Play"));
  EXPECT_TRUE(Drawn("Do you want to quit?"));

  Localize::Instance().SwitchLanguage("German");
  ui.world.Step();
  EXPECT_TRUE(Drawn("Spielen"));
  // German has no "quit": the label keeps the English it showed, and the log names the gap.
  EXPECT_EQ(Shown(quit), "Do you want to quit?");
  EXPECT_EQ(log.Errors(), (Errors{"German key not found: quit"}));
  EXPECT_EQ(Shown(play), "Spielen");
}

TEST_F(LocalizeTextTest, AMissingKeyKeepsTheDesignText) {
  Localize::Instance().Init(Tables);
  LocalizeText* label = AddLabel("title", "Archer Keep");
  ui.world.Step();
  EXPECT_TRUE(Drawn("Archer Keep"));
  EXPECT_EQ(log.Errors(), (Errors{"English key not found: title"}));
  EXPECT_EQ(Shown(label), "Archer Keep");
}

TEST_F(LocalizeTextTest, LabelsStartedBeforeInitAreFilledByIt) {
  LocalizeText* label = AddLabel("play");
  ui.world.Step();
  EXPECT_EQ(Shown(label), "design");
  EXPECT_EQ(log.Errors(), (Errors{"Not init localize"}));

  SetDeviceLanguage("German");
  Localize::Instance().Init(Tables);
  EXPECT_EQ(Shown(label), "Spielen");
}

TEST_F(LocalizeTextTest, ATableWithoutEnglishOrTheDeviceLanguageLeavesDesignTexts) {
  SetDeviceLanguage("French");
  LocalizeText* label = AddLabel("play");
  ui.world.Step();
  Localize::Instance().Init(R"({"German": {"play": "Spielen"}})");
  EXPECT_EQ(Shown(label), "design");
  EXPECT_EQ(log.Errors(), (Errors{"Not init localize", "Language not found: English"}));
}

TEST_F(LocalizeTextTest, AnEmptyKeyNeverRegistersOrChangesTheLabel) {
  Localize::Instance().Init(Tables);
  LocalizeText* label = AddLabel("");
  ui.world.Step();
  Localize::Instance().SwitchLanguage("German");
  Localize::Instance().NextLanguage();
  EXPECT_EQ(Shown(label), "design");
  EXPECT_TRUE(log.Errors().empty());  // it never even looked
}

TEST_F(LocalizeTextTest, RefreshesInRegistrationOrderEvenWithOneLanguage) {
  Localize::Instance().Init(R"({"English": {"a": "A", "b": "B"}})");
  std::vector<std::string> seen;
  AddRecorder("second", "b", &seen);  // created first, but starts in the same frame: order of Start
  AddRecorder("first", "a", &seen);
  ui.world.Step();
  seen.clear();
  Localize::Instance().NextLanguage();  // the only language again: everyone refreshed
  EXPECT_EQ(seen, (std::vector<std::string>{"second:B", "first:A"}));
}

TEST_F(LocalizeTextTest, DestroyedLabelsAreNoLongerRefreshed) {
  Localize::Instance().Init(Tables);
  std::vector<std::string> seen;
  RecordingLabel* gone = AddRecorder("gone", "play", &seen);
  RecordingLabel* cleared = AddRecorder("cleared", "play", &seen);
  AddRecorder("kept", "play", &seen);
  ui.world.Step();
  seen.clear();

  Destroy(gone->node());
  cleared->Key.clear();  // a key cleared after registering must not keep a dead label listed
  Destroy(cleared);
  ui.world.Step();
  Localize::Instance().SwitchLanguage("German");
  EXPECT_EQ(seen, (std::vector<std::string>{"kept:Spielen"}));
}

TEST_F(LocalizeTextTest, ARefreshMayAddAndRemoveLabels) {
  Localize::Instance().Init(Tables);
  std::vector<std::string> seen;
  RecordingLabel* first = AddRecorder("first", "play", &seen);
  RecordingLabel* victim = AddRecorder("victim", "play", &seen);
  AddRecorder("last", "play", &seen);
  ui.world.Step();
  seen.clear();

  // The first refresh removes the next label at once and opens a new one.
  bool done = false;
  first->onUpdate = [&] {
    if (done) return;
    done = true;
    DestroyImmediate(victim->node());
    AddRecorder("new", "play", &seen);
  };
  Localize::Instance().SwitchLanguage("German");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:Spielen", "last:Spielen"}));
  ui.world.Step();  // the new label starts and fills itself
  EXPECT_EQ(seen.back(), "new:Spielen");

  seen.clear();
  Localize::Instance().SwitchLanguage("English");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:Play", "last:Play", "new:Play"}));
}

TEST_F(LocalizeTextTest, ALabelWithoutATextSaysSo) {
  Localize::Instance().Init(Tables);
  Node::Create("Bare", ui.canvasNode)->AddComponent<LocalizeText>()->Key = "play";
  ui.world.Step();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Bare"), std::string::npos);
}

}  // namespace
}  // namespace ak

// Switching a list of nodes to the one whose name matches, skipping missing entries, and the
// default applied when the switcher starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/object_switcher.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

// Builds a row with a switcher whose list holds two live nodes, a null entry and a node that has
// been destroyed. Every test runs with that list, so each switch also has to get past both kinds
// of missing entry.
class ObjectSwitcherTest : public ::testing::Test {
 protected:
  ObjectSwitcherTest() {
    Node* row = Node::Create("SkillRow");
    levelUp = Node::Create("LevelUp", row);
    unlock = Node::Create("Unlock", row);
    Node* gone = Node::Create("Gone", row);
    switcher = row->AddComponent<ObjectSwitcher>();
    switcher->listObject = {levelUp, nullptr, unlock, gone};
    // Destroyed only after it was listed, so the list keeps a non-null pointer to a node that has
    // gone.
    DestroyImmediate(gone);
  }
  // Reports in the order LevelUp, Unlock, as the expected values do.
  std::vector<bool> Active() { return {levelUp->activeSelf(), unlock->activeSelf()}; }

  HeadlessWorld world;
  Node* levelUp = nullptr;
  Node* unlock = nullptr;
  ObjectSwitcher* switcher = nullptr;
};

TEST_F(ObjectSwitcherTest, ShowsExactlyTheMatchingEntry) {
  struct Case {
    std::string name;
    std::vector<bool> active;  // LevelUp, Unlock
  };
  // The switcher is not reset between rows. The last row follows one that hid everything, so it
  // shows that a hidden node is turned on again.
  const Case cases[] = {
      {"Unlock", {false, true}},   {"LevelUp", {true, false}},
      {"levelup", {false, false}},  // case-sensitive
      {"Nothing", {false, false}}, {"Unlock", {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switcher->Switch(c.name);
    EXPECT_EQ(Active(), c.active);
  }
}

TEST_F(ObjectSwitcherTest, StartSwitchesToTheDefaultName) {
  switcher->defaultName = "Unlock";
  // Setting the name alone changes nothing; the default is applied when the first step starts the
  // component.
  EXPECT_EQ(Active(), (std::vector<bool>{true, true}));
  world.Step();
  EXPECT_EQ(Active(), (std::vector<bool>{false, true}));
}

TEST_F(ObjectSwitcherTest, AnEmptyDefaultChangesNothing) {
  // Calls the default directly, and the step then applies it once more at start; neither may hide
  // a node.
  switcher->SwitchDefault();
  world.Step();
  EXPECT_EQ(Active(), (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace ak

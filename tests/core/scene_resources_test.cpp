// Scenes (registered builders loaded at the end of the frame, kept roots, unknown names,
// listeners) and resources (templates cloned under a parent, text files under the assets root).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak::test {
namespace {

// Registers two small scenes whose roots are probes, so building and tearing them down shows up in
// the shared journal in order.
class Scenes : public CoreTest {
 protected:
  void SetUp() override {
    SceneManager& scenes = world.engine().scenes();
    scenes.Register("Home", [this] { Probed("HomeRoot"); });
    scenes.Register("Gameplay", [this] {
      Node* root = Probed("Field")->node();
      Probed("Tower", root);
    });
    // Looks for the root of the scene just named, so the journal tells whether the listener ran
    // after the builder or before it.
    scenes.OnLoaded([this](const std::string& name) {
      Node* any = Node::FindInScene(name == "Home" ? "HomeRoot" : "Field");
      journal.Add("loaded " + name + (any ? " (built)" : " (empty)"));
    });
  }
};

// Asks for a scene from inside Update and checks three moments: LateUpdate of the same frame, the
// end of that frame, and a second load later. The kept root must come through both loads.
TEST_F(Scenes, LoadingHappensAtTheEndOfTheFrameAndReplacesEveryRootThatIsNotKept) {
  Probe* old = Probed("Old");
  Probed("OldChild", old->node());
  Node* kept = Probed("Music")->node();
  Node* keptChild = Probed("Voice", kept)->node();
  keptChild->DontDestroyOnLoad();  // keeps its whole root
  Ref<Node> refOld = old->node(), refKept = kept;
  // Both flags start at the opposite of what is expected, so the checks fail if the LateUpdate
  // hook never runs.
  bool oldAliveInLateUpdate = false, newBuiltInLateUpdate = true;
  // Gets the first frame and the set-up lines out of the way, leaving the journal with only what
  // the load causes.
  world.Step();
  journal.Take();

  old->onUpdate = [](Probe&) { LoadScene("Gameplay"); };
  old->onLateUpdate = [&](Probe&) {
    oldAliveInLateUpdate = bool(refOld);
    newBuiltInLateUpdate = Node::FindInScene("Field") != nullptr;
  };

  world.Step();
  EXPECT_TRUE(oldAliveInLateUpdate);
  EXPECT_FALSE(newBuiltInLateUpdate);
  EXPECT_FALSE(refOld);
  EXPECT_TRUE(refKept);
  EXPECT_EQ(world.engine().scenes().activeScene(), "Gameplay");
  Lines lines = journal.Take();
  // Exactly one each: a child destroyed along with its root must not receive OnDestroy a second
  // time as a node of its own.
  for (const char* gone : {"Old:OnDestroy", "OldChild:OnDestroy"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), gone), 1) << gone;
  // Kept nodes must not even be switched off and on again during the load, so a missing OnDestroy
  // would not be proof enough.
  for (const char* stays : {"Music:OnDisable", "Voice:OnDisable"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), stays), 0) << stays;
  // The new scene is awake before the listeners hear of it.
  Lines tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (Lines{"Field:Awake", "Field:OnEnable", "Tower:Awake", "Tower:OnEnable",
                         "loaded Gameplay (built)"}));

  std::vector<std::string> roots;
  for (auto& root : world.engine().roots()) roots.push_back(root->name());
  // The kept root stays ahead of the new one, so this comparison also fixes the order of the root
  // list.
  EXPECT_EQ(roots, (std::vector<std::string>{"Music", "Field"}));

  // This load is asked for between frames and is likewise carried out by the next Step. Field,
  // which nobody kept, goes, while Music stays without being marked again.
  LoadScene("Home");
  world.Step();
  roots.clear();
  for (auto& root : world.engine().roots()) roots.push_back(root->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Music", "HomeRoot"}));
}

// Smoke becomes a new root while the old roots are being destroyed. Tearing down only the roots
// present at the start would leave it standing beside HomeRoot; instead it must be destroyed too,
// and once.
TEST_F(Scenes, ObjectsSpawnedByTheOldSceneWhileItIsTornDownGoWithIt) {
  Probe* enemy = Probed("Enemy");
  enemy->onDestroy = [this](Probe&) { Probed("Smoke"); };  // a death effect
  LoadScene("Home");
  world.Step();
  std::vector<std::string> roots;
  for (auto& root : world.engine().roots()) roots.push_back(root->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"HomeRoot"}));
  EXPECT_EQ(journal.Count("Smoke:OnDestroy"), 1);
}

// A failed request must leave the current nodes and the active scene alone. In the second half,
// Home is already pending when the unknown name arrives, and must still load and replace the old
// node.
TEST_F(Scenes, AnUnknownSceneIsLoggedAndChangesNothing) {
  LogCapture log;
  Ref<Node> stays = Probed("Stays")->node();
  LoadScene("Nowhere");
  world.Step();
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Scene not found: Nowhere"}));
  EXPECT_TRUE(stays);
  EXPECT_EQ(world.engine().scenes().activeScene(), "");

  LoadScene("Home");
  LoadScene("Missing");  // does not cancel the load already asked for
  world.Step();
  EXPECT_FALSE(stays);
  EXPECT_EQ(world.engine().scenes().activeScene(), "Home");
  EXPECT_EQ(journal.Count("loaded Home (built)"), 1);
}

// The transform registered with the template wins over the one the builder sets, so the orc ends
// at local (1, 2) and not (99, 99). Under a holder at (10, 0) its world position is (11, 2).
TEST(Templates, InstantiateBuildsUnderTheParentWithTheTemplateTransform) {
  HeadlessWorld world;
  Resources& resources = world.engine().resources();
  resources.RegisterPrefab(
      "Enemy/Orc",
      [](Node* parent) {
        Node* orc = Node::Create("Orc", parent);
        orc->SetLocalPosition({99, 99});
        Node::Create("Axe", orc);
        return orc;
      },
      Vec3{1, 2}, Vec3{3, 3, 1});
  // A builder that makes its object as a root is moved under the parent.
  resources.RegisterPrefab("Stray", [](Node*) { return Node::Create("Stray"); });
  EXPECT_EQ(resources.LoadPrefab("Enemy/Goblin"), nullptr);

  Node* holder = Node::Create("Holder");
  holder->SetLocalPosition({10, 0});
  Node* orc = Resources::Instantiate(*resources.LoadPrefab("Enemy/Orc"), holder);
  ASSERT_NE(orc, nullptr);
  EXPECT_EQ(orc->parent(), holder);
  EXPECT_EQ(orc->localPosition(), (Vec3{1, 2}));
  EXPECT_EQ(orc->localScale(), (Vec3{3, 3, 1}));
  EXPECT_EQ(orc->position(), (Vec3{11, 2}));
  EXPECT_NE(orc->Find("Axe"), nullptr);

  Node* stray = Resources::Instantiate(*resources.LoadPrefab("Stray"), holder);
  EXPECT_EQ(stray->parent(), holder);
  // Holder is the only root left. Stray was created as a root, so it must have left the root list
  // when it was moved under its parent.
  EXPECT_EQ(world.engine().roots().size(), 1u);
}

// Lays out a small assets folder with one file per lookup rule, plus a directory and an outside
// file that lookups must not return.
class TextResources : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("Localize.json", "{\"en\":1}");
    Write("notes.txt", "plain");
    Write("exact", "no extension");
    Write("lower.json", "found lowercase");
    Write("content/enemies.json", "[]");
    std::filesystem::create_directories(assets / "folder.json");
    // Has to follow the other writes: they create the assets folder, which must exist before a
    // path can step up out of it.
    Write("../outside.txt", "secret");  // beside the assets root
    world.engine().resources().SetAssetsRoot(assets.string());
  }
  // Creates the parent folders first because an ofstream does not. The stream is a temporary, so
  // it is closed, and the text written out, by the end of the statement.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = assets / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  TempDir dir;
  // Built from dir, so it must be declared after it: members are initialised in declaration order.
  std::filesystem::path assets = dir.path() / "assets";
  HeadlessWorld world;
};

// A name may omit its extension, or have none, and may differ in case from the file. In
// "content/../../outside" the first step up only cancels "content" and the second leaves the root.
// An absolute name is tried as well, because joining one with std::filesystem discards the root in
// front of it.
TEST_F(TextResources, NamesResolveUnderTheAssetsRootOnly) {
  struct Case {
    std::string name;
    // No value means LoadText must report that nothing was found, which differs from finding a
    // file with empty text.
    std::optional<std::string> text;
  };
  const std::string outside = (dir.path() / "outside.txt").string();
  const Case cases[] = {
      {"Localize", "{\"en\":1}"},
      {"Localize.json", "{\"en\":1}"},
      {"notes", "plain"},
      {"exact", "no extension"},
      {"LOWER", "found lowercase"},
      {"content/enemies", "[]"},
      {"missing", std::nullopt},
      {"folder", std::nullopt},  // a directory is no text
      {"", std::nullopt},
      {"../outside", std::nullopt},
      {"../outside.txt", std::nullopt},
      {"content/../../outside", std::nullopt},
      {outside, std::nullopt},
  };
  const Resources& resources = world.engine().resources();
  for (const Case& c : cases) EXPECT_EQ(resources.LoadText(c.name), c.text) << c.name;
}

}  // namespace
}  // namespace ak::test

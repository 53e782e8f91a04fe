// Loading templates by path and copying them under a parent, at once and on a later frame, and
// what a path that names no template does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/object_loader.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// The builder ran with its fields set before Awake: that is what a template copy promises.
class Built : public Component {
 public:
  int level = 0;
  // Stays at -1 if Awake never runs, which keeps that case apart from an Awake that saw the
  // default level of 0.
  int levelAtAwake = -1;

 protected:
  void Awake() override { levelAtAwake = level; }
};

// Registers one template with a position and scale that differ from the defaults, and a host node
// whose loader serves both as the owner of asynchronous requests and as the object for the member
// forms.
class ObjectLoaderTest : public ::testing::Test {
 protected:
  ObjectLoaderTest() {
    world.engine().resources().RegisterPrefab(
        "Popup/Win",
        [](Node* parent) {
          Node* n = Node::Create("WinPopup", parent);
          // The level is set only after AddComponent has returned, so Awake can see 3 only if it
          // is held back until the builder is done.
          n->AddComponent<Built>()->level = 3;
          return n;
        },
        Vec3{1, 2, 0}, Vec3{2, 2, 1});
    host = Node::Create("Host")->AddComponent<ObjectLoader>();
  }

  HeadlessWorld world;
  ObjectLoader* host = nullptr;
};

TEST_F(ObjectLoaderTest, CreateCopiesTheTemplateUnderTheParentWithItsTransform) {
  Node* parent = Node::Create("Canvas");
  Node* copy = ObjectLoader::Create("Popup/Win", parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "WinPopup");
  EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(copy->localScale(), (Vec3{2, 2, 1}));
  // A value of 0 would mean that Awake ran inside AddComponent, and -1 that it did not run at all.
  EXPECT_EQ(copy->GetComponent<Built>()->levelAtAwake, 3);

  // The component forms use the loader's own node.
  host->prefab = ObjectLoader::Load("Popup/Win");
  EXPECT_EQ(host->Create()->parent(), host->node());
  EXPECT_EQ(host->Create("Popup/Win")->parent(), host->node());
  // Only the two member calls count here; the first copy went under the canvas.
  EXPECT_EQ(host->node()->childCount(), 2);
}

TEST_F(ObjectLoaderTest, AMissingPathLogsOneLineAndCreatesNothing) {
  test::LogCapture log;
  // Taken before the failing calls, so that a stray copy left at the top level would show as a
  // difference.
  size_t roots = world.engine().roots().size();
  EXPECT_EQ(ObjectLoader::Load("Popup/Nope"), nullptr);
  EXPECT_EQ(ObjectLoader::Create("Popup/Nope", nullptr), nullptr);
  // The cast selects the overload that takes a template instead of a path.
  EXPECT_EQ(ObjectLoader::Create(static_cast<const Prefab*>(nullptr), nullptr), nullptr);
  EXPECT_EQ(host->Create(), nullptr);  // no template set
  EXPECT_EQ(world.engine().roots().size(), roots);
  // Only the two unknown paths are logged. A null template, passed in or left unset on the host,
  // returns null without a message.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Prefab not found: Popup/Nope",
                                                    "Prefab not found: Popup/Nope"}));
}

TEST_F(ObjectLoaderTest, LoadAsyncDeliversOnTheNextFrame) {
  test::LogCapture log;
  std::vector<const Prefab*> loaded;
  ObjectLoader::LoadAsync(host, "Popup/Win", [&](const Prefab* p) { loaded.push_back(p); });
  ObjectLoader::LoadAsync(host, "Popup/Nope", [&](const Prefab* p) { loaded.push_back(p); });
  // Nothing is delivered inside the call itself, even though the first template is already
  // registered.
  EXPECT_TRUE(loaded.empty());
  world.Step();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], world.engine().resources().LoadPrefab("Popup/Win"));
  // A path without a template still gets its callback, with null, so the requester learns that the
  // load has ended.
  EXPECT_EQ(loaded[1], nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ObjectLoaderTest, CreateAsyncCopiesUnderTheParentOnceLoaded) {
  test::LogCapture log;
  Node* parent = Node::Create("Canvas");
  std::vector<Node*> created;
  // All three requests share this callback, so the list also shows that they are delivered in the
  // order they were made.
  auto collect = [&](Node* n) { created.push_back(n); };
  ObjectLoader::CreateAsync(host, "Popup/Win", parent, collect);
  host->CreateAsync("Popup/Win", collect);
  // The failed load reaches the callback as a null node and puts nothing under the parent, whose
  // only child comes from the first request.
  ObjectLoader::CreateAsync(host, "Popup/Nope", parent, collect);
  EXPECT_EQ(parent->childCount(), 0);
  world.Step();
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0]->parent(), parent);
  EXPECT_EQ(created[1]->parent(), host->node());
  EXPECT_EQ(created[2], nullptr);
  EXPECT_EQ(parent->childCount(), 1);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ObjectLoaderTest, NothingTurnsUpUnderAParentOrFromAnOwnerThatHasGone) {
  Node* parent = Node::Create("Canvas");
  std::vector<Node*> created;
  size_t roots = world.engine().roots().size();
  // The owner, host, stays alive while the parent goes. The callback is therefore still called,
  // but with null, and no copy is made.
  ObjectLoader::CreateAsync(host, "Popup/Win", parent, [&](Node* n) { created.push_back(n); });
  DestroyImmediate(parent);

  ObjectLoader* other = Node::Create("Other")->AddComponent<ObjectLoader>();
  int fromGoneOwner = 0;
  ObjectLoader::LoadAsync(other, "Popup/Win", [&](const Prefab*) { ++fromGoneOwner; });
  // Here the owner itself goes, and with it the request: its callback is not called at all.
  DestroyImmediate(other->node());

  // A load is delivered after one step, so two leave room for anything that would turn up late.
  world.StepFrames(2);
  EXPECT_EQ(created, (std::vector<Node*>{nullptr}));
  EXPECT_EQ(fromGoneOwner, 0);
  // The count was taken with Host and Canvas present. Canvas has gone, and Other came and went
  // after the count, so the result is one lower; a copy created at the top level would raise it.
  EXPECT_EQ(world.engine().roots().size(), roots - 1);  // only Host is left of the three
}

}  // namespace
}  // namespace ak

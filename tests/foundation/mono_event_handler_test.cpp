// The destroy queue: callbacks run once, in order, when the node carrying the queue is destroyed,
// including ones queued while it drains; a failing callback does not stop the rest.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/mono_event_handler.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// An empty component, there so that the tests can name a component as owner as well as a node.
// Both kinds of owner lead to the one handler on the node, which is attached by the first queued
// callback and shared from then on.
class Marker : public Component {};

TEST(MonoEventHandler, QueueAttachesOneHandlerAndRunsCallbacksInOrderOnDestroy) {
  HeadlessWorld world;
  Node* node = Node::Create("Owner");
  auto* marker = node->AddComponent<Marker>();
  std::vector<int> ran;

  // The handler is attached on demand: a node has none until something is queued on it.
  EXPECT_EQ(node->GetComponent<MonoEventHandler>(), nullptr);
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back(1); });
  MonoEventHandler* handler = node->GetComponent<MonoEventHandler>();
  ASSERT_NE(handler, nullptr);
  // A component owner shares the queue of its node.
  MonoEventHandlerExt::QueueOnDestroy(marker, [&] { ran.push_back(2); });
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back(3); });
  EXPECT_EQ(MonoEventHandlerExt::GetHandler(marker), handler);
  // Three queued callbacks and one lookup, through two kinds of owner, must not have attached a
  // second handler, or the order across owners would be lost.
  EXPECT_EQ(node->GetComponents<MonoEventHandler>().size(), 1u);

  Destroy(node);
  EXPECT_TRUE(ran.empty());  // a deferred destroy waits for the end of the frame
  // The step brings the end of the frame, when the node is really destroyed and its queue runs.
  world.Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MonoEventHandler, CallbacksQueuedWhileDrainingRunInTheSamePass) {
  HeadlessWorld world;
  Node* node = Node::Create("Owner");
  std::vector<std::string> ran;
  MonoEventHandlerExt::QueueOnDestroy(node, [&] {
    ran.push_back("first");
    // This entry joins the end of the queue while the first one is running, so it comes after
    // "second". Draining a copy taken at the start would miss it.
    MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back("queued meanwhile"); });
  });
  MonoEventHandlerExt::QueueOnDestroy(node, nullptr);  // empty entries are skipped
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back("second"); });

  // The immediate form destroys the node before it returns, so the result can be checked without a
  // step.
  DestroyImmediate(node);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued meanwhile"}));
}

TEST(MonoEventHandler, AFailingCallbackIsLoggedAndTheLaterOnesStillRun) {
  HeadlessWorld world;
  test::LogCapture log;
  Node* node = Node::Create("Owner");
  std::vector<int> ran;
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back(1); });
  MonoEventHandlerExt::QueueOnDestroy(node, [] { throw std::runtime_error("boom"); });
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran.push_back(3); });

  DestroyImmediate(node);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  ASSERT_EQ(log.Errors().size(), 1u);
  // The logged line has to name the node as well as the exception text, so that a failure can be
  // traced to its owner.
  EXPECT_NE(log.Errors()[0].find("'Owner'"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

TEST(MonoEventHandler, NullAndDestroyedOwnersQueueNothing) {
  HeadlessWorld world;
  Node* node = Node::Create("Gone");
  DestroyImmediate(node);
  bool ran = false;
  EXPECT_EQ(MonoEventHandlerExt::GetHandler(nullptr), nullptr);
  // The pointer is not null here, so the lookup has to recognise a destroyed node and treat it
  // like a missing one.
  EXPECT_EQ(MonoEventHandlerExt::GetHandler(node), nullptr);
  MonoEventHandlerExt::QueueOnDestroy(nullptr, [&] { ran = true; });
  MonoEventHandlerExt::QueueOnDestroy(node, [&] { ran = true; });
  // Gives a callback that was queued by mistake the chance to run and be noticed.
  world.Step();
  EXPECT_FALSE(ran);
}

TEST(MonoEventHandler, DestroyingAParentRunsTheQueueOfAChild) {
  HeadlessWorld world;
  Node* parent = Node::Create("Parent");
  Node* child = Node::Create("Child", parent);
  int ran = 0;
  MonoEventHandlerExt::QueueOnDestroy(child, [&] { ++ran; });
  Destroy(parent);
  world.Step();
  // One step is enough for the destruction; the second shows that the queue does not run again.
  world.Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace ak

// Observable values: every write notifies, listener ids and removal, and listeners that change
// the listener table or the value while they are being notified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/property.h"

namespace ak {
namespace {

TEST(Property, EveryWriteNotifiesEvenWithTheSameValue) {
  Property<int> coins(5);
  std::vector<int> seen;
  coins.OnChange([&](int value) { seen.push_back(value); });
  EXPECT_TRUE(seen.empty());  // registering does not call
  coins.SetValue(7);
  coins.SetValue(7);
  EXPECT_EQ(seen, (std::vector<int>{7, 7}));
  EXPECT_EQ(coins.Value(), 7);
}

TEST(Property, IdsStartAtZeroAndRemovalWorksByIdOrListener) {
  Property<std::string> name;
  std::vector<std::string> seen;
  auto a = name.OnChange([&](const std::string& v) { seen.push_back("a:" + v); });
  auto b = name.OnChange([&](const std::string& v) { seen.push_back("b:" + v); });
  auto c = name.OnChange([&](const std::string& v) { seen.push_back("c:" + v); });
  EXPECT_EQ(a.Id, 0);
  EXPECT_EQ(b.Id, 1);
  EXPECT_EQ(c.Id, 2);

  name.SetValue("x");
  name.RemoveListener(b);
  name.RemoveListener(a.Id);
  name.RemoveListener(static_cast<const PropertyListener<std::string>*>(nullptr));
  name.RemoveListener(42);
  name.SetValue("y");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x", "c:x", "c:y"}));
}

// Listeners may edit the table they are called from; these are the rules the walk keeps.
TEST(Property, ListenersChangingTheTableDuringANotification) {
  Property<int> value;
  std::vector<std::string> seen;
  int removeSelfId = -1;
  int laterId = -1;
  bool changeTable = true;

  removeSelfId = value
                     .OnChange([&](int) {
                       seen.push_back("self");
                       value.RemoveListener(removeSelfId);  // its own entry goes while it runs
                     })
                     .Id;
  value.OnChange([&](int) {
    seen.push_back("editor");
    if (!changeTable) return;
    changeTable = false;
    value.RemoveListener(laterId);
    value.OnChange([&](int) { seen.push_back("added"); });
  });
  laterId = value.OnChange([&](int) { seen.push_back("later"); }).Id;
  value.OnChange([&](int) { seen.push_back("last"); });

  value.SetValue(1);
  // The removed later listener is skipped, the added one waits for the next write.
  EXPECT_EQ(seen, (std::vector<std::string>{"self", "editor", "last"}));
  seen.clear();
  value.SetValue(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"editor", "last", "added"}));
}

TEST(Property, AListenerAddingAListenerOnEveryCallStillEnds) {
  Property<int> value;
  int calls = 0;
  std::function<void(int)> spawn = [&](int) {
    ++calls;
    if (calls < 100) value.OnChange(spawn);  // bounded, so a regression fails instead of hanging
  };
  value.OnChange(spawn);
  value.SetValue(1);
  EXPECT_EQ(calls, 1);
  value.SetValue(2);
  EXPECT_EQ(calls, 3);  // the original and the one it added; their additions wait again
}

TEST(Property, AWriteFromAListenerReachesEveryoneWithTheNewestValue) {
  Property<int> value;
  std::vector<std::string> seen;
  value.OnChange([&](int v) {
    seen.push_back("clamp:" + std::to_string(v));
    if (v > 10) value.SetValue(10);
  });
  value.OnChange([&](int v) { seen.push_back("show:" + std::to_string(v)); });
  value.SetValue(15);
  EXPECT_EQ(seen, (std::vector<std::string>{"clamp:15", "clamp:10", "show:10", "show:10"}));
  EXPECT_EQ(value.Value(), 10);
}

TEST(Property, ArgumentStaysFixedWhileTheListenerWritesTheProperty) {
  Property<std::string> text("a");
  std::string argumentAfterWrite;
  text.OnChange([&](const std::string& v) {
    if (v == "first") {
      text.SetValue("second");
      argumentAfterWrite = v;
    }
  });
  text.SetValue("first");
  EXPECT_EQ(argumentAfterWrite, "first");
}

// A listener may destroy what holds the property (a view closing on a value it watches): the
// walk stops there and touches nothing of the dead property.
TEST(Property, AListenerDestroyingTheHolderEndsTheWalk) {
  struct Holder {
    Property<int> value;
  };
  auto* holder = new Holder;
  std::vector<std::string> seen;
  holder->value.OnChange([&](int v) {
    seen.push_back("closer:" + std::to_string(v));
    delete holder;
  });
  holder->value.OnChange([&](int) { seen.push_back("later"); });
  holder->value.SetValue(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"closer:3"}));
}

}  // namespace
}  // namespace ak

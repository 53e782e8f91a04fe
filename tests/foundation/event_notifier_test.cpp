// Event notifiers: listener ids, one-shot and paused listeners, changes to the tables during a
// notification, failing callbacks, typed data and channels.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/event_notifier.h"

namespace ak {
namespace {

// Captures the id of the first listener of the process before any test creates one.
int64_t FirstListenerId = 0;

// Googletest runs the SetUp of a global environment before the first test, so the listener built
// here takes its id ahead of every listener made inside a test. Only the id is read, so a null
// callback is enough and the temporary can go at the end of the statement.
class FirstListenerEnvironment : public ::testing::Environment {
 public:
  // The id is copied out here because the listener itself is gone once this line has run.
  void SetUp() override { FirstListenerId = EventListener("first", nullptr).Id; }
};

// The initializer is what matters: it registers the environment during static initialization,
// before the tests are started. Googletest takes ownership of the object, so nothing here deletes
// it.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new FirstListenerEnvironment);

TEST(EventListener, IdsStartAtOneAndAreUniqueAcrossNotifiers) {
  // This holds only while nothing else in the test program creates a listener earlier, for example
  // from a static initializer.
  EXPECT_EQ(FirstListenerId, 1);
  EventNotifier a;
  EventNotifier b;
  auto first = a.Listen("e", [] {});
  auto second = b.Listen("e", [] {});
  auto third = a.Listen("other", [] {});
  // One counter serves both notifiers. If first gets id 5, the listener on b gets 6 and the next
  // one on a gets 7, although a itself has handed out only two.
  EXPECT_EQ(second->Id, first->Id + 1);
  EXPECT_EQ(third->Id, first->Id + 2);
  EXPECT_GT(first->Id, FirstListenerId);
}

TEST(EventNotifier, OneShotRunsOnceAndLeavesNoEntry) {
  EventNotifier notifier;
  int calls = 0;
  notifier.ListenOnce("e", [&] { ++calls; });
  EXPECT_TRUE(notifier.ContainEvent("e"));
  notifier.Notify("e");
  notifier.Notify("e");
  EXPECT_EQ(calls, 1);
  // The entry for the type goes with its last listener, so ContainEvent turns false without a call
  // to Remove.
  EXPECT_FALSE(notifier.ContainEvent("e"));
}

TEST(EventNotifier, PausedListenersAreSkippedAndPausedOneShotsSurvive) {
  EventNotifier notifier;
  int onceCalls = 0;
  int permanentCalls = 0;
  // The listener is built by hand to combine the one-shot flag, the last argument, with a handle
  // through which the test can set Pause.
  auto once = std::make_shared<EventListener>(
      "e", [&](const std::any&) { ++onceCalls; }, true);
  notifier.AddListener("e", once);
  auto permanent = notifier.Listen("e", [&] { ++permanentCalls; });
  once->Pause = true;
  permanent->Pause = true;

  notifier.Notify("e");
  notifier.Notify("e");
  EXPECT_EQ(onceCalls, 0);
  EXPECT_EQ(permanentCalls, 0);
  // Being skipped must not count as having run: if a notification consumed the paused one-shot,
  // resuming it below would have no effect.
  EXPECT_TRUE(notifier.ContainEvent("e"));

  // After resuming, the first notification runs and consumes the one-shot. The second finds only
  // the permanent listener, which is still paused, so the counts end at 1 and 0.
  once->Pause = false;
  notifier.Notify("e");
  notifier.Notify("e");
  EXPECT_EQ(onceCalls, 1);
  EXPECT_EQ(permanentCalls, 0);
}

TEST(EventNotifier, NotifyWithoutListenersCreatesNothing) {
  EventNotifier notifier;
  // Both forms, with and without data, must look the type up without inserting it.
  notifier.Notify("nobody");
  notifier.Notify("nobody", 5);
  EXPECT_FALSE(notifier.ContainEvent("nobody"));
}

TEST(EventNotifier, RemoveByListenerTypeAndClear) {
  EventNotifier notifier;
  int calls = 0;
  auto a = notifier.Listen("a", [&] { ++calls; });
  auto a2 = notifier.Listen("a", [&] { ++calls; });
  notifier.ListenOnce("b", [&] { ++calls; });
  notifier.Listen("c", [&] { ++calls; });

  // A literal nullptr and an empty pointer are both accepted and change nothing; the two listeners
  // of "a" are still there for the steps below.
  notifier.Remove(nullptr);
  notifier.Remove(IEventNotifier::ListenerPtr());
  // Removing one of two listeners keeps the entry for the type, and removing the second erases it.
  notifier.Remove(a);
  EXPECT_TRUE(notifier.ContainEvent("a"));
  notifier.Remove(a2);
  EXPECT_FALSE(notifier.ContainEvent("a"));
  notifier.Remove(a2);  // already gone: nothing happens

  notifier.Remove("b");  // takes the one-shot with it
  EXPECT_FALSE(notifier.ContainEvent("b"));
  notifier.Clear();
  EXPECT_FALSE(notifier.ContainEvent("c"));

  // ContainEvent only reports on the table. Notifying each type again shows that no removed
  // callback can still be reached.
  for (const char* type : {"a", "b", "c"}) notifier.Notify(type);
  EXPECT_EQ(calls, 0);
}

TEST(EventNotifier, AddListenerReplacesTheEntryWithTheSameId) {
  EventNotifier notifier;
  std::vector<std::string> seen;
  auto first =
      std::make_shared<EventListener>("e", [&](const std::any&) { seen.push_back("first"); });
  auto replacement =
      std::make_shared<EventListener>("e", [&](const std::any&) { seen.push_back("replacement"); });
  // Ids are otherwise unique, so copying one is how the test gets a collision. The second
  // AddListener then takes the place of the first instead of adding a second call.
  replacement->Id = first->Id;
  notifier.AddListener("e", first);
  notifier.AddListener("e", replacement);
  notifier.Notify("e");
  EXPECT_EQ(seen, std::vector<std::string>{"replacement"});
}

// Changes made by callbacks count from the next notification on.
TEST(EventNotifier, CallbacksChangingTheTableAffectOnlyLaterNotifications) {
  EventNotifier notifier;
  std::vector<std::string> seen;
  // The first callback captures this variable by reference, and it is filled only after that
  // callback is registered. Resetting it inside the callback also makes the change happen once, so
  // the second notification neither removes nor adds anything.
  IEventNotifier::ListenerPtr later;
  notifier.Listen("e", [&] {
    seen.push_back("first");
    if (later) {
      notifier.Remove(later);
      later.reset();
      notifier.Listen("e", [&] { seen.push_back("added"); });
    }
  });
  later = notifier.Listen("e", [&] { seen.push_back("later"); });

  notifier.Notify("e");
  // The callbacks to run are settled before the first of them is called. The removed "later"
  // therefore still runs in this pass, while "added" has to wait for the next one.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "later"}));
  seen.clear();
  notifier.Notify("e");
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(EventNotifier, ClearFromACallbackStillRunsTheCollectedCallbacks) {
  EventNotifier notifier;
  int calls = 0;
  // Clear drops the very listener whose callback is running, so the notification has to keep its
  // callbacks alive by itself until it ends.
  notifier.Listen("e", [&] {
    ++calls;
    notifier.Clear();
  });
  notifier.Listen("e", [&] { ++calls; });
  notifier.Notify("e");
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(notifier.ContainEvent("e"));
}

TEST(EventNotifier, NestedNotifyDoesNotReachAOneShotTwice) {
  EventNotifier notifier;
  std::vector<std::string> seen;
  // A one-shot has to leave the table before its callback is called. If it left afterwards, the
  // inner Notify would find it again and recurse without end.
  notifier.ListenOnce("e", [&] {
    seen.push_back("once");
    notifier.Notify("e");
  });
  notifier.Listen("e", [&] { seen.push_back("permanent"); });
  notifier.Notify("e");
  // The outer pass collects both listeners and runs "once". The inner pass finds only "permanent"
  // and runs it, then the outer pass goes on to its own "permanent", which gives the second entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"once", "permanent", "permanent"}));
}

TEST(EventNotifier, AThrowingCallbackEndsTheNotificationAndReachesTheCaller) {
  EventNotifier notifier;
  std::vector<std::string> seen;
  // Captured by reference, so the same listener can throw in the first notification and succeed in
  // the second.
  bool fail = true;
  notifier.Listen("e", [&] { seen.push_back("before"); });
  notifier.ListenOnce("e", [&] { seen.push_back("once"); });
  notifier.Listen("e", [&] {
    if (fail) throw std::runtime_error("boom");
    seen.push_back("thrower");
  });
  notifier.Listen("e", [&] { seen.push_back("after"); });

  EXPECT_THROW(notifier.Notify("e"), std::runtime_error);
  // Listeners run in the order they were added, so the two before the throwing one have run and
  // "after" has not.
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "once"}));

  // The one-shot was consumed by the failed notification; the rest still work.
  seen.clear();
  fail = false;
  notifier.Notify("e");
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "thrower", "after"}));
}

TEST(EventNotifier, EmptyCallbacksAreHarmless) {
  EventNotifier notifier;
  notifier.Listen("e", std::function<void()>());
  // The text sent below is no int, yet nothing is thrown: without a callback to call, the data is
  // not converted. Calling an empty std::function would itself throw std::bad_function_call.
  notifier.Listen<int>("e", std::function<void(int)>());
  notifier.ListenOnce("e", std::function<void()>());
  EXPECT_NO_THROW(notifier.Notify("e", std::string("not an int")));
}

struct Arrow {
  int damage = 0;
};

TEST(EventNotifier, TypedListenersReceiveTheData) {
  EventNotifier notifier;
  bool flag = false;
  std::string text;
  int damage = 0;
  // The starting values of shared, raw and maybe are all non-empty, so the empty results at the
  // end prove that the callbacks ran and were given an empty value.
  std::shared_ptr<Arrow> shared = std::make_shared<Arrow>();
  // A non-null marker that is only overwritten and compared, never dereferenced.
  Arrow* raw = reinterpret_cast<Arrow*>(1);
  std::optional<int> maybe = 7;
  std::any passedThrough;

  notifier.Listen<bool>("flag", [&](bool value) { flag = value; });
  // std::any stores a plain std::string, so the const reference in the listener's type has to be
  // stripped before the value is looked up.
  notifier.Listen<const std::string&>("text", [&](const std::string& value) { text = value; });
  notifier.ListenOnce<Arrow>("arrow", [&](Arrow arrow) { damage = arrow.damage; });
  notifier.Listen<std::shared_ptr<Arrow>>("shared", [&](std::shared_ptr<Arrow> p) { shared = p; });
  notifier.Listen<Arrow*>("raw", [&](Arrow* p) { raw = p; });
  notifier.Listen<std::optional<int>>("maybe", [&](std::optional<int> v) { maybe = v; });
  notifier.Listen<std::any>("any", [&](const std::any& data) { passedThrough = data; });

  notifier.Notify("flag", true);
  notifier.Notify("text", std::string("hello"));
  notifier.Notify("arrow", Arrow{12});
  // Types with an empty state of their own, here a shared pointer, a raw pointer and an optional,
  // receive that state when no data is sent. The next test shows that int64_t, which has none,
  // fails instead.
  notifier.Notify("shared");        // no data
  notifier.Notify("raw", nullptr);  // nullptr counts as no data
  notifier.Notify("maybe");
  notifier.Notify("any", 3.5);

  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(damage, 12);
  EXPECT_EQ(shared, nullptr);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(maybe, std::nullopt);
  EXPECT_EQ(std::any_cast<double>(passedThrough), 3.5);
}

TEST(EventNotifier, DataOfTheWrongTypeOrMissingValueFailsTheNotification) {
  struct Case {
    const char* what;
    std::any data;
    const char* mentions;
  };
  // std::any matches the exact type and converts nothing: 5 is an int and not an int64_t, and a
  // literal is stored as a const char pointer. The expected fragments are demangled type names, so
  // their spelling depends on the platform's ABI.
  const Case cases[] = {
      {"missing value", std::any(), "no data"},
      {"int for int64_t", std::any(5), "int"},
      {"text literal", std::any("12"), "char const*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventNotifier notifier;
    bool called = false;
    notifier.Listen<int64_t>("score", [&](int64_t) { called = true; });
    try {
      notifier.Notify("score", c.data);
      // Reached only if nothing was thrown. ADD_FAILURE records this and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << "no error";
    } catch (const std::bad_any_cast& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"score\""), std::string::npos) << message;
      EXPECT_NE(message.find("long"), std::string::npos) << message;  // int64_t
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
    EXPECT_FALSE(called);
  }
}

// Each class passes itself as the template argument, which gives it a base class, and so an
// instance, of its own.
class ChannelA : public EventChannel<ChannelA> {};
class ChannelB : public EventChannel<ChannelB> {};

TEST(EventChannel, EachChannelHasOneInstanceWithItsOwnTables) {
  IEventNotifier& a = ChannelA::Instance();
  EXPECT_EQ(&a, &ChannelA::Instance());
  // The two Instance calls may return unrelated types, so the addresses are compared as void
  // pointers.
  EXPECT_NE(static_cast<void*>(&a), static_cast<void*>(&ChannelB::Instance()));

  int calls = 0;
  auto listener = a.Listen<int>("hit", [&](int amount) { calls += amount; });
  ChannelB::Instance().Notify("hit", 100);
  ChannelA::Instance().Notify("hit", 2);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ChannelB::Instance().ContainEvent("hit"));
  // The channel outlives this test, but the callback refers to the local calls. Without this
  // removal, a later "hit" would write to a variable that no longer exists.
  a.Remove(listener);
  EXPECT_FALSE(a.ContainEvent("hit"));
}

}  // namespace
}  // namespace ak

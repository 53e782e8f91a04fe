// The view classes through the controller: a screen's deferred actions and their input lock,
// on any time scale, and the popup transitions as drawn — start, end, duration, each showing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "ui_fixture.h"

namespace ak {
namespace {

using test::FirstPopup;
using test::HomeScreen;

class ScreenActionsTest : public test::UiFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ScreenActionsTest, QueuedActionsRunAfterTheirDelaysWithInputLockedOnlyThen) {
  Settle();
  Time::SetTimeScale(GetParam());
  Action firstDone;
  ui->QueueAction<HomeScreen>([&](Action done) {
    events.push_back("first");
    firstDone = done;
  });
  ui->QueueAction<HomeScreen>([&](Action done) {
    events.push_back("second");
    done();
  });
  Run(1);
  EXPECT_FALSE(Has("first"));  // queued actions wait for the screen to be shown

  ui->SwitchScreenImmediate<HomeScreen>();
  EXPECT_FALSE(InputOpen());
  EXPECT_NEAR(Until("first"), 0.5f, 0.005f);
  EXPECT_TRUE(InputOpen());  // not locked while the action runs
  Run(1);
  EXPECT_FALSE(Has("second"));  // the chain waits for the first to finish

  firstDone();
  EXPECT_FALSE(InputOpen());
  EXPECT_NEAR(Until("second"), 0.25f, 0.005f);
  EXPECT_TRUE(InputOpen());

  // The chain ended on the empty queue: a new action waits for the next showing.
  ui->QueueAction<HomeScreen>([&](Action done) {
    events.push_back("third");
    done();
  });
  Run(1);
  EXPECT_FALSE(Has("third"));
  EXPECT_TRUE(InputOpen());
  ui->SwitchScreenImmediate<HomeScreen>();
  EXPECT_NEAR(Until("third"), 0.5f, 0.005f);
  EXPECT_TRUE(InputOpen());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScreenActionsTest, ::testing::Values(1.f, 0.f, 2.f));

class PopupTransitionTest : public test::UiFixture {
 protected:
  struct Drawn {
    float scale = -1, y = -1, alpha = -1;
  };
  Drawn Title() {
    const DrawCommand* c = Shown("FirstPopup");
    if (!c) return {};
    return {c->scale.x, c->position.y, c->color.a};
  }
};

TEST_F(PopupTransitionTest, EachTypeAnimatesFromItsStartToRestAndBackOnEveryShowing) {
  constexpr float kRestY = 360;
  struct Case {
    const char* name;
    UI::PopupTransitionType type;
    float showTime, hideTime;
    bool (*startsHidden)(const Drawn&);  // the state after the first frame of a showing
  } cases[] = {
      {"Scale", UI::PopupTransitionType::Scale, 0.3f, 0.3f,
       [](const Drawn& d) { return d.scale > 0.8f && d.scale < 0.9f && d.alpha == 1; }},
      {"TopDownOutBounce", UI::PopupTransitionType::TopDownOutBounce, 0.9f, 0.9f,
       [](const Drawn& d) { return d.y > kRestY + 400 && d.scale == 1; }},
      {"BottomUp", UI::PopupTransitionType::BottomUp, 0.6f, 0.6f,
       [](const Drawn& d) { return d.y < kRestY - 300 && d.scale == 1; }},
      {"Fade", UI::PopupTransitionType::Fade, 0.5f, 0.5f,
       [](const Drawn& d) { return d.alpha > 0 && d.alpha < 0.3f && d.scale == 1; }},
      {"None", UI::PopupTransitionType::None, 0, 0,
       [](const Drawn& d) { return d.alpha == 1 && d.scale == 1 && d.y == kRestY; }},
  };
  Settle();
  ui->LoadPopup<FirstPopup>();
  auto* popup = ui->GetObject(ViewType::Of<FirstPopup>(), nullptr)->GetComponent<FirstPopup>();
  for (const Case& c : cases) {
    popup->transitionType = c.type;
    for (int showing = 1; showing <= 2; ++showing) {
      SCOPED_TRACE(std::string(c.name) + " showing " + std::to_string(showing));
      events.clear();
      ui->ShowPopup<FirstPopup>();
      float shown = Has("FirstPopup:showFinish") ? 0 : kDt;
      Frame();
      Drawn first = Title();
      EXPECT_TRUE(c.startsHidden(first)) << first.scale << " " << first.y << " " << first.alpha;
      if (shown > 0) shown += Until("FirstPopup:showFinish");
      EXPECT_NEAR(shown, c.showTime, 0.005f);
      Drawn rest = Title();
      EXPECT_FLOAT_EQ(rest.scale, 1);
      EXPECT_FLOAT_EQ(rest.y, kRestY);
      EXPECT_FLOAT_EQ(rest.alpha, 1);

      ui->Back();
      float hidden = 0, halfwayY = -1;
      while (Shown("FirstPopup") && hidden < 2) {
        Frame();
        hidden += kDt;
        if (std::abs(hidden - c.hideTime / 2) < kDt / 2) halfwayY = Title().y;
      }
      EXPECT_NEAR(hidden, std::max(c.hideTime, kDt), 0.005f);
      if (c.type == UI::PopupTransitionType::TopDownOutBounce) {
        EXPECT_NEAR(halfwayY, kRestY + 250, 3);  // a straight exit, no bounce
      }
      Frame();  // the close finishes a frame later
      EXPECT_TRUE(Has("FirstPopup:hide"));
    }
  }
}

}  // namespace
}  // namespace ak

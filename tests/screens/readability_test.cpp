// Every text a player reads, on every screen, element, popup and notice, has a contrast of at
// least 4.5:1 against what is drawn behind it: the face of the art under it (with the template's
// tint), or a plain panel's colour; what shows through a see-through backing is taken at its
// worst, black or white, since the battle's field or the home scene may be either. A notice
// stays long enough to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "screens/home_screen.h"
#include "screens/home_screen_templates.h"
#include "screens/increase_coin_popup.h"
#include "screens/level_up_arrow_popup.h"
#include "screens/lose_popup.h"
#include "screens/map_screen.h"
#include "screens/not_enough_coin_popup.h"
#include "screens/rate_popup.h"
#include "screens/setting_popup.h"
#include "screens/share_popup.h"
#include "screens/skill_popup.h"
#include "screens/video_reward_popup.h"
#include "screens/win_popup.h"
#include "screens_fixture.h"
#include "ui/ui_art.h"

namespace ak::test {
namespace {

float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(Color top, Color below) {
  auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

TEST(Contrast, MatchesTheKnownRatios) {
  EXPECT_NEAR(Contrast(Color::White(), {0, 0, 0, 1}), 21, 0.01);
  EXPECT_NEAR(Contrast(Color::White(), Color::White()), 1, 0.001);
  EXPECT_NEAR(Contrast(Color::White(), Rgb(0x777777)), 4.48, 0.02);
}

class Readability : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    RegisterHomeScreens();
    RegisterVideoRewardPopups();
  }

  // The colour of a canvas quad's face where text may lie on it; clear when it is no backing
  // (art that carries no text, a partial fill).
  static Color Face(const DrawCommand& quad) {
    if (quad.kind != DrawKind::Quad) return Color::Clear();
    Color face = Color::White();
    if (quad.sprite) {
      face = Color::Clear();
      for (const UIArtPiece& piece : UIArt::All)
        if (quad.sprite->name == piece.name) face = piece.face;
    }
    return {face.r * quad.color.r, face.g * quad.color.g, face.b * quad.color.b,
            face.a * quad.color.a};
  }
  static bool Contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
  }

  // Checks every text run of the frame against the backings drawn before it under its middle.
  void CheckTexts(const std::string& view) {
    auto commands = world.drawList().commands();
    int texts = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
      const DrawCommand& text = commands[i];
      if (text.kind != DrawKind::Text || text.text.empty()) continue;
      ++texts;
      const Rect box = text.Bounds();
      const Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
      // From the nearest backing down, until an opaque one; see-through at the bottom: both ways.
      std::vector<Color> layers;
      for (size_t j = i; j-- > 0;) {
        const DrawCommand& below = commands[j];
        if (below.layer != DrawLayer::Canvas || !Contains(below.Bounds(), middle)) continue;
        Color face = Face(below);
        if (face.a <= 0.01f) continue;
        layers.push_back(face);
        if (face.a >= 0.99f) break;
      }
      float worst = 21;
      for (Color ground : {Color{0, 0, 0, 1}, Color::White()}) {
        Color back = ground;
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
          back = Over(*layer, back);
        worst = std::min(worst, Contrast({text.color.r, text.color.g, text.color.b, 1}, back));
      }
      EXPECT_GE(worst, 4.5f) << view << ": \"" << text.text << "\"";
    }
    EXPECT_GT(texts, 0) << view << " shows no text";
  }
  void CloseEverything() {
    while (ui->openPopupCount() > 0) {
      ui->Back();
      Run(0.5f);
    }
  }
};

TEST_F(Readability, EveryTextStandsOutFromItsBacking) {
  struct View {
    const char* name;
    std::function<void()> show;
  };
  const View views[] = {
      {"home", [&] { ui->SwitchScreenImmediate<UI::HomeScreen>(); }},
      {"map with its top bar and coins", [&] { ui->SwitchScreenImmediate<UI::MapScreen>(); }},
      {"skills", [&] { ui->ShowPopup<UI::SkillPopup>(); }},
      {"arrow upgrade", [&] { ui->ShowPopup<UI::LevelUpArrowPopup>(); }},
      {"rate", [&] { ui->ShowPopup<UI::RatePopup>(); }},
      {"share", [&] { ui->ShowPopup<UI::SharePopup>(); }},
      {"video reward", [&] { ui->ShowPopup<UI::VideoRewardPopup>(); }},
      {"not enough coins", [&] { ui->ShowPopup<UI::NotEnoughCoinPopup>(); }},
      {"confirmation", [&] { ui->Confirm("Buy?", nullptr, nullptr); }},
      {"notice popup", [&] { ui->Notify("Already max level", nullptr); }},
      {"floating notice", [&] { ui->NotifyText("Not enough coins"); }},
      {"battle", [&] { StartBattle(Cell(1)); }},
      {"settings", [&] { ui->ShowPopup<UI::SettingPopup>(); }},
      {"win", [&] { ui->ShowPopup<UI::WinPopup>(ViewArgs{20}); }},
      {"lose", [&] { ui->ShowPopup<UI::LosePopup>(); }},
      {"coin gain", [&] { ui->ShowPopup<UI::IncreaseCoinPopup>(ViewArgs{1000}); }},
  };
  for (const View& view : views) {
    view.show();
    Run(0.5f);  // past the show transitions
    CheckTexts(view.name);
    CloseEverything();
  }
}

TEST_F(Readability, ANoticeStaysLongEnoughToRead) {
  struct Case {
    std::string text;
    float atLeast;  // seconds fully shown
  };
  for (const Case& c : {Case{"Done", 2}, Case{std::string(60, 'x'), 3.6f}}) {
    SCOPED_TRACE(c.text);
    ui->NotifyText(c.text);
    Frame();
    float shown = 0;
    while (const DrawCommand* run = Shown(c.text)) {
      if (run->color.a > 0.99f) shown += kDt;
      Frame();
      ASSERT_LT(shown, 30) << "it never goes";
    }
    EXPECT_GE(shown, c.atLeast);
  }
}

}  // namespace
}  // namespace ak::test

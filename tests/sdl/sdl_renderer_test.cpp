// The SDL renderer draws what the draw list says, read back as pixels: quads where the engine
// puts them (y up, pivot, rotation), flips mirrored about the pivot, horizontal and radial fills
// covering the right part, SVG art tinted, missing art as the magenta placeholder, and text inside
// its rect by its alignment. Art is rasterised once at the size it is drawn at rest (rounded), so
// an animated scale draws that texture; art not waited for draws once the worker has made it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/sprite.h"
#include "sdl/sdl_test_support.h"
#include "support/log_capture.h"

namespace ak {
namespace {

using test::Rgb;
using test::RgbAt;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// Left half red, right half blue, on a 40 x 20 canvas; the top quarter of the left half green.
constexpr const char kTwoTone[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="0" y="0" width="20" height="5" fill="#00ff00"/>)"
    R"(<rect x="20" y="0" width="20" height="20" fill="#0000ff"/></svg>)";
constexpr const char kWhite[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect width="10" height="10" fill="#ffffff"/></svg>)";

DrawCommand& AddQuad(DrawList& list, Vec2 position, Vec2 size, Vec2 pivot, Color color) {
  DrawCommand& c = list.Add(DrawKind::Quad, DrawLayer::World);
  c.position = position;
  c.size = size;
  c.pivot = pivot;
  c.color = color;
  return c;
}

class SdlRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!world.backend) GTEST_SKIP() << "no display: " << world.skipReason;
    world.WriteArt("test/two_tone", kTwoTone);
    world.WriteArt("test/white", kWhite);
    // A second picture, for tests that need two textures: two sizes of one would wait.
    world.WriteArt("test/white_too", kWhite);
    lists = std::make_unique<test::ListRenderer>(world);
    ASSERT_TRUE(lists->ready());
  }
  test::SdlWorld world;
  std::unique_ptr<test::ListRenderer> lists;
};

TEST_F(SdlRendererTest, SolidQuadsLandWhereTheEngineSaysWithYUp) {
  DrawList list;
  list.clearColor = {0, 0, 0, 1};
  AddQuad(list, {10, 10}, {20, 10}, {0, 0}, {1, 0, 0, 1});
  // Turned a quarter counter-clockwise about its lower-left corner: it now stands left of (50, 10).
  AddQuad(list, {50, 10}, {20, 10}, {0, 0}, {0, 0, 1, 1}).rotation = 90;
  // Scaled by two about its centre.
  AddQuad(list, {48, 48}, {6, 6}, {0.5f, 0.5f}, {0, 1, 0, 1}).scale = {2, 2};
  Texture2D shot = lists->Render(list, 64, 64);
  EXPECT_EQ(RgbAt(shot, 15, 15), kRed);
  EXPECT_EQ(RgbAt(shot, 15, 25), kBlack) << "above the red quad";
  EXPECT_EQ(RgbAt(shot, 15, 64 - 15), kBlack) << "y must point up";
  EXPECT_EQ(RgbAt(shot, 45, 25), kBlue);
  EXPECT_EQ(RgbAt(shot, 55, 15), kBlack) << "the turned quad left its old place";
  EXPECT_EQ(RgbAt(shot, 43, 43), kGreen);
  EXPECT_EQ(RgbAt(shot, 41, 48), kBlack);
}

TEST_F(SdlRendererTest, ArtIsTintedAndFlipsMirrorAboutThePivot) {
  struct Case {
    const char* what;
    bool flipX;
    float scaleX;
    Vec2 pivot;
    Rgb left, right;  // at x = 8 and x = 32, for a 40 px wide sprite placed at x 0..40
  };
  const Case cases[] = {
      {"plain", false, 1, {0.5f, 0.5f}, kRed, kBlue},
      {"flipX", true, 1, {0.5f, 0.5f}, kBlue, kRed},
      {"negative scale", false, -1, {0.5f, 0.5f}, kBlue, kRed},
      {"both undo each other", true, -1, {0.5f, 0.5f}, kRed, kBlue},
  };
  SpritePtr sprite = Sprite::Create("test/two_tone", 40, 20);
  for (const Case& c : cases) {
    DrawList list;
    DrawCommand& q = AddQuad(list, {20 * 1.0f, 10}, {40, 20}, c.pivot, Color::White());
    q.sprite = sprite;
    q.flipX = c.flipX;
    q.scale.x = c.scaleX;
    Texture2D shot = lists->Render(list, 40, 20);
    EXPECT_EQ(RgbAt(shot, 8, 10), c.left) << c.what;
    EXPECT_EQ(RgbAt(shot, 32, 10), c.right) << c.what;
    if (!c.flipX && c.scaleX > 0) {
      EXPECT_EQ(RgbAt(shot, 8, 18), kGreen) << "the picture's top is up";
      EXPECT_EQ(RgbAt(shot, 8, 2), kRed);
    }
  }
  // A flip about a corner pivot moves the picture to the pivot's other side.
  DrawList corner;
  DrawCommand& q = AddQuad(corner, {40, 0}, {40, 20}, {0, 0}, Color::White());
  q.sprite = sprite;
  q.flipX = true;
  Texture2D shot = lists->Render(corner, 80, 20);
  EXPECT_EQ(RgbAt(shot, 8, 10), kBlue);
  EXPECT_EQ(RgbAt(shot, 32, 10), kRed);
  EXPECT_EQ(RgbAt(shot, 60, 10), kBlack);

  DrawList tinted;
  AddQuad(tinted, {10, 10}, {20, 20}, {0.5f, 0.5f}, {0, 1, 0, 1}).sprite =
      Sprite::Create("test/white", 10, 10);
  EXPECT_EQ(RgbAt(lists->Render(tinted, 20, 20), 10, 10), kGreen);
}

TEST_F(SdlRendererTest, FillsCoverTheirPart) {
  // Sample points in the four quadrants of a 64 x 64 quad: lower-left, lower-right, upper-left,
  // upper-right.
  struct Case {
    const char* what;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    bool ll, lr, ul, ur;
  };
  const Case cases[] = {
      {"half from the left", FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 1, 0, 1, 0},
      {"half from the right", FillMethod::Horizontal, FillOrigin::Right, true, 0.5f, 0, 1, 0, 1},
      {"quarter clockwise from the top", FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 0, 0,
       0, 1},
      {"quarter counter-clockwise from the top", FillMethod::Radial360, FillOrigin::Top, false,
       0.25f, 0, 0, 1, 0},
      {"three quarters clockwise from the bottom", FillMethod::Radial360, FillOrigin::Bottom, true,
       0.75f, 1, 0, 1, 1},
      {"half counter-clockwise from the right", FillMethod::Radial360, FillOrigin::Right, false,
       0.5f, 0, 0, 1, 1},
      {"full turn from the left", FillMethod::Radial360, FillOrigin::Left, true, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    DrawList list;
    DrawCommand& f = list.Add(DrawKind::FilledQuad, DrawLayer::Canvas);
    f.position = {32, 32};
    f.size = {64, 64};
    f.color = {1, 0, 0, 1};
    f.fillMethod = c.method;
    f.fillOrigin = c.origin;
    f.fillClockwise = c.clockwise;
    f.fillAmount = c.amount;
    Texture2D shot = lists->Render(list, 64, 64);
    auto filled = [&](int x, int y) { return RgbAt(shot, x, y) == kRed; };
    EXPECT_EQ(filled(12, 20), c.ll) << c.what << ": lower-left";
    EXPECT_EQ(filled(52, 20), c.lr) << c.what << ": lower-right";
    EXPECT_EQ(filled(12, 44), c.ul) << c.what << ": upper-left";
    EXPECT_EQ(filled(52, 44), c.ur) << c.what << ": upper-right";
  }
}

TEST_F(SdlRendererTest, MissingArtIsAPlaceholderLoggedOnce) {
  test::LogCapture log;
  DrawList list;
  AddQuad(list, {8, 8}, {16, 16}, {0.5f, 0.5f}, Color::White()).sprite =
      Sprite::Create("test/not_there", 16, 16);
  Texture2D shot;
  for (int frame = 0; frame < 3; ++frame) shot = lists->Render(list, 16, 16);
  EXPECT_EQ(RgbAt(shot, 8, 8), (Rgb{255, 0, 255}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("test/not_there"), std::string::npos) << log.Errors()[0];

  // A name that would leave the art folder is bad content, not a path to follow.
  DrawList escape;
  AddQuad(escape, {8, 8}, {16, 16}, {0.5f, 0.5f}, Color::White()).sprite =
      Sprite::Create("../secrets", 16, 16);
  EXPECT_EQ(RgbAt(lists->Render(escape, 16, 16), 8, 8), (Rgb{255, 0, 255}));
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(SdlRendererTest, TextStaysInsideItsRectAndFollowsItsAlignment) {
  auto brightColumns = [&](TextAlignment alignment, int* minX, int* maxX, int* minY) {
    DrawList list;
    DrawCommand& t = list.Add(DrawKind::Text, DrawLayer::Canvas);
    t.position = {20, 20};
    t.pivot = {0, 0};
    t.size = {200, 60};
    t.text = "Hello";
    t.fontSize = 24;
    t.color = Color::White();
    t.alignment = alignment;
    Texture2D shot = lists->Render(list, 256, 100);
    *minX = 1000, *maxX = -1, *minY = 1000;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (RgbAt(shot, x, y).r > 128) {
          *minX = std::min(*minX, x);
          *maxX = std::max(*maxX, x);
          *minY = std::min(*minY, y);
        }
  };
  int leftMin, leftMax, leftBottom, centreMin, centreMax, centreBottom;
  brightColumns(TextAlignment::UpperLeft, &leftMin, &leftMax, &leftBottom);
  brightColumns(TextAlignment::MiddleCenter, &centreMin, &centreMax, &centreBottom);
  ASSERT_GE(leftMax, 0) << "the text was drawn";
  EXPECT_GE(leftMin, 20);
  EXPECT_LE(leftMax, 220);
  EXPECT_LT(leftMin, 30) << "upper-left text starts at the rect's left";
  EXPECT_NEAR((centreMin + centreMax) / 2.0, 120, 6) << "centred text sits mid-rect";
  EXPECT_GT(leftBottom, centreBottom) << "upper text sits higher than middle text";
}

TEST_F(SdlRendererTest, AWordWiderThanItsRectShrinksToFitRatherThanBreaking) {
  // The bright rows and columns of `text` at 30 px in a 120 x 80 rect.
  auto bounds = [&](const std::string& text, int* width, int* height) {
    DrawList list;
    DrawCommand& t = list.Add(DrawKind::Text, DrawLayer::Canvas);
    t.position = {20, 10};
    t.pivot = {0, 0};
    t.size = {120, 80};
    t.text = text;
    t.fontSize = 30;
    t.color = Color::White();
    t.alignment = TextAlignment::MiddleCenter;
    Texture2D shot = lists->Render(list, 200, 100);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (RgbAt(shot, x, y).r > 128) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    *width = maxX - minX + 1;
    *height = maxY - minY + 1;
    EXPECT_GE(minX, 20) << text;
    EXPECT_LE(maxX, 140) << text;
  };
  int shortWidth, lineHeight, longWidth, longHeight, twoWidth, twoHeight;
  bounds("Münz", &shortWidth, &lineHeight);
  bounds("Gratismünzen", &longWidth, &longHeight);
  EXPECT_LE(longHeight, lineHeight) << "the long word stays on one line";
  EXPECT_GT(longWidth, shortWidth);
  // Words that fit each keep the size and wrap between them.
  bounds("Münz Münz", &twoWidth, &twoHeight);
  EXPECT_NEAR(twoWidth, shortWidth, 8);  // a line's trailing blank moves it a little
  EXPECT_GT(twoHeight, lineHeight * 3 / 2);
}

TEST_F(SdlRendererTest, WrappedTextTallerThanItsRectShrinksUntilItFits) {
  // The bright rows and columns of `text` at 34 px, wrapped in a rect of `size` at (10, 30).
  struct Case {
    const char* text;
    Vec2 size;
    bool fitsAsItIs;
  };
  for (const Case& c : {Case{"GEDRÜCKT HALTEN, UM SCHNELLER ZU KÄMPFEN", {788, 70}, false},
                        Case{"HOLD DOWN TO FIGHT FASTER", {788, 70}, true},
                        Case{"Münz Münz Münz Münz", {120, 60}, false}}) {
    SCOPED_TRACE(c.text);
    DrawList list;
    DrawCommand& t = list.Add(DrawKind::Text, DrawLayer::Canvas);
    t.position = {10, 30};
    t.pivot = {0, 0};
    t.size = c.size;
    t.text = c.text;
    t.fontSize = 34;
    t.color = Color::White();
    t.alignment = TextAlignment::MiddleCenter;
    const int width = static_cast<int>(c.size.x) + 20, height = static_cast<int>(c.size.y) + 60;
    Texture2D shot = lists->Render(list, width, height);
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (RgbAt(shot, x, y).r > 128) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_GE(minX, 10);
    EXPECT_LE(maxX, 10 + c.size.x);
    EXPECT_GE(minY, 30);
    EXPECT_LE(maxY, 30 + c.size.y);
    // A text that fits keeps its size: a line of 34 px capitals stands about 25 px high.
    if (c.fitsAsItIs) EXPECT_GE(maxY - minY, 24);
  }
}

TEST_F(SdlRendererTest, ArtIsRasterisedOnceAtItsRestSizeInRoundedSteps) {
  struct Case {
    float drawn;
    int side;
  };
  for (Case c :
       {Case{0.2f, 1}, Case{7, 7}, Case{8, 8}, Case{100, 104}, Case{1000, 1024}, Case{9000, 4096}})
    EXPECT_EQ(SdlArt::RasterSide(c.drawn), c.side) << c.drawn;

  SdlArt& art = *lists->art;
  SDL_Texture* rest = art.Get("test/white", 100, 100);
  ASSERT_TRUE(rest);
  EXPECT_EQ(art.Get("test/white", 102, 99), rest);  // the same step: the same texture
  // A new size is made once it has been drawn at in kSettleFrames frames in a row; until then the
  // texture at hand is drawn, and a frame without it starts the row again.
  auto drawnAt200 = [&](uint64_t frames) {
    SDL_Texture* drawn = nullptr;
    for (uint64_t frame = 0; frame < frames; ++frame) {
      drawn = art.Get("test/white", 200, 200);
      art.EndFrame();
    }
    return drawn;
  };
  EXPECT_EQ(drawnAt200(SdlArt::kSettleFrames - 1), rest);
  art.EndFrame();
  EXPECT_EQ(drawnAt200(SdlArt::kSettleFrames - 1), rest);
  EXPECT_EQ(art.cachedCount(), 1u);
  SDL_Texture* sharper = drawnAt200(1);
  EXPECT_NE(sharper, rest);
  EXPECT_TRUE(sharper);
  EXPECT_EQ(art.cachedCount(), 2u);

  // A scale-in animation, mirrored or not, draws the one rest-size texture smaller; one that
  // overshoots its rest and settles back (a popup's, a notice's) draws it larger for a moment and
  // makes none of the sizes it passes; a scale held above rest gets a sharper raster once.
  SpritePtr panel = Sprite::Create("test/two_tone", 40, 20);
  auto drawPanel = [&](float scale) {
    DrawList list;
    DrawCommand& q = AddQuad(list, {40, 20}, {80, 40}, {0.5f, 0.5f}, Color::White());
    q.sprite = panel;
    q.scale = {scale, std::fabs(scale)};
    lists->Render(list, 80, 40);
  };
  for (float scale :
       {0.1f, 0.35f, 0.6f, -0.8f, 1.0f, 1.1f, 1.25f, 1.4f, 1.3f, 1.2f, 1.1f, 1.05f, 1.02f, 1.0f})
    drawPanel(scale);
  EXPECT_EQ(art.cachedCount(), 3u) << "one texture for the panel beside test/white's two";
  for (uint64_t frame = 0; frame < SdlArt::kSettleFrames; ++frame) drawPanel(2);
  EXPECT_EQ(art.cachedCount(), 4u);
}

TEST_F(SdlRendererTest, ArtKeepsWithinItsBudgetCountingThePicturesStillComing) {
  SdlArt& art = *lists->art;
  auto frames = [&art](uint64_t n, const char* drawn) {
    for (uint64_t i = 0; i < n; ++i) {
      if (drawn) {
        ASSERT_TRUE(art.Get(drawn, 200, 200));
      }
      art.EndFrame();
    }
  };
  ASSERT_TRUE(art.Get("test/white", 100, 100));
  ASSERT_TRUE(art.Get("test/white_too", 200, 200));
  // Over budget, what was drawn lately stays: an animation's pictures take turns.
  art.SetBudget(200 * 200);
  frames(SdlArt::kKeepFrames / 2, "test/white_too");
  EXPECT_EQ(art.cachedCount(), 2u);
  // Once it has not been drawn for a while, what was drawn longest ago goes first.
  frames(SdlArt::kKeepFrames, "test/white_too");
  EXPECT_EQ(art.cachedCount(), 1u);
  EXPECT_EQ(art.cachedPixels(), 208 * 208);

  // A picture asked for counts from then on: what it replaces goes before it is made, so the two
  // never stand side by side.
  art.SetBudget(250 * 250);
  frames(SdlArt::kKeepFrames + 1, nullptr);
  EXPECT_EQ(art.cachedCount(), 1u) << "within the budget, a picture not drawn stays";
  art.SetWaits(false);
  art.Prefetch("test/white", 300, 300);
  EXPECT_EQ(art.incomingPixels(), 320 * 320);
  frames(1, nullptr);
  // The old picture has gone; the new one may already be in (its raster is quick).
  EXPECT_EQ(art.cachedPixels() + art.incomingPixels(), 320 * 320);
  EXPECT_LE(art.cachedCount(), 1u);
  for (int i = 0; i < 500 && art.pendingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1, nullptr);
  }
  EXPECT_EQ(art.cachedPixels(), 320 * 320);
  EXPECT_EQ(art.incomingPixels(), 0);
  // One that can never come stops counting too.
  test::LogCapture log;
  art.Prefetch("test/not_there", 300, 300);
  for (int i = 0; i < 500 && art.pendingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1, nullptr);
  }
  EXPECT_EQ(art.incomingPixels(), 0);
  EXPECT_EQ(art.cachedPixels(), 320 * 320) << "what came in lately stays";
}

// Over budget, the pictures of an enemy's clips stay while it plays them: a giant's strike shows
// each of its ten for 9 frames of a 1.5 s cycle, and a frozen enemy holds one picture for 2 s. One
// let go would be made again as the clip comes back to it, and show nothing until it is in: a
// battle in a 1920 x 1080 window needs more than the budget, and made 1,418 rasters of 81 pictures.
TEST_F(SdlRendererTest, OverBudgetTheClipsPicturesStayThroughTheirCycleAndAFreeze) {
  SdlArt& art = *lists->art;
  auto draw = [&art](const char* name, int frames) {
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(art.Get(name, 200, 200));
      art.EndFrame();
    }
  };
  draw("test/white", 1);
  art.SetBudget(200 * 200);  // room for one of the two
  for (int cycle = 0; cycle < 3; ++cycle) {
    draw("test/white_too", 81);  // the other nine pictures of the clip
    EXPECT_EQ(art.cachedCount(), 2u) << "cycle " << cycle;
    draw("test/white", 9);
  }
  draw("test/white_too", 120 + 81);  // frozen on one picture, then on through the clip
  EXPECT_EQ(art.cachedCount(), 2u) << "after a freeze";
  // Not drawn for longer than that, a picture makes room after all.
  draw("test/white_too", static_cast<int>(SdlArt::kKeepFrames));
  EXPECT_EQ(art.cachedCount(), 1u);
}

// A scene that has gone keeps nothing on screen: once the next one has been drawn, what only the
// old one drew makes room at once, and what the new one draws stays.
TEST_F(SdlRendererTest, ArtOfASceneThatHasGoneMakesRoomOnceTheNextIsDrawn) {
  SdlArt& art = *lists->art;
  auto frame = [&art](std::initializer_list<float> sides) {
    for (float side : sides)
      ASSERT_TRUE(art.Get(side < 150 ? "test/white" : "test/white_too", side, side));
    art.EndFrame();
  };
  frame({100, 200});
  art.SetBudget(200 * 200);
  frame({100, 200});
  EXPECT_EQ(art.cachedCount(), 2u) << "both drawn lately";
  art.SceneChanged();
  frame({200});
  EXPECT_EQ(art.cachedCount(), 1u) << "the old scene's picture goes at once";
  EXPECT_EQ(art.cachedPixels(), 208 * 208);
  // Within the budget nothing goes, scene or not.
  art.SetBudget(1000 * 1000);
  frame({100, 200});
  art.SceneChanged();
  frame({});
  EXPECT_EQ(art.cachedCount(), 2u);
}

// A picture asked for when the budget has no room for it beside what may go is not made until that
// has gone, at the end of the frame: the new scene's backdrop and the old one's art never stand
// side by side (a battle's return to the map peaked 1.6 MiB higher when they did).
TEST_F(SdlRendererTest, APictureWithNoRoomIsMadeOnceWhatItReplacesHasGone) {
  SdlArt& art = *lists->art;
  ASSERT_TRUE(art.Get("test/white", 100, 100));
  art.EndFrame();
  art.SetBudget(200 * 200);
  art.SetWaits(false);
  art.SceneChanged();
  EXPECT_FALSE(art.Get("test/white_too", 200, 200));
  EXPECT_EQ(art.waitingForRoomCount(), 1u);
  EXPECT_EQ(art.cachedCount(), 1u);
  art.EndFrame();
  EXPECT_EQ(art.waitingForRoomCount(), 0u) << "started once room was made";
  EXPECT_EQ(art.cachedPixels() + art.incomingPixels(), 208 * 208) << "the old picture went first";
  for (int i = 0; i < 500 && art.pendingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    art.Get("test/white_too", 200, 200);
    art.EndFrame();
  }
  EXPECT_TRUE(art.Get("test/white_too", 200, 200));

  // Over budget with nothing that may go (all of it drawn lately), a picture is made at once: it is
  // what is on screen now.
  art.EndFrame();
  EXPECT_FALSE(art.Get("test/white", 300, 300));
  EXPECT_EQ(art.waitingForRoomCount(), 0u);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Resident KiB of the main heap (the process's [heap] mapping).
long HeapResidentKib() {
  std::ifstream smaps("/proc/self/smaps");
  bool inHeap = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.find(" [heap]") != std::string::npos) inHeap = true;
    if (inHeap && line.rfind("Rss:", 0) == 0) return std::strtol(line.c_str() + 4, nullptr, 10);
  }
  return -1;
}

// Scene objects and small textures freed leave holes the heap cannot give back by itself (a live
// block lies above them): once the cache has let go of pictures, their pages go back.
TEST_F(SdlRendererTest, LettingGoOfArtGivesTheHeapsFreePagesBack) {
  SdlArt& art = *lists->art;
  constexpr size_t kBlock = 8 << 10;
  constexpr int kBlocks = 2048;  // 16 MiB of holes
  std::vector<char*> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
    ASSERT_TRUE(blocks.back());
    for (size_t at = 0; at < kBlock; at += 4096) blocks.back()[at] = 1;
  }
  char* above = blocks.back();  // the last one made stays: the heap's top is in use
  blocks.pop_back();
  for (char* block : blocks) std::free(block);
  ASSERT_TRUE(art.Get("test/white", 100, 100));
  ASSERT_TRUE(art.Get("test/white_too", 200, 200));
  art.SetBudget(200 * 200);
  for (uint64_t i = 0; i <= SdlArt::kKeepFrames; ++i) {
    ASSERT_TRUE(art.Get("test/white_too", 200, 200));
    art.EndFrame();
  }
  EXPECT_EQ(art.memoryReturns(), 0) << "nothing let go yet, nothing to give back";
  long before = HeapResidentKib();
  art.EndFrame();
  ASSERT_EQ(art.cachedCount(), 1u);
  for (int i = 0; i < 500 && art.memoryReturns() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(art.memoryReturns(), 1);
  EXPECT_LT(HeapResidentKib(), before - 12 * 1024) << "of " << before << " KiB";
  std::free(above);
  for (int i = 0; i < 5; ++i) art.EndFrame();
  EXPECT_EQ(art.memoryReturns(), 1) << "frames that let nothing go give nothing back";
}
#endif

TEST_F(SdlRendererTest, ArtNotWaitedForDrawsNothingUntilItIsIn) {
  test::LogCapture log;
  SdlArt& art = *lists->art;
  art.SetWaits(false);
  DrawList list;
  AddQuad(list, {20, 10}, {40, 20}, {0.5f, 0.5f}, Color::White()).sprite =
      Sprite::Create("test/two_tone", 40, 20);
  Texture2D shot = lists->Render(list, 40, 20);
  EXPECT_EQ(RgbAt(shot, 8, 10), kBlack) << "not the placeholder while it is being made";
  EXPECT_EQ(lists->drawer->lastWaiting(), 1);
  for (int frame = 0; frame < 500 && art.pendingCount() > 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    shot = lists->Render(list, 40, 20);
  }
  ASSERT_EQ(art.pendingCount(), 0u);
  shot = lists->Render(list, 40, 20);
  EXPECT_EQ(RgbAt(shot, 8, 10), kRed);
  EXPECT_EQ(RgbAt(shot, 32, 10), kBlue);
  EXPECT_EQ(lists->drawer->lastWaiting(), 0);

  // Asked for ahead, a picture is in before its first draw; a missing one is the placeholder,
  // logged once, as when waited for.
  art.Prefetch("test/white", 30, 30);
  art.Prefetch("test/not_there", 30, 30);
  for (int frame = 0; frame < 500 && art.pendingCount() > 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    art.EndFrame();
  }
  EXPECT_TRUE(art.Get("test/white", 30, 30));
  bool pending = true;
  EXPECT_FALSE(art.Get("test/not_there", 30, 30, &pending));
  EXPECT_FALSE(pending);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A picture larger than a frame's upload goes up in slices, its raster's rows given back as they
// go: it arrives whole, every slice's rows as drawn.
TEST_F(SdlRendererTest, ALargePictureGoesUpInSlicesAndArrivesWhole) {
  world.WriteArt("test/bands",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="8" )"
                 R"(viewBox="0 0 32 8"><rect y="0" width="32" height="2" fill="#ff0000"/>)"
                 R"(<rect y="2" width="32" height="2" fill="#00ff00"/>)"
                 R"(<rect y="4" width="32" height="4" fill="#0000ff"/></svg>)");
  SdlArt& art = *lists->art;
  art.SetWaits(false);
  DrawList list;
  AddQuad(list, {500, 250}, {2000, 500}, {0.5f, 0.5f}, Color::White()).sprite =
      Sprite::Create("test/bands", 2000, 500);
  lists->Render(list, 1000, 500);
  for (int frame = 0; frame < 500 && art.pendingCount() > 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    lists->Render(list, 1000, 500);
  }
  ASSERT_EQ(art.pendingCount(), 0u);
  EXPECT_GT(art.cachedPixels() * 4, SdlArt::kUploadBytesPerFrame) << "two slices or more";
  Texture2D shot = lists->Render(list, 1000, 500);  // the picture's middle half
  // Read back y up: blue to 250 (the raster's second slice), green to 375, red above (its first).
  const std::pair<int, Rgb> rows[] = {{5, kBlue},    {120, kBlue}, {245, kBlue}, {255, kGreen},
                                      {370, kGreen}, {380, kRed},  {495, kRed}};
  for (auto [y, colour] : rows)
    for (int x : {5, 500, 995}) EXPECT_EQ(RgbAt(shot, x, y), colour) << x << ", " << y;
}

}  // namespace
}  // namespace ak

namespace ak {
namespace {

// A list handed over ahead is made at the sizes its draw asks for: its first draw waits for
// nothing, and nothing more is rasterised for it.
TEST_F(SdlRendererTest, AListPreparedAheadDrawsWholeAtItsFirstDraw) {
  SdlArt& art = *lists->art;
  art.SetWaits(false);
  DrawList list;
  DrawCommand& grown = AddQuad(list, {20, 10}, {20, 10}, {0.5f, 0.5f}, Color::White());
  grown.sprite = Sprite::Create("test/two_tone", 40, 20);
  grown.scale = {2, 2};
  DrawCommand& coming = AddQuad(list, {10, 10}, {30, 30}, {0.5f, 0.5f}, Color::White());
  coming.sprite = Sprite::Create("test/white", 10, 10);
  coming.scale = {0.25f, 0.25f};  // on its way in: drawn from its rest-size picture
  coming.flipX = true;
  lists->drawer->Prepare(list);
  EXPECT_EQ(art.pendingCount(), 2u);
  for (int frame = 0; frame < 500 && art.pendingCount() > 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    art.EndFrame();
  }
  ASSERT_EQ(art.pendingCount(), 0u);
  lists->Render(list, 40, 20);
  EXPECT_EQ(lists->drawer->lastWaiting(), 0);
  EXPECT_EQ(art.pendingCount(), 0u);
  EXPECT_EQ(art.cachedCount(), 2u);
}

}  // namespace
}  // namespace ak

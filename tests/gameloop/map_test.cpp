// The game loop through the map: a whole first battle played with injected input and read back
// after a restart; the map's scroll position kept across a battle and a restart; the buy-archer
// button at the archer maximum; the land that scrolls with the cells and carries them, and won
// stages marked apart from the merely open ones; the home scene's march in sight below the map.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "battle/unlock.h"
#include "definitions/game_define.h"
#include "foundation/player_setting.h"
#include "foundation/random_helper.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/ui/scroll_rect.h"
#include "screens/home_screen.h"
#include "screens/lose_popup.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/win_popup.h"
#include "ui/ui_art.h"

namespace ak::test {
namespace {

class MapTest : public GameLoopTest {
 protected:
  UI::MapScreen* Map() { return dynamic_cast<UI::MapScreen*>(CurrentScreen()); }
  // From the home screen through its Play button.
  bool OpenMap() {
    Run(0.6f);
    if (!Tap("Play")) return false;
    return PumpUntil([&] { return Map() != nullptr; }) && (Run(0.6f), true);
  }
  Unlock* Cell(int stage) {
    for (const Ref<Unlock>& cell : Map()->cells())
      if (cell && cell->numberlevel == stage) return cell.get();
    return nullptr;
  }
  static bool Open(Unlock* cell) {
    return cell->unLock->activeSelf() && !cell->levelLock->activeSelf();
  }
  void SetProfile(int maxStage, int moreArcher) {
    Profile()->MaxStage = maxStage;
    Profile()->MoreArcher = moreArcher;
    UserDataService::Instance().PutUserInfo(Profile());
    Settle();
  }
};

TEST_F(MapTest, MapHoldsTheSixtyNineCellsOnTheirPathWithTheirLooks) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(OpenMap());
  ASSERT_EQ(Map()->cells().size(), 69u);
  for (int stage = 1; stage <= 69; ++stage) {
    Unlock* cell = Cell(stage);
    ASSERT_TRUE(cell) << stage;
    EXPECT_EQ(Open(cell), stage == 1) << stage;
  }
  EXPECT_EQ(Cell(1)->TextNumber->text, "1");
  EXPECT_FLOAT_EQ(Map()->scrollRect->horizontalNormalizedPosition(), 0);  // a fresh install
  // A locked cell ignores its press.
  Cell(2)->playLevel();
  Run(0.6f);
  EXPECT_NE(Map(), nullptr);
  EXPECT_TRUE(Tap("Back"));
  EXPECT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
}

TEST_F(MapTest, TheLandScrollsWithTheCellsAndWonStagesStandApart) {
  ASSERT_TRUE(Start());
  SetProfile(3, 0);
  ASSERT_TRUE(OpenMap());
  for (int stage = 1; stage <= 5; ++stage) {
    Unlock* cell = Cell(stage);
    EXPECT_EQ(Open(cell), stage <= 4) << stage;
    EXPECT_EQ(cell->cleared && cell->cleared->activeInHierarchy(), stage <= 3) << stage;
  }
  EXPECT_EQ(world->drawList().QuadsOf("ui/stars_3").size(), 3u);

  // The first stone and the first piece of land, in screen pixels, as the map scrolls.
  Node* stone = Node::FindInScene("Path1");
  Node* land = Node::FindInScene("Land1");
  ASSERT_TRUE(stone && land);
  const Vec2 size = world->screenSize();
  float apart = 0;
  for (float at : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(at);
    Map()->scrollRect->SetHorizontalNormalizedPosition(at);
    Run(0.1f);
    if (at == 0) apart = land->position().x - stone->position().x;
    EXPECT_NEAR(land->position().x - stone->position().x, apart, 0.01f) << "they move as one";
    // The land's pieces hang from the top of the screen from edge to edge, and every cell in
    // view stands on them.
    float covered = 0;
    float landBottom = size.y;
    for (const DrawCommand* piece : world->drawList().QuadsOf("ui/map_back")) {
      Rect r = piece->Bounds();
      EXPECT_GE(r.y + r.height, size.y - 1);
      landBottom = std::min(landBottom, r.y);
      if (r.x <= covered + 1) covered = std::max(covered, r.x + r.width);
    }
    EXPECT_GE(covered, size.x - 1);
    for (const char* face : {"ui/cell_open", "ui/cell_locked"})
      for (const DrawCommand* cell : world->drawList().QuadsOf(face))
        EXPECT_GT(cell->Bounds().y, landBottom) << face;
  }
}

// The home scene's march goes on behind the map: the land leaves the ground it walks on open,
// on every shape, wherever the map is scrolled to.
TEST_F(MapTest, TheHomeScenesMarchIsInSightBelowTheMap) {
  RandomHelper::SetSeed(7);  // the same marchers every run
  ASSERT_TRUE(Start());
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    world->engine().GetSystem<Display>().SetSize(static_cast<int>(size.x),
                                                 static_cast<int>(size.y));
    ASSERT_TRUE(OpenMap());
    Run(6);  // the first few marchers walk in
    for (float at : {0.0f, 1.0f}) {
      Map()->scrollRect->SetHorizontalNormalizedPosition(at);
      Run(0.1f);
      EXPECT_GE(MarchersInSight(), 2) << at;
    }
    ASSERT_TRUE(Tap("Back"));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  }
}

// Pictures asked for ahead, by name, at the rest size a backend makes them at.
class ArtAhead {
 public:
  explicit ArtAhead(RenderSystem& render) : _render(render) {
    render.SetArtPreparer([this](const DrawList& ahead) {
      for (const DrawCommand& c : ahead.commands())
        if (c.sprite) _asked.insert({c.sprite->name, Rest(c)});
    });
  }
  ~ArtAhead() { _render.SetArtPreparer(nullptr); }
  static std::pair<int, int> Rest(const DrawCommand& c) {
    auto rest = [](float size, float scale) {
      return static_cast<int>(std::lround(std::fabs(size) * std::max(1.0f, std::fabs(scale))));
    };
    return {rest(c.size.x, c.scale.x), rest(c.size.y, c.scale.y)};
  }
  bool Asked(const std::string& name, std::pair<int, int> size) const {
    return _asked.count({name, size}) > 0;
  }
  bool AskedFor(const std::string& name) const {
    return std::any_of(_asked.begin(), _asked.end(),
                       [&](const auto& a) { return a.first == name; });
  }
  void Clear() { _asked.clear(); }

 private:
  RenderSystem& _render;
  std::set<std::pair<std::string, std::pair<int, int>>> _asked;
};

// The map's and a battle's pictures are asked for before they show (while the screen before
// fades out), at the sizes they are then drawn at, so no frame waits for them or shows a gap.
TEST_F(MapTest, TheMapsAndTheBattlesPicturesAreAskedForBeforeTheyShowAtTheirDrawnSizes) {
  ASSERT_TRUE(Start());
  ArtAhead ahead(Engine::Current().GetSystem<RenderSystem>());
  Run(0.6f);
  // What home already draws (in a development build the developer panel's button too) is made.
  std::set<std::pair<std::string, std::pair<int, int>>> drawnAtHome;
  for (const DrawCommand& c : world->drawList().commands())
    if (c.sprite) drawnAtHome.insert({c.sprite->name, ArtAhead::Rest(c)});
  ASSERT_TRUE(Tap("Play"));
  EXPECT_EQ(Map(), nullptr) << "asked for while home fades out";
  for (const UIArtPiece& piece : {UIArt::MapBack, UIArt::CellOpen, UIArt::CellLocked})
    EXPECT_TRUE(ahead.AskedFor(piece.name)) << piece.name;
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);
  int checked = 0;
  for (const DrawCommand& c : world->drawList().commands()) {
    if (c.layer != DrawLayer::Canvas || !c.sprite || !ahead.AskedFor(c.sprite->name) ||
        drawnAtHome.count({c.sprite->name, ArtAhead::Rest(c)}))
      continue;
    EXPECT_TRUE(ahead.Asked(c.sprite->name, ArtAhead::Rest(c)))
        << c.sprite->name << " drawn at " << ArtAhead::Rest(c).first << "x"
        << ArtAhead::Rest(c).second;
    ++checked;
  }
  EXPECT_GT(checked, 10);

  ahead.Clear();
  Unlock* cell = Cell(1);
  ASSERT_NE(cell, nullptr);
  const std::string backdrop = cell->backGround->name;
  ASSERT_TRUE(Tap("1"));
  EXPECT_TRUE(ahead.AskedFor(backdrop)) << "the stage's backdrop, asked for as the map fades out";
  ASSERT_TRUE(PumpUntil([&] { return GameLoopTest::Open<Gameplay>() != nullptr; }));
  Run(0.2f);
  std::vector<const DrawCommand*> drawn = world->drawList().QuadsOf(backdrop);
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(ahead.Asked(backdrop, ArtAhead::Rest(*drawn.front())))
      << "drawn at " << ArtAhead::Rest(*drawn.front()).first << "x"
      << ArtAhead::Rest(*drawn.front()).second;
}

TEST_F(MapTest, FirstBattlePlayedThroughTheScreensIsKeptAfterARestart) {
  ASSERT_TRUE(Start());
  int coinBefore = Profile()->Coin;
  ASSERT_TRUE(OpenMap());
  ASSERT_TRUE(Tap("1"));
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::PlayScreen*>(CurrentScreen()); }));
  ASSERT_TRUE(PumpUntil([&] { return GameLoopTest::Open<Gameplay>() != nullptr; }));
  // The finger goes down on the field and stays there until the battle is won.
  Vec2 field = world->screenSize() * 0.5f;
  Run(0.5f);
  world->PressPointer(field);
  int battleCoin = 0;
  ASSERT_TRUE(PumpUntil(
      [&] {
        Gameplay* battle = GameLoopTest::Open<Gameplay>();
        if (battle) battleCoin = battle->coin();
        if (Vec3 target; NearestEnemy(&target)) {
          field = {target.x, target.y};
          world->MovePointer(field);
        }
        return GameLoopTest::Open<UI::WinPopup>() != nullptr;
      },
      60 * 240));
  world->ReleasePointer(field);
  Run(2.0f);  // the kill count-up
  ASSERT_TRUE(Tap("OK"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);
  EXPECT_GT(battleCoin, coinBefore);  // the kill bonuses
  EXPECT_TRUE(Open(Cell(2)));
  EXPECT_FALSE(Open(Cell(3)));

  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->MaxStage, 1);
  EXPECT_EQ(Profile()->Coin, battleCoin);
  EXPECT_EQ(Profile()->PlayCount, 1);
  ASSERT_TRUE(OpenMap());
  EXPECT_TRUE(Open(Cell(2)));
  EXPECT_FALSE(Open(Cell(3)));
}

TEST_F(MapTest, ScrollPositionIsKeptAcrossABattleAndARestart) {
  ASSERT_TRUE(Start());
  SetProfile(68, 0);
  ASSERT_TRUE(OpenMap());
  Map()->scrollRect->SetHorizontalNormalizedPosition(0.5f);
  Run(0.1f);
  ASSERT_TRUE(Tap("37"));  // a cell in view beside the middle of the map
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::PlayScreen*>(CurrentScreen()); }));
  EXPECT_FLOAT_EQ(PlayerSetting::GetFloat(UI::MapScreen::MapScrollNormalize, -1), 0.5f);
  // Hands off: the battle ends by itself, and its popup's OK is the way back to the map.
  ASSERT_TRUE(PumpUntil(
      [&] { return GameLoopTest::Open<UI::LosePopup>() || GameLoopTest::Open<UI::WinPopup>(); },
      60 * 600));
  Run(2.0f);
  ASSERT_TRUE(Tap("OK"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);
  EXPECT_NEAR(Map()->scrollRect->horizontalNormalizedPosition(), 0.5f, 1e-4f);

  Map()->scrollRect->SetHorizontalNormalizedPosition(0.75f);
  ASSERT_TRUE(Tap("Back"));
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  ASSERT_TRUE(Restart());
  ASSERT_TRUE(OpenMap());
  EXPECT_NEAR(Map()->scrollRect->horizontalNormalizedPosition(), 0.75f, 1e-4f);
}

TEST_F(MapTest, BuyArcherButtonIsHiddenAtTwoArchers) {
  ASSERT_TRUE(Start());
  struct Case {
    int moreArcher;
    bool shown;
  };
  for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SetProfile(10, c.moreArcher);
    ASSERT_TRUE(OpenMap());
    EXPECT_EQ(Map()->BuyArcherButton->activeSelf(), c.shown) << c.moreArcher;
    EXPECT_EQ(Shown("Buy archer"), c.shown) << c.moreArcher;
    ASSERT_TRUE(Tap("Back"));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
    Run(0.6f);
  }
}

TEST_F(MapTest, ABoughtArcherHidesTheButtonUntilTheNextShowing) {
  ASSERT_TRUE(Start());
  SetProfile(10, 0);
  Profile()->Coin = GameDefine::BuyArcherCost;
  ASSERT_TRUE(OpenMap());
  ASSERT_TRUE(Tap("Buy archer"));
  Answer(true);
  EXPECT_EQ(Profile()->MoreArcher, 1);
  EXPECT_FALSE(Map()->BuyArcherButton->activeSelf());
  ASSERT_TRUE(Tap("Back"));
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  Run(0.6f);
  ASSERT_TRUE(OpenMap());
  EXPECT_TRUE(Map()->BuyArcherButton->activeSelf());
}

// The top bar, the coins and the map's buttons keep to their corners on a 4:3 tablet and a
// 20:9 phone, all on screen.
TEST_F(MapTest, ItsControlsStayOnScreenOnEveryShape) {
  ASSERT_TRUE(Start());
  for (Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    world->engine().GetSystem<Display>().SetSize(static_cast<int>(size.x),
                                                 static_cast<int>(size.y));
    ASSERT_TRUE(OpenMap());
    auto onScreen = [&](const DrawCommand* c) {
      Rect b = c->Bounds();
      return b.x >= -1 && b.y >= -1 && b.x + b.width <= size.x + 1 && b.y + b.height <= size.y + 1;
    };
    for (const char* label : {"Back", "Skills", "Free coins", "500", "Buy archer"}) {
      const DrawCommand* text = world->drawList().FindText(label);
      ASSERT_TRUE(text) << label;
      EXPECT_TRUE(onScreen(text)) << label;
    }
    auto arrow = world->drawList().QuadsOf("ui/arrow_0");
    ASSERT_FALSE(arrow.empty());
    EXPECT_TRUE(onScreen(arrow.front()));
    ASSERT_TRUE(Tap("Back"));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::HomeScreen*>(CurrentScreen()); }));
  }
}

}  // namespace
}  // namespace ak::test

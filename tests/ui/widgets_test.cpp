// The plain widgets on a bare canvas, through taps and what is drawn: tab selection with its
// gates and one-shot actions, the on/off toggle, the touch relay, and the recycling list.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "ui/recycling_list_extension.h"
#include "ui/switch_button.h"
#include "ui/tab_manager.h"
#include "ui/touch_handler.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using Calls = std::vector<std::string>;

// Three tabs "A", "B", "C": headers along the top, full pages below, one extra node each.
class TabTest : public ::testing::Test {
 protected:
  TabTest() {
    BuildScope build;  // the manager reads its tabs when it wakes
    Node* root = ui.AddRect("tabs", {0, 0}, {900, 600});
    manager = root->AddComponent<TabManager>();
    // Index 1 is tab "B", since the loop below adds A, B, C in that order.
    manager->DefaultTab = 1;
    for (int i = 0; i < 3; ++i) {
      std::string name(1, static_cast<char>('A' + i));
      Tab tab;
      Image* header = ui.AddImage("header" + name, {-300.f + 300 * i, 250}, {200, 80}, root);
      tab.Button = header->node()->AddComponent<Button>();
      // The page node is named with the bare letter and tab.Name is left unset here; the tests
      // address tabs by that letter.
      Image* page = ui.AddImage(name, {0, -50}, {900, 400}, root);
      UIBuild::Label("Text", page->node(), {400, 60}, {}, "Page " + name, 30);
      tab.Content = page->node();
      // The badge hangs under the root, not under its page, so hiding the page does not hide it:
      // the manager has to switch Others itself.
      tab.Others = {UIBuild::Label("Badge" + name, root, {60, 60}, {-300.f + 300 * i, 200},
                                   "Badge " + name, 20)
                        ->node()};
      manager->TabList.push_back(tab);
    }
  }
  // The page whose text is drawn (-1: none or several).
  std::string Visible() {
    // Gathers the letter of each page whose text is drawn: no page gives an empty string, and A
    // and C together would give "AC".
    std::string seen;
    for (const char* page : {"A", "B", "C"})
      if (ui.drawList().FindText(std::string("Page ") + page)) seen += page;
    return seen;
  }
  // Must use the same spacing as the constructor: tabs 0, 1 and 2 have their headers at x = -300,
  // 0 and 300.
  void TapHeader(int i) { ui.Tap({-300.f + 300 * i, 250}); }

  test::UiTestWorld ui;
  TabManager* manager = nullptr;
};

TEST_F(TabTest, TheDefaultTabIsSelectedAtStartAndHeadersSwitch) {
  Calls switched;
  // Set before the first step, so the default selection made at start is reported too.
  manager->SetOnSwitch([&](const Tab& tab) { switched.push_back(tab.Name); });
  ui.world.Step();
  EXPECT_EQ(Visible(), "B");
  EXPECT_TRUE(ui.drawList().FindText("Badge B"));
  EXPECT_FALSE(ui.drawList().FindText("Badge A"));
  EXPECT_EQ(switched, (Calls{"B"}));  // names came from the pages

  TapHeader(1);  // the selected header is not clickable
  TapHeader(0);
  EXPECT_EQ(switched, (Calls{"B", "A"}));
  EXPECT_EQ(Visible(), "A");
  EXPECT_TRUE(ui.drawList().FindText("Badge A"));
  EXPECT_FALSE(ui.drawList().FindText("Badge B"));
  EXPECT_EQ(manager->currentTab()->Name, "A");

  // Out of range is ignored.
  manager->Switch(3);
  // With three tabs the valid indexes are 0 to 2; 3 and -1 are the nearest ones outside on either
  // side.
  manager->Switch(-1);
  ui.world.Step();
  EXPECT_EQ(Visible(), "A");
}

TEST_F(TabTest, GatesHoldTheSwitchUntilTheyAllowIt) {
  ui.world.Step();
  Action allowC;
  // The gate keeps its continuation instead of calling it, which leaves the switch pending until
  // the test calls allowC.
  manager->SetCondition("C", [&](Action allow) { allowC = allow; });
  manager->SetCondition("A", [](Action) {});                  // never allows
  manager->SetCondition("Z", [](Action allow) { allow(); });  // no such tab: ignored
  TapHeader(0);
  // A's gate has not answered at this point, so this also shows that one held switch does not keep
  // another tab's gate from being asked.
  TapHeader(2);
  EXPECT_EQ(Visible(), "B");
  // Proves the tap reached C's gate before the stored continuation is called.
  ASSERT_TRUE(allowC);
  allowC();
  ui.world.Step();
  EXPECT_EQ(Visible(), "C");
}

TEST_F(TabTest, AOneShotActionRunsOnTheNextSelectionOnlyAfterTheSwitchCallback) {
  Calls log;
  manager->SetOnSwitch([&](const Tab& tab) { log.push_back("switch:" + tab.Name); });
  manager->OnSwitchOnce("A", [&] { log.push_back("first"); });
  manager->OnSwitchOnce("A", [&] { log.push_back("once"); });  // replaces the first
  ui.world.Step();
  TapHeader(0);
  TapHeader(1);
  TapHeader(0);
  // B comes from the default selection. The first visit to A runs "once" after the switch
  // callback; the second visit to A has no "once", because the action is spent.
  EXPECT_EQ(log, (Calls{"switch:B", "switch:A", "once", "switch:B", "switch:A"}));
}

TEST(SwitchButtonTest, CodeSetsThePictureQuietlyAndAClickToggles) {
  test::UiTestWorld ui;
  Image* image = ui.AddImage("sound", {0, 0}, {100, 100});
  SwitchButton* toggle = nullptr;
  {
    // The scope closes after both sprites are assigned, so the component does not wake without its
    // pictures.
    BuildScope build;
    toggle = image->node()->AddComponent<SwitchButton>();
    toggle->SpriteOn = Sprite::Create("ui/sound_on", 64, 64);
    toggle->SpriteOff = Sprite::Create("ui/sound_off", 64, 64);
  }
  std::vector<bool> heard;
  toggle->OnSwitch = [&](bool on) { heard.push_back(on); };
  int sounds = 0;
  UIButton::OnClickSound() = [&](UIButton*) { ++sounds; };

  toggle->SetIsOn(true);
  ui.world.Step();
  EXPECT_EQ(ui.drawList().QuadsOf("ui/sound_on").size(), 1u);
  // SetIsOn changed the picture without calling OnSwitch; the clicks below do call it.
  EXPECT_TRUE(heard.empty());

  ui.Tap({0, 0});  // takes effect at once: no pop, no frame of delay
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  ui.world.Step();
  EXPECT_EQ(ui.drawList().QuadsOf("ui/sound_off").size(), 1u);
  ui.Tap({0, 0});
  // The handler receives the new state, not the old one: on to off gives false, then off to on
  // gives true.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(sounds, 0);
}

TEST(TouchHandlerTest, RelaysPressDragReleaseAndClick) {
  test::UiTestWorld ui;
  TouchHandler* touch =
      ui.AddImage("field", {0, 0}, {800, 400})->node()->AddComponent<TouchHandler>();
  ui.world.Step();
  ui.Tap({0, 0});  // nothing set: nothing happens
  Calls log;
  touch->OnDown = [&](const PointerEventData&) { log.push_back("down"); };
  touch->OnMove = [&](const PointerEventData&) { log.push_back("move"); };
  touch->OnUp = [&](const PointerEventData&) { log.push_back("up"); };
  Vec2 clickedAt;
  touch->OnClick = [&](const PointerEventData& d) {
    log.push_back("click");
    clickedAt = d.position;
  };
  ui.Tap({0, 0});
  EXPECT_EQ(log, (Calls{"down", "up", "click"}));
  // Tap takes canvas coordinates while the event carries screen coordinates, hence the conversion.
  EXPECT_EQ(clickedAt, ui.Screen({0, 0}));

  log.clear();
  ui.world.PressPointer(ui.Screen({0, 0}));
  ui.world.Step();
  // The field reaches 400 to each side of its centre, so a drag of 100 is released on the same
  // node and still counts as a click.
  ui.world.MovePointer(ui.Screen({100, 0}));
  ui.world.Step();
  ui.world.ReleasePointer(ui.Screen({100, 0}));
  ui.world.Step();
  EXPECT_EQ(log, (Calls{"down", "move", "up", "click"}));
}

// A cell that shows its item as text.
class TextCell : public Component, public IScrollCell {
 public:
  Text* label = nullptr;
  int index = -1;
  void ScrollCellIndex(int idx) override { index = idx; }
  void ScrollCellContent(const std::any& obj) override {
    // The pointer form of any_cast returns null for another type instead of throwing, so such an
    // item shows as blank text.
    const std::string* text = std::any_cast<std::string>(&obj);
    label->text = text ? *text : "";
  }
};

// A 400-wide viewport at the canvas centre with 100-wide cells.
class RecyclingListTest : public ::testing::Test {
 protected:
  RecyclingListTest() {
    ui.world.engine().resources().RegisterPrefab("Test/Cell", [](Node* parent) {
      Node* root = UIBuild::Box("Cell", parent, {100, 100});
      // The label is set while the prefab is built, because ScrollCellContent uses it without a
      // null check.
      root->AddComponent<TextCell>()->label = UIBuild::Label("Text", root, {100, 100}, {}, "", 20);
      return root;
    });
    Image* view = ui.AddImage("view", {0, 0}, {400, 100});
    view->color = Color::Clear();
    ScrollRect* scroll = view->node()->AddComponent<ScrollRect>();
    // Without inertia the content does not glide on between steps, so the expected positions stay
    // exact.
    scroll->inertia = false;
    Node* content = Node::Create("content", view->node());
    RectTransform* rt = RectTransform::Of(content);
    // Anchoring and pivoting at the left middle puts the content's left edge on the viewport's
    // left edge when x is 0, so item 0 starts there.
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({400, 100});
    rt->SetAnchoredPosition({0, 0});
    scroll->content = rt;
    list = view->node()->AddComponent<RecyclingList>();
    list->cellPath = "Test/Cell";
    list->cellWidth = 100;
    // The local variable hides the member of the same name, so this-> is needed.
    this->scroll = scroll;
  }
  static std::vector<std::string> Items(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + " " + std::to_string(i));
    return out;
  }
  // Screen x of the centre of the cell drawn with `text` (-1: not drawn).
  float XOf(const std::string& text) {
    const DrawCommand* c = ui.drawList().FindText(text);
    return c ? c->position.x : -1;
  }

  test::UiTestWorld ui;
  ScrollRect* scroll = nullptr;
  RecyclingList* list = nullptr;
};

TEST_F(RecyclingListTest, BuildsOnlyTheVisibleCellsAndRefillsThemAsItScrolls) {
  RecyclingListExtension::SetList(list, Items("item", 100));
  ui.world.Step();
  // Four 100-wide cells fill the 400-wide viewport, and a fifth covers the case of partly scrolled
  // cells at both ends.
  EXPECT_EQ(list->cells().size(), 5u);
  // 640 is the viewport's centre on screen, 200 half its width and 50 half a cell: item 0 is
  // centred at 490.
  EXPECT_NEAR(XOf("item 0"), 640 - 200 + 50, 1e-3f);
  EXPECT_NEAR(XOf("item 3"), 640 + 100 + 50, 1e-3f);
  EXPECT_EQ(XOf("item 5"), -1);

  // A hundred cells span 10000, so the far end is an offset of 9600 and the first item in view is
  // 9600 / 100 = 96.
  scroll->SetHorizontalNormalizedPosition(1);
  ui.world.Step();
  // The count is unchanged after moving 96 items along: the same number of cells serves any part
  // of the list.
  EXPECT_EQ(list->cells().size(), 5u);
  EXPECT_EQ(XOf("item 0"), -1);
  EXPECT_NEAR(XOf("item 96"), 640 - 200 + 50, 1e-3f);
  EXPECT_NEAR(XOf("item 99"), 640 + 100 + 50, 1e-3f);

  // New items are shown where the list stands; a new list starts again at item 0.
  RecyclingListExtension::RefreshList(list, Items("new", 100));
  ui.world.Step();
  EXPECT_NEAR(XOf("new 99"), 640 + 100 + 50, 1e-3f);
  // The old text must be gone as well, which shows the cells were refilled rather than drawn
  // beside stale ones.
  EXPECT_EQ(XOf("item 99"), -1);
  RecyclingListExtension::SetList(list, Items("few", 3));
  ui.world.Step();
  EXPECT_NEAR(XOf("few 0"), 640 - 200 + 50, 1e-3f);
  EXPECT_NE(XOf("few 2"), -1);
  int active = 0;
  // An entry may be null, so it is tested before activeSelf; each active cell adds 1.
  for (const Ref<Node>& cell : list->cells()) active += cell && cell->activeSelf();
  // Three items need three cells; any spare one has to be inactive or gone, or it would keep
  // showing an old item.
  EXPECT_EQ(active, 3);
}

}  // namespace
}  // namespace ak

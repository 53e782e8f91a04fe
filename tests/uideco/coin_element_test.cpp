// CoinElement over a real store: it shows the profile's coins once it starts and follows every
// stored change by itself, also when another instance of the profile is stored; without a
// profile it stays as designed, and a destroyed counter hears nothing more.
#include "screens/coin_element.h"

#include <gtest/gtest.h>

#include "foundation/formatter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/profile_fixture.h"
#include "progression/user_info_service.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

class CoinElementTest : public ProfileTest {
 protected:
  UI::CoinElement* AddCounter() {
    if (!_canvas) _canvas = Node::Create("Canvas");
    _canvas->AddComponent<Canvas>();
    Node* root = Node::Create("CoinElement", _canvas);
    Node* label = Node::Create("txtCoin", root);
    RectTransform::Of(label)->SetSizeDelta({200, 50});
    Text* text = label->AddComponent<Text>();
    text->text = "0";
    auto* counter = root->AddComponent<UI::CoinElement>();
    counter->txtCoin = text;
    return counter;
  }
  static std::string Shown(const UI::CoinElement* counter) { return counter->txtCoin->text; }
  bool Drawn(const std::string& text) { return world.drawList().FindText(text) != nullptr; }

 private:
  Node* _canvas = nullptr;
};

TEST_F(CoinElementTest, FollowsTheStoredCoinsWithoutHelp) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());  // a new player has 500 coins
  UI::CoinElement* counter = AddCounter();
  ASSERT_TRUE(PumpUntil([&] { return Shown(counter) == "500"; }));
  world.Step();
  EXPECT_TRUE(Drawn("500"));

  UserInfoService::Instance().IncreaseCoin(1000);
  ASSERT_TRUE(PumpUntil([&] { return Shown(counter) == "1,500"; }));
  world.Step();
  EXPECT_TRUE(Drawn("1,500"));

  // A profile stored as a new instance under the same id is the profile from then on.
  auto replacement = std::make_shared<UserInfo>(*UserInfoService::Instance().GetUserInfo());
  replacement->Coin = 20000;
  UserData::Instance().Put(replacement);
  ASSERT_TRUE(PumpUntil([&] { return Shown(counter) == "20,000"; }));
  UserInfoService::Instance().IncreaseCoin(5);
  ASSERT_TRUE(PumpUntil([&] { return Shown(counter) == "20,005"; }));
}

TEST_F(CoinElementTest, GroupsDigitsTheLanguagesWay) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  UI::CoinElement* counter = AddCounter();
  Formatter::SetLanguage("German");
  UserInfoService::Instance().IncreaseCoin(9500);
  bool shown = PumpUntil([&] { return Shown(counter) == "10.000"; });
  Formatter::SetLanguage("English");
  EXPECT_TRUE(shown) << Shown(counter);
}

TEST_F(CoinElementTest, WithoutAProfileStaysAsDesigned) {
  ASSERT_TRUE(StartStore());  // no profile made yet
  LogCapture log;
  UI::CoinElement* counter = AddCounter();
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_EQ(Shown(counter), "0");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CoinElementTest, ADestroyedCounterHearsNothingMore) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  UI::CoinElement* counter = AddCounter();
  Ref<Text> label = counter->txtCoin;
  ASSERT_TRUE(PumpUntil([&] { return label->text == "500"; }));
  Destroy(counter);  // the component alone; its label stays
  world.Step();
  bool stored = false;
  UserInfoService::Instance().IncreaseCoin(100, [&] { stored = true; });
  ASSERT_TRUE(PumpUntil([&] { return stored; }));
  Settle();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "500");
}

}  // namespace
}  // namespace ak::test

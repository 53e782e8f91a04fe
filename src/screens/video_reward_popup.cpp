// The video-reward popup and the templates of both free-coin popups.
#include "screens/video_reward_popup.h"
#include "localisation/localize.h"

#include <memory>

#include "definitions/game_define.h"
#include "foundation/formatter.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/watch_video.h"
#include "screens/not_enough_coin_popup.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak::UI {

// Shows the reward of the video popup and builds in code the node trees of both free-coin popups.
// RegisterVideoRewardPopups files each builder under its prefab path. A builder makes the panel,
// attaches the popup component, hands it its text label and lets Buttons add the two buttons both
// popups share. Start then replaces the placeholder count with the formatted reward.
void VideoRewardPopup::Start() {
  if (txtCount)
    txtCount->text = Localize::Text(LocalizeKeys::CoinGain,
                                    {Formatter::FormatNumber(CommonDefine::VideoReward)});
}

void VideoRewardPopup::OnShow(const ViewArgs&) {}

void VideoRewardPopup::WatchVideo() {
  // No completion callback is passed, so this popup does nothing of its own when the action ends
  // and stays open until it is closed.
  std::make_shared<ak::WatchVideo>()->Execute(nullptr);
}

}  // namespace ak::UI

namespace ak {
namespace {

constexpr Color kVideo{0.78f, 0.36f, 0.08f, 1};  // dark enough under a white label
constexpr Color kQuiet{0.30f, 0.32f, 0.38f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Vec2 kPopupSize{640, 420};

// Works for any popup type that has node(), WatchVideo() and Close(), which lets both builders
// share it without a common base for the video button.
template <class V>
void Buttons(V* popup) {
  Ref<V> ref(popup);
  UIBuild::Button("WatchVideoButton", popup->node(), {260, 80}, {-150, -130},
                  LocalizeKeys::WatchVideo, kVideo)
      ->OnClick.AddListener([ref] {
        // The listener holds a Ref and tests it on each click instead of relying on a raw pointer
        // to the popup.
        if (ref) ref->WatchVideo();
      });
  UIBuild::Button("CloseButton", popup->node(), {200, 80}, {150, -130}, LocalizeKeys::Close, kQuiet)
      ->OnClick.AddListener([ref] {
        if (ref) ref->Close();
      });
}

Node* BuildVideoRewardPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("VideoRewardPopup", parent, kPopupSize);
  auto* popup = panel->node()->AddComponent<UI::VideoRewardPopup>();
  UIBuild::Localized("Title", panel->node(), {560, 70}, {0, 140}, LocalizeKeys::FreeCoins, 44);
  // Decoration only: with raycastTarget off the picture does not catch touches.
  UIBuild::Art("CoinIcon", panel->node(), {72, 72}, {-150, 20}, UIArt::Coin)->raycastTarget = false;
  // The "+ 0" stands until Start writes the reward. Start skips a null label, so without this
  // assignment the placeholder would stay.
  popup->txtCount = UIBuild::Label("Count", panel->node(), {300, 80}, {40, 20}, "+ 0", 52, kGold);
  Buttons(popup);
  return panel->node();
}

Node* BuildNotEnoughCoinPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("NotEnoughCoinPopup", parent, kPopupSize);
  auto* popup = panel->node()->AddComponent<UI::NotEnoughCoinPopup>();
  popup->Message = UIBuild::Label("Message", panel->node(), {580, 200}, {0, 60}, "", 34);
  Buttons(popup);
  return panel->node();
}

}  // namespace

void RegisterVideoRewardPopups() {
  Resources& resources = Engine::Current().resources();
  // The builders are passed as functions and not called here, so registering creates no nodes by
  // itself.
  resources.RegisterPrefab("Popup/VideoRewardPopup", BuildVideoRewardPopup);
  resources.RegisterPrefab("Popup/NotEnoughCoinPopup", BuildNotEnoughCoinPopup);
}

}  // namespace ak

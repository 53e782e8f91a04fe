// The house-ad cards, their content and the banner strip.
#include "ads/house_ad_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "definitions/game_define.h"
#include "foundation/formatter.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ui_art.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

// Draws house ads on the UI's ads layer and reports how each one ended. Present builds a card
// whose HouseAdView counts down frame by frame; End, reached from the countdown or from Close,
// takes the card down and calls onEnd. Banner keeps at most one strip, which changes its own tip.
// Interstitials and new strips take their first tip from one shared counter, so they move on
// through the tips together.
constexpr Color kDim{0, 0, 0, 0.75f};
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kClose{0.55f, 0.20f, 0.18f, 1};
constexpr Color kStrip{0.10f, 0.16f, 0.26f, 0.92f};

constexpr std::array<HouseAdContent, 6> kTips{{
    {LocalizeKeys::HouseTipHoldTitle, LocalizeKeys::HouseTipHold, "ui/pointer", 60, 90},
    {LocalizeKeys::HouseTipIceTitle, LocalizeKeys::HouseTipIce, "ui/skill_ice", 128, 128},
    {LocalizeKeys::HouseTipBoomTitle, LocalizeKeys::HouseTipBoom, "ui/skill_boom", 128, 128},
    {LocalizeKeys::HouseTipArcherTitle, LocalizeKeys::HouseTipArcher, "archer/archer_shot_3", 120,
     120},
    {LocalizeKeys::HouseTipArrowTitle, LocalizeKeys::HouseTipArrow, "ui/arrow_7", 128, 128},
    {LocalizeKeys::HouseTipMapTitle, LocalizeKeys::HouseTipMap, "ui/cell_open", 100, 100},
}};

const HouseAdContent kRewarded{LocalizeKeys::FreeCoins, LocalizeKeys::HouseRewarded, "ui/coin", 64,
                               64};

std::string Tr(const char* key) {
  return Localize::Instance().Get(key);
}

// The table's text for `key` with its "{0}" filled in.
std::string Tr(const char* key, const std::string& value) {
  std::string text = Tr(key);
  // Only the first "{0}" is replaced; a text without one comes back unchanged.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// Null when there is no UI controller, so callers must test the result before building on it.
Node* AdLayer() {
  UIController* ui = UIController::Current();
  return ui ? ui->LayerNode(UILayer::Ads) : nullptr;
}

// The picture at its own aspect inside a square of `side` units.
void Picture(Node* parent, const HouseAdContent& content, float side, Vec2 at) {
  // The longer edge is scaled to `side`: the 60 by 90 pointer in a square of 150 gets the scale
  // 150 / 90 and is drawn 100 by 150.
  float scale = side / static_cast<float>(std::max(content.artWidth, content.artHeight));
  Image* image = UIBuild::Panel(
      "Picture", parent, {content.artWidth * scale, content.artHeight * scale}, at, Color::White());
  image->sprite = Sprite::Create(content.art, content.artWidth, content.artHeight);
  image->raycastTarget = false;
}

}  // namespace

const HouseAdContent& HouseAdTip(int index) {
  int n = static_cast<int>(kTips.size());
  // The second modulo handles negative indexes, since % keeps the sign in C++: with six tips, -1
  // gives 5 and 7 gives 1.
  return kTips[static_cast<size_t>(((index % n) + n) % n)];
}

int HouseAdTipCount() {
  return static_cast<int>(kTips.size());
}

void HouseAdView::Update() {
  if (_ended) return;
  // An ad given 0 seconds never enters this block. A rewarded one then waits for Close, which pays
  // because nothing remains.
  if (remaining > 0) {
    remaining = std::max(0.0f, remaining - Time::unscaledDeltaTime());
    Refresh();
    // A rewarded video ends and pays by itself at zero, while an interstitial stays up until it is
    // closed.
    if (remaining <= 0 && format == AdFormat::Rewarded) End(true);
  }
}

void HouseAdView::Refresh() {
  // Rounded up, so 2.1 s left reads "3" and "0" appears only when the time has really run out.
  std::string seconds = std::to_string(static_cast<int>(std::ceil(remaining)));
  if (countdown) {
    if (format == AdFormat::Rewarded)
      countdown->text = remaining > 0 ? Tr(LocalizeKeys::HouseRewardIn, seconds)
                                      : Tr(LocalizeKeys::HouseRewardEarned);
    else
      countdown->text = remaining > 0 ? Tr(LocalizeKeys::HouseCloseIn, seconds) : "";
  }
  if (closeLabel) closeLabel->text = CanClose() ? Tr(LocalizeKeys::Close) : seconds;
}

void HouseAdView::Close() {
  // A tap and the back key can both arrive for one ad; the `_ended` test lets only the first
  // through, so onEnd is not called twice.
  if (_ended || !CanClose()) return;
  End(remaining <= 0);
}

void HouseAdView::End(bool completed) {
  _ended = true;
  // Moved into a local so that it can run last, when the card is already inactive and out of the
  // overlays.
  auto end = std::move(onEnd);
  // Off at once, so the game beneath answers again from the next tap on.
  node()->SetActive(false);
  if (UIController* ui = UIController::Current()) ui->RemoveOverlay(node());
  Destroy(node());
  // An interstitial reports false even after its full countdown; only a rewarded video that ran to
  // the end reports true.
  if (end) end(format == AdFormat::Rewarded && completed);
}

void HouseBannerView::ShowTip(int index) {
  tip = index;
  // Restarting the clock here gives each tip its full 12 s, whoever asked for it.
  _shown = 0;
  const HouseAdContent& content = HouseAdTip(index);
  if (text) text->text = Tr(content.bodyKey);  // the line alone fits the strip in every language
}

void HouseBannerView::Update() {
  _shown += Time::unscaledDeltaTime();
  // `tip` counts on past the last tip; HouseAdTip wraps it back to the first.
  if (_shown >= TipSeconds) ShowTip(tip + 1);
}

void HouseAdPresenterView::Present(AdFormat format, const std::string& unitId, float seconds,
                                   std::function<void(bool completed)> onEnd) {
  (void)unitId;  // the unit only picks the network's fill; the card shows the game's content
  Node* layer = AdLayer();
  if (!layer) {
    // Nowhere to draw: the ad closes at once and pays nothing.
    if (onEnd) onEnd(false);
    return;
  }
  bool rewarded = format == AdFormat::Rewarded;
  // A rewarded video shows the coin offer and leaves the tip counter alone, so it does not skip a
  // tip.
  const HouseAdContent& content = rewarded ? kRewarded : HouseAdTip(_nextTip++);

  Node* root = UIBuild::Stretched("HouseAd", layer);
  root->SetAsLastSibling();
  // Covers every layer beneath and takes their touches.
  UIBuild::Panel("Dim", root, {4000, 4000}, {}, kDim);
  Node* card = UIBuild::PopupPanel("Card", root, {760, 480})->node();
  auto* view = root->AddComponent<HouseAdView>();
  view->format = format;
  view->remaining = seconds;
  view->onEnd = std::move(onEnd);
  Picture(card, content, 150, {-235, 40});
  UIBuild::Label("Title", card, {460, 80}, {85, 120}, Tr(content.titleKey), 42, kGold);
  std::string body = rewarded
                         ? Tr(content.bodyKey, Formatter::FormatNumber(CommonDefine::VideoReward))
                         : Tr(content.bodyKey);
  Text* line = UIBuild::Label("Body", card, {460, 160}, {85, 10}, body, 30, kInk);
  line->alignment = TextAlignment::MiddleLeft;
  view->countdown = UIBuild::Label("Countdown", card, {400, 60}, {-120, -170}, "", 30, kInk);
  UIButton* close = UIBuild::Button("HouseAdClose", card, {180, 70}, {240, -170}, "", kClose);
  // The button's text is found by its child's name, so the template must keep calling that child
  // "Label".
  view->closeLabel = close->node()->Find("Label")->GetComponent<Text>();
  Ref<HouseAdView> ref(view);
  close->OnClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  view->Refresh();
  // Applies to an interstitial with time left, and only until the first Update writes the seconds
  // over it.
  if (view->closeLabel && !view->CanClose()) view->closeLabel->text = "...";
  if (UIController* ui = UIController::Current()) {
    // The back key closes what the close button would close, and does nothing else meanwhile.
    ui->AddOverlay(UILayer::Ads, root, [ref] {
      if (ref) ref->Close();
    });
  }
}

void HouseAdPresenterView::Banner(const std::string& unitId, bool visible) {
  (void)unitId;
  if (!visible) {
    if (_banner) Destroy(_banner.get());
    _banner = Ref<Node>();
    return;
  }
  // A repeated show request keeps the strip that is up, along with its current tip.
  if (_banner) return;
  Node* layer = AdLayer();
  if (!layer) return;
  // Across the bottom of the screen, whatever its width; touches pass through it.
  Image* strip = UIBuild::Panel("HouseBanner", layer, {0, 60}, {}, kStrip);
  strip->raycastTarget = false;
  RectTransform* rt = strip->rectTransform();
  // With anchors on both bottom corners, the width of 0 means exactly the layer's width, and the
  // pivot on the bottom edge makes the 60 units of height grow upwards.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetAnchoredPosition({0, 0});
  // Placed first on the layer so that an ad card, which goes last, covers the strip.
  strip->node()->SetAsFirstSibling();
  auto* banner = strip->node()->AddComponent<HouseBannerView>();
  banner->text = UIBuild::Label("Text", strip->node(), {1200, 50}, {}, "", 24, kInk);
  banner->ShowTip(_nextTip++);
  _banner = Ref<Node>(strip->node());
}

}  // namespace ak

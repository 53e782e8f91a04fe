// The house-ad cards and the banner strip.
#include "ads/house_ad_view.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

constexpr Color kDim{0, 0, 0, 0.75f};
constexpr Color kCard{0.95f, 0.93f, 0.85f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Color kClose{0.55f, 0.20f, 0.18f, 1};
constexpr Color kStrip{0.10f, 0.30f, 0.45f, 1};

Node* TopLayer() {
  UIController* ui = UIController::Current();
  if (!ui || !ui->commonPopupParent) return nullptr;
  return ui->commonPopupParent.get();
}

}  // namespace

void HouseAdView::Update() {
  if (_ended) return;
  if (remaining > 0) {
    remaining = std::max(0.0f, remaining - Time::unscaledDeltaTime());
    Refresh();
    if (remaining <= 0 && format == AdFormat::Rewarded) End(true);
  }
}

void HouseAdView::Refresh() {
  int seconds = static_cast<int>(std::ceil(remaining));
  if (countdown) {
    if (format == AdFormat::Rewarded)
      countdown->text = remaining > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
    else
      countdown->text = remaining > 0 ? "Close in " + std::to_string(seconds) : "";
  }
  if (closeLabel) closeLabel->text = CanClose() ? "Close" : std::to_string(seconds);
}

void HouseAdView::Close() {
  if (_ended || !CanClose()) return;
  End(remaining <= 0);
}

void HouseAdView::End(bool completed) {
  _ended = true;
  auto end = std::move(onEnd);
  Destroy(node());
  if (end) end(format == AdFormat::Rewarded && completed);
}

void HouseAdPresenterView::Present(AdFormat format, const std::string& unitId, float seconds,
                                   std::function<void(bool completed)> onEnd) {
  Node* layer = TopLayer();
  if (!layer) {
    // Nowhere to draw: the ad closes at once and pays nothing.
    if (onEnd) onEnd(false);
    return;
  }
  Node* root = UIBuild::Stretched("HouseAd", layer);
  root->SetAsLastSibling();
  UIBuild::Panel("Dim", root, {4000, 4000}, {}, kDim);
  Node* card = UIBuild::Panel("Card", root, {720, 460}, {}, kCard)->node();
  auto* view = root->AddComponent<HouseAdView>();
  view->format = format;
  view->remaining = seconds;
  view->onEnd = std::move(onEnd);
  bool rewarded = format == AdFormat::Rewarded;
  UIBuild::Label("Title", card, {660, 80}, {0, 150},
                 rewarded ? "Archer Keep Academy" : "Archer Keep: Siege Season", 44, kInk);
  UIBuild::Label("Body", card, {660, 120}, {0, 40},
                 rewarded ? "Sharpen your aim - watch to the end for free coins"
                          : "New stages every season. Defend the keep!",
                 30, kInk);
  UIBuild::Label("Unit", card, {660, 40}, {0, -40}, "House ad " + unitId, 20, kInk);
  view->countdown = UIBuild::Label("Countdown", card, {400, 60}, {0, -110}, "", 32, kInk);
  UIButton* close = UIBuild::Button("HouseAdClose", card, {160, 70}, {250, -170}, "", kClose);
  view->closeLabel = close->node()->Find("Label")->GetComponent<Text>();
  Ref<HouseAdView> ref(view);
  close->OnClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  view->remaining = seconds;
  if (view->countdown) view->countdown->text = "";
  if (view->closeLabel) view->closeLabel->text = view->CanClose() ? "Close" : "...";
}

void HouseAdPresenterView::Banner(const std::string& unitId, bool visible) {
  if (!visible) {
    if (_banner) Destroy(_banner.get());
    _banner = Ref<Node>();
    return;
  }
  if (_banner) return;
  Node* layer = TopLayer();
  if (!layer) return;
  // Across the bottom of the screen, whatever its width.
  Image* strip = UIBuild::Panel("HouseBanner", layer, {0, 60}, {}, kStrip);
  strip->raycastTarget = false;
  RectTransform* rt = strip->rectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetAnchoredPosition({0, 0});
  UIBuild::Label("Text", strip->node(), {1200, 50}, {}, "Archer Keep - house ad " + unitId, 24);
  _banner = Ref<Node>(strip->node());
}

}  // namespace ak

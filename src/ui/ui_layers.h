// UILayer: the layers of the screen, bottom to top, in one table. Everything that decides what is
// on top reads it: the canvases' drawing order, where pointer input and the back key go, and which
// layers the UI's input lock reaches.
//
// Input and the back key go to the topmost layer that is showing; a showing layer blocks input
// beneath it. Layers that share a canvas order are stacked inside that canvas in table order.
// The input lock (transitions, a click in flight, a tutorial's wait) reaches the game's own
// layers only: an ad is the advertising SDK's full-screen layer and answers even while the game's
// UI is locked, and the developer panel is a tool above everything.
#pragma once

#include <array>
#include <cstddef>

namespace ak {

enum class UILayer {
  Scene,            // the battlefield and the home march: world sprites under every canvas
  Screens,          // the current screen and its elements (coin counter, top bar)
  Popups,           // ordinary popups, each in its dimming holder
  CommonPopups,     // the confirmation and the notice
  Notices,          // floating notices; they never take input
  TutorialOverlay,  // the tutorial's dimming overlay with the lifted element and the pointer
  TutorialDialogs,  // confirmations and notices raised while a tutorial runs
  Ads,              // interstitials and rewarded videos (and the banner strip)
  DevPanel,         // the developer panel
};

struct UILayerInfo {
  UILayer layer;
  const char* name;  // the name of the layer's node
  int sortingOrder;  // canvas order; -1: not drawn by a canvas
  bool underInputLock;
};

inline constexpr std::array<UILayerInfo, 9> UILayers{{
    {UILayer::Scene, "Scene", -1, true},
    {UILayer::Screens, "Screens", 0, true},
    {UILayer::Popups, "Popups", 0, true},
    {UILayer::CommonPopups, "CommonPopups", 0, true},
    {UILayer::Notices, "Notices", 0, true},
    {UILayer::TutorialOverlay, "TutorialOverlay", 100, true},
    {UILayer::TutorialDialogs, "TutorialDialogs", 200, true},
    {UILayer::Ads, "Ads", 300, false},
    {UILayer::DevPanel, "DevPanel", 400, false},
}};

constexpr const UILayerInfo& LayerInfo(UILayer layer) {
  return UILayers[static_cast<size_t>(layer)];
}
constexpr bool IsAbove(UILayer a, UILayer b) {
  return static_cast<int>(a) > static_cast<int>(b);
}

// The table is indexed by the enumeration and lists it in order.
static_assert([] {
  for (size_t i = 0; i < UILayers.size(); ++i)
    if (static_cast<size_t>(UILayers[i].layer) != i) return false;
  for (size_t i = 1; i < UILayers.size(); ++i)
    if (UILayers[i].sortingOrder < UILayers[i - 1].sortingOrder) return false;
  return true;
}());

}  // namespace ak

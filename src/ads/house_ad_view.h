// HouseAdView: draws the desktop network's house ads on the ads layer, above everything of the
// game's own (ui_layers.h). An ad is a full-screen dimmed layer with a card in the game's style
// that shows the game's own content — a tip for the battle or the map, or the free-coin offer
// of a rewarded video: an interstitial whose close button works once its countdown ran out, or a
// rewarded video whose countdown must run to the end to pay — closing it before pays nothing.
// While it is up it owns the back key (a closable ad closes, otherwise the key is swallowed) and
// takes input even while the game's UI is locked. The countdown runs on real time, so a frozen
// game (time scale 0) still lets the player close. The banner is a strip along the bottom edge
// with a tip that changes now and then.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/system/ad_desktop_network.h"

namespace ak {

class Text;

// One piece of house content: a title, a line and a picture.
struct HouseAdContent {
  const char* titleKey;
  const char* bodyKey;
  const char* art;
  int artWidth;
  int artHeight;
};

// The house content the interstitials and the banner show in turn.
const HouseAdContent& HouseAdTip(int index);
int HouseAdTipCount();

class HouseAdView : public Component {
 public:
  AdFormat format = AdFormat::Interstitial;
  float remaining = 0;
  Ref<Text> countdown;
  Ref<Text> closeLabel;
  std::function<void(bool completed)> onEnd;

  // The close button: an interstitial only after its countdown, a rewarded video at any time.
  void Close();
  bool CanClose() const { return format == AdFormat::Rewarded || remaining <= 0; }

 protected:
  void Update() override;

 private:
  friend class HouseAdPresenterView;
  void Refresh();
  void End(bool completed);
  bool _ended = false;
};

// The banner strip: a tip, changed every `TipSeconds` of real time.
class HouseBannerView : public Component {
 public:
  static constexpr float TipSeconds = 12;
  Ref<Text> text;
  int tip = 0;

  void ShowTip(int index);

 protected:
  void Update() override;

 private:
  float _shown = 0;
};

// The presenter the desktop network draws through; it builds HouseAdView cards on the UI
// controller's ads layer.
class HouseAdPresenterView : public HouseAdPresenter {
 public:
  void Present(AdFormat format, const std::string& unitId, float seconds,
               std::function<void(bool completed)> onEnd) override;
  void Banner(const std::string& unitId, bool visible) override;

 private:
  Ref<Node> _banner;
  int _nextTip = 0;
};

}  // namespace ak

// HouseAdView: draws the desktop network's house ads over the UI. An ad is a full-screen dimmed
// layer with a card: an interstitial whose close button works once its countdown ran out, or a
// rewarded video whose countdown must run to the end to pay — closing it before pays nothing.
// The countdown runs on real time, so a frozen game (time scale 0) still lets the player close.
// The banner is a strip along the bottom edge.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/system/ad_desktop_network.h"

namespace ak {

class Text;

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
  void Refresh();
  void End(bool completed);
  bool _ended = false;
};

// The presenter the desktop network draws through; it builds HouseAdView cards under the UI
// controller's top layer.
class HouseAdPresenterView : public HouseAdPresenter {
 public:
  void Present(AdFormat format, const std::string& unitId, float seconds,
               std::function<void(bool completed)> onEnd) override;
  void Banner(const std::string& unitId, bool visible) override;

 private:
  Ref<Node> _banner;
};

}  // namespace ak

// RegisterHomeScreens: the templates of the screens between battles — "Screen/HomeScreen",
// "Element/TopElement", "Popup/LevelUpArrowPopup", "Popup/SkillPopup", and "Element/CoinElement"
// when nothing has registered the coin counter yet — on the current engine. Call it once per
// engine, after RegisterUIFrameworkTemplates. The pictures come from UIArt.
#pragma once

#include <vector>

namespace ak {

void RegisterHomeScreens();

// A picture and the pixel size it is drawn at.
struct ArtAtSize {
  const char* name;
  float width;
  float height;
};

// The home screen's pictures at the size they are drawn on a screen of `width` x `height` pixels,
// so that they can be made before the screen first shows.
std::vector<ArtAtSize> HomeScreenArt(float width, float height);

}  // namespace ak

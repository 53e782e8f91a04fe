// RegisterHomeScreens: the templates of the screens between battles — "Screen/HomeScreen",
// "Element/TopElement", "Popup/LevelUpArrowPopup", "Popup/SkillPopup", and "Element/CoinElement"
// when nothing has registered the coin counter yet — on the current engine. Call it once per
// engine, after RegisterUIFrameworkTemplates. The pictures come from UIArt.
#pragma once

namespace ak {

void RegisterHomeScreens();

}  // namespace ak

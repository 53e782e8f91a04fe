// RegisterMapScreens: the templates of the map and its popups — "Screen/MapScreen" (the scroll
// view with the 69 stage cells built by the stage builder from the loaded content, the back and
// buy-archer buttons), its cell "Map/LevelCell", "Popup/RatePopup" and "Popup/SharePopup" — on
// the current engine. Call it once per engine, after RegisterUIFrameworkTemplates and after the
// content is loaded. The pictures come from UIArt.
#pragma once

namespace ak {

inline constexpr const char* MapCellTemplate = "Map/LevelCell";

void RegisterMapScreens();

}  // namespace ak

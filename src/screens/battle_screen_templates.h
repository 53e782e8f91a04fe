// RegisterBattleScreens: the templates of the battle's screens and popups — "Screen/PlayScreen",
// "Screen/MapScreen", "Popup/WinPopup", "Popup/LosePopup", "Popup/IncreaseCoinPopup",
// "Popup/SettingPopup", and "Element/CoinElement" when nothing has registered the coin counter
// yet — on the current engine, and the battle's hooks pointed at them (BattleLink::InstallHooks).
// Call it once per engine, after RegisterUIFrameworkTemplates. The looks are plain: solid
// colours, text and named placeholder pictures.
#pragma once

namespace ak {

void RegisterBattleScreens();

}  // namespace ak

// RegisterBattleScreens: the templates of the battle's screen and popups — "Screen/PlayScreen",
// "Popup/WinPopup", "Popup/LosePopup", "Popup/IncreaseCoinPopup", "Popup/SettingPopup", and
// "Element/CoinElement" when nothing has registered the coin counter yet — on the current
// engine, and the battle's hooks pointed at them (BattleLink::InstallHooks). Call it once per
// engine, after RegisterUIFrameworkTemplates. The map screen the battle returns to comes with
// RegisterMapScreens.
#pragma once

namespace ak {

void RegisterBattleScreens();

}  // namespace ak

// The battle's two scenes, registered by RegisterBattleContent (battle_templates.h).
#pragma once

#include <memory>

#include "definitions/game_content.h"

namespace ak {

// "Gameplay": camera, field ("Background"), tower with three archers (inactive until Play),
// and the Gameplay object with its spawn point, arrow, archer and skill lists. "Home": camera,
// backdrop and the HomeController's march of every enemy kind.
void RegisterBattleScenes(std::shared_ptr<const GameContent> content);

}  // namespace ak

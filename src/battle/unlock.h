// Unlock: a stage cell. It carries the stage's whole battle definition (number, enemy groups,
// hit-point and speed factors, background) from the map to the play screen to the battle.
#pragma once

#include <vector>

#include "battle/enemy.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"

namespace ak {

class Node;

// The cell's look on the map (UpdateUI, which shows `unLock` or `levelLock` from the profile, and
// playLevel, which starts the battle from the cell's play button) belongs to the map screen and
// arrives with it; until then a cell is its battle definition plus the references that look needs.
class Unlock : public Component {
 public:
  std::vector<Enemy> listEnemy;  // enemy groups, in the order of the builder's rows
  float hpMaxFactor = 1;         // multiplier of every enemy's hit points
  float speedMoveFactor = 1;     // multiplier of every enemy's walk (and starting animation) speed
  Ref<Node> unLock;              // shown when the stage is playable; holds the play button
  Ref<Node> levelLock;           // shown when the stage is locked
  SpritePtr backGround;          // battlefield background
  int numberlevel = 0;           // stage number, 1 to 69
  Ref<Text> TextNumber;          // shows the stage number on an unlocked cell
};

}  // namespace ak

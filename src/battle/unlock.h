// Unlock: a stage cell. It carries the stage's whole battle definition (number, enemy groups,
// hit-point and speed factors, background) from the map to the play screen to the battle.
#pragma once

#include <vector>

#include "definitions/enemy.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"

namespace ak {

class Node;

// On the map a cell shows `unLock` (with its number) or `levelLock` from the profile, and on a
// stage already cleared its `cleared` mark; its play button starts the battle through the play
// screen.
class Unlock : public Component {
 public:
  // Locked or unlocked look from the profile: unlocked when the stage is at most the highest
  // cleared stage + 1, marked cleared when it is at most that stage. Called for every cell each
  // time the map is shown.
  void UpdateUI();
  // The play button: an unlocked cell switches to the play screen with itself as the only
  // argument; a locked one ignores the press.
  void playLevel();

  std::vector<Enemy> listEnemy;  // enemy groups, in the order of the builder's rows
  float hpMaxFactor = 1;         // multiplier of every enemy's hit points
  float speedMoveFactor = 1;     // multiplier of every enemy's walk (and starting animation) speed
  Ref<Node> unLock;              // shown when the stage is playable; holds the play button
  Ref<Node> levelLock;           // shown when the stage is locked
  Ref<Node> cleared;             // shown when the stage has been won (optional)
  SpritePtr backGround;          // battlefield background
  int numberlevel = 0;           // stage number, 1 to 69
  Ref<Text> TextNumber;          // shows the stage number on an unlocked cell
};

}  // namespace ak

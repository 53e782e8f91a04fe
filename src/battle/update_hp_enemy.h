// UpdateHPEnemy: the health bar on a child of an enemy. It draws just above the enemy's sprite
// and shows a fraction of its full length through updateHP.
#pragma once

#include "platform/core/component.h"

namespace ak {

class UpdateHPEnemy : public Component {
 public:
  float timeShowHp = 1;  // kept for the template; nothing reads it
  float saveScaleX = 1;  // the bar's full horizontal scale, taken at start

  // The bar at `pre` of its full length; a negative fraction shows none.
  void updateHP(float pre);

 protected:
  void Start() override;

 private:
  // Takes the full length once: at start, or at an earlier first update (a hit can land before
  // the bar's first frame), so a shortened bar never becomes the new full length.
  void SaveScale();

  bool _saved = false;
};

}  // namespace ak

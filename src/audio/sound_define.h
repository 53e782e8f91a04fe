// SoundDefine: the keys of the game's sounds, each spelled as its name. The clip behind each key
// is content (the audio manager's sound table).
#pragma once

namespace ak {

struct SoundDefine {
  static constexpr const char Click[] = "Click";              // every UIButton press
  static constexpr const char Shoot[] = "Shoot";              // an archer's shot
  static constexpr const char LightSkill[] = "LightSkill";    // the lighting skill's effect
  static constexpr const char IceSkill[] = "IceSkill";        // the ice skill's effect
  static constexpr const char BombSkill[] = "BombSkill";      // the boom skill's effect
  static constexpr const char EnemyAttack[] = "EnemyAttack";  // an enemy strikes the tower
  static constexpr const char Buy[] = "Buy";                  // a purchase with coins
  static constexpr const char Hit[] = "Hit";                  // defined; nothing plays it yet
  static constexpr const char Lose[] = "Lose";                // the lose popup
  static constexpr const char Win[] = "Win";                  // the win popup
};

}  // namespace ak

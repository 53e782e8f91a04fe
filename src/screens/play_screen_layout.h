// PlayScreenLayout: where the play screen's controls sit. The canvas is 720 units high at every
// screen shape from 4:3 to 20:9, so each control is pinned to a point of the screen's edge (its
// anchor, 0..1 across and up) and placed by its centre's offset from that point. The battle's
// view keeps the tower at the screen's right edge up to 16:9 and further left of it on wider
// screens (BattleView), so the skill buttons, stacked at the right edge, stand over the tower's
// body or the ground behind it: clear of the lanes, whose enemies strike at the tower's front,
// and below its top, where the archers stand. The bottom 60 units are the banner's. A new control
// takes a slot of this table, clear of the others.
#pragma once

#include "platform/core/math.h"

namespace ak {

struct PlayControl {
  const char* name;
  Vec2 anchor;
  Vec2 offset;
  Vec2 size;
};

namespace PlayScreenLayout {

inline constexpr Vec2 TopLeft{0, 1}, TopCentre{0.5f, 1}, TopRight{1, 1}, BottomRight{1, 0};

inline constexpr PlayControl HpBar{"HpBar", TopLeft, {200, -40}, {320, 28}};
// The counters sit on plates of their own, readable over any sky.
inline constexpr PlayControl KillPlate{"KillPlate", TopCentre, {0, -40}, {200, 56}};
inline constexpr PlayControl KillText{"KillText", TopCentre, {0, -40}, {180, 50}};
inline constexpr PlayControl CoinPlate{"CoinPlate", TopRight, {-260, -40}, {248, 56}};
inline constexpr PlayControl CoinIcon{"CoinIcon", TopRight, {-350, -40}, {44, 44}};
inline constexpr PlayControl Money{"Money", TopRight, {-230, -40}, {180, 50}};
inline constexpr PlayControl Pause{"PauseButton", TopRight, {-60, -40}, {80, 64}};
// Free, under the pause button, for a game-speed control.
inline constexpr PlayControl Speed{"SpeedButton", TopRight, {-60, -120}, {80, 64}};
// Ice, boom and lighting, top to bottom, the lowest just above the banner.
inline constexpr PlayControl Skills[3] = {
    {"SkillIce", BottomRight, {-62, 344}, {100, 100}},
    {"SkillBoom", BottomRight, {-62, 232}, {100, 100}},
    {"SkillLighting", BottomRight, {-62, 120}, {100, 100}},
};

}  // namespace PlayScreenLayout
}  // namespace ak

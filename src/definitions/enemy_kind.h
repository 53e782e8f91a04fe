// EnemyKind: the content values of one kind of enemy, read from the content files, and
// EnemyTemplate, the handle through which stage definitions and spawns name a kind.
#pragma once

#include <memory>
#include <string>

#include "definitions/type_attack.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace ak {

// One animation clip as content gives it: `frames` pictures shown `frameDuration` seconds each
// at animation speed 1. Its length sets the rate of whatever the clip's end triggers (a strike
// for an attack clip, an arrow for a shot clip).
struct ClipTiming {
  int frames = 1;
  float frameDuration = 0.1f;

  float length() const { return static_cast<float>(frames) * frameDuration; }
};

struct EnemyKind {
  std::string name{};    // the content key, e.g. "goblin"
  std::string prefab{};  // resource path of the kind's template, "Enemy/<name>"
  float speedMove = 1;   // world units per second along x; positive walks towards the tower
  float hpMax = 1;       // hit points before the stage's factor
  float dame = 0;        // damage of one strike on the tower (a magic attacker never strikes)
  int bonus = 0;         // coins paid when the death animation ends
  Color colorGetHit{1, 0.5f, 0.5f, 1};  // tint while frozen after a hit
  Color colorNormal = Color::White();   // tint otherwise
  TypeAttack typeAttack = TypeAttack::normal;
  // The kind's picture. Frame n (from 1) of a clip uses the art "<sprite name>_<clip>_<n>"
  // ("enemy/goblin_walk_1", "enemy/goblin_attack_3", "enemy/goblin_die_5") at the same size.
  SpritePtr sprite{};
  ClipTiming walk{};
  ClipTiming attack{};  // one strike per completed clip
  ClipTiming die{};     // the bonus is paid when it ends
};

// Kinds are shared, immutable content: every stage group and scheduled spawn of a kind points at
// the same record, which stays valid as long as any of them holds it.
using EnemyTemplate = std::shared_ptr<const EnemyKind>;

}  // namespace ak

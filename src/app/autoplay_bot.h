// AutoplayBot: the simulator's player. It acts only through what the play screen uses — the
// battle's aim relay (UpdateTouch with screen points), SpeedUp on the finger going down, and
// PlaySkill with the skill buttons' recharge rule — and reads only what a player sees on the
// field. `hold` keeps the finger down and drags it onto the enemy nearest the tower (a little
// ahead of a walking one), and fires each ready skill where it catches the most enemies;
// `idle` never touches the screen, so the archers shoot at the battle's starting aim point.
// `human` plays like a person: it looks at the field every reaction time and puts the finger on
// where the front enemy is then (no lead), off by a drawn aim error; it lifts the finger now and
// then, and notices a recharged skill only after a while. Its draws come from its own generator,
// seeded from the run's seed, so a seed replays the same battle and the spawns are the same as
// for the other bots.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "definitions/game_content.h"
#include "definitions/skill.h"
#include "platform/core/math.h"

namespace ak {

class EnemyController;
class Gameplay;

enum class BotKind { hold, idle, human };

// The human bot's limits, in real seconds and world units (the field is about 18 units wide; on a
// phone's 13 cm of width one unit is about 7 mm). Where the defaults come from:
// - reaction: choosing one target among several and moving the finger there takes a person about
//   0.3-0.4 s (a choice reaction, slower than the 0.2-0.25 s of a simple one); 0.35 s on average,
//   spread 0.08 s, never under 0.15 s.
// - aimError: a fingertip is about 10 mm across and a touch on a still target scatters about
//   2 mm; on a walking target under the thumb it is more: 0.3 units (about 2 mm) on each axis.
// - holdSeconds / gapSeconds: players keep the finger down for a few seconds and lift it to
//   re-aim or rest; 5 s down and 0.5 s up on average (drawn from exponential spreads).
// - skillDelay: a recharged button is noticed between aims; 1.5 s on average.
struct HumanLimits {
  float reaction = 0.35f;
  float reactionSpread = 0.08f;
  float aimError = 0.3f;
  float holdSeconds = 5.0f;
  float gapSeconds = 0.5f;
  float skillDelay = 1.5f;
};

class AutoplayBot {
 public:
  AutoplayBot(BotKind kind, const GameContent& content, uint32_t seed = 0, HumanLimits human = {});

  // Right after Gameplay.Play: the finger goes down, the skill buttons start their recharge.
  void Begin(Gameplay& gameplay);
  // Once before every frame.
  void Tick(Gameplay& gameplay);

  BotKind kind() const { return _kind; }

 private:
  struct SkillButton {
    Skill skill = Skill::ice;
    float maxTime = 0;   // the profile's recharge for the skill
    float curTime = 0;   // recharge left; ready at 0 or below
    float radius = 0;    // the area's, to judge where it catches most
    float noticeIn = 0;  // human: real seconds after it is ready before the player sees it
  };

  // Live enemies the archers can reach: on the field and not yet dying.
  std::vector<EnemyController*> Targets() const;
  // Where an arrow from `from` meets `enemy`, allowing for its walk while the arrow flies.
  Vec3 Lead(const EnemyController& enemy, Vec3 from) const;
  void Aim(Gameplay& gameplay, Vec3 world) const;
  void UseSkills(Gameplay& gameplay, const std::vector<EnemyController*>& targets);
  void HumanTick(Gameplay& gameplay, const std::vector<EnemyController*>& targets);

  // The human bot's draws: uniform in [0, 1), normal, exponential with a mean. Our own mapping
  // from generator words, so a seed gives the same run on every standard library.
  float Uniform();
  float Normal(float mean, float spread);
  float Exponential(float mean);

  BotKind _kind;
  HumanLimits _human;
  std::mt19937 _random;
  float _nextLook = 0;   // real seconds until the human looks at the field again
  float _fingerFor = 0;  // real seconds until the finger goes up (down) again
  bool _fingerDown = false;
  float _arrowSpeed;
  float _fieldLeft = 0;  // world x of the view's left edge, set at Begin
  std::vector<SkillButton> _buttons;
  std::vector<SkillContent> _skillValues;
};

}  // namespace ak

// AutoplayBot: the simulator's player. It acts only through what the play screen uses — the
// battle's aim relay (UpdateTouch with screen points), SpeedUp on the finger going down, and
// PlaySkill with the skill buttons' recharge rule — and reads only what a player sees on the
// field. `hold` keeps the finger down and drags it onto the enemy nearest the tower (a little
// ahead of a walking one), and fires each ready skill where it catches the most enemies;
// `idle` never touches the screen, so the archers shoot at the battle's starting aim point.
#pragma once

#include <vector>

#include "definitions/game_content.h"
#include "definitions/skill.h"
#include "platform/core/math.h"

namespace ak {

class EnemyController;
class Gameplay;

enum class BotKind { hold, idle };

class AutoplayBot {
 public:
  AutoplayBot(BotKind kind, const GameContent& content);

  // Right after Gameplay.Play: the finger goes down, the skill buttons start their recharge.
  void Begin(Gameplay& gameplay);
  // Once before every frame.
  void Tick(Gameplay& gameplay);

  BotKind kind() const { return _kind; }

 private:
  struct SkillButton {
    Skill skill = Skill::ice;
    float maxTime = 0;  // the profile's recharge for the skill
    float curTime = 0;  // recharge left; ready at 0 or below
    float radius = 0;   // the area's, to judge where it catches most
  };

  // Live enemies the archers can reach: on the field and not yet dying.
  std::vector<EnemyController*> Targets() const;
  // Where an arrow from `from` meets `enemy`, allowing for its walk while the arrow flies.
  Vec3 Lead(const EnemyController& enemy, Vec3 from) const;
  void Aim(Gameplay& gameplay, Vec3 world) const;
  void UseSkills(Gameplay& gameplay, const std::vector<EnemyController*>& targets);

  BotKind _kind;
  float _arrowSpeed;
  float _fieldLeft = 0;  // world x of the view's left edge, set at Begin
  std::vector<SkillButton> _buttons;
  std::vector<SkillContent> _skillValues;
};

}  // namespace ak

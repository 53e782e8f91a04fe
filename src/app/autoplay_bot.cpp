// AutoplayBot: targeting, the held finger and the skill buttons.
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "battle/player_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "progression/user_data_service.h"

namespace ak {

namespace {

// Turns the state of the field into touches and skill presses, frame by frame. Begin records the
// view's left edge and fills the buttons, so it must run before the first Tick. Tick runs the
// recharges down, then either fires skills and aims ahead of the front enemy itself, or hands over
// to HumanTick, which waits on its own timers first. Both ways share UseSkills and move the
// battle's aim through Aim. The draws come from one generator in a fixed order, so adding,
// dropping or moving one changes what a seed replays.
constexpr float kShortestLook = 0.15f;  // no one re-aims faster than this

const EnemyController* Nearest(const std::vector<EnemyController*>& targets) {
  // front() needs a non-empty list, so both callers return first when there are no targets. The
  // greatest x is nearest the tower.
  const EnemyController* nearest = targets.front();
  for (const EnemyController* enemy : targets)
    if (enemy->node()->position().x > nearest->node()->position().x) nearest = enemy;
  return nearest;
}

}  // namespace

AutoplayBot::AutoplayBot(BotKind kind, const GameContent& content, uint32_t seed, HumanLimits human)
    : _kind(kind),
      _human(human),
      _random(seed),
      _arrowSpeed(content.arrowSpeed),
      _skillValues(content.skillValues) {}

float AutoplayBot::Uniform() {
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1. A word of
  // 2^31 gives 2^23 / 2^24 = 0.5.
  return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

float AutoplayBot::Normal(float mean, float spread) {
  // Box-Muller; 1 - u keeps the logarithm finite.
  const float u = 1.0f - Uniform(), v = Uniform();
  return mean + spread * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

float AutoplayBot::Exponential(float mean) {
  // Inverts the exponential distribution: a mean of 5 and a draw of 0.5 give -5 * ln 0.5, about
  // 3.47.
  return -mean * std::log(1.0f - Uniform());
}

void AutoplayBot::Begin(Gameplay& gameplay) {
  _buttons.clear();
  if (Camera* camera = Camera::main()) _fieldLeft = camera->ScreenToWorldPoint({0, 0, 0}).x;
  if (_kind == BotKind::idle) return;
  // The finger goes down where the battle aims at the start.
  gameplay.UpdateTouch(
      Camera::main() ? Camera::main()->WorldToScreenPoint(gameplay.currentTouchPosition) : Vec3{});
  gameplay.SpeedUp();
  UserDataService& profile = UserDataService::Instance();
  for (const SkillContent& values : _skillValues) {
    if (!profile.IsUnlockSkill(values.skill)) continue;
    float recharge = profile.GetSkillCoolDownTime(values.skill);
    // Like the skill buttons: every unlocked skill starts a battle with a full recharge to run.
    _buttons.push_back({values.skill, recharge, recharge, values.radius, 0});
  }
  if (_kind != BotKind::human) return;
  _fingerDown = true;
  _fingerFor = Exponential(_human.holdSeconds);
  _nextLook = std::max(kShortestLook, Normal(_human.reaction, _human.reactionSpread));
  for (SkillButton& button : _buttons) button.noticeIn = Exponential(_human.skillDelay);
}

std::vector<EnemyController*> AutoplayBot::Targets() const {
  std::vector<EnemyController*> out;
  EnemyRoster* roster = Engine::Current().FindSystem<EnemyRoster>();
  if (!roster) return out;
  for (EnemyController* enemy : roster->live()) {
    if (enemy->isDie) continue;
    if (enemy->node()->position().x < _fieldLeft) continue;  // not on screen yet
    out.push_back(enemy);
  }
  return out;
}

Vec3 AutoplayBot::Lead(const EnemyController& enemy, Vec3 from) const {
  Vec3 at = enemy.node()->position();
  const bool walking = enemy.canMove && !enemy.isAttack && !enemy.isDie;
  if (!walking || _arrowSpeed <= 0) return at;
  const float vx = enemy.speedMove * enemy.speedFactor;
  Vec3 aim = at;
  // Each round restarts from the enemy's present place, so the estimates converge instead of
  // adding up. With the enemy at x 0 walking at 1, the archer at x 10 and arrows at 10, aim.x goes
  // 1, 0.9, 0.91; the exact answer is about 0.909.
  for (int i = 0; i < 3; ++i) {  // a few rounds settle the meeting point
    float flight = (aim - from).Length() / _arrowSpeed;
    aim = {at.x + vx * flight, at.y, 0};
  }
  return aim;
}

void AutoplayBot::Aim(Gameplay& gameplay, Vec3 world) const {
  if (Camera* camera = Camera::main()) gameplay.UpdateTouch(camera->WorldToScreenPoint(world));
}

void AutoplayBot::Tick(Gameplay& gameplay) {
  if (_kind == BotKind::idle) return;
  std::vector<EnemyController*> targets = Targets();
  for (SkillButton& button : _buttons)
    if (button.curTime > 0) button.curTime -= Time::deltaTime();
  if (_kind == BotKind::human) {
    HumanTick(gameplay, targets);
    return;
  }
  if (targets.empty()) return;

  // Skills go first because each one moves the touch to its own target; the Aim at the end puts it
  // back on the front enemy.
  UseSkills(gameplay, targets);

  const EnemyController* nearest = Nearest(targets);
  Vec3 from = gameplay.currentTouchPosition;
  if (!gameplay.players.empty() && gameplay.players.front() && gameplay.players.front()->pointShoot)
    from = gameplay.players.front()->pointShoot->position();
  Aim(gameplay, Lead(*nearest, from));
}

void AutoplayBot::HumanTick(Gameplay& gameplay, const std::vector<EnemyController*>& targets) {
  // Real time: a person's pace does not follow the game's speed.
  const float dt = Time::unscaledDeltaTime();
  // This delay starts once the recharge, which Tick runs on game time, is spent.
  for (SkillButton& button : _buttons)
    if (button.curTime <= 0 && button.noticeIn > 0) button.noticeIn -= dt;
  _fingerFor -= dt;
  if (_fingerFor <= 0) {
    _fingerDown = !_fingerDown;
    _fingerFor = Exponential(_fingerDown ? _human.holdSeconds : _human.gapSeconds);
    if (!_fingerDown) gameplay.SlowDown();
  }
  _nextLook -= dt;
  // With no targets the timer stays at or below zero, so the first frame that has one triggers a
  // look at once. Skills are used on a look even while the finger is up; only the aiming below
  // needs it down.
  if (_nextLook > 0 || targets.empty()) return;
  _nextLook = std::max(kShortestLook, Normal(_human.reaction, _human.reactionSpread));
  UseSkills(gameplay, targets);
  if (!_fingerDown) return;
  // The finger goes where the front enemy is now; the arrows find it there or miss.
  Vec3 at = Nearest(targets)->node()->position();
  Aim(gameplay, {at.x + Normal(0, _human.aimError), at.y + Normal(0, _human.aimError), 0});
  gameplay.SpeedUp();
}

void AutoplayBot::UseSkills(Gameplay& gameplay, const std::vector<EnemyController*>& targets) {
  const bool human = _kind == BotKind::human;
  for (SkillButton& button : _buttons) {
    if (button.curTime > 0) continue;
    if (human && button.noticeIn > 0) continue;
    // The enemy whose surroundings hold the most enemies; ties go to the one nearer the tower.
    Vec3 best;
    int bestCount = 0;
    for (const EnemyController* centre : targets) {
      Vec3 c = centre->node()->position();
      if (button.skill == Skill::ice && c.y > Gameplay::IceMaxY) c.y = Gameplay::IceMaxY;
      int count = 0;
      for (const EnemyController* other : targets)
        if ((other->node()->position() - c).Length() <= button.radius) ++count;
      if (count > bestCount || (count == bestCount && c.x > best.x)) {
        best = c;
        bestCount = count;
      }
    }
    // A centre normally counts itself, but an ice centre lowered to IceMaxY can end up farther
    // than the radius from every enemy. Then the skill stays ready for a later call.
    if (bestCount == 0) continue;
    if (human) {
      best = {best.x + Normal(0, _human.aimError), best.y + Normal(0, _human.aimError), 0};
      if (button.skill == Skill::ice) best.y = std::min(best.y, Gameplay::IceMaxY);
    }
    Aim(gameplay, best);
    // A refused skill keeps its spent timers, so it is tried again on the next call.
    if (!gameplay.PlaySkill(button.skill)) continue;
    button.curTime = button.maxTime;
    if (human) button.noticeIn = Exponential(_human.skillDelay);
  }
}

}  // namespace ak

// PlayerController: aim, pace and the shot.
#include "battle/player_controller.h"

#include <cmath>

#include "audio/sound_define.h"
#include "battle/arrow_controller.h"
#include "battle/battle_sound.h"
#include "battle/gameplay.h"

namespace ak {

void PlayerController::Awake() {
  // Taken here rather than at Start: the battle activates the extra archers and the player may
  // press in that same frame, and a SpeedUp before Start must not become the pace to return to.
  _originalSpeed = speed;
}

void PlayerController::Start() {
  ApplySpeed();
}

void PlayerController::ApplySpeed() {
  if (animator) animator->speed = speed * baseSpeed;
}

void PlayerController::UpdateTouch(Vec3 p) {
  if (!node()->activeInHierarchy() || !pointShoot) return;
  direction = pointShoot->position() - p;
  float angle = std::atan2(direction.y, direction.x);
  pointShoot->SetEulerAngles({0, 0, angle * 57.29578f + 90});
}

void PlayerController::SpeedUp() {
  speed = _originalSpeed * HoldSpeedFactor;
  ApplySpeed();
}

void PlayerController::SlowDown() {
  speed = _originalSpeed;
  ApplySpeed();
}

void PlayerController::attack() {
  if (ShootSound) BattleSound::Play(SoundDefine::Shoot);
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || !pointShoot) return;
  ArrowController* arrow = gameplay->GetArrow();
  if (!arrow) return;
  Node* node = arrow->node();
  node->SetEulerAngles(pointShoot->eulerAngles());
  node->SetPosition(pointShoot->position());
  node->SetActive(true);
}

}  // namespace ak

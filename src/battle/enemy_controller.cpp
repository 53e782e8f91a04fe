// EnemyController: walking, reaching the tower, hits, freezes and the lighting blink.
#include "battle/enemy_controller.h"

#include <algorithm>

#include "battle/update_hp_enemy.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"

namespace ak {

void EnemyRoster::Remove(EnemyController* enemy) {
  auto it = std::find(_live.begin(), _live.end(), enemy);
  if (it != _live.end()) _live.erase(it);  // in order: the first-come enemy stays first
}

void EnemyController::OnEnable() {
  Engine::Current().GetSystem<EnemyRoster>().Add(this);
}

void EnemyController::OnDisable() {
  if (Engine* engine = Engine::TryCurrent())
    if (auto* roster = engine->FindSystem<EnemyRoster>()) roster->Remove(this);
}

void EnemyController::Begin() {
  if (_begun) return;
  _begun = true;
  hp = hpMax * hpMaxFactor;
  Animator* animator = GetComponent<Animator>();
  if (!animator && node()->childCount() > 0) {
    for (int i = 0; i < node()->childCount() && !animator; ++i)
      animator = node()->GetChild(i)->GetComponent<Animator>();
  }
  ani = animator;
  hpBar = node()->GetComponentInChildren<UpdateHPEnemy>(true);
  if (ani) ani->speed = speedFactor;
  canMove = true;
  isDie = false;
}

void EnemyController::Start() {
  Begin();
}

void EnemyController::Update() {
  if (!canMove || isAttack || isDie) return;
  Vec3 p = node()->position();
  node()->SetPosition({p.x + speedMove * Time::deltaTime() * speedFactor, p.y, 0});
}

void EnemyController::OnTriggerEnter2D(Collider2D* other) {
  if (other->node()->name() != TowerName) return;
  Begin();
  isAttack = true;
  if (ani) ani->SetBool(AttackParameter, true);
}

void EnemyController::takeHit(float damage, float timeStop) {
  Begin();
  hp -= damage;
  const float full = hpMax * hpMaxFactor;
  if (hpBar) hpBar->updateHP(full > 0 ? hp / full : 0);
  // Only the hit that kills starts the death: a second blow landing in the same step must not
  // set the trigger again, or the death could play (and pay) twice.
  if (hp <= 0 && !isDie) {
    if (auto* collider = GetComponent<Collider2D>()) collider->SetEnabled(false);
    isDie = true;
    if (ani) ani->SetTrigger(DieParameter);
  }
  StartRoutine(Freeze(timeStop));
}

Routine EnemyController::Freeze(float timeStop) {
  // A hit during a freeze neither extends nor restarts it.
  if (!canMove) co_return;
  canMove = false;
  if (SpriteRenderer) SpriteRenderer->color = colorGetHit;
  if (ani) ani->speed = 0;
  co_await WaitSeconds{timeStop};
  canMove = true;
  // Back to 1, not to the stage's factor: after its first freeze an enemy animates (and so
  // strikes) at the normal pace while it keeps walking at the stage's speed.
  if (ani) ani->speed = 1;
  if (SpriteRenderer) SpriteRenderer->color = colorNormal;
}

void EnemyController::hitLighting(float time) {
  StartRoutine(Lighting(time));
}

Routine EnemyController::Lighting(float time) {
  Show(false);
  co_await WaitSeconds{time};
  Show(true);
}

void EnemyController::Show(bool shown) {
  if (SpriteRenderer) SpriteRenderer->SetEnabled(shown);
  if (auto* bar = hpBar ? hpBar->GetComponent<ak::SpriteRenderer>() : nullptr)
    bar->SetEnabled(shown);
}

}  // namespace ak

// The battle's templates: enemies, arrows, tower, archer, skill areas and effects.
#include "battle/battle_templates.h"

#include <memory>
#include <vector>

#include "battle/arrow_controller.h"
#include "battle/battle_layers.h"
#include "battle/battle_layout.h"
#include "battle/battle_scenes.h"
#include "battle/destroy_obj_with_time.h"
#include "battle/enemy_attack.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_die.h"
#include "battle/player_attack.h"
#include "battle/player_controller.h"
#include "battle/skill_handler.h"
#include "battle/tower.h"
#include "battle/update_hp_enemy.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/log.h"

namespace ak {

// A value outside the three cases falls through to "skill" and its number, so 7 would give
// "skill7" and its paths still differ from the others.
std::string BattleTemplates::SkillName(Skill skill) {
  switch (skill) {
    case Skill::ice:
      return "ice";
    case Skill::boom:
      return "boom";
    case Skill::lighting:
      return "lighting";
  }
  return "skill" + std::to_string(static_cast<int>(skill));
}

std::string BattleTemplates::ArrowPath(int level) {
  return "Arrow/" + std::to_string(level);
}

std::string BattleTemplates::SkillPath(Skill skill) {
  return "Skill/" + SkillName(skill);
}

// For ice this gives "Effect/ice", apart from IceOnEnemyPath, so the area's effect and the one on
// a frozen enemy don't replace each other.
std::string BattleTemplates::EffectPath(Skill skill) {
  return "Effect/" + SkillName(skill);
}

namespace {

using ContentPtr = std::shared_ptr<const GameContent>;

// Frame n (from 1) of `clip` is the art "<art>_<clip>_<n>", each the size of `size`.
AnimationClipPtr Frames(const std::string& art, const std::string& clip, const ClipTiming& timing,
                        int width, int height) {
  std::vector<SpritePtr> sprites;
  // The end is inclusive: 3 frames of "walk" give "_walk_1" to "_walk_3", and a count of 0 leaves
  // the list empty.
  for (int n = 1; n <= timing.frames; ++n)
    sprites.push_back(Sprite::Create(art + "_" + clip + "_" + std::to_string(n), width, height));
  return AnimationClip::Uniform(clip, sprites, timing.frameDuration);
}

// A refused definition is logged here and comes back as null; the callers still register their
// templates, so the log is where a broken graph shows.
AnimatorControllerPtr Checked(const AnimatorControllerDef& def) {
  std::string error;
  AnimatorControllerPtr controller = AnimatorController::Create(def, &error);
  if (!controller) Log::Error(error);
  return controller;
}

// Walk until "attack", then strike at the end of every attack animation; "die" from anywhere
// plays the death once, and leaving it (into "dead") pays and removes the enemy.
AnimatorControllerPtr EnemyController_(const EnemyKind& kind) {
  // Without a sprite the art falls back to "enemy/" plus the kind's name, in frames of 100 by 100
  // pixels.
  const std::string art = kind.sprite ? kind.sprite->name : "enemy/" + kind.name;
  const int w = kind.sprite ? kind.sprite->width : 100;
  const int h = kind.sprite ? kind.sprite->height : 100;
  // This behaviour is made once for the kind, not per enemy, so it holds only the attack type; the
  // striking enemy is looked up from the animator at each exit.
  auto attack = std::make_shared<EnemyAttack>();
  attack->typeAttack = kind.typeAttack;
  AnimatorControllerDef def;
  def.name = kind.name;
  def.parameters = {
      {.name = EnemyController::AttackParameter},
      {.name = EnemyController::DieParameter, .type = AnimatorParameterType::Trigger}};
  // The attack state leads back into itself at exit time 1, and that self-transition is what
  // brings EnemyAttack its exit call after a full swing. "dead" has no clip; it gives "die" a
  // state to leave for, without which EnemyDie, which works on the exit, would not run.
  def.states = {
      {.name = "walk",
       .clip = Frames(art, "walk", kind.walk, w, h),
       .transitions = {{.to = "attack",
                        .conditions = {{.parameter = EnemyController::AttackParameter}}}}},
      {.name = "attack",
       .clip = Frames(art, "attack", kind.attack, w, h),
       .behaviours = {attack},
       .transitions = {{.to = "attack", .hasExitTime = true, .exitTime = 1}}},
      {.name = "die",
       .clip = Frames(art, "die", kind.die, w, h),
       .loop = false,
       .behaviours = {std::make_shared<EnemyDie>()},
       .transitions = {{.to = "dead", .hasExitTime = true, .exitTime = 1}}},
      {.name = "dead"},
  };
  def.anyStateTransitions = {
      {.to = "die", .conditions = {{.parameter = EnemyController::DieParameter}}}};
  return Checked(def);
}

// The controller is built once, at registration, and shared by the enemies of the kind. The kind
// must not be null, as it is dereferenced at once; RegisterBattleContent skips null entries.
void RegisterEnemy(Resources& resources, const EnemyTemplate& kind) {
  AnimatorControllerPtr controller = EnemyController_(*kind);
  resources.RegisterPrefab(kind->prefab, [kind, controller](Node* parent) {
    Node* node = Node::Create(kind->name, parent);
    node->SetTag(EnemyController::EnemyTag);
    auto* renderer = node->AddComponent<SpriteRenderer>();
    auto* animator = node->AddComponent<Animator>();
    animator->SetController(controller);
    // This size drives both the collider and the height of the health bar; a kind without a sprite
    // counts as 1 by 1 world unit.
    Vec2 size = kind->sprite ? kind->sprite->worldSize() : Vec2{1, 1};
    auto* box = node->AddComponent<BoxCollider2D>();
    box->size = size * BattleLayout::EnemyColliderShare;
    box->SetLayer(BattleLayers::Enemy);
    auto* enemy = node->AddComponent<EnemyController>();
    // Only the base values are set here. The spawner adds the stage's factors after instantiation,
    // and EnemyController::Begin then works out the starting hit points from hpMax and its factor.
    enemy->speedMove = kind->speedMove;
    enemy->hpMax = kind->hpMax;
    enemy->dame = kind->dame;
    enemy->bonus = kind->bonus;
    enemy->colorGetHit = kind->colorGetHit;
    enemy->colorNormal = kind->colorNormal;
    enemy->SpriteRenderer = renderer;
    renderer->color = kind->colorNormal;

    Node* bar = Node::Create("HpBar", node);
    // The bar is a child, so it moves with the enemy. Half the sprite's height plus the gap lifts
    // it clear of the picture: a height of 2 puts it at 1 plus the gap.
    bar->SetLocalPosition({0, size.y * 0.5f + BattleLayout::HpBarGap, 0});
    bar->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(
        BattleLayout::HpBarArt, BattleLayout::HpBarWidthPixels, BattleLayout::HpBarHeightPixels);
    bar->AddComponent<UpdateHPEnemy>();
    return node;
  });
}

// Levels differ only in their path, name and art; the speed passed in is the same for each level.
void RegisterArrow(Resources& resources, int level, float speed) {
  resources.RegisterPrefab(BattleTemplates::ArrowPath(level), [level, speed](Node* parent) {
    Node* node = Node::Create("Arrow" + std::to_string(level), parent);
    node->SetActive(false);  // pooled: the archer activates it once it is placed
    auto* renderer = node->AddComponent<SpriteRenderer>();
    renderer->sprite =
        Sprite::Create(BattleLayout::ArrowArt + std::to_string(level),
                       BattleLayout::ArrowWidthPixels, BattleLayout::ArrowHeightPixels);
    renderer->sortingOrder = BattleLayout::ArrowOrder;
    auto* box = node->AddComponent<BoxCollider2D>();
    box->size = {BattleLayout::ArrowColliderWidth, BattleLayout::ArrowColliderLength};
    box->SetLayer(BattleLayers::Arrow);
    node->AddComponent<Rigidbody2D>();
    node->AddComponent<ArrowController>()->speedMove = speed;
    return node;
  });
}

void RegisterTower(Resources& resources, const ContentPtr& content) {
  const TowerContent& tower = content->tower;
  // Half this width is added to towerX below, so a towerX of 4 and a width of 2 centre the node at
  // x 5. The collider takes the full size, which puts its near edge on towerX, where walking
  // enemies meet it.
  const Vec2 towerSize = tower.sprite ? tower.sprite->worldSize() : Vec2{1, 1};
  // The tower's front is the field's towerX; it stands centred on the lanes.
  const Vec3 at{content->field.towerX + towerSize.x * 0.5f, content->field.genPoint.y, 0};
  resources.RegisterPrefab(
      BattleTemplates::TowerPath,
      [content, towerSize](Node* parent) {
        const TowerContent& t = content->tower;
        const Vec2 size = towerSize;
        // The name is a contract: EnemyController::OnTriggerEnter2D recognises the tower by it,
        // and under another name enemies would not stop to attack.
        Node* node = Node::Create(EnemyController::TowerName, parent);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite = t.sprite;
        renderer->sortingOrder = BattleLayout::TowerOrder;
        auto* box = node->AddComponent<BoxCollider2D>();
        box->size = size;
        box->SetLayer(BattleLayers::Tower);
        auto* tower = node->AddComponent<Tower>();
        tower->hpMax = t.hpMax;
        tower->spriteTower = t.spriteTower;
        tower->spriteRenderer = renderer;
        return node;
      },
      at);
}

void RegisterArcher(Resources& resources, const ContentPtr& content) {
  // This sprite is made only to measure the archer's world height, which places the shooting point
  // below.
  const float height = Sprite::Create(BattleLayout::ArcherArt, BattleLayout::ArcherPixels,
                                      BattleLayout::ArcherPixels)
                           ->worldSize()
                           .y;
  AnimatorControllerDef def;
  def.name = "archer";
  // The single state re-enters itself at exit time 1, so each full play of the clip ends in a
  // state exit that PlayerAttack can act on.
  def.states = {{.name = "shot",
                 .clip = Frames(BattleLayout::ArcherArt, "shot", content->shot,
                                BattleLayout::ArcherPixels, BattleLayout::ArcherPixels),
                 .behaviours = {std::make_shared<PlayerAttack>()},
                 .transitions = {{.to = "shot", .hasExitTime = true, .exitTime = 1}}}};
  AnimatorControllerPtr controller = Checked(def);
  resources.RegisterPrefab(BattleTemplates::ArcherPath, [controller, height](Node* parent) {
    Node* node = Node::Create("Archer", parent);
    node->SetActive(false);  // the battle puts the archers it needs into play
    // The controller sits on the root while the animator sits on the "Body" child, so the two are
    // linked by the references set at the end of this builder.
    auto* archer = node->AddComponent<PlayerController>();
    Node* body = Node::Create("Body", node);
    body->AddComponent<SpriteRenderer>()->sortingOrder = BattleLayout::ArcherOrder;
    auto* animator = body->AddComponent<Animator>();
    animator->SetController(controller);
    Node* point = Node::Create("PointShoot", node);
    point->SetLocalPosition({0, height * BattleLayout::ShootPointRise, 0});
    archer->animator = animator;
    archer->pointShoot = point;
    return node;
  });
}

// The builders capture the values by copy, so they don't depend on the caller's object. The effect
// is registered before the area that loads it by path.
void RegisterSkill(Resources& resources, const SkillContent& values) {
  const Skill skill = values.skill;
  const std::string effectPath = BattleTemplates::EffectPath(skill);
  // The area's effect fills the area.
  resources.RegisterPrefab(effectPath, [values](Node* parent) {
    Node* node = Node::Create("Effect_" + BattleTemplates::SkillName(values.skill), parent);
    auto* renderer = node->AddComponent<SpriteRenderer>();
    renderer->sprite = values.effect;
    renderer->sortingOrder = BattleLayout::EffectOrder;
    if (values.effect) {
      Vec2 size = values.effect->worldSize();
      float larger = size.x > size.y ? size.x : size.y;
      if (larger > 0) {
        // The longer side is stretched to the area's diameter and the proportions are kept: a
        // radius of 1.5 and a 4 by 2 picture give 3 / 4 = 0.75, so it covers 3 by 1.5. The check
        // above avoids a division by zero and leaves the scale alone.
        float s = 2 * values.radius / larger;
        node->SetLocalScale({s, s, 1});
      }
    }
    // Adding the component starts no countdown; the effect stays until something calls
    // startDestroy on it.
    node->AddComponent<DestroyObjWithTime>();
    return node;
  });
  if (skill == Skill::ice) {
    // The ice on one frozen enemy: the picture at its own size.
    resources.RegisterPrefab(BattleTemplates::IceOnEnemyPath, [values](Node* parent) {
      Node* node = Node::Create("Effect_ice_enemy", parent);
      node->AddComponent<SpriteRenderer>()->sprite = values.effect;
      node->AddComponent<DestroyObjWithTime>();
      return node;
    });
  }
  resources.RegisterPrefab(BattleTemplates::SkillPath(skill), [values, effectPath](Node* parent) {
    // The engine is asked for when an area is built, not captured at registration, so the effects
    // come from the resources current at that moment.
    Resources& res = Engine::Current().resources();
    Node* node = Node::Create("Skill_" + BattleTemplates::SkillName(values.skill), parent);
    auto* circle = node->AddComponent<CircleCollider2D>();
    circle->radius = values.radius;
    circle->SetLayer(BattleLayers::Skill);
    auto* area = node->AddComponent<SkillHandler>();
    area->skill = values.skill;
    area->dame = values.dame;
    area->timeStopWithIce = values.timeStopWithIce;
    area->effect = res.LoadPrefab(effectPath);
    if (values.skill == Skill::ice)
      area->enemyEffect = res.LoadPrefab(BattleTemplates::IceOnEnemyPath);
    return node;
  });
}

}  // namespace

void RegisterBattleContent(const GameContent& content) {
  // The tower's builder holds this one shared copy, and the archer and the scenes are set up from
  // it too, so the caller's content may go away after the call.
  auto shared = std::make_shared<const GameContent>(content);
  Resources& resources = Engine::Current().resources();
  for (const EnemyTemplate& kind : shared->enemies)
    if (kind) RegisterEnemy(resources, kind);
  // Only the number of arrows counts here: the index becomes the level, so 3 entries register
  // "Arrow/0" to "Arrow/2".
  for (size_t level = 0; level < shared->arrows.size(); ++level)
    RegisterArrow(resources, static_cast<int>(level), shared->arrowSpeed);
  RegisterTower(resources, shared);
  RegisterArcher(resources, shared);
  for (const SkillContent& values : shared->skillValues) RegisterSkill(resources, values);
  RegisterBattleScenes(shared);
}

}  // namespace ak

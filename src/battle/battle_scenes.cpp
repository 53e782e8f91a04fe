// The "Gameplay" and "Home" scene builders.
#include "battle/battle_scenes.h"

#include <string>

#include "battle/battle_layers.h"
#include "battle/battle_layout.h"
#include "battle/battle_templates.h"
#include "battle/battle_view.h"
#include "battle/gameplay.h"
#include "battle/home_controller.h"
#include "battle/player_controller.h"
#include "battle/tower.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/log.h"

namespace ak {

namespace {

using ContentPtr = std::shared_ptr<const GameContent>;

Camera* BuildCamera() {
  Node* node = Node::Create("Main Camera");
  node->SetTag("MainCamera");
  return node->AddComponent<Camera>();
}

Node* Clone(const std::string& path, Node* parent) {
  const Prefab* prefab = Engine::Current().resources().LoadPrefab(path);
  if (!prefab) {
    Log::Error("Battle scene: the template '" + path + "' is not registered.");
    return nullptr;
  }
  return Resources::Instantiate(*prefab, parent);
}

void BuildGameplay(const ContentPtr& content) {
  BuildScope build;
  BattleLayers::Configure();
  Camera* camera = BuildCamera();

  // The field: the backdrop, and the trigger area an arrow leaves the battle through. The view
  // fits both to the screen's shape (the area always covers what the camera sees).
  Node* field = Node::Create("Background");
  auto* backdrop = field->AddComponent<SpriteRenderer>();
  backdrop->sortingOrder = BattleLayout::BackgroundOrder;
  auto* area = field->AddComponent<BoxCollider2D>();
  area->SetLayer(BattleLayers::Field);
  auto* view = camera->node()->AddComponent<BattleView>();
  view->camera = camera;
  view->backdrop = backdrop;
  view->field = area;
  view->lanesY = content->field.genPoint.y;

  Node* towerNode = Clone(BattleTemplates::TowerPath, nullptr);
  Tower* tower = towerNode ? towerNode->GetComponent<Tower>() : nullptr;

  Node* node = Node::Create("Gameplay");
  auto* gameplay = node->AddComponent<Gameplay>();
  gameplay->Background = backdrop;
  Node* genPoint = Node::Create("GenPoint", node);
  genPoint->SetPosition(content->field.genPoint);
  gameplay->GenPoint = genPoint;

  // The archers stand on the tower's top edge, archer 0 in the middle.
  const Vec2 towerSize = content->tower.sprite ? content->tower.sprite->worldSize() : Vec2{0, 0};
  const Vec3 towerAt = towerNode ? towerNode->position() : Vec3{content->field.towerX, 0, 0};
  const float archerHeight = Sprite::Create(BattleLayout::ArcherArt, BattleLayout::ArcherPixels,
                                            BattleLayout::ArcherPixels)
                                 ->worldSize()
                                 .y;
  for (size_t i = 0; i < content->archers.size(); ++i) {
    Node* archerNode = Clone(BattleTemplates::ArcherPath, tower ? tower->node() : nullptr);
    auto* archer = archerNode ? archerNode->GetComponent<PlayerController>() : nullptr;
    if (!archer) continue;
    archerNode->SetName("Archer" + std::to_string(i + 1));
    const size_t slot = i % 3;
    const float standY = towerSize.y * 0.5f + archerHeight * (0.5f - BattleLayout::ArcherSink);
    archerNode->SetPosition(
        {towerAt.x + BattleLayout::ArcherSlots[slot] * towerSize.x, towerAt.y + standY, 0});
    if (tower) {
      Tower::Standing& on = tower->standing.emplace_back();
      on.archer = archerNode;
      for (size_t picture = 0; picture < on.localY.size(); ++picture)
        on.localY[picture] = standY - BattleLayout::ArcherDrop[picture][slot] * towerSize.y;
    }
    archer->baseSpeed = content->archers[i].baseSpeed;
    gameplay->players.push_back(archer);
  }

  Resources& resources = Engine::Current().resources();
  for (size_t level = 0; level < content->arrows.size(); ++level)
    gameplay->listArrowUpgrade.push_back(
        {resources.LoadPrefab(BattleTemplates::ArrowPath(static_cast<int>(level)))});
  for (const SkillContent& skill : content->skillValues)
    gameplay->listSkillPrefab.push_back(
        {skill.skill, resources.LoadPrefab(BattleTemplates::SkillPath(skill.skill))});
}

void BuildHome(const ContentPtr& content) {
  BuildScope build;
  BattleLayers::Configure();  // the marchers never test one another
  Camera* camera = BuildCamera();
  // The home screen's landscape is the scene's own backdrop, so the march walks over it; the
  // screens above draw no backdrop of their own. Fitted to the screen's shape like the battle's.
  Node* backdrop = Node::Create("Background");
  auto* picture = backdrop->AddComponent<SpriteRenderer>();
  picture->sortingOrder = BattleLayout::BackgroundOrder;
  picture->sprite =
      Sprite::Create(BattleLayout::HomeArt, BattleLayout::HomeArtWidth, BattleLayout::HomeArtHeight,
                     {0.5f, 0.5f}, BattleLayout::HomeArtHeight / (2 * camera->orthographicSize));
  auto* view = camera->node()->AddComponent<BattleView>();
  view->camera = camera;
  view->backdrop = picture;
  view->lanesY = content->field.genPoint.y;

  Node* node = Node::Create("HomeController");
  auto* home = node->AddComponent<HomeController>();
  Resources& resources = Engine::Current().resources();
  for (const EnemyTemplate& kind : content->enemies)
    if (const Prefab* prefab = kind ? resources.LoadPrefab(kind->prefab) : nullptr)
      home->ListEnemy.push_back(prefab);
  // The march crosses the whole view: from the battle's spawn point, off screen on the left,
  // to its mirror image on the right.
  Node* genPoint = Node::Create("GenPoint", node);
  genPoint->SetPosition(content->field.genPoint);
  Node* target = Node::Create("TargetPoint", node);
  target->SetPosition({-content->field.genPoint.x, content->field.genPoint.y, 0});
  home->GenPoint = genPoint;
  home->TargetPoint = target;
}

}  // namespace

void RegisterBattleScenes(std::shared_ptr<const GameContent> content) {
  SceneManager& scenes = Engine::Current().scenes();
  scenes.Register(BattleTemplates::GameplayScene, [content] { BuildGameplay(content); });
  scenes.Register(BattleTemplates::HomeScene, [content] { BuildHome(content); });
}

}  // namespace ak

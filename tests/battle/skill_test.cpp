// Battle skills: a bomb over three enemies of 8, 10 and 12 hit points, lightning hiding its
// victims while they stay hittable, and ice marking each enemy it freezes, with the area and its
// effects gone after the skill's time.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/battle_layers.h"
#include "battle/battle_layout.h"
#include "battle/player_controller.h"
#include "battle/skill_manager.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace ak::test {
namespace {

// Skills are fired at dummies standing on the spawn lane, and their hits, freezes and leftover
// nodes are checked over time. SetUp starts a battle from an empty list and switches the archers
// off, so the skills are what hurts the dummies a test spawns. Tests usually spawn, step once,
// call Fire, then advance to either side of timeStopWithIce. Count tells from the scene's roots
// whether areas and effects are still there.
class SkillTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Changed before Register and LoadBattle so that the battle starts with it. A damage of 10
    // splits the bomb test's 8, 10 and 12 hit points into dead, exactly dead and alive.
    for (SkillContent& skill : content.skillValues)
      if (skill.skill == Skill::boom) skill.dame = 10;
    Register();
    battle = LoadBattle();
    battle->Play(Cell({}), 0);
    for (const auto& archer : battle->players) archer->node()->SetActive(false);
    lane = battle->GenPoint->position().y;
  }
  // Dereferenced unchecked, so the skill must have an entry in the content.
  const SkillContent& Values(Skill skill) const { return *content.FindSkillValues(skill); }
  // Fires at `at` and lets the next fixed steps find the enemies inside.
  void Fire(Skill skill, Vec3 at) {
    // Set first, because PlaySkill takes no position of its own. A failed assertion here leaves
    // only Fire, not the calling test.
    battle->currentTouchPosition = at;
    ASSERT_TRUE(battle->PlaySkill(skill));
    Step(2);
  }
  // Counts living roots with exactly this name; a node parented under another one is not counted.
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& root : world.engine().roots())
      if (root->IsAlive() && root->name() == name) ++n;
    return n;
  }

  Gameplay* battle = nullptr;
  float lane = 0;
};

TEST_F(SkillTest, ABombKillsWhatItsDamageCoversAndFreezesTheRest) {
  const float time = Values(Skill::boom).timeStopWithIce;
  std::vector<EnemyController*> enemies;
  for (float hp : {8.0f, 10.0f, 12.0f}) {
    // Places them at x = -0.4, 0 and 0.4, all within the bomb's reach.
    EnemyController* enemy = Spawn("dummy", {(hp - 10) * 0.2f, lane, 0});
    enemy->hpMax = hp;
    enemies.push_back(enemy);
  }
  Step();
  Fire(Skill::boom, {0, lane, 0});
  EXPECT_TRUE(enemies[0]->isDie);
  // 10 - 10 leaves exactly 0, which already counts as dead.
  EXPECT_TRUE(enemies[1]->isDie);
  EXPECT_FALSE(enemies[2]->isDie);
  EXPECT_FLOAT_EQ(enemies[2]->hp, 2);
  EXPECT_FALSE(enemies[2]->canMove);
  EXPECT_EQ(Count("Skill_boom"), 1);
  EXPECT_EQ(Count("Effect_boom"), 1);

  // The two advances look about 0.1 s before and 0.1 s after the freeze should end.
  Advance(time - 0.1f);
  EXPECT_FALSE(enemies[2]->canMove);
  Advance(0.2f);
  EXPECT_TRUE(enemies[2]->canMove);
  EXPECT_FLOAT_EQ(enemies[2]->hp, 2);  // standing in the area is one hit, not one per step
  EXPECT_EQ(Count("Skill_boom"), 0);
  EXPECT_EQ(Count("Effect_boom"), 0);
}

TEST_F(SkillTest, LightningHidesItsVictimWhileItStaysHittable) {
  const SkillContent& lightning = Values(Skill::lighting);
  EnemyController* enemy = Spawn("dummy", {0, lane, 0});
  // Ten times the dummy's 10 hit points gives 100, enough to survive the strike and the extra hit.
  enemy->hpMaxFactor = 10;
  Step();
  auto barDrawn = [&] { return !world.drawList().QuadsOf(BattleLayout::HpBarArt).empty(); };
  EXPECT_TRUE(barDrawn());
  Fire(Skill::lighting, {0, lane, 0});
  EXPECT_FLOAT_EQ(enemy->hp, 100 - lightning.dame);
  EXPECT_FALSE(enemy->SpriteRenderer->enabled());
  // The bar is read from the draw list, so a step has to redraw the scene after the body is
  // hidden.
  Step();
  EXPECT_FALSE(barDrawn()) << "the bar hides with the body";
  EXPECT_TRUE(enemy->GetComponent<Collider2D>()->enabled());
  // A hit of 1 must still count while the body is invisible: 100 becomes 99, less the lightning's
  // damage.
  enemy->takeHit(1, 0);
  EXPECT_FLOAT_EQ(enemy->hp, 99 - lightning.dame);

  Advance(lightning.timeStopWithIce - 0.1f);
  EXPECT_FALSE(enemy->SpriteRenderer->enabled());
  Advance(0.2f);
  EXPECT_TRUE(enemy->SpriteRenderer->enabled());
  EXPECT_TRUE(barDrawn());
  EXPECT_EQ(Count("Skill_lighting"), 0);
}

TEST_F(SkillTest, IceMarksEveryEnemyItFreezesAlsoOnesArrivingLater) {
  const SkillContent& ice = Values(Skill::ice);
  EnemyController* first = Spawn("dummy", {0, lane, 0});
  // Six units to the left, outside the area, so it stays free and unmarked at first.
  EnemyController* later = Spawn("dummy", {-6, lane, 0});
  Step();
  Fire(Skill::ice, {0, lane, 0});
  EXPECT_FALSE(first->canMove);
  EXPECT_TRUE(later->canMove);
  EXPECT_EQ(Count("Effect_ice_enemy"), 1);
  // Looked up while there is only one mark, so it must belong to the first enemy.
  Node* mark = Node::FindInScene("Effect_ice_enemy");
  ASSERT_NE(mark, nullptr);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(mark->position(), (first->node()->position() + Vec3{0, 0.2f, 0}));
  EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->sortingOrder,
            first->SpriteRenderer->sortingOrder + 1);

  Advance(ice.timeStopWithIce / 2);
  later->node()->SetPosition({0.2f, lane, 0});  // walks into the area while it lives
  Step(2);
  EXPECT_FALSE(later->canMove);
  EXPECT_EQ(Count("Effect_ice_enemy"), 2);
  EXPECT_FLOAT_EQ(later->hp, 10 - ice.dame);

  // The area has now outlived its time, but the later enemy was marked halfway through, so its
  // mark has a little under half its time left. The last advance takes it past its end.
  Advance(ice.timeStopWithIce / 2 + 0.05f);
  EXPECT_EQ(Count("Skill_ice"), 0);
  EXPECT_EQ(Count("Effect_ice"), 0);
  EXPECT_EQ(Count("Effect_ice_enemy"), 1);  // the later mark lasts its own time
  Advance(ice.timeStopWithIce / 2);
  EXPECT_EQ(Count("Effect_ice_enemy"), 0);
}

// The area is assembled by hand instead of through PlaySkill, so damage 7 and time 1 come from its
// own fields, not from the skill content.
TEST_F(SkillTest, TheSecondKindOfAreaMarksAndHitsEachEnemyThenRemovesItself) {
  EnemyController* enemy = Spawn("dummy", {0, lane, 0});
  enemy->hpMaxFactor = 10;
  Step();
  Node* node = nullptr;
  {
    BuildScope build;
    node = Node::Create("Manager");
    node->AddComponent<CircleCollider2D>()->SetLayer(BattleLayers::Skill);
    auto* area = node->AddComponent<SkillManager>();
    area->skill = Skill::lighting;
    area->dame = 7;
    area->timeStopWithIce = 1;
    area->effect =
        world.engine().resources().LoadPrefab(BattleTemplates::EffectPath(Skill::lighting));
  }
  node->SetPosition({0, lane, 0});
  // A Ref turns false once its node is destroyed; the raw pointer could not be tested after that.
  Ref<Node> area = node;
  Step(2);
  // 100 - 7 after two steps: one hit, although the enemy stood in the area for both.
  EXPECT_FLOAT_EQ(enemy->hp, 93);
  EXPECT_FALSE(enemy->canMove);
  EXPECT_FALSE(enemy->SpriteRenderer->enabled());
  Node* mark = Node::FindInScene("Effect_lighting");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->sortingOrder,
            enemy->SpriteRenderer->sortingOrder + 1);
  // Just past the area's 1 s, when its mark goes and the enemy is visible and free again.
  Advance(1.05f);
  EXPECT_FALSE(area);
  EXPECT_EQ(Node::FindInScene("Effect_lighting"), nullptr);
  EXPECT_TRUE(enemy->canMove);
  EXPECT_TRUE(enemy->SpriteRenderer->enabled());
}

}  // namespace
}  // namespace ak::test

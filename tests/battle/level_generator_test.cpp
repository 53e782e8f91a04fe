// The stage builder: how a row's group grows over the stages (interpolation, half-to-even
// rounding, rows that enter late or never), and the 69 cells Gen builds from the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "battle/level_generator.h"
#include "battle/unlock.h"
#include "definitions/enemy_data.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

EnemyTemplate Kind(const std::string& name) {
  auto kind = std::make_shared<EnemyKind>();
  kind->name = name;
  return kind;
}

EnemyData Row(int from, int count1, int count2, float gen1 = 3.0f, float gen2 = 1.0f) {
  EnemyData row;
  row.Enemy = Kind("goblin");
  row.FromStage = from;
  row.Count1 = count1;
  row.Count2 = count2;
  row.GenTime1 = gen1;
  row.GenTime2 = gen2;
  return row;
}

// 0 for "no group".
int CountAt(const EnemyData& row, int stage) {
  std::optional<Enemy> group = row.NewEnemy(stage);
  return group ? group->count : 0;
}

TEST(EnemyData, DefaultRowGrowsFromTwoToTwentyRoundingHalvesToEven) {
  EnemyData row = Row(1, 2, 20);  // the row's defaults
  struct Case {
    int stage;
    int count;
  };
  // 18: 6.5 -> 6 and 52: 15.5 -> 16, both to the even neighbour; 2: 2.26 -> 2.
  for (Case c : {Case{1, 2}, Case{2, 2}, Case{18, 6}, Case{35, 11}, Case{52, 16}, Case{69, 20}}) {
    EXPECT_EQ(CountAt(row, c.stage), c.count) << "stage " << c.stage;
  }
  EXPECT_EQ(row.NewEnemy(1)->timeGen, 3.0f);
  EXPECT_EQ(row.NewEnemy(35)->timeGen, 2.0f);
  EXPECT_EQ(row.NewEnemy(69)->timeGen, 1.0f);
  EXPECT_EQ(row.NewEnemy(18)->enemy, row.Enemy);
}

TEST(EnemyData, RoundingEdgesAtExactHalves) {
  // From stage 65 the fraction moves in exact quarters, so the halves below are exact.
  struct Case {
    int count1, count2, stage, count;
  };
  for (Case c : {
           Case{0, 2, 65, 0},  // 0: no group
           Case{0, 2, 66, 0},  // 0.5 -> 0: no group
           Case{0, 2, 67, 1},  // 1.0
           Case{0, 2, 68, 2},  // 1.5 -> 2
           Case{1, 3, 66, 2},  // 1.5 -> 2
           Case{1, 3, 68, 2},  // 2.5 -> 2
           Case{1, 3, 69, 3},
       }) {
    EXPECT_EQ(CountAt(Row(65, c.count1, c.count2), c.stage), c.count)
        << c.count1 << ".." << c.count2 << " at stage " << c.stage;
  }
}

TEST(EnemyData, RowsAppearOnlyFromTheirFirstStage) {
  EnemyData late = Row(10, 4, 20);
  for (int stage = 1; stage < 10; ++stage) EXPECT_EQ(CountAt(late, stage), 0) << stage;
  EXPECT_EQ(CountAt(late, 10), 4);

  // 0 / 0 at stage 69 is not a number: a row entering at the last stage yields nothing at all.
  EnemyData last = Row(69, 4, 20);
  // Past the last stage both terms of the fraction are negative before FromStage; the row must
  // still stay out of every stage instead of arriving fully grown.
  EnemyData beyond = Row(70, 4, 20);
  for (int stage = 1; stage <= 69; ++stage) {
    EXPECT_EQ(CountAt(last, stage), 0) << "FromStage 69, stage " << stage;
    EXPECT_EQ(CountAt(beyond, stage), 0) << "FromStage 70, stage " << stage;
  }
}

class LevelGen : public ::testing::Test {
 protected:
  LevelGen() {
    world.engine().resources().RegisterPrefab(
        "Map/TestLevel",
        [](Node* parent) {
          Node* cell = Node::Create("Level", parent);
          cell->AddComponent<Unlock>();
          return cell;
        },
        std::nullopt, Vec3{0.8f, 0.8f, 1});
    BuildScope build;
    generator = Node::Create("LevelGenerator")->AddComponent<LevelGenerator>();
    generator->levelPrefab = world.engine().resources().LoadPrefab("Map/TestLevel");
    generator->x1 = 100;
    generator->x2 = 6900;
    generator->yMax = 50;
    generator->listBackground = {Sprite::Create("background/a", 4, 4),
                                 Sprite::Create("background/b", 4, 4)};
    generator->listEnemy = {Row(1, 2, 20), Row(10, 1, 5)};
    generator->listEnemy[1].Enemy = Kind("orc");
  }

  Node* CellNode(int stage) { return generator->node()->GetChild(stage - 1); }
  Unlock* Cell(int stage) { return CellNode(stage)->GetComponent<Unlock>(); }

  HeadlessWorld world;
  LevelGenerator* generator = nullptr;
};

TEST_F(LevelGen, BuildsSixtyNineCellsInStageOrder) {
  generator->Gen();
  ASSERT_EQ(generator->node()->childCount(), 69);
  for (int stage = 1; stage <= 69; ++stage) {
    EXPECT_EQ(CellNode(stage)->name(), "Level" + std::to_string(stage));
    EXPECT_EQ(Cell(stage)->numberlevel, stage);
    EXPECT_TRUE(CellNode(stage)->activeSelf());
    EXPECT_EQ(CellNode(stage)->localScale(), Vec3(0.8f, 0.8f, 1));
  }
  // Stage 9 has only the first row's group, stage 10 both, in row order.
  ASSERT_EQ(Cell(9)->listEnemy.size(), 1u);
  ASSERT_EQ(Cell(10)->listEnemy.size(), 2u);
  EXPECT_EQ(Cell(10)->listEnemy[1].enemy->name, "orc");
  EXPECT_EQ(Cell(10)->listEnemy[1].count, 1);
  EXPECT_EQ(Cell(52)->listEnemy[0].count, 16);
}

TEST_F(LevelGen, PathFactorsAndBackgrounds) {
  generator->Gen();
  EXPECT_EQ(CellNode(1)->localPosition(), Vec3(100, 0, 0));
  EXPECT_FLOAT_EQ(CellNode(69)->localPosition().x, 6900);
  EXPECT_FLOAT_EQ(CellNode(35)->localPosition().x, 3500);
  // Two full waves: back on the axis at the quarter points, at the crest in between.
  for (int stage : {18, 35, 52, 69}) EXPECT_NEAR(CellNode(stage)->localPosition().y, 0, 1e-4);
  EXPECT_GT(CellNode(9)->localPosition().y, 49);

  struct Case {
    int stage;
    float factor;
  };
  for (Case c : {Case{1, 1.0f}, Case{35, 1.5f}, Case{69, 2.0f}}) {
    EXPECT_EQ(Cell(c.stage)->hpMaxFactor, c.factor) << c.stage;
    EXPECT_EQ(Cell(c.stage)->speedMoveFactor, c.factor) << c.stage;
  }

  // The pool is a, b three times over: a b a b a b, spread across the map.
  EXPECT_EQ(Cell(1)->backGround->name, "background/a");
  EXPECT_EQ(Cell(15)->backGround->name, "background/b");
  EXPECT_EQ(Cell(69)->backGround->name, "background/b");
}

TEST_F(LevelGen, GeneratingAgainReplacesTheCells) {
  generator->Gen();
  Ref<Node> first = CellNode(1);
  generator->listEnemy.pop_back();
  generator->Gen();
  EXPECT_FALSE(first);
  ASSERT_EQ(generator->node()->childCount(), 69);
  EXPECT_EQ(Cell(69)->listEnemy.size(), 1u);
}

TEST_F(LevelGen, MissingTemplateOrBackgroundsAreReportedNotFatal) {
  generator->listBackground.clear();
  generator->Gen();
  ASSERT_EQ(generator->node()->childCount(), 69);
  EXPECT_EQ(Cell(1)->backGround, nullptr);

  test::LogCapture log;
  generator->levelPrefab = nullptr;
  generator->Gen();
  EXPECT_EQ(generator->node()->childCount(), 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0],
            "LevelGenerator: no level template is set; no stage cells were built.");
}

}  // namespace
}  // namespace ak

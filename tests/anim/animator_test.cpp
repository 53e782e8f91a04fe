// The animator on the headless clock: frames by clip timing, speed changes, bool and trigger
// transitions, exit-time loops observed through OnStateExit, a non-looping clip that stops,
// freezing at time scale 0, bad controllers and behaviours that change the animator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "platform/render/sprite_renderer.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// Steps of 1/16 s keep every sum below exact in binary, so frame boundaries are exact too.
constexpr float kStep = 0.0625f;

class Counter : public StateMachineBehaviour {
 public:
  int enters = 0, exits = 0;
  std::vector<float> exitTimes;
  std::function<void(Animator*)> onExit;

  void OnStateEnter(Animator*, const AnimatorStateInfo&) override { ++enters; }
  void OnStateExit(Animator* animator, const AnimatorStateInfo& state) override {
    ++exits;
    exitTimes.push_back(state.normalizedTime);
    if (onExit) onExit(animator);
  }
};

AnimationClipPtr Clip(const std::string& prefix, std::vector<float> durations) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = prefix;
  for (size_t i = 0; i < durations.size(); ++i)
    clip->frames.push_back({Sprite::Create(prefix + std::to_string(i), 8, 8), durations[i]});
  return clip;
}

// The shape of an enemy: walk until "attack", then strike once per attack loop; "die" from
// anywhere plays the death once and then leaves it.
struct EnemyRig {
  HeadlessWorld world;
  std::shared_ptr<Counter> attack = std::make_shared<Counter>();
  std::shared_ptr<Counter> die = std::make_shared<Counter>();
  std::shared_ptr<Counter> gone = std::make_shared<Counter>();
  Node* node = Node::Create("enemy");
  SpriteRenderer* renderer = node->AddComponent<SpriteRenderer>();
  Animator* animator = node->AddComponent<Animator>();

  static AnimatorControllerDef Def(EnemyRig& r) {
    AnimatorControllerDef def;
    def.name = "enemy";
    def.parameters = {{.name = "attack"}, {.name = "die", .type = AnimatorParameterType::Trigger}};
    def.states = {
        {.name = "walk",
         .clip = Clip("w", {0.125f, 0.25f, 0.125f}),
         .transitions = {{.to = "attack", .conditions = {{.parameter = "attack"}}}}},
        {.name = "attack",
         .clip = Clip("a", {0.125f, 0.125f, 0.125f, 0.125f}),
         .behaviours = {r.attack},
         .transitions = {{.to = "attack", .hasExitTime = true, .exitTime = 1}}},
        {.name = "die",
         .clip = Clip("d", {0.125f, 0.125f, 0.125f}),
         .loop = false,
         .behaviours = {r.die},
         .transitions = {{.to = "gone", .hasExitTime = true, .exitTime = 1}}},
        {.name = "gone", .behaviours = {r.gone}},
    };
    def.anyStateTransitions = {{.to = "die", .conditions = {{.parameter = "die"}}}};
    return def;
  }

  explicit EnemyRig(std::function<void(AnimatorControllerDef&)> edit = nullptr) {
    AnimatorControllerDef def = Def(*this);
    if (edit) edit(def);
    std::string error;
    animator->SetController(AnimatorController::Create(def, &error));
    EXPECT_EQ(error, "");
  }

  std::string sprite() const { return renderer->sprite ? renderer->sprite->name : "-"; }
  void Step(int frames = 1, float dt = kStep) { world.StepFrames(frames, dt); }
};

TEST(Animator, FramesFollowTheClipsDurationsAndLoop) {
  EnemyRig r;
  EXPECT_EQ(r.sprite(), "w0");  // shown as soon as the controller is set
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    r.Step();
    seen.push_back(r.sprite());
  }
  // 0.0625 … 0.625 s into frames of 0.125, 0.25 and 0.125 s, wrapping at 0.5 s.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"w0", "w1", "w1", "w1", "w1", "w2", "w2", "w0", "w0", "w1"}));
  EXPECT_FLOAT_EQ(r.animator->normalizedTime(), 1.25f);
  EXPECT_EQ(r.animator->currentStateName(), "walk");
}

TEST(Animator, BoolStartsTheAttackLoop) {
  EnemyRig r;
  r.Step(3);
  r.animator->SetBool("attack", true);
  EXPECT_TRUE(r.animator->GetBool("attack"));
  EXPECT_EQ(r.animator->currentStateName(), "walk");  // transitions are taken as time passes
  r.Step();
  EXPECT_EQ(r.animator->currentStateName(), "attack");
  EXPECT_EQ(r.sprite(), "a0");
  EXPECT_EQ(r.attack->enters, 1);
}

// A looping attack with an exit-time transition back to itself: one OnStateExit per completed
// play, whatever the frame length, the rest of a frame carrying into the next play.
struct LoopCase {
  const char* name;
  int frames;
  float dt;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}
class AttackLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AttackLoop, ThreePlaysGiveThreeExits) {
  EnemyRig r;
  r.animator->Play("attack");
  EXPECT_EQ(r.attack->enters, 1);
  r.Step(GetParam().frames, GetParam().dt);
  EXPECT_EQ(r.attack->exits, 3);
  EXPECT_EQ(r.attack->enters, 4);
  EXPECT_EQ(r.attack->exitTimes, (std::vector<float>{1, 1, 1}));
  EXPECT_NEAR(r.animator->normalizedTime(), 0, 1e-6);
  EXPECT_EQ(r.sprite(), "a0");
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackLoop,
                         ::testing::Values(LoopCase{"short_frames", 24, kStep},
                                           LoopCase{"one_long_frame", 1, 1.5f},
                                           LoopCase{"uneven_frames", 4, 0.375f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animator, SpeedOneAndAHalfThenOneKeepsTheStrikeRate) {
  EnemyRig r;
  r.animator->Play("attack");
  std::vector<int> strikeFrames;
  int frame = 0, seen = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      r.Step();
      ++frame;
      for (; seen < r.attack->exits; ++seen) strikeFrames.push_back(frame);
    }
  };
  r.animator->speed = 1.5f;  // 0.5 s plays end at 1/3, 2/3 and 1 s of game time
  run(16);
  r.animator->speed = 1.0f;  // then every 0.5 s: at 1.5 and 2 s
  run(16);
  EXPECT_EQ(strikeFrames, (std::vector<int>{6, 11, 16, 24, 32}));
}

TEST(Animator, TriggerIsConsumedOnceAndWaitsWhileFrozen) {
  EnemyRig r;
  r.animator->speed = 0;  // frozen after a hit: the death waits for the freeze to end
  r.animator->SetTrigger("die");
  r.Step(4);
  EXPECT_EQ(r.animator->currentStateName(), "walk");
  r.animator->speed = 1;
  r.Step();
  EXPECT_EQ(r.animator->currentStateName(), "die");
  EXPECT_EQ(r.die->enters, 1);

  r.animator->Play("walk");
  r.Step(4);
  EXPECT_EQ(r.animator->currentStateName(), "walk");  // the trigger was used up

  r.animator->SetTrigger("die");
  r.animator->ResetTrigger("die");
  r.Step(2);
  EXPECT_EQ(r.animator->currentStateName(), "walk");
}

TEST(Animator, NonLoopingDeathStopsOnItsLastFrameAndLeavesOnce) {
  {
    EnemyRig r;
    r.animator->SetTrigger("die");
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
      r.Step();
      seen.push_back(r.sprite());
    }
    // Into the death on the first frame; its end 0.375 s later leaves it for the empty state,
    // which keeps the last picture.
    EXPECT_EQ(seen, (std::vector<std::string>{"d0", "d1", "d1", "d2", "d2", "d2", "d2", "d2", "d2",
                                              "d2", "d2", "d2"}));
    EXPECT_EQ(r.die->exits, 1);
    EXPECT_EQ(r.gone->enters, 1);
    EXPECT_EQ(r.animator->currentStateName(), "gone");
  }
  {
    // Without a way out, a stopped clip stays on its last frame and its time runs on past 1.
    EnemyRig r([](AnimatorControllerDef& d) { d.states[2].transitions.clear(); });
    r.animator->Play("die");
    r.Step(16);
    EXPECT_EQ(r.sprite(), "d2");
    EXPECT_FLOAT_EQ(r.animator->normalizedTime(), 1.0f / 0.375f);
    EXPECT_EQ(r.die->exits, 0);
  }
}

TEST(Animator, TimeScaleZeroFreezesFramesAndTransitions) {
  EnemyRig r;
  r.Step(2);
  float before = r.animator->normalizedTime();
  Time::SetTimeScale(0);
  r.animator->SetBool("attack", true);
  r.Step(30);
  EXPECT_EQ(r.animator->currentStateName(), "walk");
  EXPECT_EQ(r.animator->normalizedTime(), before);
  EXPECT_EQ(r.sprite(), "w1");
  Time::SetTimeScale(1);
  r.Step();
  EXPECT_EQ(r.animator->currentStateName(), "attack");
}

TEST(Animator, InactiveNodeIsNotAdvanced) {
  EnemyRig r;
  r.Step(2);
  float before = r.animator->normalizedTime();
  r.node->SetActive(false);
  r.Step(5);
  EXPECT_EQ(r.animator->normalizedTime(), before);
  r.node->SetActive(true);
  r.Step();
  EXPECT_FLOAT_EQ(r.animator->normalizedTime(), before + 0.125f);
}

TEST(Animator, BehaviourMayDestroyTheObjectOrSwitchTheState) {
  {
    // The death's end removes the enemy at once, as a kill handler would.
    EnemyRig r;
    Ref<Node> enemy(r.node);
    r.die->onExit = [](Animator* a) { DestroyImmediate(a->node()); };
    r.animator->Play("die");
    r.Step(10);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(r.die->exits, 1);
    EXPECT_EQ(r.gone->enters, 0);  // nothing runs on a destroyed animator
    EXPECT_EQ(r.world.engine().GetSystem<AnimationSystem>().animatorCount(), 0u);
  }
  {
    // A Play from inside OnStateExit wins over the transition being taken.
    EnemyRig r;
    r.die->onExit = [](Animator* a) { a->Play("walk"); };
    r.animator->Play("die");
    r.Step(10);
    EXPECT_EQ(r.animator->currentStateName(), "walk");
    EXPECT_EQ(r.die->exits, 1);
    EXPECT_EQ(r.gone->enters, 0);
  }
}

struct BadController {
  const char* name;
  std::function<void(AnimatorControllerDef&)> edit;
  const char* message;  // part of the error line
};
void PrintTo(const BadController& c, std::ostream* os) {
  *os << c.name;
}
class ControllerCheck : public ::testing::TestWithParam<BadController> {};

TEST_P(ControllerCheck, NamesTheFault) {
  EnemyRig r;
  AnimatorControllerDef def = EnemyRig::Def(r);
  GetParam().edit(def);
  std::string error;
  EXPECT_EQ(AnimatorController::Create(def, &error), nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(error.rfind("Animator controller 'enemy': ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerCheck,
    ::testing::Values(
        BadController{"unknown_state", [](auto& d) { d.states[0].transitions[0].to = "atack"; },
                      "state 'walk': transition to 'atack': no such state"},
        BadController{"unknown_parameter",
                      [](auto& d) { d.states[0].transitions[0].conditions[0].parameter = "x"; },
                      "condition on 'x': no such parameter"},
        BadController{"trigger_if_not",
                      [](auto& d) {
                        d.anyStateTransitions[0].conditions[0].mode = AnimatorConditionMode::IfNot;
                      },
                      "trigger 'die' can only be If"},
        BadController{"fires_at_once",
                      [](auto& d) { d.states[0].transitions[0].conditions.clear(); },
                      "needs a condition or an exit time"},
        BadController{
            "self_loop_without_time",
            [](auto& d) { d.states[3].transitions = {{.to = "gone", .hasExitTime = true}}; },
            "state 'gone': transition to 'gone': a state without clip time"},
        BadController{"self_loop_at_zero", [](auto& d) { d.states[1].transitions[0].exitTime = 0; },
                      "must be above 0"},
        BadController{"negative_duration",
                      [](auto& d) {
                        d.states[0].clip = Clip("w", {0.1f, -0.1f});
                      },
                      "clip 'w' frame 1: duration"},
        BadController{"negative_speed", [](auto& d) { d.states[1].speed = -1; }, "speed"},
        BadController{"state_twice", [](auto& d) { d.states[3].name = "walk"; },
                      "state 'walk': defined twice"},
        BadController{"no_states",
                      [](auto& d) {
                        d.states.clear();
                        d.anyStateTransitions.clear();
                      },
                      "has no states"},
        BadController{"default_unknown", [](auto& d) { d.defaultState = "idle"; },
                      "defaultState 'idle': no such state"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Animator, WrongParameterOrStateIsOneErrorLineAndNoChange) {
  EnemyRig r;
  test::LogCapture capture;
  r.animator->SetBool("atack", true);
  r.animator->SetBool("die", true);
  r.animator->SetTrigger("attack");
  r.animator->Play("run");
  r.Step();
  EXPECT_EQ(r.animator->currentStateName(), "walk");
  std::vector<std::string> errors = capture.Errors();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("Animator on 'enemy': SetBool('atack')"), std::string::npos);
  EXPECT_NE(errors[1].find("is a trigger, not a bool"), std::string::npos);
  EXPECT_NE(errors[3].find("Play('run')"), std::string::npos);
}

}  // namespace
}  // namespace ak

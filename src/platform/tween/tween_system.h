// TweenSystem: the engine system that owns every running tween and advances them in the frame's
// tween phase. Reached through Engine::Current().GetSystem<TweenSystem>(); tweens are started
// through Tween (tween.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ak {

class Node;

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Tweens and delayed calls that are still running.
  size_t activeCount() const;
  // Ends every tween without calling anything.
  void KillAll();

  void OnTweens() override;
  void OnShutdown() override;

 private:
  friend class Tween;
  friend class TweenHandle;

  enum class Target : uint8_t { Call, Float, LocalScale, LocalPosition };
  enum class State : uint8_t {
    Active,
    Finishing,  // the final value and onUpdate are being applied; onComplete comes next
    Dead        // completed or killed; freed by the next compaction
  };

  struct Entry {
    uint64_t id = 0;
    Target target = Target::Call;
    State state = State::Active;
    bool started = false;  // the delay is over and `from` has been taken
    bool unscaled = false;
    bool watchTarget = false;  // the tweened node, and the bound node, must stay alive
    bool watchBound = false;
    float delay = 0;
    float duration = 0;
    double elapsed = 0;  // on the tween's own clock, delay included; double so sums stay exact
    EaseFunction ease = nullptr;
    Vec3 from, to;  // a float tween uses x
    Ref<Node> node;
    Ref<Node> bound;
    std::function<void(float)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
  };

  TweenHandle Start(Target target, Node* node, Vec3 from, Vec3 to, float duration,
                    std::function<void(float)> setter, TweenDef def);
  Entry* Find(uint64_t id) const;
  bool IsActive(uint64_t id) const;
  void Kill(uint64_t id, bool complete);

  static bool NodesAlive(const Entry& e);
  void Advance(Entry& e, float dt);
  void Complete(Entry& e);
  // Sets the value at eased progress `p` (exactly `to` when `final`); false if the tween ended.
  bool Apply(Entry& e, float p, bool final);
  // Runs a setter or callback of `e`; a throw is logged and ends the tween. False if it threw.
  template <class F>
  bool Guarded(Entry& e, F&& call);
  void Compact();

  // Handles hold a weak reference to this, so they go inactive with the system.
  std::shared_ptr<TweenSystem*> _self;
  // Creation order, which is id order (lookups search it). Entries are heap-held so that a
  // callback may start tweens, growing the vector, while its own entry is in use.
  std::vector<std::unique_ptr<Entry>> _tweens;
  // Dead entries on their way out; kept as a member so compaction reuses its capacity.
  std::vector<std::unique_ptr<Entry>> _retired;
  uint64_t _nextId = 1;
  bool _advancing = false;  // inside OnTweens: no compaction while the pass walks _tweens
};

}  // namespace ak

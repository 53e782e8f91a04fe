// Test helpers for tweens: a probe that records what a tween reports, and a component whose
// Update and LateUpdate run whatever a test hands it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace ak::test {

struct TweenProbe {
  std::vector<float> values;  // every value the setter received
  int updates = 0;
  int completes = 0;
  std::vector<std::string> events;  // "set", "update", "complete" in call order

  std::function<void(float)> Setter() {
    return [this](float v) {
      values.push_back(v);
      events.push_back("set");
    };
  }
  // `def` with onUpdate and onComplete that count into this probe.
  TweenDef Def(TweenDef def = {}) {
    def.onUpdate = [this] {
      ++updates;
      events.push_back("update");
    };
    def.onComplete = [this] {
      ++completes;
      events.push_back("complete");
    };
    return def;
  }
  float last() const { return values.empty() ? -1000.0f : values.back(); }
};

class FrameHook : public Component {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

// Counts allocations made on this thread while counting is on (operator new is replaced in
// allocation_counter.cpp for the whole test program).
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  long count() const;
};

}  // namespace ak::test

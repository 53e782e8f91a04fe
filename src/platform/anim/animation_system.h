// AnimationSystem: the engine system that advances every animator enabled on an active node in
// the frame's animation phase (after Update), on scaled time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"

namespace ak {

class Animator;

class AnimationSystem final : public EngineSystem {
 public:
  ~AnimationSystem() override;

  void OnAnimate() override;
  void OnShutdown() override;

  size_t animatorCount() const { return _animators.size() - _removed; }

  // Listing, done by the animators themselves while they are enabled on an active node.
  void Add(Animator* animator);
  void Remove(Animator* animator);

 private:
  void Compact();

  std::vector<Animator*> _animators;  // listing order; null = removed
  size_t _removed = 0;
  bool _advancing = false;
};

}  // namespace ak

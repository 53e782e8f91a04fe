// The animation phase: advancing the listed animators.
#include "platform/anim/animation_system.h"

#include "platform/anim/animator.h"
#include "platform/core/time.h"

namespace ak {

AnimationSystem::~AnimationSystem() {
  OnShutdown();
}

void AnimationSystem::Add(Animator* animator) {
  if (animator->_listed) return;
  animator->_listed = true;
  animator->_slot = static_cast<uint32_t>(_animators.size());
  _animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  if (!animator->_listed) return;
  animator->_listed = false;
  uint32_t slot = animator->_slot;
  if (slot < _animators.size() && _animators[slot] == animator) {
    // Nulled rather than erased: the list may be mid-traversal.
    _animators[slot] = nullptr;
    ++_removed;
  }
}

void AnimationSystem::OnAnimate() {
  Compact();
  float dt = Time::deltaTime();
  _advancing = true;
  // Behaviours may list animators (they wait for the next frame: the count is taken now) and
  // unlist them (their slot turns null and is skipped).
  size_t count = _animators.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = _animators[i]) a->Advance(dt);
  _advancing = false;
  Compact();
}

void AnimationSystem::Compact() {
  if (_removed == 0 || _advancing) return;
  size_t out = 0;
  for (Animator* a : _animators) {
    if (!a) continue;
    a->_slot = static_cast<uint32_t>(out);
    _animators[out++] = a;
  }
  _animators.resize(out);
  _removed = 0;
}

void AnimationSystem::OnShutdown() {
  for (Animator* a : _animators)
    if (a) a->_listed = false;
  _animators.clear();
  _removed = 0;
}

}  // namespace ak

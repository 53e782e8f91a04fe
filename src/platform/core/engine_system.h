// Engine systems: per-engine services that take part in the frame (physics, animators, tweens,
// rendering, the UI event system). A system is created on first use through Engine::GetSystem
// and called in its phases in creation order.
#pragma once

namespace ak {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}      // 1: the frame's pointer and back-key input
  virtual void OnFixedStep() {}  // 2: once per fixed step, before the fixed-step routines
  virtual void OnAnimate() {}    // 5
  virtual void OnTweens() {}     // 6
  virtual void OnRender() {}     // 9
  // Called before the engine tears its objects down.
  virtual void OnShutdown() {}
};

}  // namespace ak

// Tweens: a float through a setter, a node's local scale or local position eased from one value
// to another over time, and delayed calls. The TweenSystem advances them in the frame's tween
// phase (after Update, routines and animators, before LateUpdate).
//
//   Tween::LocalScale(popup, Vec3::One(), 0.3f,
//                     {.ease = &Easings::BackEaseOut, .unscaled = true, .onComplete = shown});
//   Tween::Float(1, 0, 0.5f, [image](float a) { image->SetAlpha(a); }, {.node = image->node()});
//   Tween::DelayedCall(0.5f, [] { ShowWinPopup(); }, /*unscaled=*/true);
//
// Timing, as callers can rely on it:
// - A tween first advances in the first tween phase that begins after it was created: one made
//   in Update (or a routine, or an animator) moves by that frame's delta in the same frame; one
//   made in LateUpdate, render, end of frame, between frames or inside a tween callback moves
//   first in the next frame.
// - The delay runs first. Node tweens read their start value when the delay is over, in the tween
//   phase where they start; time past the delay in that frame already counts.
// - The last step sets exactly `to`, calls onUpdate, then onComplete once. A duration of 0
//   completes in the tween's first tween phase, even while the time scale is 0 (there is no time
//   to wait for); so does a delayed call of 0 seconds.
// - Scaled tweens stand still while the time scale is 0; unscaled ones run on real time.
// - A tween on a node, or bound to one through `node`, ends silently once that node is destroyed:
//   no setter, no callback after that. An inactive node does not stop it.
// - A throwing setter or callback is logged and its tween ends; the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ak {

class Node;
class TweenSystem;

// Maps linear progress 0..1 to eased progress. The engine knows only linear; the game passes its
// curves in (for instance &Easings::QuadraticEaseOut).
using EaseFunction = float (*)(float);

inline float LinearEase(float t) {
  return t;
}

// Options of one tween; the defaults give a linear, undelayed tween on scaled time. Every member
// has an initialiser so designated initialisers (`{.ease = ..., .unscaled = true}`) that leave
// some out compile without warnings.
struct TweenDef {
  EaseFunction ease = &LinearEase;  // null counts as linear
  float delay = 0;                  // seconds before the tween starts, on the tween's own clock
  bool unscaled = false;            // real time: not slowed, sped up or stopped by the time scale
  // After each step's value has been applied, the last one included.
  std::function<void()> onUpdate = nullptr;
  // Once, after the final value; never after a plain Kill.
  std::function<void()> onComplete = nullptr;
  // Bind the node that owns whatever the setter or callbacks touch: they stop with it. A null
  // (or already destroyed) node binds nothing.
  Ref<Node> node = nullptr;
};

// A started tween or delayed call. Copies refer to the same tween; an empty handle, or one whose
// tween has ended (or whose engine is gone), is inactive and ignores Kill.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Neither completed nor killed, and its nodes still live.
  bool IsActive() const;
  // Ends the tween now. With `complete`, it first jumps to its final value and runs onUpdate and
  // onComplete (a delayed call runs its callback); without, nothing more is called.
  void Kill(bool complete = false);

 private:
  friend class TweenSystem;
  TweenHandle(std::weak_ptr<TweenSystem*> system, uint64_t id)
      : _system(std::move(system)), _id(id) {}

  std::weak_ptr<TweenSystem*> _system;
  uint64_t _id = 0;
};

// Starting points on the current engine's TweenSystem.
class Tween {
 public:
  // Calls `setter` with each value from `from` to `to`. No setter is an error (logged; the handle
  // is empty).
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                           TweenDef def = {});
  // From the node's local scale / position when the tween starts to `to`. No node, or a destroyed
  // one, is an error (logged; the handle is empty).
  static TweenHandle LocalScale(Node* node, Vec3 to, float duration, TweenDef def = {});
  static TweenHandle LocalPosition(Node* node, Vec3 to, float duration, TweenDef def = {});
  // Calls `callback` (if any) after `seconds`; with `bound`, not if that node has been destroyed.
  static TweenHandle DelayedCall(float seconds, std::function<void()> callback,
                                 bool unscaled = false, Node* bound = nullptr);
};

}  // namespace ak

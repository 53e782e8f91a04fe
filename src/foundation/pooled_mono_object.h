// PooledMonoObject: the component a pooled template carries. The pool calls OnShow when it hands
// the object out and OnHide when it takes it back; neither activates nor deactivates anything, so
// an override decides what showing and hiding mean (and calls the base to keep IsShowing right).
#pragma once

#include "platform/core/component.h"

namespace ak {

class PooledMonoObject : public Component {
 public:
  bool IsShowing() const { return _isShowing; }

  virtual void OnShow() { _isShowing = true; }
  virtual void OnHide() { _isShowing = false; }

 private:
  bool _isShowing = false;
};

}  // namespace ak

// DestroyObjWithTime: removes its own object a while after startDestroy; skill effects use it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace ak {

class DestroyObjWithTime : public Component {
 public:
  // Destroys the object after `time` seconds of game time.
  void startDestroy(float time);

 private:
  Routine DestroyAfter(float time);
};

}  // namespace ak

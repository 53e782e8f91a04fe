// DestroyObjWithTime: the timed removal.
#include "battle/destroy_obj_with_time.h"

#include "platform/core/node.h"

namespace ak {

// The wait runs as a routine, so the caller goes on at once while the object lives on.
void DestroyObjWithTime::startDestroy(float time) {
  StartRoutine(DestroyAfter(time));
}

Routine DestroyObjWithTime::DestroyAfter(float time) {
  co_await WaitSeconds{time};
  Destroy(node());
}

}  // namespace ak

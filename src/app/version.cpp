#include "app/version.h"

namespace ak {
const char* GameVersion() {
  return AK_VERSION;
}
}  // namespace ak

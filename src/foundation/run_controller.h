// RunController: the empty, persistent component on which the object-bound task runner hosts all
// of its routines. It is created on first use and lives on a node of its own named
// "RunController", so tasks survive scene loads and the deactivation of whatever scheduled them.
#pragma once

#include "foundation/auto_create_instance.h"

namespace ak {

class RunController final : public AutoCreateInstance<RunController> {};

}  // namespace ak

// The game's version, as the build sets it.
#pragma once

namespace ak {
const char* GameVersion();
}

// `archer-keep profile`: start the player's store over a data directory, create the profile when
// there is none (and carry the previous version's progress over), and print it as JSON.
#pragma once

#include <string>

namespace ak {

// Prints {"UserInfo":<the profile's stored text>,"UserSkill":[<each skill's stored text>]} on
// standard output. Returns the process exit code: 0, or 1 with one error line on standard error
// when the store fails. An empty dataDir means the per-user data directory.
int RunProfileCommand(const std::string& dataDir);

}  // namespace ak

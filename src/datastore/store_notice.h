// StoreNotice: what the data store has to tell the player about its database file — damage it
// repaired, a file it cannot write, a write that did not reach the disk. The store raises each
// one on the main thread; the game puts it into words.
#pragma once

#include <ctime>
#include <string>

namespace ak::DataService {

struct StoreNotice {
  enum class Kind {
    // The file was damaged: it was set aside (Path) and a fresh one started.
    Reset,
    // The file was damaged: it was set aside (Path) and the last good copy, made at When, put in
    // its place.
    Restored,
    // The file (Path) cannot be written, for Why: progress is kept in memory and written back
    // once the file can be written again.
    NotSaving,
    // After NotSaving: the file (Path) is written again.
    SavingAgain,
    // A write failed for another reason (Path); it is tried again with the next save.
    SaveFailed,
    // Damage found while playing: the file was set aside (Path) and written again from memory.
    Rebuilt,
  };
  enum class Cause { None, ReadOnly, DiskFull, InUse, Unusable };

  Kind kind = Kind::Reset;
  std::string path;
  Cause why = Cause::None;
  std::time_t when = 0;
};

}  // namespace ak::DataService

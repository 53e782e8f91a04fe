// RuntimeLibrary: a shared library loaded while the program runs instead of linked, so that a
// start does not pay for it (or for the libraries it brings) before it is needed. It is loaded
// with dlopen, its symbols kept to itself, and never unloaded; the functions the caller uses are
// looked up one by one. Any thread; one object per load.
#pragma once

#include <string>

namespace ak {

class RuntimeLibrary {
 public:
  // Loads `name` (a file name the dynamic loader searches for, such as "libcurl.so.4").
  explicit RuntimeLibrary(std::string name);

  // Looks `symbol` up into `function`, left null when it is missing. Chains.
  template <typename Function>
  RuntimeLibrary& Get(const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(Lookup(symbol));
    return *this;
  }

  // Empty when the library loaded and every function asked for so far was found; otherwise why
  // not, naming the library ("<name> could not be loaded: …", "<name> has no <symbol>").
  const std::string& error() const { return _error; }

 private:
  void* Lookup(const char* symbol);

  std::string _name;
  void* _handle = nullptr;
  std::string _error;
};

}  // namespace ak

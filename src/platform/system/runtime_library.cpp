/*
 * Opens a library once in the constructor and resolves symbols on request, keeping the first
 * failure as text so one check after a chain of lookups is enough.
 */
#include "platform/system/runtime_library.h"

#include <dlfcn.h>

namespace ak {

RuntimeLibrary::RuntimeLibrary(std::string name) : _name(std::move(name)) {
  _handle = dlopen(_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!_handle) {
    const char* why = dlerror();
    _error = _name + " could not be loaded: " + (why ? why : "no reason given");
  }
}

void* RuntimeLibrary::Lookup(const char* symbol) {
  if (!_handle) return nullptr;
  void* address = dlsym(_handle, symbol);
  if (!address && _error.empty()) _error = _name + " has no " + symbol;
  return address;
}

}  // namespace ak

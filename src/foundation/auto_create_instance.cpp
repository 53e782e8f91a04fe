/*
 * Turns the compiler's mangled type name into the bare class name, falling back to the mangled
 * form when demangling fails.
 */
#include "foundation/auto_create_instance.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ak::detail {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces, but not those inside template arguments.
  size_t end = name.find('<');
  // Searches backwards from the first '<': "ak::Foo<ak::Bar>" becomes "Foo<ak::Bar>". Without a
  // '<', `end` is npos and the whole name is searched.
  size_t colons = name.rfind("::", end);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace ak::detail

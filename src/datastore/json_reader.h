// JsonReader: JSON text to a dynamic value, through nlohmann's ordered_json so that object members
// keep their order. A number written without a decimal point or exponent is a 64-bit integer (or
// a double when it does not fit one); any other number is a double.
#pragma once

#include <optional>
#include <string_view>

#include "datastore/dynamic.h"

namespace ak::DataService {

class JsonReader {
 public:
  // Nesting deeper than this is refused: the dynamic value is built and freed recursively, and a
  // damaged row must not be able to exhaust the stack.
  static constexpr int MaxDepth = 256;

  // The value of the text, or nothing when it is not valid JSON or nests too deep.
  static std::optional<Dynamic> Read(std::string_view text);
};

}  // namespace ak::DataService

// JsonWriter: the stored text of a dynamic value. The form is fixed, because it is what the
// database holds: no white space; members in dictionary order; strings escaped so that the text is
// pure ASCII (\" \\ \b \f \n \r \t, printable ASCII as itself, every other UTF-16 unit as \u and
// four lowercase hex digits); floats and doubles in the shortest of 7/9 or 15/17 significant
// digits that reads back to the same value; enumerations as their member name.
#pragma once

#include <string>
#include <string_view>

#include "datastore/dynamic.h"

namespace ak::DataService {

class JsonWriter {
 public:
  static std::string Write(const Dynamic& value);
  static std::string Write(const Dict& dict);

  // Appends one JSON string literal. The text is read as UTF-8; a byte that does not start a
  // valid sequence is written as U+FFFD, so the stored text always reads back.
  static void AppendString(std::string& out, std::string_view text);
};

}  // namespace ak::DataService

// The stored text of a model row: any input either reads or is refused, and what reads writes out
// as a text that reads back and writes out the same again (read, write, read, write).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "datastore/json_reader.h"
#include "datastore/json_writer.h"
#include "fuzz_support.h"

using ak::DataService::Dynamic;
using ak::DataService::JsonReader;
using ak::DataService::JsonWriter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Dynamic> first = JsonReader::Read(text);
  if (!first) return 0;
  std::string written = JsonWriter::Write(*first);
  std::optional<Dynamic> second = JsonReader::Read(written);
  ak::fuzz::Check(second.has_value(), "the written text does not read back");
  ak::fuzz::Check(JsonWriter::Write(*second) == written, "the text read back writes differently");
  return 0;
}

// JsonReader over nlohmann::ordered_json.
#include "datastore/json_reader.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/system/json_text.h"

namespace ak::DataService {
namespace {

using Json = nlohmann::ordered_json;

Dynamic Convert(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return Dynamic(json.get<bool>());
    case Json::value_t::number_integer:
      return Dynamic(json.get<int64_t>());
    case Json::value_t::number_unsigned: {
      uint64_t value = json.get<uint64_t>();
      if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return Dynamic(static_cast<int64_t>(value));
      return Dynamic(static_cast<double>(value));
    }
    case Json::value_t::number_float:
      return Dynamic(json.get<double>());
    case Json::value_t::string:
      return Dynamic(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      DynamicList list;
      list.reserve(json.size());
      for (const Json& element : json) list.push_back(Convert(element));
      return Dynamic(std::move(list));
    }
    case Json::value_t::object: {
      Dict dict;
      for (const auto& [key, member] : json.items()) dict.Set(key, Convert(member));
      return Dynamic(std::move(dict));
    }
    default:
      return Dynamic();
  }
}

// The JSON library reads "-0" as the integer 0 and loses its sign, though the stored form writes a
// negative zero float or double exactly so. Each such token outside a string becomes "-0.0", which
// the library keeps as the double -0.0. Returns nothing when the text has none (the usual case).
std::optional<std::string> SignedZeroAsReal(std::string_view text) {
  std::optional<std::string> out;
  bool inString = false;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' || i + 1 >= text.size() || text[i + 1] != '0') continue;
    size_t end = i + 2;
    bool more = end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                      text[end] == '.' || text[end] == 'e' || text[end] == 'E');
    if (more) continue;
    if (!out) out.emplace();
    out->append(text.substr(copied, end - copied)).append(".0");
    copied = end;
  }
  if (out) out->append(text.substr(copied));
  return out;
}

}  // namespace

std::optional<Dynamic> JsonReader::Read(std::string_view original) {
  std::optional<std::string> rewritten = SignedZeroAsReal(original);
  std::string_view text = rewritten ? std::string_view(*rewritten) : original;
  std::string error;
  std::optional<Json> json = ParseJsonText<Json>(text, {.maxDepth = MaxDepth}, &error);
  if (!json) return std::nullopt;
  return Convert(*json);
}

}  // namespace ak::DataService

// JsonReader over nlohmann::ordered_json.
#include "datastore/json_reader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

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

}  // namespace

std::optional<Dynamic> JsonReader::Read(std::string_view text) {
  bool tooDeep = false;
  Json::parser_callback_t watchDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > MaxDepth) tooDeep = true;
    return true;
  };
  Json json = Json::parse(text.begin(), text.end(), watchDepth, /*allow_exceptions=*/false);
  if (json.is_discarded() || tooDeep) return std::nullopt;
  return Convert(json);
}

}  // namespace ak::DataService

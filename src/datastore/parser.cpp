// Parser: the getters, all built on TextOf and the strict parsers of NumberText.
#include "datastore/parser.h"

#include <optional>

#include "datastore/json_reader.h"
#include "datastore/json_writer.h"
#include "datastore/number_text.h"
#include "platform/system/log.h"

namespace ak::DataService {
namespace {

// A null dictionary, a missing key, a null value and a stored empty string all come out as the
// empty text. The numeric and bool getters below rely on the NumberText parsers rejecting that
// text, which is how these cases end in def.
std::string MemberText(const Dict* dict, const std::string& key) {
  return Parser::GetString(dict, key, "");
}

// Reads a list member element by element; a bad element becomes T{} and logs one line.
template <typename T, typename Parse>
std::vector<T> ReadList(const Dict* dict, const std::string& key, Parse parse,
                        const char* errorPrefix) {
  std::vector<T> result;
  const DynamicList* list = Parser::GetListObj(dict, key);
  if (!list) return result;
  result.reserve(list->size());
  for (const Dynamic& element : *list) {
    std::optional<T> value = parse(Parser::TextOf(element));
    if (!value) Parser::LogError(errorPrefix + key);
    // Pushed even after a failure, so result[i] still belongs to element i: the texts "4", "x" and
    // "6" read as integers give 4, 0, 6 and one log line. A null element has empty text and goes
    // the way of "x".
    result.push_back(value.value_or(T{}));
  }
  return result;
}

}  // namespace

std::string Parser::GetString(const Dict* dict, const std::string& key, std::string def) {
  if (!dict) return def;
  const Dynamic* member = dict->Find(key);
  // A stored null counts as missing, but a stored empty string is a value and comes back as it is,
  // not as def.
  if (!member || member->IsNull()) return def;
  return TextOf(*member);
}

int32_t Parser::GetInt(const Dict* dict, const std::string& key, int32_t def) {
  // Text that does not parse gives def without a log line, unlike a bad element in ReadList.
  return NumberText::ParseInt(MemberText(dict, key)).value_or(def);
}

int64_t Parser::GetLong(const Dict* dict, const std::string& key, int64_t def) {
  return NumberText::ParseLong(MemberText(dict, key)).value_or(def);
}

bool Parser::GetBool(const Dict* dict, const std::string& key, bool def) {
  // A stored bool arrives as the "True" or "False" that TextOf writes, so ParseBool and TextOf
  // must agree on those spellings.
  return NumberText::ParseBool(MemberText(dict, key)).value_or(def);
}

float Parser::GetFloat(const Dict* dict, const std::string& key, float def) {
  return NumberText::ParseFloat(MemberText(dict, key)).value_or(def);
}

double Parser::GetDouble(const Dict* dict, const std::string& key, double def) {
  return NumberText::ParseDouble(MemberText(dict, key)).value_or(def);
}

// The result holds the address of type, so type must outlive it.
EnumValue Parser::ParseEnum(std::string_view text, const EnumType& type) {
  if (const EnumMember* member = type.FindByName(text)) return {member->Number, &type};
  std::optional<int64_t> number = NumberText::ParseLong(text);
  // Checked here because the template overload casts Number to its enumeration without a check of
  // its own.
  if (number && type.Fits(*number)) return {*number, &type};
  return {0, &type};
}

std::vector<std::string> Parser::GetListString(const Dict* dict, const std::string& key) {
  std::vector<std::string> result;
  const DynamicList* list = GetListObj(dict, key);
  if (!list) return result;
  // A null element reads as the empty string.
  for (const Dynamic& element : *list) result.push_back(TextOf(element));
  return result;
}

std::vector<int32_t> Parser::GetListInt(const Dict* dict, const std::string& key) {
  return ReadList<int32_t>(dict, key, NumberText::ParseInt, "Parse int: ");
}

std::vector<int64_t> Parser::GetListLong(const Dict* dict, const std::string& key) {
  return ReadList<int64_t>(dict, key, NumberText::ParseLong, "Parse long: ");
}

std::vector<float> Parser::GetListFloat(const Dict* dict, const std::string& key) {
  return ReadList<float>(dict, key, NumberText::ParseFloat, "Parse float: ");
}

std::vector<bool> Parser::GetListBool(const Dict* dict, const std::string& key) {
  return ReadList<bool>(dict, key, NumberText::ParseBool, "Parse bool: ");
}

std::vector<double> Parser::GetListDouble(const Dict* dict, const std::string& key) {
  return ReadList<double>(dict, key, NumberText::ParseDouble, "Parse double: ");
}

Dict Parser::GetDict(const Dict* dict, const std::string& key) {
  const Dynamic* member = dict ? dict->Find(key) : nullptr;
  return member && member->AsDict() ? *member->AsDict() : Dict();
}

DynamicList Parser::GetList(const Dict* dict, const std::string& key) {
  const DynamicList* list = GetListObj(dict, key);
  return list ? *list : DynamicList();
}

Dict Parser::GetDict(std::string_view json) {
  std::optional<Dynamic> value = JsonReader::Read(json);
  // Text such as [1,2] parses but holds no dictionary, so it ends as malformed text does; the
  // caller can tell neither from {}.
  if (!value || !value->AsDict()) return Dict();
  // The local value is about to be destroyed, so its dictionary is moved out rather than copied.
  return std::move(*value->AsDict());
}

void Parser::LogError(std::string_view message) {
  ak::Log::Error(message);
}

std::string Parser::TextOf(const Dynamic& value) {
  switch (value.Type()) {
    case DynamicType::Null:
      return std::string();
    case DynamicType::Bool:
      return *value.AsBool() ? "True" : "False";
    case DynamicType::Int:
      return std::to_string(*value.AsInt());
    case DynamicType::Long:
      return std::to_string(*value.AsLong());
    case DynamicType::Float:
      return NumberText::FormatFloat(*value.AsFloat());
    case DynamicType::Double:
      return NumberText::FormatDouble(*value.AsDouble());
    case DynamicType::String:
      return *value.AsString();
    case DynamicType::Enum:
      return value.AsEnum()->Name();
    case DynamicType::List:
    case DynamicType::Dict:
      return JsonWriter::Write(value);
  }
  // Reached only if Type() matches no case. The switch has no default label, which lets compiler
  // warnings point out a new DynamicType without a case.
  return std::string();
}

}  // namespace ak::DataService

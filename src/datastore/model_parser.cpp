// ModelParser: building property tables, and the two mapping walks over them.
#include "datastore/model_parser.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "datastore/number_text.h"
#include "datastore/parser.h"

namespace ak::DataService {
namespace {

// The type cache: class -> finished table. Tables are boxed so their address survives rehashing.
struct TypeCache {
  std::mutex lock;  // guards tables; a table itself is immutable once inserted
  std::unordered_map<const ModelClass*, std::unique_ptr<const ModelParser::PropertyTable>> tables;
};

// The cache is built on the first call, and the language makes that first initialisation safe
// across threads, so it also works when called during another file's static initialisation.
TypeCache& Cache() {
  static TypeCache cache;
  return cache;
}

// Shared test behind IsType and IsList, which pass it the property's own kind and its element's
// kind respectively. The final false is reached only by a value outside the enumerators.
bool IsScalarKind(DeclaredKind kind, ScalarType type) {
  switch (type) {
    case ScalarType::Int:
      return kind == DeclaredKind::Int;
    case ScalarType::Long:
      return kind == DeclaredKind::Long;
    case ScalarType::String:
      return kind == DeclaredKind::String;
    case ScalarType::Bool:
      return kind == DeclaredKind::Bool;
    case ScalarType::Float:
      return kind == DeclaredKind::Float;
    case ScalarType::Double:
      return kind == DeclaredKind::Double;
  }
  return false;
}

// Every test compares Type.Kind with a different kind, so at most one can match and their order
// does not affect the result. A list of enums or a list of lists matches nothing and yields None,
// which makes BuildTable leave the property out.
PropertyType Classify(const PropertyInfo& property) {
  static constexpr std::pair<ScalarType, PropertyType> kScalars[] = {
      {ScalarType::Int, PropertyType::Int},       {ScalarType::Long, PropertyType::Long},
      {ScalarType::String, PropertyType::String}, {ScalarType::Bool, PropertyType::Bool},
      {ScalarType::Float, PropertyType::Float},   {ScalarType::Double, PropertyType::Double}};
  static constexpr std::pair<ScalarType, PropertyType> kLists[] = {
      {ScalarType::Int, PropertyType::ListInt},
      {ScalarType::Long, PropertyType::ListLong},
      {ScalarType::String, PropertyType::ListString},
      {ScalarType::Bool, PropertyType::ListBool},
      {ScalarType::Float, PropertyType::ListFloat},
      {ScalarType::Double, PropertyType::ListDouble}};
  for (auto [scalar, kind] : kScalars)
    if (ModelParser::IsType(property, scalar)) return kind;
  if (ModelParser::IsEnum(property)) return PropertyType::Enum;
  if (ModelParser::IsModel(property)) return PropertyType::Model;
  for (auto [scalar, kind] : kLists)
    if (ModelParser::IsList(property, scalar)) return kind;
  if (ModelParser::IsListModel(property)) return PropertyType::ListModel;
  return PropertyType::None;
}

// Relies on the numeric order of PropertyType: Int (1) to Double (6) are the scalars and Enum (7)
// is already outside. A scalar kind numbered elsewhere would lose its default in BuildTable.
bool IsScalarMapping(PropertyType kind) {
  return kind >= PropertyType::Int && kind <= PropertyType::Double;
}

// Walks from the class itself up to its root base, so the subclass's declaration of a name is
// always met before the base's.
std::unique_ptr<ModelParser::PropertyTable> BuildTable(const ModelClass& type) {
  auto table = std::make_unique<ModelParser::PropertyTable>();
  bool lowerFirst = type.HasFirstLetterLowercase();
  std::unordered_set<std::string> seen;  // a redeclared property counts at the subclass's place
  for (const ModelClass* level = &type; level; level = level->Base()) {
    for (const PropertyInfo& property : level->DeclaredProperties()) {
      // The name is recorded before the accessors are checked, so a subclass that redeclares a
      // writable base property as read-only hides it altogether: the base's version is then
      // skipped as already seen.
      if (!seen.insert(property.Name).second) continue;
      if (!property.Getter || !property.Setter) continue;
      PropertyType kind = Classify(property);
      if (kind == PropertyType::None) continue;
      ModelProperty row;
      // The row points into the class's own description instead of copying it. Tables are never
      // removed from the cache, so the description must stay in place for as long as tables are
      // used.
      row.Property = &property;
      row.PropertyType = kind;
      // An explicit key is taken unchanged. Otherwise the setting of the class being mapped
      // decides, for inherited properties too: with lowerFirst, UserId is stored under userId even
      // if a base declared it.
      row.KeyName = property.HasKeyName ? property.KeyName
                    : lowerFirst        ? ModelParser::LowerCaseFirstCharacter(property.Name)
                                        : property.Name;
      row.FirstGenericType = property.Type.Element.get();
      if (IsScalarMapping(kind)) row.DefaultValue = property.DefaultValue;
      table->push_back(std::move(row));
    }
  }
  return table;
}

// Defaults pass through text so that ReadMember can parse them into the property's own type. A
// null default gives empty text, which the number and bool parsers reject, so value_or then
// supplies zero or false.
std::string DefaultText(const ModelProperty& row) {
  return row.DefaultValue.IsNull() ? std::string() : Parser::TextOf(row.DefaultValue);
}

// Each case must return the alternative that WriteMember takes out with std::get for the same
// kind; the two switches have to change together.
PropertyValue ReadMember(const ModelProperty& row, const Dict* dict) {
  const std::string& key = row.KeyName;
  switch (row.PropertyType) {
    case PropertyType::Int:
      // A default that does not parse as the property's type counts as zero: the text 2147483648
      // is one above the int32_t maximum, so ParseInt gives nothing and 0 is used.
      return Parser::GetInt(dict, key, NumberText::ParseInt(DefaultText(row)).value_or(0));
    case PropertyType::Long:
      return Parser::GetLong(dict, key, NumberText::ParseLong(DefaultText(row)).value_or(0));
    case PropertyType::String:
      return Parser::GetString(dict, key, DefaultText(row));
    case PropertyType::Bool:
      return Parser::GetBool(dict, key, NumberText::ParseBool(DefaultText(row)).value_or(false));
    case PropertyType::Float:
      return Parser::GetFloat(dict, key, NumberText::ParseFloat(DefaultText(row)).value_or(0.0f));
    case PropertyType::Double:
      return Parser::GetDouble(dict, key, NumberText::ParseDouble(DefaultText(row)).value_or(0.0));
    case PropertyType::Enum:
      return ModelParser::GetEnum(dict, key, *row.Property->Type.Enumeration);
    case PropertyType::Model:
      return ModelParser::GetModel(dict, key, row.Property->Type.ModelClassOf());
    case PropertyType::ListInt:
      return Parser::GetListInt(dict, key);
    case PropertyType::ListLong:
      return Parser::GetListLong(dict, key);
    case PropertyType::ListString:
      return Parser::GetListString(dict, key);
    case PropertyType::ListBool:
      return Parser::GetListBool(dict, key);
    case PropertyType::ListFloat:
      return Parser::GetListFloat(dict, key);
    case PropertyType::ListDouble:
      return Parser::GetListDouble(dict, key);
    case PropertyType::ListModel:
      // FirstGenericType cannot be null here, because IsListModel accepts only a list that has an
      // element type.
      return ModelParser::GetListModel(dict, key, row.FirstGenericType->ModelClassOf());
    case PropertyType::None:
      break;
  }
  return std::monostate{};
}

// std::get throws std::bad_variant_access if the getter returned another alternative than the
// row's kind calls for; the same holds for the cases of WriteMember.
template <typename T>
DynamicList CopyList(const PropertyValue& value) {
  return ModelParser::ConvertListValue(std::get<std::vector<T>>(value));
}

Dynamic WriteMember(const ModelProperty& row, const PropertyValue& value) {
  switch (row.PropertyType) {
    case PropertyType::Int:
      return std::get<int32_t>(value);
    case PropertyType::Long:
      return std::get<int64_t>(value);
    case PropertyType::String:
      return std::get<std::string>(value);
    case PropertyType::Bool:
      return std::get<bool>(value);
    case PropertyType::Float:
      return std::get<float>(value);
    case PropertyType::Double:
      return std::get<double>(value);
    case PropertyType::Enum:
      return std::get<EnumValue>(value);
    case PropertyType::Model: {
      const ModelPtr& nested = std::get<ModelPtr>(value);
      // A null nested model is written as a null value and its key is still added; GetModel turns
      // that back into a null pointer.
      return nested ? Dynamic(nested->GetDict()) : Dynamic();
    }
    case PropertyType::ListInt:
      return CopyList<int32_t>(value);
    case PropertyType::ListLong:
      return CopyList<int64_t>(value);
    case PropertyType::ListString:
      return CopyList<std::string>(value);
    case PropertyType::ListBool:
      return CopyList<bool>(value);
    case PropertyType::ListFloat:
      return CopyList<float>(value);
    case PropertyType::ListDouble:
      return CopyList<double>(value);
    case PropertyType::ListModel:
      return ModelParser::ConvertListModel(&std::get<ModelList>(value));
    case PropertyType::None:
      break;
  }
  return Dynamic();
}

}  // namespace

const ModelParser::PropertyTable& ModelParser::GetModelProperties(const ModelClass& type) {
  TypeCache& cache = Cache();
  {
    // The inner scope releases the lock before BuildTable runs. The mutex is not recursive, so
    // holding it until the second lock_guard would deadlock.
    std::lock_guard lock(cache.lock);
    auto found = cache.tables.find(&type);
    if (found != cache.tables.end()) return *found->second;
  }
  // Built outside the lock; if another thread got there first its table is kept and ours dropped,
  // so every caller sees the same table.
  auto table = BuildTable(type);
  std::lock_guard lock(cache.lock);
  // emplace leaves an existing entry untouched and returns it, which is what keeps references
  // handed out earlier valid.
  auto [entry, inserted] = cache.tables.emplace(&type, std::move(table));
  return *entry->second;
}

// Calls the setter for every row, whether or not the dictionary has its key, so values already in
// the object are overwritten with defaults instead of being kept.
void ModelParser::ParseDict(BaseModel& obj, const Dict* dict) {
  for (const ModelProperty& row : GetModelProperties(obj.GetClass()))
    row.Property->Setter(obj, ReadMember(row, dict));
}

// Writes under the same KeyName that ParseDict reads, so the result can be fed back to an object
// of the same class.
Dict ModelParser::GetDict(const BaseModel& obj) {
  const PropertyTable& table = GetModelProperties(obj.GetClass());
  Dict dict;
  dict.Reserve(table.size());
  for (const ModelProperty& row : table)
    dict.Add(row.KeyName, WriteMember(row, row.Property->Getter(obj)));
  return dict;
}

bool ModelParser::IsType(const PropertyInfo& property, ScalarType type) {
  return IsScalarKind(property.Type.Kind, type);
}

bool ModelParser::IsEnum(const PropertyInfo& property) {
  return property.Type.Kind == DeclaredKind::Enum;
}

bool ModelParser::IsModel(const PropertyInfo& property) {
  return property.Type.Kind == DeclaredKind::Model;
}

// A list without a described element type fails here and in IsListModel, which also keeps the
// element from being dereferenced when null.
bool ModelParser::IsList(const PropertyInfo& property, ScalarType elementType) {
  return property.Type.Kind == DeclaredKind::List && property.Type.Element &&
         IsScalarKind(property.Type.Element->Kind, elementType);
}

bool ModelParser::IsListModel(const PropertyInfo& property) {
  return property.Type.Kind == DeclaredKind::List && property.Type.Element &&
         property.Type.Element->Kind == DeclaredKind::Model;
}

// Only the first character changes, and only from A to Z: UserId becomes userId, URL becomes uRL,
// and empty text stays empty.
std::string ModelParser::LowerCaseFirstCharacter(std::string_view text) {
  std::string result(text);
  if (!result.empty() && result[0] >= 'A' && result[0] <= 'Z')
    result[0] = static_cast<char>(result[0] - 'A' + 'a');
  return result;
}

// Positions are not kept when nulls are skipped: a list of a, null, b gives two dictionaries, with
// b at index 1. A null list gives an empty result.
DynamicList ModelParser::ConvertListModel(const ModelList* list) {
  DynamicList result;
  if (!list) return result;
  for (const ModelPtr& element : *list)
    if (element) result.push_back(element->GetDict());
  return result;
}

// The result is borrowed from the dictionary, so the caller must not free it or use it after the
// dictionary is gone.
const DynamicList* ModelParser::GetListObj(const Dict* dict, const std::string& key) {
  if (!dict) return nullptr;
  const Dynamic* member = dict->Find(key);
  return member ? member->AsList() : nullptr;
}

// The member is checked before an instance is created, so null means missing or not a dictionary,
// or that CreateInstance returned null.
ModelPtr ModelParser::GetModel(const Dict* dict, const std::string& key, const ModelClass& type) {
  if (!dict) return nullptr;
  const Dynamic* member = dict->Find(key);
  if (!member || !member->AsDict()) return nullptr;
  ModelPtr obj = type.CreateInstance();
  if (obj) obj->ParseDict(member->AsDict());
  return obj;
}

ModelList ModelParser::GetListModel(const Dict* dict, const std::string& key,
                                    const ModelClass& type) {
  ModelList list;
  const DynamicList* elements = GetListObj(dict, key);
  if (!elements) return list;
  for (const Dynamic& element : *elements) {
    ModelPtr obj = type.CreateInstance();
    if (!obj) continue;
    // AsDict is null for an element that is not a dictionary, and the object then takes its
    // defaults. A list of one dictionary and the number 5 therefore gives two objects, unlike
    // GetModel, which would give null for the 5.
    obj->ParseDict(element.AsDict());
    list.push_back(std::move(obj));
  }
  return list;
}

// A missing member is read as empty text, leaving the fallback to the zero value to ParseEnum.
EnumValue ModelParser::GetEnum(const Dict* dict, const std::string& key, const EnumType& type) {
  return Parser::ParseEnum(Parser::GetString(dict, key, ""), type);
}

}  // namespace ak::DataService

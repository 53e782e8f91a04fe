// ModelParser: maps model objects to dictionaries and back by walking their class's property
// table. Tables are built once per class and kept in a process-wide type cache under its own lock;
// a finished table never changes and is read without the lock, so the main thread and the data
// store's worker may map at the same time (each on its own objects).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datastore/base_model.h"
#include "datastore/dynamic.h"
#include "datastore/model_class.h"
#include "datastore/model_property.h"

namespace ak::DataService {

// The scalar types that IsType and IsList test for.
enum class ScalarType { Int, Long, String, Bool, Float, Double };

class ModelParser {
 public:
  using PropertyTable = std::vector<ModelProperty>;

  // The class's table: its own properties first, then each base's, in declaration order; a
  // property redeclared by a subclass counts once, at the subclass's place; read-only and
  // unsupported properties are left out. The reference stays valid for the whole process.
  static const PropertyTable& GetModelProperties(const ModelClass& type);

  static void ParseDict(BaseModel& obj, const Dict* dict);
  static Dict GetDict(const BaseModel& obj);

  static bool IsType(const PropertyInfo& property, ScalarType type);
  static bool IsEnum(const PropertyInfo& property);
  // A class derived, directly or not, from BaseModel; BaseModel itself does not count.
  static bool IsModel(const PropertyInfo& property);
  static bool IsList(const PropertyInfo& property, ScalarType elementType);
  static bool IsListModel(const PropertyInfo& property);

  // Lowers the first character if it is an ASCII letter (property names are C++ identifiers).
  static std::string LowerCaseFirstCharacter(std::string_view text);

  template <typename T>
  static DynamicList ConvertListValue(const std::vector<T>& list) {
    return DynamicList(list.begin(), list.end());
  }
  static DynamicList ConvertListValue(const DynamicList* list) {
    return list ? *list : DynamicList();
  }
  // The GetDict() of every element, in order; null elements are skipped.
  static DynamicList ConvertListModel(const ModelList* list);

  // The member when it is a list; otherwise null.
  static const DynamicList* GetListObj(const Dict* dict, const std::string& key);
  // A new instance filled from the member when it is a dictionary; otherwise null.
  static ModelPtr GetModel(const Dict* dict, const std::string& key, const ModelClass& type);
  // One new instance per element: filled from the element when it is a dictionary, holding all
  // defaults when it is not. Empty when the member is missing or not a list.
  static ModelList GetListModel(const Dict* dict, const std::string& key, const ModelClass& type);
  // The member named by the member's text, or the value of its decimal number; otherwise the
  // enumeration's zero value.
  static EnumValue GetEnum(const Dict* dict, const std::string& key, const EnumType& type);
};

}  // namespace ak::DataService

// Parser: typed getters with defaults over a dictionary of dynamic values. Every conversion goes
// through the value's text form (TextOf), so a stored 2.5 read as an integer gives the default and
// a stored "12" gives 12. A null dictionary behaves as an empty one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "datastore/base_model.h"
#include "datastore/dynamic.h"
#include "datastore/model_parser.h"

namespace ak::DataService {

class Parser {
 public:
  // def when the dictionary is null, the key is missing or its value is null.
  static std::string GetString(const Dict* dict, const std::string& key, std::string def);
  static int32_t GetInt(const Dict* dict, const std::string& key, int32_t def);
  static int64_t GetLong(const Dict* dict, const std::string& key, int64_t def);
  static bool GetBool(const Dict* dict, const std::string& key, bool def);
  static float GetFloat(const Dict* dict, const std::string& key, float def);
  static double GetDouble(const Dict* dict, const std::string& key, double def);

  template <DescribedEnum T>
  static T GetEnum(const Dict* dict, const std::string& key) {
    return ParseEnum<T>(GetString(dict, key, ""));
  }
  template <DescribedEnum T>
  static T ParseEnum(std::string_view text) {
    return static_cast<T>(ParseEnum(text, EnumTypeOf<T>()).Number);
  }
  // The member spelled exactly so, else the value of a decimal number that fits the type, else
  // the zero value.
  static EnumValue ParseEnum(std::string_view text, const EnumType& type);

  // Always new lists, empty when the member is missing or not a list. A bad element of a numeric
  // or bool list becomes 0 (false) in its place and logs "Parse int: " (and so on) plus the key.
  static std::vector<std::string> GetListString(const Dict* dict, const std::string& key);
  static std::vector<int32_t> GetListInt(const Dict* dict, const std::string& key);
  static std::vector<int64_t> GetListLong(const Dict* dict, const std::string& key);
  static std::vector<float> GetListFloat(const Dict* dict, const std::string& key);
  static std::vector<bool> GetListBool(const Dict* dict, const std::string& key);
  static std::vector<double> GetListDouble(const Dict* dict, const std::string& key);
  static const DynamicList* GetListObj(const Dict* dict, const std::string& key) {
    return ModelParser::GetListObj(dict, key);
  }

  template <typename T>
  static std::shared_ptr<T> GetModel(const Dict* dict, const std::string& key) {
    static_assert(std::is_base_of_v<BaseModel, T>);
    return std::dynamic_pointer_cast<T>(ModelParser::GetModel(dict, key, T::Class()));
  }
  template <typename T>
  static std::vector<std::shared_ptr<T>> GetListModel(const Dict* dict, const std::string& key) {
    return GetListModel<T>(GetListObj(dict, key));
  }
  template <typename T>
  static std::vector<std::shared_ptr<T>> GetListModel(const DynamicList* list) {
    static_assert(std::is_base_of_v<BaseModel, T>);
    std::vector<std::shared_ptr<T>> result;
    if (!list) return result;
    for (const Dynamic& element : *list) {
      auto obj = std::make_shared<T>();
      obj->ParseDict(element.AsDict());
      result.push_back(std::move(obj));
    }
    return result;
  }

  // The member when it is a dictionary (a list); otherwise a new empty one.
  static Dict GetDict(const Dict* dict, const std::string& key);
  static DynamicList GetList(const Dict* dict, const std::string& key);
  // The JSON text parsed; an empty dictionary when it is not a JSON object.
  static Dict GetDict(std::string_view json);

  template <typename T>
  static DynamicList ConvertListValue(const std::vector<T>& list) {
    return ModelParser::ConvertListValue(list);
  }
  // The GetDict() of every element; null elements are skipped.
  template <typename T>
  static DynamicList ConvertListModel(const std::vector<std::shared_ptr<T>>& list) {
    DynamicList result;
    for (const auto& element : list)
      if (element) result.push_back(element->GetDict());
    return result;
  }

  // Writes an error line. Safe on any thread: the log serialises its writers.
  static void LogError(std::string_view message);

  // The text form the getters read: a string as itself; integers in decimal; floats and doubles
  // as NumberText writes them; True or False; an enumeration's member name; a list or dictionary
  // as its JSON text (which no numeric or bool parser accepts); null as the empty string.
  static std::string TextOf(const Dynamic& value);
};

}  // namespace ak::DataService

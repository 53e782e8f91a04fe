// Dynamic values and dictionaries: what model objects are mapped to and from. A Dynamic is null, a
// bool, a 32- or 64-bit integer, a float, a double, a string, an enumeration value, a list of
// Dynamics or a Dict. A Dict maps string keys to Dynamics and keeps its members in insertion order,
// which for a mapped model is the order of its property table and so the order of the stored text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "datastore/enum_type.h"

namespace ak::DataService {

class Dynamic;
using DynamicList = std::vector<Dynamic>;

// A value of some enumeration: its number and the description that names it.
struct EnumValue {
  int64_t Number = 0;
  const EnumType* Type = nullptr;

  // The member name, or the decimal number when no member has it.
  std::string Name() const;
  bool operator==(const EnumValue& other) const {
    return Number == other.Number && Type == other.Type;
  }
};

class Dict {
 public:
  using Member = std::pair<std::string, Dynamic>;

  Dict() = default;
  Dict(std::initializer_list<Member> members);

  // Adds a member; a key that is already present is an error (std::invalid_argument), as two
  // properties of one class must never share a key.
  void Add(std::string key, Dynamic value);
  // Adds or replaces; a replaced member keeps its place.
  void Set(std::string key, Dynamic value);
  // Room for `count` members without growing.
  void Reserve(size_t count);
  const Dynamic* Find(const std::string& key) const;
  Dynamic* Find(const std::string& key);
  bool Contains(const std::string& key) const;

  size_t Count() const;
  bool Empty() const;
  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;

  bool operator==(const Dict& other) const;

 private:
  // A model's few members are searched in place, which spares a mapping a node per member; from
  // this many on a dictionary keeps an index, so that a long text still reads in linear time.
  static constexpr size_t kIndexFrom = 16;
  static constexpr size_t kAbsent = static_cast<size_t>(-1);
  size_t Position(const std::string& key) const;  // kAbsent when the key is not there
  void Append(std::string key, Dynamic value);

  std::vector<Member> _members;
  std::unordered_map<std::string, size_t> _index;  // key -> position; empty below kIndexFrom
};

enum class DynamicType { Null, Bool, Int, Long, Float, Double, String, Enum, List, Dict };

class Dynamic {
 public:
  Dynamic() = default;
  Dynamic(std::nullptr_t) {}
  Dynamic(bool value) : _value(value) {}
  Dynamic(int32_t value) : _value(value) {}
  Dynamic(int64_t value) : _value(value) {}
  Dynamic(float value) : _value(value) {}
  Dynamic(double value) : _value(value) {}
  Dynamic(std::string value) : _value(std::move(value)) {}
  Dynamic(std::string_view value) : _value(std::string(value)) {}
  Dynamic(const char* value) : _value(std::string(value)) {}
  Dynamic(EnumValue value) : _value(value) {}
  template <DescribedEnum E>
  Dynamic(E value) : _value(EnumValue{static_cast<int64_t>(value), &EnumTypeOf<E>()}) {}
  Dynamic(DynamicList value) : _value(std::move(value)) {}
  Dynamic(Dict value) : _value(std::move(value)) {}

  DynamicType Type() const { return static_cast<DynamicType>(_value.index()); }
  bool IsNull() const { return Type() == DynamicType::Null; }

  // The held alternative, or null when the value holds another kind.
  const bool* AsBool() const { return std::get_if<bool>(&_value); }
  const int32_t* AsInt() const { return std::get_if<int32_t>(&_value); }
  const int64_t* AsLong() const { return std::get_if<int64_t>(&_value); }
  const float* AsFloat() const { return std::get_if<float>(&_value); }
  const double* AsDouble() const { return std::get_if<double>(&_value); }
  const std::string* AsString() const { return std::get_if<std::string>(&_value); }
  const EnumValue* AsEnum() const { return std::get_if<EnumValue>(&_value); }
  const DynamicList* AsList() const { return std::get_if<DynamicList>(&_value); }
  const Dict* AsDict() const { return std::get_if<Dict>(&_value); }
  DynamicList* AsList() { return std::get_if<DynamicList>(&_value); }
  Dict* AsDict() { return std::get_if<Dict>(&_value); }

  bool operator==(const Dynamic& other) const { return _value == other._value; }

 private:
  // The alternatives are in DynamicType order.
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, EnumValue,
               DynamicList, Dict>
      _value;
};

// Dict's members that need Dynamic complete.
inline bool Dict::Contains(const std::string& key) const {
  return Find(key) != nullptr;
}
inline size_t Dict::Count() const {
  return _members.size();
}
inline bool Dict::Empty() const {
  return _members.empty();
}
inline std::vector<Dict::Member>::const_iterator Dict::begin() const {
  return _members.begin();
}
inline std::vector<Dict::Member>::const_iterator Dict::end() const {
  return _members.end();
}

}  // namespace ak::DataService

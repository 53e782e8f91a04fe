// ModelClass and PropertyInfo: how a model class describes itself to the mapper without run-time
// reflection. Each class builds one ModelClass, once, from a list of its read-write properties in
// declaration order, and names its direct base; ModelParser walks that chain to build the property
// table.
//
//   const ModelClass& UserSkill::Class() {
//     static const ModelClass type = ModelClass::Define<UserSkill, Model>(
//         "UserSkill", {MakeProperty("Type", &UserSkill::Type),
//                       MakeProperty("Level", &UserSkill::Level)});
//     return type;
//   }
//
// The markers KeyNameAttribute and DefaultValueAttribute go after a property's accessors, and
// FirstLetterLowercaseAttribute after a class's property list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "datastore/dynamic.h"

namespace ak::DataService {

class BaseModel;
class ModelClass;

using ModelPtr = std::shared_ptr<BaseModel>;
using ModelList = std::vector<ModelPtr>;

// Markers, named after what they do to the stored text.
struct KeyNameAttribute {
  std::string KeyName;
};
struct DefaultValueAttribute {
  Dynamic Value;
};
struct FirstLetterLowercaseAttribute {};

// The declared C++ type of a property, as far as the mapper can tell it apart.
enum class DeclaredKind { Int, Long, String, Bool, Float, Double, Enum, Model, List, Unsupported };

struct DeclaredType {
  DeclaredKind Kind = DeclaredKind::Unsupported;
  const EnumType* Enumeration = nullptr;  // Kind Enum
  // Kind Model: the class. A function, because a class may hold properties of its own type and
  // its description is still being built when they are declared.
  const ModelClass& (*ModelClassOf)() = nullptr;
  std::shared_ptr<const DeclaredType> Element;  // Kind List: the element type
};

// A property's value in transit between the object and the mapper.
using PropertyValue = std::variant<std::monostate, int32_t, int64_t, std::string, bool, float,
                                   double, EnumValue, ModelPtr, ModelList, std::vector<int32_t>,
                                   std::vector<int64_t>, std::vector<std::string>,
                                   std::vector<bool>, std::vector<float>, std::vector<double>>;

// A property handle: name, declared type, accessors and markers.
struct PropertyInfo {
  std::string Name;
  DeclaredType Type;
  std::function<PropertyValue(const BaseModel&)> Getter;    // empty: no getter
  std::function<void(BaseModel&, PropertyValue&&)> Setter;  // empty: no setter
  std::string KeyName;  // from KeyNameAttribute; empty without one
  bool HasKeyName = false;
  Dynamic DefaultValue;  // from DefaultValueAttribute; null without one
};

namespace Internal {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
constexpr bool IsScalar =
    std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double>;

// A pointer to a class derived strictly from BaseModel.
template <typename T>
constexpr bool IsModelPtr() {
  if constexpr (IsSharedPtr<T>::value) {
    using M = typename T::element_type;
    return std::is_base_of_v<BaseModel, M> && !std::is_same_v<BaseModel, std::remove_cv_t<M>>;
  } else {
    return false;
  }
}

template <typename T>
constexpr bool IsMappable() {
  if constexpr (IsScalar<T> || DescribedEnum<T> || IsModelPtr<T>()) {
    return true;
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    return IsScalar<E> || IsModelPtr<E>();
  } else {
    return false;
  }
}

template <typename T>
DeclaredType DeclaredTypeOf() {
  static_assert(!std::is_enum_v<T> || DescribedEnum<T>,
                "an enumeration property needs DescribeEnum(E) declared beside the enumeration");
  DeclaredType type;
  if constexpr (std::is_same_v<T, int32_t>) {
    type.Kind = DeclaredKind::Int;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    type.Kind = DeclaredKind::Long;
  } else if constexpr (std::is_same_v<T, std::string>) {
    type.Kind = DeclaredKind::String;
  } else if constexpr (std::is_same_v<T, bool>) {
    type.Kind = DeclaredKind::Bool;
  } else if constexpr (std::is_same_v<T, float>) {
    type.Kind = DeclaredKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    type.Kind = DeclaredKind::Double;
  } else if constexpr (DescribedEnum<T>) {
    type.Kind = DeclaredKind::Enum;
    type.Enumeration = &EnumTypeOf<T>();
  } else if constexpr (IsModelPtr<T>()) {
    type.Kind = DeclaredKind::Model;
    type.ModelClassOf = &T::element_type::Class;
  } else if constexpr (IsVector<T>::value) {
    type.Kind = DeclaredKind::List;
    type.Element = std::make_shared<DeclaredType>(DeclaredTypeOf<typename T::value_type>());
  }
  return type;
}

template <typename T>
PropertyValue ToPropertyValue(const T& value) {
  if constexpr (IsScalar<T>) {
    return value;
  } else if constexpr (DescribedEnum<T>) {
    return EnumValue{static_cast<int64_t>(value), &EnumTypeOf<T>()};
  } else if constexpr (IsModelPtr<T>()) {
    return ModelPtr(value);
  } else if constexpr (IsVector<T>::value && IsModelPtr<typename T::value_type>()) {
    return ModelList(value.begin(), value.end());
  } else if constexpr (IsVector<T>::value) {
    return value;
  } else {
    return std::monostate{};
  }
}

template <typename T>
T FromPropertyValue(PropertyValue&& value) {
  if constexpr (IsScalar<T>) {
    return std::get<T>(std::move(value));
  } else if constexpr (DescribedEnum<T>) {
    return static_cast<T>(std::get<EnumValue>(value).Number);
  } else if constexpr (IsModelPtr<T>()) {
    return std::dynamic_pointer_cast<typename T::element_type>(std::get<ModelPtr>(value));
  } else if constexpr (IsVector<T>::value && IsModelPtr<typename T::value_type>()) {
    T list;
    for (ModelPtr& element : std::get<ModelList>(value))
      list.push_back(std::dynamic_pointer_cast<typename T::value_type::element_type>(element));
    return list;
  } else {
    return std::get<T>(std::move(value));
  }
}

inline void ApplyMarker(PropertyInfo& info, KeyNameAttribute marker) {
  info.KeyName = std::move(marker.KeyName);
  info.HasKeyName = true;
}
inline void ApplyMarker(PropertyInfo& info, DefaultValueAttribute marker) {
  info.DefaultValue = std::move(marker.Value);
}

}  // namespace Internal

// A read-write property backed by a public field.
template <typename C, typename V, typename... Markers>
PropertyInfo MakeProperty(std::string name, V C::*field, Markers... markers) {
  PropertyInfo info;
  info.Name = std::move(name);
  info.Type = Internal::DeclaredTypeOf<V>();
  if constexpr (Internal::IsMappable<V>()) {
    info.Getter = [field](const BaseModel& model) {
      return Internal::ToPropertyValue(static_cast<const C&>(model).*field);
    };
    info.Setter = [field](BaseModel& model, PropertyValue&& value) {
      static_cast<C&>(model).*field = Internal::FromPropertyValue<V>(std::move(value));
    };
  } else {
    // Never mapped, but it has both accessors: the classification is what leaves it out.
    info.Getter = [](const BaseModel&) { return PropertyValue{}; };
    info.Setter = [](BaseModel&, PropertyValue&&) {};
  }
  (Internal::ApplyMarker(info, std::move(markers)), ...);
  return info;
}

// A property read and written through member functions; a null setter makes it read-only, and
// read-only properties are not mapped.
template <typename C, typename V, typename S, typename... Markers>
PropertyInfo MakeProperty(std::string name, V (C::*getter)() const, void (C::*setter)(S),
                          Markers... markers) {
  using T = std::remove_cvref_t<V>;
  PropertyInfo info;
  info.Name = std::move(name);
  info.Type = Internal::DeclaredTypeOf<T>();
  if constexpr (Internal::IsMappable<T>()) {
    info.Getter = [getter](const BaseModel& model) {
      return Internal::ToPropertyValue<T>((static_cast<const C&>(model).*getter)());
    };
    if (setter) {
      info.Setter = [setter](BaseModel& model, PropertyValue&& value) {
        (static_cast<C&>(model).*setter)(Internal::FromPropertyValue<T>(std::move(value)));
      };
    }
  } else {
    info.Getter = [](const BaseModel&) { return PropertyValue{}; };
    if (setter) info.Setter = [](BaseModel&, PropertyValue&&) {};
  }
  (Internal::ApplyMarker(info, std::move(markers)), ...);
  return info;
}

template <typename C, typename V>
PropertyInfo MakeReadOnlyProperty(std::string name, V (C::*getter)() const) {
  return MakeProperty(std::move(name), getter,
                      static_cast<void (C::*)(std::remove_cvref_t<V>)>(nullptr));
}

// The description of one model class: its name (which is also its table's name), its direct
// base, how to make an instance, its own properties in declaration order and its markers.
class ModelClass {
 public:
  template <typename T, typename Base, typename... ClassMarkers>
  static ModelClass Define(std::string name, std::vector<PropertyInfo> properties,
                           ClassMarkers... markers) {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                  "Base must be the model's base class");
    ModelClass type;
    type._name = std::move(name);
    type._base = &Base::Class();
    type._properties = std::move(properties);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      type._create = [] { return ModelPtr(std::make_shared<T>()); };
    (type.ApplyMarker(markers), ...);
    return type;
  }

  // The root of every chain: BaseModel itself, which has no properties.
  static ModelClass Root(std::string name, std::function<ModelPtr()> create);

  const std::string& Name() const { return _name; }
  const ModelClass* Base() const { return _base; }
  const std::vector<PropertyInfo>& DeclaredProperties() const { return _properties; }
  // Carries FirstLetterLowercaseAttribute itself or through a base class.
  bool HasFirstLetterLowercase() const;
  // A new default instance, or null for an abstract class.
  ModelPtr CreateInstance() const { return _create ? _create() : nullptr; }

 private:
  void ApplyMarker(FirstLetterLowercaseAttribute) { _firstLetterLowercase = true; }

  std::string _name;
  const ModelClass* _base = nullptr;
  std::vector<PropertyInfo> _properties;
  std::function<ModelPtr()> _create;
  bool _firstLetterLowercase = false;
};

}  // namespace ak::DataService

// PropertyType and ModelProperty: one row of a model class's property table, as ModelParser
// builds it from the class's description: the property, how it is mapped, under which key, the
// element type of a list and the default of its DefaultValueAttribute.
#pragma once

#include <cstdint>
#include <string>

#include "datastore/dynamic.h"
#include "datastore/model_class.h"

namespace ak::DataService {

enum class PropertyType : int32_t {
  None = 0,
  Int = 1,
  Long = 2,
  String = 3,
  Bool = 4,
  Float = 5,
  Double = 6,
  Enum = 7,
  Model = 8,
  ListInt = 9,
  ListLong = 10,
  ListString = 11,
  ListBool = 12,
  ListFloat = 13,
  ListDouble = 14,
  ListModel = 15,
};

struct ModelProperty {
  const PropertyInfo* Property = nullptr;
  // Spelled in full: inside this namespace a bare DataService names the service template.
  ak::DataService::PropertyType PropertyType = ak::DataService::PropertyType::None;
  std::string KeyName;
  // The element type of a list property (the model class of a ListModel); null otherwise.
  const DeclaredType* FirstGenericType = nullptr;
  // The DefaultValueAttribute's value for the scalar kinds; null otherwise.
  Dynamic DefaultValue;
};

}  // namespace ak::DataService

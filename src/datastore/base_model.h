// BaseModel and Model: the bases of everything the data store maps. BaseModel can be turned into
// a dictionary and filled from one; Model adds the string Id under which the store files it.
#pragma once

#include <string>

#include "datastore/dynamic.h"
#include "datastore/model_class.h"

namespace ak::DataService {

class BaseModel {
 public:
  virtual ~BaseModel() = default;

  // Overwrites every mapped property from the dictionary; a null dictionary resets them all.
  virtual void ParseDict(const Dict* dict);
  // A new dictionary of every mapped property, in property-table order.
  virtual Dict GetDict() const;

  // The description of the object's actual class; every model class overrides this.
  virtual const ModelClass& GetClass() const { return Class(); }
  static const ModelClass& Class();
};

class Model : public BaseModel {
 public:
  std::string Id;

  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class();
};

}  // namespace ak::DataService

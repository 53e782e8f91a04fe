// BaseModel and Model: their class descriptions and the default mapping operations.
#include "datastore/base_model.h"

#include <memory>

#include "datastore/model_parser.h"

namespace ak::DataService {

// Mapping to and from a Dict is left to ModelParser, while each Class() describes its type once,
// on first call, and returns the same object afterwards.
void BaseModel::ParseDict(const Dict* dict) {
  ModelParser::ParseDict(*this, dict);
}

Dict BaseModel::GetDict() const {
  return ModelParser::GetDict(*this);
}

const ModelClass& BaseModel::Class() {
  static const ModelClass type =
      ModelClass::Root("BaseModel", [] { return std::make_shared<BaseModel>(); });
  return type;
}

// Names BaseModel as its base and adds the Id property.
const ModelClass& Model::Class() {
  static const ModelClass type =
      ModelClass::Define<Model, BaseModel>("Model", {MakeProperty("Id", &Model::Id)});
  return type;
}

}  // namespace ak::DataService

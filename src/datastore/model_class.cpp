// ModelClass: the parts of a class description that need no template.
#include "datastore/model_class.h"

namespace ak::DataService {

ModelClass ModelClass::Root(std::string name, std::function<ModelPtr()> create) {
  ModelClass type;
  type._name = std::move(name);
  type._create = std::move(create);
  return type;
}

bool ModelClass::HasFirstLetterLowercase() const {
  for (const ModelClass* type = this; type; type = type->_base)
    if (type->_firstLetterLowercase) return true;
  return false;
}

}  // namespace ak::DataService

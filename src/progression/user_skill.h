// UserSkill: one unlocked skill and its level. A skill is unlocked exactly when a record of its
// Type exists; there is at most one per Type.
#pragma once

#include <cstdint>

#include "datastore/base_model.h"
#include "definitions/skill.h"

namespace ak {

class UserSkill : public DataService::Model {
 public:
  Skill Type = Skill::ice;
  int32_t Level = 0;  // 0 to the highest skill level, 2

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class();
};

}  // namespace ak

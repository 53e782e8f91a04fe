// UserTutorial: the persisted status of one tutorial class, filed under the class name as its Id.
// Status is kept as text so that a status this version does not know survives a read and a write.
#pragma once

#include <string>

#include "datastore/base_model.h"

namespace ak {

// The statuses a tutorial record can hold. Only Completed is ever written; a record without a
// row, or with any other status, counts as not completed.
struct TutorialStatus {
  static constexpr const char* Completed = "Completed";
};

class UserTutorial : public DataService::Model {
 public:
  std::string Status;

  bool IsCompleted() const { return Status == TutorialStatus::Completed; }

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class();
};

}  // namespace ak

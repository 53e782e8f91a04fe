// DataBatch: gathering actions and handing them to the store.
#include "datastore/data_batch.h"

#include <stdexcept>

namespace ak::DataService {

// Records puts and deletes as actions in call order and leaves all writing to the store that
// receives the batch.
void DataBatch::Put(const ModelClass& type, DataModelPtr obj) {
  if (!obj) throw std::invalid_argument("DataBatch::Put of a null " + type.Name());
  auto action = std::make_shared<DataAction>();
  action->Type = &type;
  // The Id is fixed now, before the pointer is moved away below; Text stays empty until the action
  // enters the store's queue.
  action->Id = obj->Id;
  action->ActionType = DataActionType::Put;
  action->Data = std::move(obj);
  _queue.push_back(std::move(action));
}

void DataBatch::Delete(const ModelClass& type, const std::string& id) {
  auto action = std::make_shared<DataAction>();
  action->Type = &type;
  action->Id = id;
  action->ActionType = DataActionType::Delete;
  _queue.push_back(std::move(action));
}

void DataBatch::Execute(std::function<void()> onSuccess) {
  _dataService->ExecuteDataBatch(*this, std::move(onSuccess));
}

}  // namespace ak::DataService

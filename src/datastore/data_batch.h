// DataBatch: puts and deletes gathered on the main thread and written by the store in one
// transaction. Building a batch touches neither the cache nor the queue; Execute hands it to its
// store, which empties it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "datastore/data_action.h"
#include "datastore/i_data_service.h"

namespace ak::DataService {

class DataBatch {
 public:
  explicit DataBatch(IDataService* dataService) : _dataService(dataService) {}

  template <class T>
  void Put(const std::shared_ptr<T>& obj) {
    Put(IDataService::ClassOf<T>(), obj);
  }
  template <class T>
  void Delete(const std::string& id) {
    Delete(IDataService::ClassOf<T>(), id);
  }
  void Put(const ModelClass& type, DataModelPtr obj);
  void Delete(const ModelClass& type, const std::string& id);

  void Execute(std::function<void()> onSuccess = nullptr);

  // The gathered actions, first to last.
  std::deque<DataActionPtr>& ActionQueue() { return _queue; }
  const std::deque<DataActionPtr>& ActionQueue() const { return _queue; }

 private:
  // Main thread only, like everything a batch is used for.
  IDataService* _dataService;  // the store that made the batch
  std::deque<DataActionPtr> _queue;
};

inline DataBatch IDataService::NewDataBatch() {
  return DataBatch(this);
}

}  // namespace ak::DataService

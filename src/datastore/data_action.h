// DataAction and its enumerations: one operation on the data store's queue, as the main thread
// builds it and the worker performs it. DataCacheType says how a registered model is cached.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "datastore/base_model.h"
#include "datastore/dynamic.h"
#include "datastore/model_class.h"

namespace ak::DataService {

// What the store holds: every model it files derives from Model, so each has an Id.
using DataModelPtr = std::shared_ptr<Model>;
using DataModelList = std::vector<DataModelPtr>;

enum class DataCacheType : int32_t {
  None = 0,  // no cache: only the asynchronous reads see the stored objects
  All = 1,   // every stored object is held in memory from InitCache on
};

enum class DataActionType : int32_t {
  Init = 0,
  InitCache = 1,
  OpenConnection = 2,
  Get = 3,
  GetAll = 4,
  GetOne = 5,
  Put = 6,
  Delete = 7,
  CloseConnection = 8,
  BeginTransaction = 9,
  EndTransaction = 10,
  // Sets the store's flags (Flags) in the database, inside whatever transaction is open, so a
  // flag commits together with the rows it speaks for.
  SetFlags = 11,
};

// "Init", "Put", ... for log lines.
const char* ToString(DataActionType type);

struct DataAction {
  // Set by the main thread before the action enters the queue; read-only afterwards.
  const ModelClass* Type = nullptr;  // null for the actions without a model
  std::string Id;                    // Put, Get, Delete
  DataActionType ActionType = DataActionType::Init;
  // Put: the model's stored text, made when the action entered the queue; the worker writes it
  // and never looks at the model object, which the main thread may go on changing.
  std::string Text;
  // Put: the id had no object in the cache, so the row is most likely new (only which statement
  // the worker tries first depends on it).
  bool LikelyNew = false;
  // SetFlags, and a Put that sets flags with its row: every flag the store holds.
  uint32_t Flags = 0;
  // Runs on the main thread after the worker performed the action without error.
  std::function<void()> OnSuccess;

  // Put: the model object (main thread only). Get, GetOne: the model read or null; GetAll: the
  // models read. The worker sets the result before it hands OnSuccess over, and the main thread
  // reads it only after that hand-off, which orders the two.
  std::variant<std::monostate, DataModelPtr, DataModelList> Data;
  // Set by the worker when a Put inserted a new row; read after the hand-off, as Data.
  bool IsPutNew = false;

  // The model name, or "" for the actions without a model.
  const std::string& ModelName() const;
};

using DataActionPtr = std::shared_ptr<DataAction>;

}  // namespace ak::DataService

// DataServiceBase, the caller's half: registration, writes with their cache changes and events,
// batches, reads from the cache and from the database, and listeners.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "datastore/data_service.h"
#include "foundation/action_util.h"
#include "foundation/mono_event_handler.h"
#include "platform/core/object.h"
#include "platform/system/log.h"

namespace ak::DataService {

// Turns calls on the store into DataAction objects for the worker. A write first changes the cache
// under _locker, then gets a success callback that also raises the change events, and is queued
// last, so cached reads see the new value before the row is stored. A batch wraps its writes in a
// begin and an end action. Asynchronous reads are queued as actions too and pick their result out
// of the action's Data, while cached reads answer on the calling thread. Callbacks reach the
// listeners through _notifier, which they hold only weakly.
DataActionPtr DataServiceBase::NewAction(DataActionType type, const ModelClass* modelType,
                                         std::string id) {
  auto action = std::make_shared<DataAction>();
  action->ActionType = type;
  action->Type = modelType;
  action->Id = std::move(id);
  return action;
}

// --- registration ------------------------------------------------------------------------------

void DataServiceBase::RegistModelImpl(const ModelClass& type, DataCacheType cacheType) {
  // The class must have Model somewhere in its chain of bases, and the instance asked for is only
  // tested for null. Both checks come before the lock, so a refused class leaves the registry
  // untouched.
  bool isModel = false;
  for (const ModelClass* base = &type; base; base = base->Base())
    if (base == &Model::Class()) isModel = true;
  if (!isModel || !type.CreateInstance())
    throw std::invalid_argument("Data store: " + type.Name() +
                                " cannot be registered: a stored model derives from Model and "
                                "can be created");
  std::lock_guard lock(_locker);
  auto info = std::make_unique<ModelInfo>();
  info->ModelType = &type;
  info->CacheType = cacheType;
  // The index maps a name to a position in _models. With two models registered a third gets
  // position 2; registering the first again leaves its entry at 0 and replaces what stands there.
  // That frees the old ModelInfo, so a reference from RequireModel must not be kept across a new
  // registration.
  auto [found, added] = _modelIndex.emplace(type.Name(), _models.size());
  if (added)
    _models.push_back(std::move(info));
  else
    _models[found->second] = std::move(info);  // a new registration starts with an empty cache
}

// Callers such as PutCache already hold _locker when they come here, so it has to be a mutex that
// one thread can lock twice. The reference stays good while _models grows, since the vector holds
// pointers and not the ModelInfo itself.
ModelInfo& DataServiceBase::RequireModel(const ModelClass& type) {
  std::lock_guard lock(_locker);
  auto found = _modelIndex.find(type.Name());
  if (found == _modelIndex.end())
    throw std::logic_error("Data store: the model " + type.Name() +
                           " is not registered; call RegistModel<" + type.Name() +
                           ">(...) before Init");
  return *_models[found->second];
}

// --- writes ------------------------------------------------------------------------------------

void DataServiceBase::PutCache(DataAction& action) {
  std::lock_guard lock(_locker);
  ModelInfo& info = RequireModel(*action.Type);
  // The lookup above has already thrown for an unregistered class; a registered one without a full
  // cache leaves here with LikelyNew as it was.
  if (info.CacheType != DataCacheType::All) return;
  auto obj = std::get_if<DataModelPtr>(&action.Data);
  if (!obj) return;
  action.LikelyNew = info.Cache.Set(action.Id, *obj);
}

// Throws for an unregistered class even when there is nothing to remove, which stops DeleteImpl
// before it queues anything.
void DataServiceBase::DeleteCache(const DataAction& action) {
  std::lock_guard lock(_locker);
  ModelInfo& info = RequireModel(*action.Type);
  if (info.CacheType == DataCacheType::All) info.Cache.Remove(action.Id);
}

// Builds the callback that runs once the put has succeeded: first the caller's own, then the
// events from the widest to the narrowest. For a model Item with Id 7 these are Item_Add when the
// row is new, Item_Change and Item_Change_7. The listener methods below build the same names from
// type.Name(), so both sides must change together.
IDataService::Callback DataServiceBase::OnPutSuccess(const DataActionPtr& action,
                                                     Callback onSuccess) {
  // Weak: the action holds this callback, and the hand-off that runs it holds the action.
  std::weak_ptr<DataAction> weakAction = action;
  std::weak_ptr<Channels> channels = _notifier;
  return [weakAction, channels, onSuccess = std::move(onSuccess)] {
    DataActionPtr action = weakAction.lock();
    if (!action) return;
    ActionUtil::Execute(onSuccess);
    // Once the channels are gone the caller's callback has still run, but no event follows.
    auto live = channels.lock();
    if (!live) return;
    DataModelPtr obj;
    if (auto data = std::get_if<DataModelPtr>(&action->Data)) obj = *data;
    const std::string& name = action->ModelName();
    // IsPutNew is read when the callback runs and not when it is made, so it may still be decided
    // after the action was queued.
    if (action->IsPutNew) live->notifier.Notify(name + "_Add", obj);
    live->notifier.Notify(name + "_Change", obj);
    live->notifier.Notify(name + "_Change_" + action->Id, obj);
  };
}

// Works like OnPutSuccess, but the events carry different data: _Delete passes the id as a string,
// and both _Change events pass a null object. A change listener therefore has to accept null as
// the sign of a deletion.
IDataService::Callback DataServiceBase::OnDeleteSuccess(const DataActionPtr& action,
                                                        Callback onSuccess) {
  std::weak_ptr<DataAction> weakAction = action;
  std::weak_ptr<Channels> channels = _notifier;
  return [weakAction, channels, onSuccess = std::move(onSuccess)] {
    DataActionPtr action = weakAction.lock();
    if (!action) return;
    ActionUtil::Execute(onSuccess);
    auto live = channels.lock();
    if (!live) return;
    const std::string& name = action->ModelName();
    live->notifier.Notify(name + "_Delete", action->Id);
    live->notifier.Notify(name + "_Change", DataModelPtr());
    live->notifier.Notify(name + "_Change_" + action->Id, DataModelPtr());
  };
}

void DataServiceBase::PutImpl(const ModelClass& type, DataModelPtr obj, Callback onSuccess) {
  if (!obj) throw std::invalid_argument("Data store: Put of a null " + type.Name());
  // Copied before obj is moved into the action, after which obj is null.
  std::string id = obj->Id;
  DataActionPtr action = NewAction(DataActionType::Put, &type, std::move(id));
  action->Data = std::move(obj);
  // The order matters: PutCache reads the object from Data, so Data is set first, and OnSuccess is
  // in place before EnqueueWrite because the worker may take the action as soon as it is queued.
  PutCache(*action);
  action->OnSuccess = OnPutSuccess(action, std::move(onSuccess));
  EnqueueWrite(action);
  ResaveIfUnsaved();
}

// A put that also raises bits in the store's flags. The action carries the whole accumulated set
// and not just the new bit: with _flags at 1 and flag 4 it carries 5. Bits are only added here,
// never cleared.
void DataServiceBase::PutFlagged(const ModelClass& type, DataModelPtr obj, uint32_t flag,
                                 Callback onSuccess) {
  if (!obj) throw std::invalid_argument("Data store: Put of a null " + type.Name());
  DataActionPtr action = NewAction(DataActionType::Put, &type, obj->Id);
  action->Data = std::move(obj);
  PutCache(*action);
  {
    // Adding the bit and copying the result happen under one lock, so two concurrent calls cannot
    // lose each other's bit.
    std::lock_guard lock(_locker);
    _flags |= flag;
    action->Flags = _flags;
  }
  action->OnSuccess = OnPutSuccess(action, std::move(onSuccess));
  EnqueueWrite(action);
  ResaveIfUnsaved();
}

void DataServiceBase::DeleteImpl(const ModelClass& type, const std::string& id,
                                 Callback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::Delete, &type, id);
  // The object leaves the cache before the row leaves the database. The delete is queued whether
  // or not the cache held the id.
  DeleteCache(*action);
  action->OnSuccess = OnDeleteSuccess(action, std::move(onSuccess));
  EnqueueWrite(action);
  ResaveIfUnsaved();
}

void DataServiceBase::PutListImpl(const ModelClass& type, const DataModelList& list,
                                  Callback onSuccess) {
  // An empty list counts as success: the callback runs at once on the calling thread, and no
  // transaction is queued.
  if (list.empty()) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  DataBatch batch = NewDataBatch();
  for (const DataModelPtr& obj : list) batch.Put(type, obj);
  batch.Execute(std::move(onSuccess));
}

void DataServiceBase::DeleteListImpl(const ModelClass& type, const std::vector<std::string>& listId,
                                     Callback onSuccess) {
  if (listId.empty()) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  DataBatch batch = NewDataBatch();
  for (const std::string& id : listId) batch.Delete(type, id);
  batch.Execute(std::move(onSuccess));
}

// Drains the batch's own queue, so the batch is empty afterwards. With 40 writes the worker gets
// slices of 16 and 16, then one of 9: the last 8 writes and the end action. With exactly 16 the
// end action travels alone.
void DataServiceBase::ExecuteDataBatchImpl(DataBatch& dataBatch, Callback onSuccess) {
  std::deque<DataActionPtr>& actions = dataBatch.ActionQueue();
  // Every class is looked up before anything is queued: an unregistered one must fail the whole
  // batch at once, not leave a begun transaction on the queue without its end.
  for (const DataActionPtr& action : actions) RequireModel(*action->Type);

  EnqueueOnly(NewAction(DataActionType::BeginTransaction));
  // A long batch goes to the worker a slice at a time as it is made, so that the worker writes
  // the first rows while this thread makes the stored texts of the next. Each slice is queued
  // under one lock, which the worker, taking its actions, would otherwise meet at every row; and
  // the first is short, so that the worker finds rows when it wakes rather than ending its run
  // and waiting for another wake-up.
  constexpr size_t kSlice = 16;
  if (actions.size() > kSlice) StartProcessQueueIfNeed();  // its wake-up overlaps the first slice
  std::vector<DataActionPtr> slice;
  // The extra one is room for the end action: 3 writes reserve 4 places, 100 reserve 16.
  slice.reserve(std::min(actions.size() + 1, kSlice));
  while (!actions.empty()) {
    DataActionPtr action = std::move(actions.front());
    actions.pop_front();
    // Whatever is not a delete is treated as a put.
    if (action->ActionType == DataActionType::Delete) {
      DeleteCache(*action);
      // Each row raises its own events but gets no caller's callback, as that one belongs to the
      // batch as a whole.
      action->OnSuccess = OnDeleteSuccess(action, nullptr);
    } else {
      PutCache(*action);
      action->OnSuccess = OnPutSuccess(action, nullptr);
    }
    // Done before the action is queued, while this thread is still its sole user.
    TakeText(*action);
    slice.push_back(std::move(action));
    if (slice.size() == kSlice) {
      // The loop counts on EnqueueAll leaving the slice empty. If the elements stayed, the size
      // would pass kSlice and the final call would queue them a second time.
      _queue.EnqueueAll(slice);
      StartProcessQueueIfNeed();
    }
  }
  DataActionPtr end = NewAction(DataActionType::EndTransaction);
  // Placed on the end action, so the caller hears of success once, after the transaction and not
  // after a single row.
  end->OnSuccess = std::move(onSuccess);
  slice.push_back(std::move(end));
  _queue.EnqueueAll(slice);
  StartProcessQueueIfNeed();
  ResaveIfUnsaved();
}

// Puts every object of the fully cached classes on the queue again, followed by the flags. The
// unsaved mark is cleared before anything is queued, so a mark set while these actions are under
// way is kept for the next write to find.
void DataServiceBase::Resave() {
  // The same rows again, so no change events; one transaction, like a batch.
  _notifier->unsaved = false;
  // Held until the end action is queued, so PutCache and DeleteCache cannot change the cache
  // halfway through the walk.
  std::lock_guard lock(_locker);
  EnqueueOnly(NewAction(DataActionType::BeginTransaction));
  for (const auto& model : _models) {
    if (model->CacheType != DataCacheType::All) continue;
    for (const DataModelPtr& obj : model->Cache.Values()) {
      DataActionPtr put = NewAction(DataActionType::Put, model->ModelType, obj->Id);
      put->Data = obj;
      EnqueueOnly(put);
    }
  }
  // The puts above carry no flags, so the current set is written by an action of its own inside
  // the same transaction.
  DataActionPtr flags = NewAction(DataActionType::SetFlags);
  flags->Flags = _flags;
  EnqueueOnly(flags);
  EnqueueOnly(NewAction(DataActionType::EndTransaction));
  StartProcessQueueIfNeed();
}

// The write methods call this after queueing their own action, so the repeated rows come behind
// it.
void DataServiceBase::ResaveIfUnsaved() {
  if (_notifier->unsaved) Resave();
}

// --- asynchronous reads ------------------------------------------------------------------------

namespace {

// Hands the action's result, a Result (or an empty one when it has none), to onSuccess once the
// action has run.
template <class Result, class Callback>
void DeliverResult(const DataActionPtr& action, Callback onSuccess) {
  // Without a callback the action keeps an empty OnSuccess and is still queued by the caller.
  if (!onSuccess) return;
  // The callback is stored in the action itself; a strong pointer here would form a cycle and keep
  // the action alive for good.
  std::weak_ptr<DataAction> weakAction = action;
  action->OnSuccess = [weakAction, onSuccess = std::move(onSuccess)] {
    if (DataActionPtr live = weakAction.lock()) {
      // Result must be the very type that the action's Data holds. On any other type the callback
      // still runs, with a null object or an empty list.
      auto result = std::get_if<Result>(&live->Data);
      onSuccess(result ? *result : Result());
    }
  };
}

}  // namespace

void DataServiceBase::GetAsyncImpl(const ModelClass& type, const std::string& id,
                                   ModelCallback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::Get, &type, id);
  // Set before Enqueue, since the worker may finish the action before this method returns.
  DeliverResult<DataModelPtr>(action, std::move(onSuccess));
  Enqueue(action);
}

void DataServiceBase::GetOneAsyncImpl(const ModelClass& type, ModelCallback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::GetOne, &type);
  DeliverResult<DataModelPtr>(action, std::move(onSuccess));
  Enqueue(action);
}

void DataServiceBase::GetAllAsyncImpl(const ModelClass& type, ModelListCallback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::GetAll, &type);
  DeliverResult<DataModelList>(action, std::move(onSuccess));
  Enqueue(action);
}

// --- synchronous reads -------------------------------------------------------------------------

namespace {

void LogMissingCache(const ModelClass& type) {
  Log::Error("Model " + type.Name() + " does not setting cache");
}

}  // namespace

DataModelPtr DataServiceBase::GetCachedImpl(const ModelClass& type, const std::string& id) {
  {
    std::lock_guard lock(_locker);
    ModelInfo& info = RequireModel(type);
    // Returns from inside the locked block, so only a class without a full cache gets as far as
    // the log line. An unregistered class throws instead.
    if (info.CacheType == DataCacheType::All) return info.Cache.Find(id);
  }
  LogMissingCache(type);  // outside the lock: nothing else needs to wait for the log
  return nullptr;
}

DataModelPtr DataServiceBase::GetOneCachedImpl(const ModelClass& type) {
  {
    std::lock_guard lock(_locker);
    ModelInfo& info = RequireModel(type);
    if (info.CacheType == DataCacheType::All) return info.Cache.First();
  }
  LogMissingCache(type);
  return nullptr;
}

DataModelList DataServiceBase::GetAllCachedImpl(const ModelClass& type) {
  {
    std::lock_guard lock(_locker);
    ModelInfo& info = RequireModel(type);
    // The list is produced under the lock, so it shows the cache at a single moment.
    if (info.CacheType == DataCacheType::All) return info.Cache.Values();
  }
  LogMissingCache(type);
  return DataModelList();
}

// --- listeners ---------------------------------------------------------------------------------

IDataService::ListenerPtr DataServiceBase::Bind(ListenerPtr listener, Object* eventHolder) {
  // The set of ids records which listeners are still wanted. OnDataChangeIdImpl needs it, because
  // a removed listener may live on in the caller's pointer.
  _notifier->listening.insert(listener->Id);
  // With no holder, or one already destroyed, nothing ends the listener by itself; it stays until
  // RemoveListenerImpl is called.
  if (eventHolder && eventHolder->IsAlive()) {
    std::weak_ptr<Channels> channels = _notifier;
    // The destroy handler keeps neither the listener nor the channels alive, and does nothing if
    // either has gone first.
    std::weak_ptr<EventListener> weakListener = listener;
    MonoEventHandlerExt::QueueOnDestroy(eventHolder, [channels, weakListener] {
      auto live = channels.lock();
      auto listener = weakListener.lock();
      if (!live || !listener) return;
      live->notifier.Remove(listener);
      live->listening.erase(listener->Id);
    });
  }
  return listener;
}

IDataService::ListenerPtr DataServiceBase::OnDataChangeIdImpl(const ModelClass& type,
                                                              const std::string& id,
                                                              ModelCallback onChange,
                                                              Object* eventHolder) {
  // Listening starts before the read is queued, so a change that falls between the two is not
  // missed. The same object may then arrive twice. onChange is copied here because the read below
  // needs it as well.
  ListenerPtr listener =
      Bind(_notifier->notifier.Listen<DataModelPtr>(type.Name() + "_Change_" + id, onChange),
           eventHolder);
  // The stored object follows shortly, but only to a listener that is still there: one whose
  // holder was destroyed in the meantime must not be called.
  std::weak_ptr<Channels> channels = _notifier;
  std::weak_ptr<EventListener> weakListener = listener;
  GetAsyncImpl(type, id, [channels, weakListener, onChange](DataModelPtr obj) {
    auto live = channels.lock();
    auto listener = weakListener.lock();
    // A live pointer is not enough, as the caller may still hold a listener that was removed; the
    // id must also be in the listening set. A paused listener misses this first delivery, which is
    // not repeated.
    if (!live || !listener || !live->listening.contains(listener->Id) || listener->Pause) return;
    ActionUtil::Execute<DataModelPtr>(onChange, std::move(obj));
  });
  return listener;
}

IDataService::ListenerPtr DataServiceBase::OnDataAddImpl(const ModelClass& type,
                                                         ModelCallback onAdd, Object* eventHolder) {
  return Bind(_notifier->notifier.Listen<DataModelPtr>(type.Name() + "_Add", std::move(onAdd)),
              eventHolder);
}

IDataService::ListenerPtr DataServiceBase::OnDataChangeImpl(const ModelClass& type,
                                                            ModelCallback onChange,
                                                            Object* eventHolder) {
  return Bind(
      _notifier->notifier.Listen<DataModelPtr>(type.Name() + "_Change", std::move(onChange)),
      eventHolder);
}

IDataService::ListenerPtr DataServiceBase::OnDataDeleteImpl(const ModelClass& type,
                                                            IdCallback onDelete,
                                                            Object* eventHolder) {
  // The type given to Listen has to match what OnDeleteSuccess sends: the id as a string, not an
  // object.
  return Bind(_notifier->notifier.Listen<std::string>(type.Name() + "_Delete", std::move(onDelete)),
              eventHolder);
}

IDataService::ListenerPtr DataServiceBase::OnErrorImpl(ErrorCallback onError, Object* eventHolder) {
  return Bind(_notifier->notifier.Listen<const ErrorInfo&>(ErrorEvent, std::move(onError)),
              eventHolder);
}

IDataService::ListenerPtr DataServiceBase::OnNotice(
    std::function<void(const StoreNotice&)> onNotice, Object* eventHolder) {
  return Bind(_notifier->notifier.Listen<const StoreNotice&>(NoticeEvent, std::move(onNotice)),
              eventHolder);
}

void DataServiceBase::RemoveListenerImpl(const ListenerPtr& listener) {
  if (!listener) return;
  _notifier->notifier.Remove(listener);
  // Also stops the first delivery of OnDataChangeIdImpl if its read is still on the way.
  _notifier->listening.erase(listener->Id);
}

}  // namespace ak::DataService

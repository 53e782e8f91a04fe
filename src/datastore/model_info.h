// ModelInfo: one model class registered with a data store — the class, its cache type and its
// cache. ModelCache is that cache: id -> object in insertion order, so "the first object" and
// "all objects" come back in the order they were loaded, then first put.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "datastore/data_action.h"

namespace ak::DataService {

class ModelCache {
 public:
  // The cached object of the id, or null.
  DataModelPtr Find(const std::string& id) const {
    auto found = _index.find(id);
    return found == _index.end() ? nullptr : found->second->second;
  }
  // Adds the object, or replaces the one of the same id in its place; true when it added.
  bool Set(const std::string& id, DataModelPtr obj) {
    auto found = _index.find(id);
    if (found != _index.end()) {
      found->second->second = std::move(obj);
      return false;
    }
    _entries.emplace_back(id, std::move(obj));
    _index.emplace(id, std::prev(_entries.end()));
    return true;
  }
  bool Remove(const std::string& id) {
    auto found = _index.find(id);
    if (found == _index.end()) return false;
    _entries.erase(found->second);
    _index.erase(found);
    return true;
  }
  bool Contains(const std::string& id) const { return _index.contains(id); }
  DataModelPtr First() const { return _entries.empty() ? nullptr : _entries.front().second; }
  DataModelList Values() const {
    DataModelList values;
    values.reserve(_entries.size());
    for (const auto& entry : _entries) values.push_back(entry.second);
    return values;
  }
  size_t Count() const { return _entries.size(); }

 private:
  using Entries = std::list<std::pair<std::string, DataModelPtr>>;
  Entries _entries;
  std::unordered_map<std::string, Entries::iterator> _index;
};

struct ModelInfo {
  const ModelClass* ModelType = nullptr;
  DataCacheType CacheType = DataCacheType::None;
  // Filled only for All. Every access goes through the store's locker: the main thread puts and
  // deletes, the worker loads it in InitCache.
  ModelCache Cache;
};

}  // namespace ak::DataService

// PreferenceStore: small typed settings (ints and floats by key) kept in a JSON file, written in
// the background and atomically so the game never waits on the disk and a crash never leaves a
// half-written file behind.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ak {

class ThreadPool;

// The file is one JSON object; integers are written without a decimal point and floats always
// with one (or an exponent), so the type of each key survives a round trip:
//   { "SaveEnergy": 1, "MapScrollNormalize": 0.25 }
//
// Threading: the getters and setters belong to the main thread. Every change snapshots the whole
// document as text and hands it to the store's own writer thread, which writes the newest
// snapshot it has; a burst of changes costs one or two writes, not one each. Given a thread pool
// in the same-thread mode (a process without threads), the store starts no thread: the newest
// snapshot is written by one item of that pool instead, and Flush writes it at once.
class PreferenceStore {
 public:
  // Loads the file when it exists. A boolean reads as 1 or 0; a key whose other value is not a
  // number is skipped with an error line. A file that cannot be read, is not a regular file of at
  // most 1 MiB, or is not a JSON object is moved aside (never deleted) and the store starts empty;
  // a missing folder is created on the first write.
  explicit PreferenceStore(std::string filePath, ThreadPool* sameThreadPool = nullptr);
  // Writes whatever is still pending, then stops the writer.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  const std::string& FilePath() const { return _filePath; }

  bool HasKey(const std::string& key) const;
  // A key holding the other type (or a number out of range) reads as absent: the default.
  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float def = 0.0f) const;
  // NaN and infinities have no JSON form; they are refused with an error line.
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Blocks until every change made so far has been written (or its write has failed and been
  // logged). For quitting; the game never needs it otherwise.
  void Flush();

 private:
  struct Document;  // the parsed JSON object; defined in the .cpp to keep json.hpp out of here

  void Load();
  void MoveAside(const std::string& reason);
  void QueueWrite();
  void WriterLoop();
  void WritePending();
  void WriteFile(const std::string& text) const;

  const std::string _filePath;
  // False when a bad file could not be moved aside: the store then keeps changes in memory only,
  // so the file is never overwritten before someone has looked at it.
  bool _persist = true;
  std::unique_ptr<Document> _doc;  // main thread only

  // Shared with the writer thread, all under _mutex. The writer thread touches nothing else of
  // the store except the immutable _filePath.
  std::mutex _mutex;
  std::condition_variable _wake;     // main -> writer: a snapshot is pending, or stop
  std::condition_variable _written;  // writer -> Flush: _writtenGeneration moved
  std::optional<std::string> _pending;
  uint64_t _queuedGeneration = 0;   // bumped by every snapshot handed over
  uint64_t _writtenGeneration = 0;  // the newest generation the writer has finished with
  bool _stop = false;

  // Same-thread mode only (main thread): the pool, whether an item of it is queued, and a token
  // the queued item checks so that it does nothing once the store is gone.
  ThreadPool* const _itemPool;
  bool _itemQueued = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  std::thread _writer;  // last, so it starts after everything above exists
};

}  // namespace ak

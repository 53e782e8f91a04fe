// PreferenceStore: loading (and quarantining bad files), typed access, and the background writer.
#include "platform/system/preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/system/aside_name.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"
#include "platform/system/thread_pool.h"

namespace ak {
namespace {

namespace fs = std::filesystem;

// Floats are held as float, not double, so a stored 0.1f is written as "0.1" and reads back as
// exactly the same float.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Far above what a handful of settings take; anything bigger is not this file.
constexpr off_t kMaxFileBytes = 1 << 20;

// Reads the whole file. Returns nullopt when it does not exist; throws a readable reason when it
// exists but cannot be read, or is not a regular file of a sane size. Opened without blocking and
// checked before the first read, so a FIFO cannot hold start-up and a link to a device cannot
// fill memory.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw std::runtime_error("cannot open it: " + ErrnoText(errno));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    throw std::runtime_error("it is not a regular file");
  }
  if (info.st_size > kMaxFileBytes) {
    close(fd);
    throw std::runtime_error("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      close(fd);
      throw std::runtime_error("cannot read it: " + ErrnoText(error));
    }
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) {  // grew while we read
      close(fd);
      throw std::runtime_error("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
  }
  close(fd);
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t done = write(fd, data, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    left -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

struct PreferenceStore::Document {
  Json values = Json::object();
};

PreferenceStore::PreferenceStore(std::string filePath, ThreadPool* sameThreadPool)
    : _filePath(std::move(filePath)),
      _doc(std::make_unique<Document>()),
      _itemPool(sameThreadPool && sameThreadPool->sameThread() ? sameThreadPool : nullptr) {
  Load();
  if (!_itemPool) _writer = std::thread([this] { WriterLoop(); });
}

PreferenceStore::~PreferenceStore() {
  if (_itemPool) {
    WritePending();
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  _writer.join();  // the writer drains the pending snapshot before it stops
}

void PreferenceStore::Load() {
  std::optional<std::string> text;
  try {
    text = ReadWholeFile(_filePath);
  } catch (const std::exception& e) {
    MoveAside(e.what());
    return;
  }
  if (!text) return;  // first run

  std::string error;
  // The file holds one flat object of numbers: anything nested deeper is damage.
  std::optional<Json> read = ParseJsonText<Json>(*text, {.maxDepth = 8}, &error);
  if (!read) {
    MoveAside("it is not valid JSON: " + error);
    return;
  }
  Json parsed = std::move(*read);
  if (!parsed.is_object()) {
    MoveAside("it is not a JSON object");
    return;
  }
  // One bad value costs only its key: the others (the previous version's progress among them)
  // are still there for whoever reads them.
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_number())
      _doc->values[key] = value;
    else if (value.is_boolean())  // a flag written by hand or by another tool: 1 or 0
      _doc->values[key] = value.get<bool>() ? 1 : 0;
    else
      Log::Error("Preferences: " + _filePath + ": skipped \"" + OneLine(key) +
                 "\", its value is not a number");
  }
}

void PreferenceStore::MoveAside(const std::string& reason) {
  std::string aside = AsideName(_filePath);
  std::error_code ec;
  fs::rename(_filePath, aside, ec);
  if (ec) {
    _persist = false;
    Log::Error("Preferences: " + _filePath + " is unusable (" + reason +
               ") and could not be moved to " + aside + " (" + ec.message() +
               "); using empty preferences that will not be saved");
    return;
  }
  Log::Error("Preferences: " + _filePath + " is unusable (" + reason + "); kept it as " + aside +
             " and started with empty preferences");
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return _doc->values.contains(key);
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
  auto it = _doc->values.find(key);
  if (it == _doc->values.end()) return def;
  if (it->is_number_unsigned()) {
    auto value = it->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(value) : def;
  }
  if (it->is_number_integer()) {
    auto value = it->get<std::int64_t>();
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : def;
  }
  return def;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  Json& slot = _doc->values[key];
  if (slot.is_number_integer() && slot == Json(value)) return;  // unchanged: nothing to write
  slot = value;
  QueueWrite();
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = _doc->values.find(key);
  if (it == _doc->values.end() || !it->is_number_float()) return def;
  return it->get<float>();
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("Preferences: refused to store a non-finite float under \"" + key + "\"");
    return;
  }
  auto it = _doc->values.find(key);
  if (it != _doc->values.end() && it->is_number_float() && it->get<float>() == value) return;
  _doc->values[key] = value;
  QueueWrite();
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (_doc->values.erase(key) > 0) QueueWrite();
}

void PreferenceStore::DeleteAll() {
  if (_doc->values.empty()) return;
  _doc->values = Json::object();
  QueueWrite();
}

void PreferenceStore::Flush() {
  if (_itemPool) {
    WritePending();
    return;
  }
  std::unique_lock lock(_mutex);
  uint64_t target = _queuedGeneration;
  _written.wait(lock, [&] { return _writtenGeneration >= target; });
}

void PreferenceStore::QueueWrite() {
  if (!_persist) return;
  std::string text = _doc->values.dump(2) + "\n";  // serialised here: the writer never sees _doc
  {
    std::lock_guard lock(_mutex);
    _pending = std::move(text);
    ++_queuedGeneration;
  }
  if (!_itemPool) {
    _wake.notify_one();
    return;
  }
  if (_itemQueued) return;  // the queued item writes the newest snapshot
  _itemQueued = true;
  _itemPool->Run([this, alive = std::weak_ptr<bool>(_alive)] {
    if (!alive.lock()) return;
    _itemQueued = false;
    WritePending();
  });
}

void PreferenceStore::WriterLoop() {
  for (;;) {
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _pending.has_value() || _stop; });
      if (!_pending) return;  // stopping with nothing left to write
    }
    WritePending();
  }
}

// The newest snapshot, if any; the file is written without the lock so a setter never waits.
void PreferenceStore::WritePending() {
  std::unique_lock lock(_mutex);
  if (!_pending) return;
  std::string text = std::move(*_pending);
  _pending.reset();
  uint64_t generation = _queuedGeneration;
  lock.unlock();
  WriteFile(text);
  lock.lock();
  _writtenGeneration = generation;
  _written.notify_all();
}

// Temporary file in the same folder, fsync, rename over the old file, fsync the folder: at every
// moment the file on disk is either the old one or the new one, whole.
void PreferenceStore::WriteFile(const std::string& text) const {
  fs::path target(_filePath);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Preferences: cannot create the folder " + folder.string() + ": " + ec.message());
    return;
  }

  std::string temp = _filePath + ".tmp-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Preferences: cannot create a temporary file beside " + _filePath + ": " +
               ErrnoText(errno));
    return;
  }
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temp.c_str(), _filePath.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    Log::Error("Preferences: cannot write " + _filePath + ": " + ErrnoText(error));
    return;
  }
  // Makes the rename itself durable; a failure here only weakens that, so it is not reported.
  int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

}  // namespace ak

// Start-up over damaged saves and unwritable folders: what is set aside, what is put back from
// the last good copy, what the player is told, and that the next session's progress is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "datastore/database_file.h"
#include "datastore/sqlite_database.h"
#include "datastore/store_fixture.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

namespace fs = std::filesystem;
using DataService::StoreNotice;
using Kind = StoreNotice::Kind;

void Sql(const fs::path& path, const std::string& statement) {
  DataService::Internal::SqliteDatabase db(path.string());
  db.Open();
  db.ExecuteNonQuery(statement);
}

// Overwrites one page (numbered from 1) with random bytes, as a bad sector or a stray write would.
void DamagePage(const fs::path& path, int page) {
  std::mt19937 random(static_cast<unsigned>(page));
  std::string bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RootPage(const fs::path& path, const std::string& name) {
  DataService::Internal::SqliteDatabase db(path.string());
  db.Open();
  auto rows = db.ExecuteQuery("SELECT rootpage FROM sqlite_master WHERE name = ?1", {name}).Rows;
  return rows.empty() ? 0 : std::get<int32_t>(rows[0]["rootpage"]);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool setAside;  // the file is moved aside
  int32_t count;  // the Count of note n1 after start-up: 7 from the last good copy, 8 kept
  bool keepLastGood = true;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

class DamagedFile : public StoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void Stop() {
    EXPECT_TRUE(store->Flush(std::chrono::seconds(10)));
    world.Step();
    store->CloseConnection();
  }
  // Closes the store and starts a new one over the same folder, as the next session does.
  bool Restart() {
    Stop();
    store = std::make_unique<TestStore>(probe);
    store->RegistModel<Note>(DataService::DataCacheType::All);
    store->RegistModel<Tag>(DataService::DataCacheType::None);
    notices.clear();
    store->OnNotice([this](const StoreNotice& notice) { notices.push_back(notice); });
    return Start();
  }
  void Save(std::shared_ptr<Note> note) {
    bool written = false;
    store->Put(std::move(note), [&] { written = true; });
    ASSERT_TRUE(PumpUntil([&] { return written; }));
  }
  std::vector<StoreNotice> notices;
};

TEST_P(DamagedFile, StartUpCompletesWithTheLastGoodCopyOrAFreshFileAndSaysSo) {
  const Damage& damage = GetParam();
  const fs::path path = DatabasePath();
  // Two sessions: the second start keeps a good copy of the first one's progress (7); the second
  // session then saves 8, which only the live file has.
  ASSERT_TRUE(Start());
  Save(Note::Make("n1", "first", 7));
  for (int i = 0; i < 40; ++i)
    Save(Note::Make("filler" + std::to_string(i), std::string(200, 'x')));
  ASSERT_TRUE(Restart());
  Save(Note::Make("n1", "second", 8));
  ASSERT_TRUE(Restart());  // the live file now holds 8, the last good copy 8 too
  Sql(path.string() + DataService::DataServiceBase::LastGoodSuffix,
      "UPDATE Note SET Value = '{\"Text\":\"first\",\"Count\":7,\"Id\":\"n1\"}' WHERE Id = 'n1'");
  ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));
  store->CloseConnection();
  if (!damage.keepLastGood)
    fs::remove(path.string() + DataService::DataServiceBase::LastGoodSuffix);
  damage.make(path);
  const std::string damaged = ReadFile(path);

  LogCapture log;
  ASSERT_TRUE(Restart()) << "start-up must complete";
  std::vector<fs::path> aside = SetAsideFiles(dir.path());
  if (!damage.setAside) {
    EXPECT_TRUE(aside.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  } else {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "set aside untouched, never deleted";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].path, aside[0].string());
    EXPECT_EQ(notices[0].kind, damage.keepLastGood ? Kind::Restored : Kind::Reset);
    if (damage.keepLastGood) {
      EXPECT_GT(notices[0].when, 0);
    }
    // One error line, naming the damaged file and where it went.
    std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path.string() + " is damaged"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
  }
  auto n1 = store->Get<Note>("n1");
  if (damage.count < 0) {
    EXPECT_EQ(n1, nullptr);
  } else {
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->Count, damage.count);
    EXPECT_EQ(n1->Id, "n1") << "an object's Id is its row's key";
  }

  // The next session's progress is there after a restart, with nothing more set aside.
  Save(Note::Make("next", "after", 9));
  ASSERT_TRUE(Restart());
  ASSERT_NE(store->Get<Note>("next"), nullptr);
  EXPECT_EQ(store->Get<Note>("next")->Count, 9);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(SetAsideFiles(dir.path()).size(), aside.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"DataPage", [](const fs::path& p) { DamagePage(p, RootPage(p, "Note")); }, true, 7},
        Damage{"IndexPage",
               [](const fs::path& p) { DamagePage(p, RootPage(p, "sqlite_autoindex_Note_1")); },
               true, 7},
        Damage{"RowNotJson",
               [](const fs::path& p) {
                 Sql(p, "UPDATE Note SET Value = '{\"Text\":\"second\",\"Count\":8' WHERE Id='n1'");
               },
               true, 7},
        Damage{"RowOfTheWrongShape",
               [](const fs::path& p) {
                 // One flipped bit in a key: "Count" becomes "Cou.t".
                 Sql(p, "UPDATE Note SET Value = replace(Value, 'Count', 'Cou.t') WHERE Id='n1'");
               },
               true, 7},
        Damage{"RowWithoutId",
               [](const fs::path& p) {
                 Sql(p,
                     "UPDATE Note SET Value = '{\"Text\":\"second\",\"Count\":8}' WHERE Id='n1'");
               },
               false, 8},
        Damage{"RowWithAnEmptyId",
               [](const fs::path& p) {
                 Sql(p, "UPDATE Note SET Value = replace(Value, '\"n1\"', '\"\"') WHERE Id='n1'");
               },
               false, 8},
        Damage{"EmptyValue",
               [](const fs::path& p) { Sql(p, "UPDATE Note SET Value = '' WHERE Id='n1'"); }, true,
               7},
        Damage{"Truncated", [](const fs::path& p) { fs::resize_file(p, 6000); }, true, 7},
        Damage{"RandomBytes",
               [](const fs::path& p) {
                 std::string bytes(8192, '\0');
                 std::mt19937 random(1);
                 for (char& c : bytes) c = static_cast<char>(random());
                 std::ofstream(p, std::ios::binary) << bytes;
               },
               true, 7},
        Damage{"RandomBytesWithoutAGoodCopy",
               [](const fs::path& p) {
                 std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a');
               },
               true, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A small tmpfs over the test's folder, for a full disk and a read-only folder. Needs the right
// to mount (root in a container that allows it); the tests skip without it.
class Tmpfs {
 public:
  explicit Tmpfs(const fs::path& at) : _at(at) {
    fs::create_directories(at);
    _mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~Tmpfs() {
    if (_mounted) umount2(_at.c_str(), MNT_DETACH);
  }
  bool mounted() const { return _mounted; }
  bool ReadOnly(bool on) {
    return mount("tmpfs", _at.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), "size=256k") ==
           0;
  }
  // Fills the disk but for nothing; Free() gives the space back.
  void Fill() {
    std::ofstream out(_at / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (out.write(block.data(), block.size())) out.flush();
  }
  void Free() { fs::remove(_at / "filler"); }

 private:
  fs::path _at;
  bool _mounted = false;
};

class UnwritableFolder : public DamagedFile {
 protected:
  void SetUp() override {
    disk = std::make_unique<Tmpfs>(dir.path() / "disk");
    if (!disk->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    ApplicationConfig config;
    config.dataDir = (dir.path() / "disk").string();
    config.logToFile = false;
    Application::Configure(config);
    DamagedFile::SetUp();
    Application::Configure(config);
  }
  void TearDown() override {
    if (!disk->mounted()) return;
    disk->ReadOnly(false);
    disk->Free();
    DamagedFile::TearDown();
    store.reset();
    disk.reset();
  }
  fs::path Folder() const { return dir.path() / "disk"; }
  std::unique_ptr<Tmpfs> disk;
};

TEST_F(UnwritableFolder, WithAProfileTheGameRunsOnTellsWhereAndKeepsTheFileUntouched) {
  ASSERT_TRUE(Restart());
  Save(Note::Make("n1", "kept", 7));
  ASSERT_TRUE(Restart());
  Stop();  // a file open for writing would keep the folder from turning read-only
  ASSERT_TRUE(disk->ReadOnly(true));
  ASSERT_TRUE(Restart()) << "start-up must complete";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, Kind::NotSaving);
  EXPECT_EQ(notices[0].why, StoreNotice::Cause::ReadOnly);
  EXPECT_EQ(notices[0].path, Folder().string());
  ASSERT_NE(store->Get<Note>("n1"), nullptr) << "the profile is read";
  EXPECT_EQ(store->Get<Note>("n1")->Count, 7);
  Save(Note::Make("n1", "played", 8));  // the game goes on in memory
  EXPECT_FALSE(store->SaveProblem().empty());

  // Once the folder can be written again, the next save writes everything back.
  ASSERT_TRUE(disk->ReadOnly(false));
  Save(Note::Make("n2", "later", 1));
  EXPECT_TRUE(store->SaveProblem().empty());
  ASSERT_TRUE(Restart());
  EXPECT_EQ(store->Get<Note>("n1")->Count, 8);
  ASSERT_NE(store->Get<Note>("n2"), nullptr);
}

TEST_F(UnwritableFolder, EmptyAndReadOnlyTheGameStillStartsInMemory) {
  ASSERT_TRUE(disk->ReadOnly(true));
  ASSERT_TRUE(Restart()) << "start-up must complete";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, Kind::NotSaving);
  EXPECT_EQ(notices[0].why, StoreNotice::Cause::ReadOnly);
  Save(Note::Make("n1", "in memory", 3));
  EXPECT_EQ(store->Get<Note>("n1")->Count, 3);
}

TEST_F(UnwritableFolder, AFullDiskLosesNothingOnceThereIsSpaceAgain) {
  ASSERT_TRUE(Restart());
  Save(Note::Make("n1", "kept", 7));
  disk->Fill();
  // A write that does not fit: the store carries on in memory and says so once.
  for (int i = 0; i < 20; ++i) Save(Note::Make("big" + std::to_string(i), std::string(4000, 'b')));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].kind, Kind::NotSaving);
  EXPECT_EQ(notices[0].why, StoreNotice::Cause::DiskFull);
  EXPECT_FALSE(store->SaveProblem().empty());

  disk->Free();
  Save(Note::Make("n1", "after", 8));
  EXPECT_TRUE(store->SaveProblem().empty()) << store->SaveProblem();
  ASSERT_TRUE(Restart());
  EXPECT_EQ(store->Get<Note>("n1")->Count, 8);
  for (int i = 0; i < 20; ++i) EXPECT_NE(store->Get<Note>("big" + std::to_string(i)), nullptr) << i;
}

}  // namespace
}  // namespace ak::test

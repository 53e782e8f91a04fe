// PreferenceStore: what survives a restart, typed reads, bad files kept aside, atomic writes.
#include "platform/system/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/system/thread_pool.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

namespace fs = std::filesystem;

// A missing file and an empty one both come back as "", so a caller that cares must check
// separately that the file exists. Binary mode keeps the bytes exactly as stored.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// store opens the file on the next line. Earlier contents are replaced, and the parent folder must
// already exist.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Lists one level only, by last path component, and counts folders, FIFOs and links as well as
// files. The set makes comparisons independent of directory order.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(PreferenceStore, ValuesSurviveIntoASecondStoreOnTheSameFile) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  {
    PreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("SaveEnergy"));
    store.SetInt("SaveEnergy", 1);
    store.SetInt("Min", INT_MIN);
    store.SetInt("Max", INT_MAX);
    store.SetFloat("MapScrollNormalize", 0.1f);
    // The smallest positive float, about 1.4e-45: written with a fixed number of decimals it would
    // come back as 0.
    store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
  }  // the destructor writes

  PreferenceStore again(path);
  EXPECT_TRUE(again.HasKey("SaveEnergy"));
  EXPECT_EQ(again.GetInt("SaveEnergy"), 1);
  EXPECT_EQ(again.GetInt("Min"), INT_MIN);
  EXPECT_EQ(again.GetInt("Max"), INT_MAX);
  EXPECT_EQ(again.GetFloat("MapScrollNormalize"), 0.1f);  // exact, not merely close
  EXPECT_EQ(again.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_FALSE(again.HasKey("Missing"));
  // The fallbacks 7 and 0.5 differ from zero, so a getter that ignored its second argument would
  // be noticed.
  EXPECT_EQ(again.GetInt("Missing", 7), 7);
  EXPECT_EQ(again.GetFloat("Missing", 0.5f), 0.5f);
  // Readable by a person: 0.1f is written as 0.1.
  EXPECT_NE(ReadText(path).find("\"MapScrollNormalize\": 0.1,"), std::string::npos)
      << ReadText(path);
}

// A process without threads: the store starts none, writes through one pool item per burst, and
// Flush (as quitting calls it) writes at once instead of waiting for a writer that is not there.
TEST(PreferenceStore, WithASameThreadPoolWritesAreItemsOfThePoolAndFlushWritesAtOnce) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  // Declared outside the store's scope because it must outlive the store: an item is still queued
  // when the store is destroyed.
  ThreadPool pool(0);
  {
    PreferenceStore store(path, &pool);
    store.SetInt("Coins", 5);
    store.SetInt("Coins", 6);
    store.SetFloat("Music", 0.5f);
    EXPECT_FALSE(fs::exists(path));  // nothing is written until the pool's round
    EXPECT_EQ(pool.RunQueued(), 1);  // one write for the whole burst
    // A second, short-lived store reads the file while the first is still open. It sees 6, the
    // last value of the burst, not the 5 that was set first.
    EXPECT_EQ(PreferenceStore(path).GetInt("Coins"), 6);

    store.SetInt("Coins", 7);
    store.Flush();
    EXPECT_EQ(PreferenceStore(path).GetInt("Coins"), 7);
    store.SetInt("Coins", 8);
  }  // the destructor writes too; the item still queued then does nothing
  // Runs the item that outlived its store. It must neither touch the destroyed object nor disturb
  // the 8 that the destructor wrote.
  pool.Drain();
  PreferenceStore again(path);
  EXPECT_EQ(again.GetInt("Coins"), 8);
  EXPECT_EQ(again.GetFloat("Music"), 0.5f);
}

// A key holds one type at a time, and the getter of the other type returns its default instead of
// converting. A later set replaces the type along with the value, so "changed" ends as a float and
// GetInt gives -1, not the earlier 5.
TEST(PreferenceStore, IntAndFloatAreDistinctTypesAlsoAfterReload) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  {
    PreferenceStore store(path);
    store.SetInt("i", 3);
    // The file has to keep the difference between 2.0 and 2. Written as a bare 2, the value would
    // reload as an int and GetFloat would return -1.
    store.SetFloat("f", 2.0f);  // a whole number, still a float
    store.SetInt("changed", 5);
    store.SetFloat("changed", 5.5f);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("changed", -1), -1);
    EXPECT_EQ(store.GetFloat("changed"), 5.5f);
  }
  PreferenceStore again(path);
  EXPECT_EQ(again.GetInt("i", -1), 3);
  EXPECT_EQ(again.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(again.GetFloat("f", -1.0f), 2.0f);
  EXPECT_EQ(again.GetInt("f", -1), -1);
  EXPECT_EQ(again.GetInt("changed", -1), -1);
}

TEST(PreferenceStore, HandEditedIntegersOutOfRangeReadAsTheDefault) {
  test::TempDir dir;
  fs::path path = dir.path() / "prefs.json";
  // 4294967296 is 2^32, whose low 32 bits are all zero. Cutting it down to an int would give 0, so
  // the default of -1 tells a refused value from a truncated one.
  WriteText(path, R"({"big": 4294967296, "low": -4294967296, "ok": 12})");
  PreferenceStore store(path.string());
  EXPECT_EQ(store.GetInt("big", -1), -1);
  EXPECT_EQ(store.GetInt("low", -1), -1);
  EXPECT_EQ(store.GetInt("ok", -1), 12);
}

// Three stores in turn use one file: the first deletes a single key, the second confirms that and
// deletes the rest, the third confirms the empty result. Each deletion therefore has to reach the
// disk, not just memory.
TEST(PreferenceStore, DeletedKeysStayDeleted) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  {
    PreferenceStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetFloat("c", 3.0f);
    store.DeleteKey("a");
    // Deleting a key that was never set is allowed and changes nothing.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
  }
  {
    PreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
  }
  PreferenceStore store(path);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
}

// How the bad file is made, and so how its kept copy is recognised.
enum class Made { Text, Folder, Fifo, LinkToDevZero, Huge };

// `text` is borrowed, not copied, so it must point to a literal or to a string that lives as long
// as the tests, as DeepThenMore does at namespace scope.
struct BadFile {
  const char* name;
  Made made;
  const char* text = "";  // Made::Text: the file's contents
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

class PreferenceStoreBadFile : public testing::TestWithParam<BadFile> {};

// A deep value with another member after it: the JSON library copies the deep value as the
// object grows, recursively, unless the nesting is refused while the text is read.
const std::string DeepThenMore =
    R"({"a":)" + std::string(110000, '[') + std::string(110000, ']') + R"(,"b":1})";

// Each case puts something unusable at the store's path, opens a store there and sets one key.
// Afterwards the original must sit unchanged under a new name, a fresh file must hold the new key,
// and a single error line must name both paths.
TEST_P(PreferenceStoreBadFile, IsKeptAsideAndReplacedByAnEmptyStore) {
  test::TempDir dir;
  fs::path path = dir.path() / "prefs.json";
  const BadFile& bad = GetParam();
  switch (bad.made) {
    case Made::Text:
      WriteText(path, bad.text);
      break;
    case Made::Folder:
      fs::create_directory(path);
      // The inner file shows later that the folder itself was moved with its contents.
      WriteText(path / "inside", "x");
      break;
    case Made::Fifo:
      // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
      // here.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case Made::LinkToDevZero:
      // Reading this device never reaches an end, so the store cannot rely on reading first and
      // judging afterwards.
      fs::create_symlink("/dev/zero", path);
      break;
    case Made::Huge:
      // The padding is 2,097,152 spaces inside otherwise valid JSON, so size is the sole reason to
      // refuse it. With the 8 other characters the file is just over the 2 << 20 bytes checked
      // below.
      WriteText(path, "{\"a\": 1" + std::string(2 << 20, ' ') + "}");
      break;
  }

  // Created before the store, because the error line is written while the store loads.
  test::LogCapture log;
  {
    PreferenceStore store(path.string());  // a FIFO or a device must not hold this up
    EXPECT_FALSE(store.HasKey("a"));
    // A change is needed for a new prefs.json to appear: a store that only loads writes nothing
    // back.
    store.SetInt("fresh", 1);
  }

  std::set<std::string> names = FileNames(dir.path());
  // The new file and the kept one; a leftover temporary file would make three. The assertion also
  // guards the dereference of names.begin() below.
  ASSERT_EQ(names.size(), 2u);
  ASSERT_TRUE(names.count("prefs.json"));
  names.erase("prefs.json");
  const std::string aside = *names.begin();
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(aside.rfind("prefs.json.corrupt-", 0), 0u) << aside;
  fs::path asidePath = dir.path() / aside;
  switch (bad.made) {
    case Made::Text:
      EXPECT_EQ(ReadText(asidePath), bad.text);
      break;
    case Made::Folder:
      EXPECT_EQ(ReadText(asidePath / "inside"), "x");
      break;
    case Made::Fifo:
      // symlink_status looks at the entry without opening it, so the check cannot block on the
      // FIFO.
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(asidePath)));
      break;
    case Made::LinkToDevZero:
      // The link itself must have been moved, with its target text intact.
      EXPECT_EQ(fs::read_symlink(asidePath), "/dev/zero");
      break;
    case Made::Huge:
      EXPECT_GT(fs::file_size(asidePath), 2u << 20);
      break;
  }

  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(asidePath.string()), std::string::npos) << errors[0];

  EXPECT_EQ(PreferenceStore(path.string()).GetInt("fresh"), 1);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// made of letters, digits or underscores. "Array" and "Number" are valid JSON whose top level is
// not an object.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreBadFile,
    testing::Values(BadFile{"TruncatedJson", Made::Text, R"({"a": 1,)"},
                    BadFile{"Empty", Made::Text, ""},
                    BadFile{"NotJson", Made::Text, "SaveEnergy=1"},
                    BadFile{"Array", Made::Text, "[1, 2]"}, BadFile{"Number", Made::Text, "42"},
                    BadFile{"Overflow", Made::Text, R"({"a": 1e999})"},
                    BadFile{"DeepValueThenAnotherMember", Made::Text, DeepThenMore.c_str()},
                    BadFile{"Unreadable", Made::Folder}, BadFile{"Fifo", Made::Fifo},
                    BadFile{"LinkToDevZero", Made::LinkToDevZero}, BadFile{"Huge", Made::Huge}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(PreferenceStore, AValueThatIsNoNumberCostsOnlyItsKey) {
  test::TempDir dir;
  fs::path path = dir.path() / "prefs.json";
  const std::string text =
      R"({"coin": 1200, "star0": 1, "star1": true, "label": "x", "gone": null, "star2": 1})";
  WriteText(path, text);
  test::LogCapture log;
  PreferenceStore store(path.string());
  EXPECT_EQ(store.GetInt("coin"), 1200);
  EXPECT_TRUE(store.HasKey("star0"));
  EXPECT_TRUE(store.HasKey("star2"));
  EXPECT_EQ(store.GetInt("star1"), 1) << "a boolean reads as 1 or 0";
  for (const char* skipped : {"label", "gone"}) EXPECT_FALSE(store.HasKey(skipped));
  std::vector<std::string> errors = log.Errors();
  // Only "label" and "gone" count. They are reported in file order, as "label" comes first
  // although it sorts after "gone".
  ASSERT_EQ(errors.size(), 2u);  // one line per skipped key
  EXPECT_NE(errors[0].find("\"label\""), std::string::npos) << errors[0];
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json"})) << "nothing set aside";
  EXPECT_EQ(ReadText(path), text) << "left as it was until the next change";
}

// Both loads follow each other at once, so the names chosen for the kept files could coincide; the
// second must then get another name rather than overwrite the first.
TEST(PreferenceStore, SecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
  test::TempDir dir;
  fs::path path = dir.path() / "prefs.json";
  test::LogCapture log;
  WriteText(path, "first");
  { PreferenceStore store(path.string()); }
  WriteText(path, "second");
  { PreferenceStore store(path.string()); }

  // Compares contents because the kept names are not known in advance. Neither store made a
  // change, so no new prefs.json adds a third text.
  std::set<std::string> contents;
  for (const std::string& name : FileNames(dir.path()))
    contents.insert(ReadText(dir.path() / name));
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST(PreferenceStore, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  fs::path folder = dir.path() / "a" / "b";
  PreferenceStore store((folder / "prefs.json").string());
  store.SetInt("a", 1);
  store.Flush();
  // Checked while the store is still alive: Flush alone must have created both folders and removed
  // any temporary file.
  EXPECT_EQ(FileNames(folder), std::set<std::string>{"prefs.json"});
  EXPECT_EQ(PreferenceStore((folder / "prefs.json").string()).GetInt("a"), 1);
}

TEST(PreferenceStore, ABurstOfChangesEndsWithTheLastValues) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  PreferenceStore store(path);
  for (int i = 0; i < 2000; ++i) {
    store.SetInt("count", i);
    store.SetFloat("scroll", static_cast<float>(i) / 2000.0f);
    // Adds key0 to key19, at i = 0, 100, up to 1900, so key19 holds 1900.
    if (i % 100 == 0) store.SetInt("key" + std::to_string(i / 100), i);
  }
  store.DeleteKey("key3");
  // The reader below opens the file while this store still lives, so the last values must be on
  // disk when Flush returns.
  store.Flush();

  PreferenceStore reader(path);
  EXPECT_EQ(reader.GetInt("count"), 1999);
  EXPECT_EQ(reader.GetFloat("scroll"), 1999.0f / 2000.0f);
  EXPECT_EQ(reader.GetInt("key19"), 1900);
  EXPECT_FALSE(reader.HasKey("key3"));
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"prefs.json"});
}

// JSON has no way to write NaN or infinity, so such a value must be stopped when it is set. A
// refused set leaves the key as it was: "x" keeps 0.5 and "y" never comes to exist.
TEST(PreferenceStore, NonFiniteFloatsAreRefusedAndTheFileStaysLoadable) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  test::LogCapture log;
  {
    PreferenceStore store(path);
    store.SetFloat("x", 0.5f);
    store.SetFloat("x", std::nanf(""));
    store.SetFloat("y", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("x"), 0.5f);
    EXPECT_FALSE(store.HasKey("y"));
  }
  EXPECT_EQ(log.Errors().size(), 2u);
  PreferenceStore again(path);
  EXPECT_EQ(again.GetFloat("x"), 0.5f);
  EXPECT_EQ(log.Errors().size(), 2u);  // nothing was kept aside
}

TEST(PreferenceStore, AFailedWriteIsLoggedAndFlushStillReturns) {
  test::TempDir dir;
  // A regular file in the folder's place makes creating the folder fail for every user, which
  // permission bits would not do for root.
  WriteText(dir.path() / "blocker", "a file where a folder should be");
  test::LogCapture log;
  PreferenceStore store((dir.path() / "blocker" / "prefs.json").string());
  store.SetInt("a", 1);
  store.Flush();
  EXPECT_EQ(store.GetInt("a"), 1);  // still there for this run
  // Counted before the store's destructor runs, so the line comes from the flushed write; loading
  // from the impossible path logged nothing.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("blocker"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace ak

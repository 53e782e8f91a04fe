// A committed write survives the writing process being killed: a child commits a stream of
// transactions and reports each commit; it is killed mid-stream, and the file must open, pass
// SQLite's integrity check, and hold every reported commit, all rows of a transaction together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>

#include "datastore/data_connection.h"
#include "datastore/parser.h"
#include "support/temp_dir.h"

namespace ak::DataService::Internal {
namespace {

constexpr int kRowsPerCommit = 4;
constexpr int64_t kCommitsBeforeKill = 40;

std::string RowText(int64_t n) {
  return "{\"N\":" + std::to_string(n) + ",\"Pad\":\"" + std::string(200, 'p') + "\"}";
}

// Runs in the child: commits forever, writing each committed number to the pipe.
[[noreturn]] void WriteForever(const std::string& path, int reportFd) {
  try {
    DataConnection store;
    store.Init(path);
    store.Open();
    store.CreateTableIfNotExist("UserInfo");
    for (int64_t n = 1;; ++n) {
      store.BeginTransaction();
      for (int row = 0; row < kRowsPerCommit; ++row) {
        std::string id = "row" + std::to_string(row);
        if (store.IsExist("UserInfo", id))
          store.Update("UserInfo", id, RowText(n));
        else
          store.Insert("UserInfo", id, RowText(n));
      }
      store.EndTransaction();
      if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
}

TEST(CrashSafety, CommittedWritesSurviveAKilledProcess) {
  test::TempDir dir;
  std::string path = (dir.path() / "UserData").string();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteForever(path, fds[1]);
  }
  close(fds[1]);

  int64_t lastReported = 0, n = 0;
  while (lastReported < kCommitsBeforeKill && read(fds[0], &n, sizeof n) == sizeof n)
    lastReported = n;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Commits reported between our last read and the kill.
  while (read(fds[0], &n, sizeof n) == sizeof n) lastReported = n;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
  ASSERT_GE(lastReported, kCommitsBeforeKill);

  SqliteDatabase db(path);
  db.Open();
  DataTable check = db.ExecuteQuery("PRAGMA integrity_check");
  EXPECT_EQ(std::get<std::string>(check[0][check.Columns[0]]), "ok");
  db.Close();

  DataConnection store;
  store.Init(path);
  store.Open();
  TableRows rows = store.GetAll("UserInfo");
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRowsPerCommit));
  std::set<int64_t> numbers;
  for (const auto& [id, value] : rows) {
    Dict dict = Parser::GetDict(value);
    ASSERT_FALSE(dict.Empty()) << id << " does not parse: " << value;
    numbers.insert(Parser::GetLong(&dict, "N", -1));
  }
  ASSERT_EQ(numbers.size(), 1u) << "rows of one transaction were split";
  // The last reported commit is there; at most one more committed before the report was sent.
  EXPECT_GE(*numbers.begin(), lastReported);
  EXPECT_LE(*numbers.begin(), lastReported + 1);
}

}  // namespace
}  // namespace ak::DataService::Internal

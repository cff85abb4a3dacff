// The order log's file with memory (plain new and the containers included) and the disk
// failing at each step: a read gives all its entries or none, a write leaves the file as it
// was or with the whole entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "platform/testing/faults.h"
#include "tradewatch/orderlog.h"

namespace orderlog_faults_cases {

using namespace orderlog;

constexpr LONG kKey = 4242;
constexpr int kDay = 20261216;
// Fifteen characters padded with blanks, plus the terminator: the user field of an entry is 15
// bytes wide.
const char kUser[16] = "trader01       ";
const char kOther[16] = "trader02       ";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OrderLogFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char templ[] = "orderlogfaults.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    path_ = dir_ + "/OrderLog.rpt";
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  // Appends an error text, kind '3'. The length leaves the terminator out, and the const_cast is
  // needed only because pData is a plain BYTE pointer.
  static BOOL Write(COrderLogFile& f, const char* user, int trNo, const char* text) {
    LOG_ORDERINFO e{};
    e.cKind = '3';
    e.nScreenTrNo = trNo;
    e.nDataLen = static_cast<int>(std::strlen(text));
    e.pData = reinterpret_cast<BYTE*>(const_cast<char*>(text));
    return f.Append(user, e);
  }

  std::string dir_, path_;
};

TEST_F(OrderLogFaultsTest, AReadThatRunsOutOfMemoryAnywhereGivesNoEntries) {
  {
    // This writer lives in its own block, so it is gone before the failing runs start and only the
    // reader's allocations are made to fail.
    COrderLogFile f(path_.c_str(), kKey);
    f.SetTradingDate(kDay);
    ASSERT_TRUE(Write(f, kUser, 6001, "first refusal"));
    ASSERT_TRUE(Write(f, kOther, 6002, "another user's"));
    ASSERT_TRUE(Write(f, kUser, 6003, "second refusal with a longer text than a short string holds"));
    ASSERT_TRUE(Write(f, kUser, 6004, "third"));
  }
  COrderLogFile f(path_.c_str(), kKey);
  f.SetTradingDate(kDay);
  CPtrArray entries;
  // The same array serves all the runs, so an entry left behind by one failed read would show up
  // in the size check of that run.
  entries.Add(nullptr);  // what the caller held before stays as it was
  long escaped = 0;  // runs whose plain new's std::bad_alloc left the read
  const long runs = platform::test::ForEachAllocationFailure(
      [&] {
        try {
          return f.Read(kUser, 0, entries) != FALSE;
        } catch (const std::bad_alloc&) {
          ++escaped;
          // Thrown on after counting, so that the helper still sees the failure as the read raised
          // it.
          throw;
        }
      },
      [&](long n, bool result) {
        EXPECT_FALSE(result) << n;
        ASSERT_EQ(entries.GetSize(), 1) << "nothing half-read at allocation " << n;
        EXPECT_EQ(entries[0], nullptr);
      },
      [&](bool result) {
        EXPECT_TRUE(result);
        // The null from before plus the three entries of kUser; 6002 belongs to the other user and
        // is left out.
        ASSERT_EQ(entries.GetSize(), 4);
        const int last = static_cast<LOG_ORDERINFO*>(entries[3])->nScreenTrNo;  // packed: no reference to it
        EXPECT_EQ(last, 6004);
      });
  // Guards against a run in which no allocation failed at all, where the checks for failed reads
  // would pass without having been made.
  EXPECT_GT(runs, 3);
  EXPECT_EQ(escaped, 0) << "memory short for plain new is a failed read, not an exception the caller does not expect";
  // Takes the caller's own null out first, so FreeEntries gets just what Read added.
  entries.RemoveAt(0);
  FreeEntries(entries);
}

TEST_F(OrderLogFaultsTest, AWriteFailedAtAnyFileCallLeavesTheOldFileOrTheWholeEntry) {
  for (int error : {EIO, ENOSPC}) {
    // The second error starts from no file again; otherwise the two entries of the first round
    // would still be there and the count at the end would be wrong.
    std::remove(path_.c_str());
    {
      COrderLogFile f(path_.c_str(), kKey);
      f.SetTradingDate(kDay);
      ASSERT_TRUE(Write(f, kUser, 6001, "kept"));
    }
    const std::string before = Slurp(path_);
    std::string after;
    COrderLogFile f(path_.c_str(), kKey);
    f.SetTradingDate(kDay);
    // One writer object goes through all the failures and then the successful write, so a failed
    // Append must also leave the object fit for the next try.
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error, [&] { return Write(f, kUser, 6002, "the new entry") != FALSE; },
        [&](long n, bool result) {
          EXPECT_FALSE(result) << n;
          EXPECT_EQ(Slurp(path_), before) << "error " << error << " at call " << n;
        },
        [&](bool result) {
          EXPECT_TRUE(result);
          after = Slurp(path_);
        });
    EXPECT_GE(runs, 2) << "reading the file's tail and writing the entry";
    // The old bytes must still be the start of the new file: a write adds at the end and does not
    // rewrite what was there.
    EXPECT_EQ(after.compare(0, before.size(), before), 0);
    CPtrArray entries;
    ASSERT_TRUE(f.Read(kUser, 0, entries));
    // One kept entry and one new one. A failed try that had left its entry behind would make this
    // three or more.
    ASSERT_EQ(entries.GetSize(), 2) << "the entry is in the file once";
    FreeEntries(entries);
  }
}

}  // namespace orderlog_faults_cases

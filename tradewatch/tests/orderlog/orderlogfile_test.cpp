// The order log's file: entry layout, reading back per user and key, damaged files and
// the change of trading day.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "tradewatch/orderlog.h"

namespace orderlogfile_cases {

using namespace orderlog;

constexpr LONG kKey = 4242;
// The two users differ in a single character, so a reader that compared less than the whole name
// could mix them up.
const char kUser[16] = "trader01       ";
const char kOther[16] = "trader02       ";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, which lets a test cut it short or put damaged bytes into it.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copied with memcpy because the numbers lie at odd offsets in the file, such as 23, where a cast
// pointer would be misaligned.
int IntAt(const std::string& s, size_t at) {
  int v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

class OrderLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "orderlog.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    path_ = dir_ + "/OrderLog.rpt";
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  LOG_ORDERSEND Body(int trNo, int qty) {
    LOG_ORDERSEND b;
    // Blanks give the unset fields a known value, so the tests can compare all 131 bytes with what
    // comes back.
    std::memset(&b, ' ', sizeof b);
    b.nOrderKind = 4;
    b.nScreenTrNo = trNo;
    b.nQty = qty;
    b.dRefPrice = 3512.5;
    return b;
  }

  RCV_CONTRACT Contract() {
    RCV_CONTRACT c;
    // A fill other than zero makes lost bytes visible, and sets off the four zero bytes that the
    // file keeps in place of the pointer.
    std::memset(&c, 0x5A, sizeof c);
    c.cRecordKind = orders::kContractFill;
    c.nVolume = 7;
    c.pCodeTable = reinterpret_cast<CODE_TABLE*>(&c);  // never written
    return c;
  }

  BOOL Write(COrderLogFile& f, const char* user, char kind, int trNo, void* data, int len) {
    LOG_ORDERINFO e{};
    e.cKind = kind;
    e.nScreenTrNo = trNo;
    e.nDataLen = len;
    e.pData = static_cast<BYTE*>(data);
    return f.Append(user, e);
  }

  // Returns the entries of one user, with key 0 for all numbers. The pointers stay valid until the
  // test ends, because held_ keeps them for the destructor to free; a test must not free them
  // itself.
  std::vector<LOG_ORDERINFO*> ReadAll(COrderLogFile& f, const char* user, int key) {
    CPtrArray arr;
    EXPECT_TRUE(f.Read(user, key, arr));
    std::vector<LOG_ORDERINFO*> out;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) out.push_back(static_cast<LOG_ORDERINFO*>(arr[i]));
    held_.Append(arr);
    return out;
  }

  // Freed here and not in the tests, so entries are released also when a failed ASSERT leaves a
  // test early.
  ~OrderLogFileTest() override { FreeEntries(held_); }

  std::string dir_, path_;
  CPtrArray held_;
};

TEST_F(OrderLogFileTest, EntriesAreWrittenInTheFileLayout) {
  COrderLogFile f(path_.c_str(), kKey);
  f.SetTradingDate(20261216);
  LOG_ORDERSEND body = Body(6001, 10);
  RCV_CONTRACT fill = Contract();
  char text[] = "order refused";
  ASSERT_TRUE(Write(f, kUser, '0', 6001, &body, 131));
  ASSERT_TRUE(Write(f, kUser, '2', 6002, &fill, 307));
  ASSERT_TRUE(Write(f, kUser, '3', 6003, text, 13));

  const std::string s = Slurp(path_);
  // The head is 35 bytes: marker 3, user 15, length 4, kind 1, number 4 and time 8. The data
  // follows at once, with nothing after it.
  ASSERT_EQ(s.size(), 35u + 131 + 35 + 307 + 35 + 13);
  // The starts of the three entries: 0, then 35 + 131 = 166, then 166 + 35 + 307 = 508.
  const size_t at[3] = {0, 35 + 131, 35 + 131 + 35 + 307};
  const int lens[3] = {131, 307, 13};
  const char kinds[3] = {'0', '2', '3'};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.compare(at[i], 3, "\x17\r\n"), 0);
    std::string user = s.substr(at[i] + 3, 15);
    EXPECT_NE(user, std::string(kUser, 15));  // stored scrambled
    // The same call with the same key turns the stored bytes back in place. User and data are
    // scrambled separately, each from its own start, while length, kind, number and time are read
    // as they stand.
    DataSecurity(user.data(), 15, kKey, 0);
    EXPECT_EQ(user, std::string(kUser, 15));
    EXPECT_EQ(IntAt(s, at[i] + 18), lens[i]);
    EXPECT_EQ(s[at[i] + 22], kinds[i]);
    EXPECT_EQ(IntAt(s, at[i] + 23), 6001 + i);
    EXPECT_NE(s.compare(at[i] + 27, 8, std::string(8, '\0')), 0);  // the writing time
  }
  std::string data = s.substr(at[1] + 35, 307);
  DataSecurity(data.data(), 307, kKey, 0);
  // Of the 307 bytes the first 303 are the record as it was in memory; the last four are the place
  // of pCodeTable. An address would mean nothing to a later reader.
  EXPECT_EQ(std::memcmp(data.data(), &fill, 303), 0);
  EXPECT_EQ(data.substr(303), std::string(4, '\0'));  // the pointer slot
  data = s.substr(at[0] + 35, 131);
  DataSecurity(data.data(), 131, kKey, 0);
  EXPECT_EQ(std::memcmp(data.data(), &body, 131), 0);

  struct stat st{};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // Group and others have no rights on the file.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(OrderLogFileTest, ReadersGiveBackTheUsersEntriesByKey) {
  COrderLogFile f(path_.c_str(), kKey);
  LOG_ORDERSEND body = Body(6001, 25);
  RCV_CONTRACT answer = Contract();
  answer.cRecordKind = orders::kContractOrderAnswer;
  char text[] = "rejected: no funds";
  ASSERT_TRUE(Write(f, kUser, '0', 6001, &body, 131));
  // The same number under another user: a reader that went by the number alone would return this
  // one too.
  ASSERT_TRUE(Write(f, kOther, '0', 6001, &body, 131));
  ASSERT_TRUE(Write(f, kUser, '1', 6002, &answer, 307));
  ASSERT_TRUE(Write(f, kUser, '3', 6001, text, 18));

  auto all = ReadAll(f, kUser, 0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->cKind, '0');
  EXPECT_EQ(int{all[0]->nDataLen}, 131);
  EXPECT_EQ(std::memcmp(all[0]->pData, &body, 131), 0);
  EXPECT_EQ(all[1]->cKind, '1');
  EXPECT_EQ(int{all[1]->nDataLen}, 307);
  const auto* c = reinterpret_cast<const RCV_CONTRACT*>(all[1]->pData);
  EXPECT_EQ(std::memcmp(c, &answer, 303), 0);
  EXPECT_TRUE(c->pCodeTable == nullptr);
  EXPECT_EQ(int{all[2]->nDataLen}, 18);
  // The text was written as 18 bytes with no terminator. The reader adds one after the data, and
  // nDataLen still says 18.
  EXPECT_STREQ(reinterpret_cast<const char*>(all[2]->pData), text);

  // Both kinds logged under 6001 come back, in the order of the file.
  auto keyed = ReadAll(f, kUser, 6001);
  ASSERT_EQ(keyed.size(), 2u);
  EXPECT_EQ(keyed[0]->cKind, '0');
  EXPECT_EQ(keyed[1]->cKind, '3');
  // Nothing found is a successful read with an empty array; ReadAll itself checks that Read
  // returned true.
  EXPECT_TRUE(ReadAll(f, kUser, 7777).empty());
  EXPECT_EQ(ReadAll(f, kOther, 0).size(), 1u);
  const char kNobody[16] = "nobody         ";
  EXPECT_TRUE(ReadAll(f, kNobody, 0).empty());
}

TEST_F(OrderLogFileTest, EntriesTheFileDoesNotHoldAreRefused) {
  COrderLogFile f(path_.c_str(), kKey);
  LOG_ORDERSEND body = Body(1, 1);
  RCV_CONTRACT c = Contract();
  struct Case {
    char kind;
    void* data;
    // In turn: an order one byte short, a result four bytes too long, a fill with the length of an
    // order, an unknown kind, a length without data and a negative length.
    int len;
  } cases[] = {{'0', &body, 130}, {'1', &c, 311}, {'2', &c, 131}, {'4', &body, 131}, {'3', nullptr, 5}, {'3', &c, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.kind) + " " + std::to_string(k.len));
    EXPECT_FALSE(Write(f, kUser, k.kind, 1, k.data, k.len));
  }
  // The entry is checked before the file is opened for writing, so a refused one does not even
  // create an empty file.
  EXPECT_EQ(access(path_.c_str(), F_OK), -1);
  EXPECT_TRUE(Write(f, kUser, '3', 1, nullptr, 0));  // an empty error text is an entry
}

TEST_F(OrderLogFileTest, TornTailIsSkippedByReadersAndCutByTheNextWrite) {
  COrderLogFile f(path_.c_str(), kKey);
  LOG_ORDERSEND b1 = Body(1, 1), b2 = Body(2, 2), b3 = Body(3, 3), b4 = Body(4, 4);
  ASSERT_TRUE(Write(f, kUser, '0', 1, &b1, 131));
  ASSERT_TRUE(Write(f, kUser, '0', 2, &b2, 131));
  ASSERT_TRUE(Write(f, kUser, '0', 3, &b3, 131));
  std::string s = Slurp(path_);
  const size_t whole = 2 * (35 + 131);
  // 60 bytes are the full head and 25 of the 131 data bytes. The head looks whole, so the tear
  // shows only when its length is held against the end of the file.
  Spit(path_, s.substr(0, whole + 60));  // the third entry torn

  // A new object has no memory of what was written and must find the last whole entry from the
  // file itself.
  COrderLogFile g(path_.c_str(), kKey);
  auto read = ReadAll(g, kUser, 0);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(int{read[1]->nScreenTrNo}, 2);

  ASSERT_TRUE(Write(g, kUser, '0', 4, &b4, 131));
  // Cut back to 332 bytes and then extended by 166. Without the cut the 60 torn bytes would remain
  // in the middle and the size would be 558.
  EXPECT_EQ(Slurp(path_).size(), whole + 35 + 131);
  read = ReadAll(g, kUser, 0);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(int{read[2]->nScreenTrNo}, 4);
  EXPECT_EQ(std::memcmp(read[2]->pData, &b4, 131), 0);
}

// A writer keeps the file open between writes: entries of another writer in between are
// kept and followed, and a change of the current folder writes the file of the new one.
TEST_F(OrderLogFileTest, WritersSharingTheFileAndFolderChangesAreFollowed) {
  COrderLogFile f(path_.c_str(), kKey), g(path_.c_str(), kKey);
  LOG_ORDERSEND b[5] = {Body(1, 1), Body(2, 2), Body(3, 3), Body(4, 4), Body(5, 5)};
  ASSERT_TRUE(Write(f, kUser, '0', 1, &b[0], 131));
  ASSERT_TRUE(Write(f, kUser, '0', 2, &b[1], 131));
  ASSERT_TRUE(Write(g, kUser, '0', 3, &b[2], 131));
  ASSERT_EQ(ReadAll(g, kUser, 0).size(), 3u);  // read while f holds the file
  // f last wrote when the file held two entries. It must look for the end again, or it would write
  // over the third entry, which came from g.
  ASSERT_TRUE(Write(f, kUser, '0', 4, &b[3], 131));
  ASSERT_EQ(Slurp(path_).size(), 4u * (35 + 131));
  auto read = ReadAll(f, kUser, 0);
  ASSERT_EQ(read.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(int{read[i]->nScreenTrNo}, i + 1);

  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(mkdir((dir_ + "/elsewhere").c_str(), 0700), 0);
  // path_ is relative, so the same folder name must exist below "elsewhere" before the path leads
  // anywhere from there.
  ASSERT_EQ(mkdir((dir_ + "/elsewhere/" + dir_).c_str(), 0700), 0);
  ASSERT_EQ(chdir((dir_ + "/elsewhere").c_str()), 0);
  // The result is kept and checked only after the way back. An ASSERT here would leave the process
  // in the other folder, where the relative paths of TearDown and later tests would miss.
  const BOOL moved = Write(f, kUser, '0', 5, &b[4], 131);
  ASSERT_EQ(chdir(here), 0);
  ASSERT_TRUE(moved);
  EXPECT_EQ(Slurp(path_).size(), 4u * (35 + 131));
  EXPECT_EQ(Slurp(dir_ + "/elsewhere/" + path_).size(), 35u + 131);
}

TEST_F(OrderLogFileTest, DamagedSpansAreSkippedToTheNextMarker) {
  COrderLogFile f(path_.c_str(), kKey);
  LOG_ORDERSEND b1 = Body(1, 1), b2 = Body(2, 2);
  ASSERT_TRUE(Write(f, kUser, '0', 1, &b1, 131));
  ASSERT_TRUE(Write(f, kUser, '0', 2, &b2, 131));
  std::string s = Slurp(path_);
  // Junk, then a head whose length runs past the end of the file, between the two entries.
  std::string bad = s.substr(0, 35);
  // Added to its position in the file, this length no longer fits a 32-bit int. A reader has to
  // compare it with the bytes left over, not with a sum that wraps round.
  const int huge = 0x7FFFFFF0;
  std::memcpy(bad.data() + 18, &huge, 4);
  // The junk ends in the first two marker bytes, directly before a real marker. The search must go
  // on from the second \x17 and not skip past it after the broken match.
  Spit(path_, s.substr(0, 166) + "junk\x17\r" + bad + s.substr(166));

  auto read = ReadAll(f, kUser, 0);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(int{read[0]->nScreenTrNo}, 1);
  EXPECT_EQ(int{read[1]->nScreenTrNo}, 2);
}

TEST_F(OrderLogFileTest, NewTradingDayKeepsThePreviousFile) {
  COrderLogFile f(path_.c_str(), kKey);
  f.SetTradingDate(20261215);
  LOG_ORDERSEND b1 = Body(1, 1), b2 = Body(2, 2);
  ASSERT_TRUE(Write(f, kUser, '0', 1, &b1, 131));
  const std::string yesterday = Slurp(path_);

  f.SetTradingDate(20261216);  // the night session opens the next trading day
  // The file still holds the entries of the 15th, but they are not of the current trading day, so
  // the reader returns none.
  EXPECT_TRUE(ReadAll(f, kUser, 0).empty());
  EXPECT_EQ(Slurp(path_), yesterday);  // reading never removes

  // The first write of the new day does the change: the old file is renamed after the day it
  // belongs to, and the new day is noted in OrderLog.day.
  ASSERT_TRUE(Write(f, kUser, '0', 2, &b2, 131));
  EXPECT_EQ(Slurp(dir_ + "/OrderLog.20261215.rpt"), yesterday);
  EXPECT_EQ(Slurp(dir_ + "/OrderLog.day"), "20261216\n");
  auto read = ReadAll(f, kUser, 0);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(int{read[0]->nScreenTrNo}, 2);

  // A later day with the dated name already taken gets a numbered one.
  f.SetTradingDate(20261215);
  // Going back to the 15th is a change of day like another, so the file of the 16th is now put
  // aside under its date.
  ASSERT_TRUE(Write(f, kUser, '0', 1, &b1, 131));
  EXPECT_FALSE(Slurp(dir_ + "/OrderLog.20261216.rpt").empty());
  f.SetTradingDate(20261216);
  ASSERT_TRUE(Write(f, kUser, '0', 2, &b2, 131));
  // OrderLog.20261215.rpt was taken by the first change, so the second file of that day gets "-1"
  // and the earlier one stays as it was.
  EXPECT_EQ(Slurp(dir_ + "/OrderLog.20261215-1.rpt").size(), 35u + 131);
  EXPECT_EQ(Slurp(dir_ + "/OrderLog.20261215.rpt"), yesterday);
}

TEST(OrderLogSort, ByFileTimeEarlierFirst) {
  LOG_ORDERINFO a{}, b{}, c{};
  a.ftWrite = {5, 1};  // low, high
  // The largest low part with a high part of 0 is still earlier than a. Comparing the low parts
  // first would give the wrong order.
  b.ftWrite = {0xFFFFFFFF, 0};
  c.ftWrite = {5, 1};
  LOG_ORDERINFO* items[] = {&a, &b, &c};
  // The array holds pointers, so the comparison gets pointers to pointers, as qsort passes them.
  EXPECT_EQ(SortCompareByTime(&items[0], &items[1]), 1);
  EXPECT_EQ(SortCompareByTime(&items[1], &items[0]), -1);
  EXPECT_EQ(SortCompareByTime(&items[0], &items[2]), 0);
  std::qsort(items, 3, sizeof items[0], SortCompareByTime);
  // Only the first place is checked: a and c have equal times, and qsort does not promise an order
  // for equal items.
  EXPECT_EQ(items[0], &b);
}

TEST(OrderLogKey, ComesFromTheCipherSettings) {
  // Starts at a value that fails the check below, so the key must really have been set by the
  // call.
  LONG key = -1;
  EXPECT_TRUE(GetDataSecurityKey(kKeySetting, key));
  EXPECT_GT(key, 0);
}

}  // namespace orderlogfile_cases

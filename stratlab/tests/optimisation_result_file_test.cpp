// The optimisation result file of a canvas: its place, its bytes, and loading whole, cut
// and damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "basekit/tivexcept.h"
#include "formulaui/manager.h"
#include "platform/detail/paths.h"
#include "stratlab/graphs/simoptfileman.h"

namespace optimisation_result_test {

namespace fs = std::filesystem;

const std::string kFixture = std::string(REPORT_FIXTURE_DIR) + "/../optimisation/result.tbl";

HWND Key(unsigned nValue) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(nValue)); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FillHeader(OptimizeResultHeader& header) {
  std::memcpy(header.series.code, "cu2701", 6);
  header.series.periodKind = 4;
  header.series.period = 5;
  header.series.revised = 1;
  header.series.tickGap = 2;
  header.range = {20240102, 91500000, 20240329, 150000000, 1200, 70000.5, 71250.25, {}};
  header.settings.trade[0] = 0x11;
  const int32_t scale = 20000;  // at or above 10000: kept as it stands
  std::memcpy(header.settings.trade + 196, &scale, 4);
  header.settings.extra[63] = 0x7F;
  header.mode = 1;
  header.name = "双均线";  // six bytes in the system code page
  header.AddEntry("Fast", 1, 3, 1, 9, 2);
  header.AddEntry("Slow", 0, 20, 20, 20, 1);
}

void FillRow(OptimizeResultRow& row, int nRound, int nKind, int nPairs) {
  row.RoundIndex = nRound;
  row.RowKind = nKind;
  for (int i = 0; i < 360; ++i) row.report[i] = static_cast<unsigned char>(i * 7 + nPairs);
  row.SetPairCount(nPairs);
  for (int i = 0; i < nPairs; ++i) {
    row.indexes[i] = i == 1 ? -1 : i;
    row.values[i] = 1.5 * (i + 1) + nRound;
  }
}

class OptimisationResultFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CSimOptFileMan::FreeOptimizeRows(rows_);
    for (HWND key : used_) CSimOptFileMan::DeleteResultFiles(key);
  }
  std::string PathOf(HWND key) {
    used_.push_back(key);
    return platform::ResolvePath(CSimOptFileMan::GetResultFilePath(key));
  }
  // The header and three rows: a back-test, one without pairs, a round's summary.
  void WriteThreeRows(HWND key) {
    OptimizeResultHeader header;
    FillHeader(header);
    CSimOptFileMan::CreateOptimizeResult(key, header);
    OptimizeResultRow first;
    FillRow(first, -1, 1, 2);
    CSimOptFileMan::AppendOptimizeResult(key, first);
    CPtrArray more;
    auto* empty = new OptimizeResultRow;
    FillRow(*empty, 0, 1, 0);
    auto* summary = new OptimizeResultRow;
    FillRow(*summary, 0, 2, 3);
    more.Add(empty);
    more.Add(summary);
    CSimOptFileMan::AppendOptimizeResults(key, more, TRUE);
    EXPECT_EQ(more.GetSize(), 0) << "the written rows were freed";
  }
  std::vector<HWND> used_;
  CPtrArray rows_;
};

TEST_F(OptimisationResultFileTest, TheFileByteForByteAndLoadedBack) {
  const HWND key = Key(0x5a01);
  const std::string path = PathOf(key);
  EXPECT_NE(path.find("/Simulation/5a01/5a01.tbl"), std::string::npos) << path;
  const std::time_t before = std::time(nullptr);
  WriteThreeRows(key);
  std::string bytes = ReadBytes(path);
  int32_t created = 0;
  std::memcpy(&created, bytes.data() + 42, 4);
  EXPECT_GE(created, static_cast<int32_t>(before));
  EXPECT_LE(created, static_cast<int32_t>(std::time(nullptr)));
  const std::string fixture = ReadBytes(kFixture);
  ASSERT_GT(fixture.size(), 46u) << kFixture;
  bytes.replace(42, 4, fixture, 42, 4);  // the creation time is the committed file's
  EXPECT_EQ(bytes, fixture);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes.size(), 410u + 4 + 6 + 2 * (4 + 4 + 4 + 32) + (372 + 24) + 372 + (372 + 36));

  OptimizeResultHeader header;
  ASSERT_TRUE(CSimOptFileMan::LoadOptimizeResult(key, header, rows_));
  EXPECT_EQ(std::string(header.series.code, 6), "cu2701");
  EXPECT_EQ(header.series.tickGap, 2);
  EXPECT_EQ(header.range.firstTime, 91500000u) << "version 1, 2 keeps the time parts";
  EXPECT_EQ(header.range.lastClose, 71250.25);
  EXPECT_EQ(header.settings.extra[63], 0x7F);
  EXPECT_EQ(header.mode, 1);
  EXPECT_EQ(std::string(header.name), "双均线");
  ASSERT_NE(header.entries, nullptr);
  ASSERT_EQ(header.entries->GetSize(), 2);
  const auto* slow = static_cast<const OptimizeInput*>(header.entries->GetAt(1));
  EXPECT_EQ(std::string(slow->name), "Slow");
  EXPECT_EQ(slow->use, 0);
  EXPECT_EQ(slow->value, 20);
  EXPECT_EQ(slow->step, 1);
  ASSERT_EQ(rows_.GetSize(), 3);
  const int kinds[3] = {1, 1, 2}, rounds[3] = {-1, 0, 0}, pairs[3] = {2, 0, 3};
  for (int r = 0; r < 3; ++r) {
    OptimizeResultRow expected;
    FillRow(expected, rounds[r], kinds[r], pairs[r]);
    const auto* row = static_cast<const OptimizeResultRow*>(rows_[r]);
    EXPECT_EQ(row->RoundIndex, rounds[r]) << r;
    EXPECT_EQ(row->RowKind, kinds[r]) << r;
    EXPECT_EQ(std::memcmp(row->report, expected.report, 360), 0) << r;
    ASSERT_EQ(row->n, pairs[r]) << r;
    for (int i = 0; i < row->n; ++i) {
      EXPECT_EQ(row->indexes[i], expected.indexes[i]) << r << "/" << i;
      EXPECT_EQ(row->values[i], expected.values[i]) << r << "/" << i;
    }
  }
}

TEST_F(OptimisationResultFileTest, CutAndDamagedFiles) {
  const HWND key = Key(0x5a02);
  const std::string path = PathOf(key);
  WriteThreeRows(key);
  const std::string whole = ReadBytes(path);
  const size_t headerEnd = whole.size() - (372 + 24) - 372 - (372 + 36);
  struct Case {
    const char* what;
    size_t length;   // bytes kept
    BOOL result;
    INT_PTR rows;
  };
  const Case cases[] = {
      {"the header without rows", headerEnd, TRUE, 0},
      {"the last row cut in its head", whole.size() - 36 - 100, TRUE, 2},
      {"the last row cut in its pairs", whole.size() - 5, TRUE, 2},
      {"a header cut in its entries", headerEnd - 3, FALSE, 0},
      {"a header cut in its blocks", 300, FALSE, 0},
      {"an empty file", 0, FALSE, 0},
  };
  for (const Case& c : cases) {
    WriteBytes(path, whole.substr(0, c.length));
    OptimizeResultHeader header;
    EXPECT_EQ(CSimOptFileMan::LoadOptimizeResult(key, header, rows_), c.result) << c.what;
    EXPECT_EQ(rows_.GetSize(), c.rows) << c.what;
    CSimOptFileMan::FreeOptimizeRows(rows_);
  }

  // Counts beyond the bytes left: the name's length and N fail the header; a row's n is a cut row.
  struct Patch {
    const char* what;
    size_t offset;
    int32_t value;
    BOOL result;
    INT_PTR rows;
  };
  const Patch patches[] = {
      {"a name longer than the file", 410, 0x7FFFFFFF, FALSE, 0},
      {"a negative name length", 410, -1, FALSE, 0},
      {"a million entries", 406, 1000000, FALSE, 0},
      {"a negative entry count", 406, -5, FALSE, 0},
      {"a first row claiming too many pairs", headerEnd + 368, 0x10000000, TRUE, 0},
      {"a second row with a negative count", headerEnd + 372 + 24 + 368, -2, TRUE, 1},
  };
  for (const Patch& p : patches) {
    std::string bytes = whole;
    std::memcpy(bytes.data() + p.offset, &p.value, 4);
    WriteBytes(path, bytes);
    OptimizeResultHeader header;
    EXPECT_EQ(CSimOptFileMan::LoadOptimizeResult(key, header, rows_), p.result) << p.what;
    EXPECT_EQ(rows_.GetSize(), p.rows) << p.what;
    CSimOptFileMan::FreeOptimizeRows(rows_);
  }
  fs::remove(path);
  OptimizeResultHeader header;
  EXPECT_FALSE(CSimOptFileMan::LoadOptimizeResult(key, header, rows_)) << "no file";
}

TEST_F(OptimisationResultFileTest, OlderVersionsAndTheScaledTradeField) {
  const HWND key = Key(0x5a03);
  const std::string path = PathOf(key);
  struct Case {
    unsigned char version[2];
    int32_t field196;
    uint32_t firstTime;
    int32_t expected196;
  };
  const Case cases[] = {
      {{1, 1}, 5, 91500000, 50000},
      {{1, 2}, 9999, 915000, 99990000},
      {{0, 1}, 10000, 91500000, 10000},
      {{2, 0}, -3, 915000, -30000},
  };
  for (const Case& c : cases) {
    OptimizeResultHeader header;
    FillHeader(header);
    header.range.firstTime = 915000;
    std::memcpy(header.settings.trade + 196, &c.field196, 4);
    CSimOptFileMan::CreateOptimizeResult(key, header);
    std::string bytes = ReadBytes(path);
    bytes[0] = static_cast<char>(c.version[0]);
    bytes[1] = static_cast<char>(c.version[1]);
    WriteBytes(path, bytes);
    OptimizeResultHeader loaded;
    ASSERT_TRUE(CSimOptFileMan::LoadOptimizeResult(key, loaded, rows_));
    EXPECT_EQ(loaded.range.firstTime, c.firstTime) << int(c.version[0]) << "," << int(c.version[1]);
    EXPECT_EQ(loaded.range.lastTime, c.firstTime == 915000 ? 150000000u : 15000000000u % 4294967296u)
        << int(c.version[0]) << "," << int(c.version[1]);
    int32_t field = 0;
    std::memcpy(&field, loaded.settings.trade + 196, 4);
    EXPECT_EQ(field, c.expected196) << c.field196;
  }
}

TEST_F(OptimisationResultFileTest, FoldersOfTwoCanvasesAndStaleFiles) {
  const HWND first = Key(0x5a04), second = Key(0x5a05);
  const std::string firstPath = PathOf(first), secondPath = PathOf(second);
  EXPECT_NE(fs::path(firstPath).parent_path(), fs::path(secondPath).parent_path());
  const fs::path folder = fs::path(firstPath).parent_path();
  fs::create_directories(folder);
  WriteBytes(firstPath, "an older run");
  WriteBytes((folder / "stray.txt").string(), "left behind");
  OptimizeResultHeader header;
  FillHeader(header);
  CSimOptFileMan::CreateOptimizeResult(first, header);
  CSimOptFileMan::CreateOptimizeResult(second, header);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "5a04.tbl");
  }
  EXPECT_EQ(files, 1u) << "only the new file";
  EXPECT_TRUE(fs::exists(secondPath));

  // Appending to a file that is not there raises.
  CSimOptFileMan::DeleteResultFiles(second);
  EXPECT_FALSE(fs::exists(fs::path(secondPath).parent_path()));
  OptimizeResultRow row;
  bool raised = false;
  try {
    CSimOptFileMan::AppendOptimizeResult(second, row);
  } catch (CTivException* e) {
    e->Delete();
    raised = true;
  }
  EXPECT_TRUE(raised);

  // What cannot be deleted stays, and so does the folder around it.
  fs::create_directories(folder / "kept");
  CSimOptFileMan::DeleteResultFiles(first);
  EXPECT_FALSE(fs::exists(firstPath));
  EXPECT_TRUE(fs::exists(folder / "kept"));
  fs::remove(folder / "kept");
  CSimOptFileMan::RemoveFolder(CSimOptFileMan::GetResultFilePath(first).Left(
      CSimOptFileMan::GetResultFilePath(first).ReverseFind('\\')));
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace optimisation_result_test

// The bar array of the price series: the formula runtime's CArrayEx of DATA_OBJECT, its growth,
// removal, copies, checked access and archive.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratengine/stratengine.h"

namespace {

DATA_OBJECT Bar(double close) {
  DATA_OBJECT bar;
  std::memset(&bar, 0, sizeof bar);
  bar.close = close;
  bar.secondKey = 202612161000000000LL + static_cast<int64_t>(close);
  return bar;
}

void Fill(CDataObjectArray& bars, int n) {
  ASSERT_TRUE(bars.SetSize(n, 0));
  for (int i = 0; i < n; ++i) bars[i] = Bar(i);
}

std::vector<BYTE> Archived(CDataObjectArray& bars) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    bars.Serialize(ar);
    ar.Close();
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Loads the bytes into bars; true when the archive's end-of-file error was raised.
bool LoadRefused(std::vector<BYTE> bytes, CDataObjectArray& bars) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  try {
    bars.Serialize(ar);
  } catch (CArchiveException* e) {
    const bool eof = e->m_cause == CArchiveException::endOfFile;
    e->Delete();
    return eof;
  }
  return false;
}

TEST(BarArray, GrowthStepsAndTheLowerStep) {
  struct {
    int from, to, growBy, reserved;
  } cases[] = {
      {8, 9, 0, 12},            // size / 8 below 4: the step is 4
      {100, 101, 0, 112},       // step 12
      {40000, 40001, 0, 42048}, // the step stops at 2048
      {8, 9, 100, 108},         // a grow-by of its own
      {8, 30, 0, 30},           // raised to the count
  };
  for (const auto& c : cases) {
    CDataObjectArray bars;
    ASSERT_TRUE(bars.SetSize(c.from, 0));
    EXPECT_EQ(bars.GetAllocated(), c.from);
    bars[c.from - 1] = Bar(7);
    ASSERT_TRUE(bars.SetSize(c.to, c.growBy));
    if (c.growBy) {
      ASSERT_TRUE(bars.SetSize(c.from));  // grow-by -1 keeps the array's
      ASSERT_TRUE(bars.SetSize(c.to, -1));
    }
    EXPECT_EQ(bars.GetAllocated(), c.reserved) << c.from << " -> " << c.to;
    EXPECT_EQ(bars[c.from - 1].close, 7);
    // New bars are zero bytes.
    DATA_OBJECT zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&bars[c.to - 1], &zero, sizeof zero), 0);
  }
  CDataObjectArray bars;
  Fill(bars, 3);
  ASSERT_TRUE(bars.SetSize(0));
  EXPECT_EQ(bars.GetAllocated(), 0);
  EXPECT_EQ(bars.GetData(), nullptr);
}

TEST(BarArray, RemoveCopyAndCheckedAccess) {
  CDataObjectArray bars;
  Fill(bars, 6);
  bars.RemoveAt(1, 2);
  ASSERT_EQ(bars.GetSize(), 4);
  const double left[] = {0, 3, 4, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bars[i].close, left[i]);

  CDataObjectArray copy;
  ASSERT_TRUE(copy.Copy(bars));
  ASSERT_EQ(copy.GetSize(), 4);
  EXPECT_EQ(std::memcmp(copy.GetData(), bars.GetData(), 4 * sizeof(DATA_OBJECT)), 0);

  for (auto bad : {std::pair<int, int>{-1, 1}, {3, 2}, {5, 0}}) {
    bool refused = false;
    try {
      bars.RemoveAt(bad.first, bad.second);
    } catch (CInvalidArgException* e) {
      refused = true;
      e->Delete();
    }
    EXPECT_TRUE(refused) << bad.first << "," << bad.second;
  }
  for (int index : {-1, 4}) {
    bool refused = false;
    try {
      bars.ElementAt(index).close = 1;
    } catch (CInvalidArgException* e) {
      refused = true;
      e->Delete();
    }
    EXPECT_TRUE(refused) << index;
  }
  EXPECT_EQ(bars.GetAt(3).close, 5);
  EXPECT_EQ(bars.GetSize(), 4);
}

TEST(BarArray, ArchiveRoundTripAndDamagedArchivesRefusedWithoutAllocating) {
  CDataObjectArray bars;
  Fill(bars, 3);
  const std::vector<BYTE> bytes = Archived(bars);
  ASSERT_EQ(bytes.size(), 2u + 3 * sizeof(DATA_OBJECT));  // a WORD count, then the raw bars

  CDataObjectArray back;
  ASSERT_FALSE(LoadRefused(bytes, back));
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(std::memcmp(back.GetData(), bars.GetData(), 3 * sizeof(DATA_OBJECT)), 0);

  // A truncated archive, and counts beyond the bytes left: refused before anything is sized,
  // so the array keeps what it held.
  std::vector<BYTE> truncated(bytes.begin(), bytes.end() - 10);
  std::vector<BYTE> claimsMore = bytes;
  claimsMore[0] = 4;
  // 0xFFFF, then a DWORD count of two thousand million bars over a few bytes.
  std::vector<BYTE> huge = {0xFF, 0xFF, 0x00, 0x94, 0x35, 0x77};
  huge.insert(huge.end(), 200, 0);
  for (const auto* damaged : {&truncated, &claimsMore, &huge}) {
    CDataObjectArray held;
    Fill(held, 2);
    const DATA_OBJECT* buffer = held.GetData();
    const int reserved = held.GetAllocated();
    EXPECT_TRUE(LoadRefused(*damaged, held));
    EXPECT_EQ(held.GetSize(), 2);
    EXPECT_EQ(held.GetAllocated(), reserved);
    EXPECT_EQ(held.GetData(), buffer);
  }
}

}  // namespace

// The canvas settings readers without a settings file: the defaults of every part, and the
// parts that follow the library usage type.
#include <gtest/gtest.h>

#include <cstring>

#include "stratlab/canvas/canvas_property_sheet.h"
#include "legacykit.h"

namespace {

// Holds the process-wide nLibraryUsage at n for as long as the object lives. The destructor puts
// the earlier value back, so a usage type set in one case can't leak into the next case or test.
struct UsageType {
  explicit UsageType(int n) : saved(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage) {
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = n;
  }
  ~UsageType() { legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = saved; }
  int saved;
};

TEST(CanvasPropertyDefaults, EveryPartAsForAMissingFile) {
  CANVAS_PROPERTY p;
  // The record starts as 0x5A bytes instead of zeros, so a field that ReadProperty leaves alone
  // shows up even where the expected default is 0.
  std::memset(&p, 0x5A, sizeof p);
  CCanvasPropertySheet::ReadProperty(p);
  // The unary plus, like int32_t{} below, hands gtest a temporary value, so no reference is bound
  // to a field inside the record.
  EXPECT_EQ(+p.info.SubTitleKind, 1);
  EXPECT_EQ(p.info.IsHLPoint + p.info.IsHLPercent + p.info.IsCurrent + p.info.IsDebi, 4);
  EXPECT_EQ(+p.info.IsDungrak, 0);
  EXPECT_EQ(+p.info.YAxisMode, 1);
  EXPECT_EQ(+p.info.InfoReserved, 0);
  EXPECT_EQ(+p.background.BackGroundColor, 0xFFFFFF);
  EXPECT_EQ(+p.background.GridType, 3);
  EXPECT_EQ(+p.background.GridColor, 0xC0C0C0);
  EXPECT_EQ(+p.background.BaseGMT, 0x7FFFFFFF);
  EXPECT_EQ(+p.background.UpColor, 0x0202DF);
  EXPECT_EQ(+p.background.DNColor, 0xCE0000);
  EXPECT_EQ(+p.background.NNColor, 0x008000);
  EXPECT_GT(std::strlen(p.font.FontKind), 0u);
  // strlen ends only at a terminator that the reader wrote, because the 0x5A fill holds no zero
  // byte.
  EXPECT_LE(std::strlen(p.font.FontKind), 32u);
  EXPECT_EQ(int32_t{p.font.FontSize}, 12);
  EXPECT_EQ(p.font.FontBold + p.font.FontItalic + p.font.FontColor, 0);
  EXPECT_DOUBLE_EQ(p.etc.BarSpace, 8.0);
  EXPECT_EQ(int32_t{p.etc.MaginCount}, 5);
  EXPECT_EQ(int32_t{p.etc.Partition}, 1);
  EXPECT_EQ(+p.etc.ShowAllChartWindows, 1);
  EXPECT_EQ(+p.etc.ShowRefText, 1);
  EXPECT_EQ(+p.etc.IsDrawOrder, 1);
  EXPECT_EQ(p.etc.FitAllBars + p.etc.EarlyBirdTime + p.etc.KeepXMargin + p.etc.ShowRSTIME, 0);
}

TEST(CanvasPropertyDefaults, CloseOptionAndFixedAxisFollowTheUsageType) {
  struct Case {
    // Usage 1 turns on the fixed axis alone, usage 9 the close option alone, and usage 0 neither.
    int usage, closeOpt, fixAxis;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {9, 1, 0}};
  for (const Case& c : cases) {
    UsageType usage(c.usage);
    CANVAS_PROPERTY p{};
    CCanvasPropertySheet::ReadProperty(p);
    EXPECT_EQ(+p.info.CloseOpt, c.closeOpt) << c.usage;
    EXPECT_EQ(int32_t{p.etc.UseFixAxis}, c.fixAxis) << c.usage;
  }
}

}  // namespace

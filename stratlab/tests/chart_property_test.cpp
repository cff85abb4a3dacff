// The series record's defaults in .\TivCanvas.ini: what each reader makes of missing, bad and
// out-of-range keys, the chart modes' sections, what the writers leave alone, the number texts
// that read back unchanged, each chart kind's display keys, and the fitting of a record to
// what its item allows.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "canvas_settings_fixture.h"
#include "platform/clock.h"
#include "platform/winprofile.h"
#include "stratlab/canvas/chart_property_sheet.h"

namespace canvastests {
namespace {

using Sheet = CChartPropertySheet;

// Noon UTC of the date: the same local date in every time zone of the markets.
int64_t NoonOf(int year, int month, int day) {
  // The value-initialised tm leaves minutes, seconds and the daylight flag at zero. tm counts
  // years from 1900 and months from 0, so 15 March 2026 goes in as 126, 2, 15.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // timegm reads the fields as UTC whatever the machine's zone. The seconds are widened before
  // they are scaled to nanoseconds, which fit a signed 64-bit value until the year 2262.
  return static_cast<int64_t>(timegm(&t)) * 1000000000LL;
}

// Reads four bytes at a byte offset. The copy works at any alignment, which a cast pointer would
// not: the code record is accessed at offsets such as 178 and 182, which are no multiples of 4.
int32_t Word(const void* base, size_t offset) {
  int32_t value;
  std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
  return value;
}

// The counterpart of Word, with the same byte offsets. Callers that think in words multiply by 4
// themselves.
void SetWord(void* base, size_t offset, int32_t value) {
  std::memcpy(static_cast<char*>(base) + offset, &value, sizeof value);
}

// Tests set up the file as text and read it through the sheet, or write through the sheet and look
// at the text, so an error made alike in reader and writer can still show.
class ChartPropertyFileTest : public SettingsFolderTest {
 protected:
  // A null value deletes the key, as WritePrivateProfileString defines it. The chart mode test
  // depends on this to take charttype out again.
  static void Write(const char* section, const char* key, const char* value) {
    ::WritePrivateProfileString(section, key, value, ".\\TivCanvas.ini");
  }
  // The key's text, or "-" when it is not in the file.
  static std::string Stored(const char* section, const char* key) {
    // The "-" default tells an absent key from one stored with an empty text. Texts longer than
    // 255 characters would be cut.
    char text[256] = {};
    ::GetPrivateProfileString(section, key, "-", text, sizeof text, ".\\TivCanvas.ini");
    return text;
  }
  // The record is reset first, so whatever the readers leave alone has a known value. Mode -1
  // takes the chart mode from the file; other values name it directly.
  static CHART_PROPERTY Read(int nMode) {
    CHART_PROPERTY p;
    ResetChartProperty(p);
    Sheet::ReadProperty(p, nMode);
    return p;
  }
};

TEST_F(ChartPropertyFileTest, AnEmptyFileGivesFiveMinuteCandlesByCountAndLeavesTheCodeAndTrailingInts) {
  // The clock has to be in place before the read, because the default dates are computed from it.
  platform::ManualClock clock(NoonOf(2026, 3, 15));
  WriteSettings("", "TivCanvas.ini", "CHART_PROPERTY");
  CHART_PROPERTY p;
  ResetChartProperty(p);
  std::memcpy(p.code.name, "沪铜2701", sizeof "沪铜2701");
  // These ints stand behind the parts that are read and must come through unchanged, unlike the
  // reserved bytes inside the request, which are filled with 0x5A below and must come back as
  // zero.
  const int32_t trailing[4] = {7, 8, 9, 10};
  std::memcpy(p.reserved, trailing, sizeof trailing);
  std::memset(p.request.reserved, 0x5A, sizeof p.request.reserved);
  Sheet::ReadProperty(p, -1);

  // The unary plus on the fields below makes a temporary copy. EXPECT_EQ takes its arguments by
  // reference, and a packed field is not something a reference may bind to.
  const CHART_REQUEST_INFO& r = p.request;
  EXPECT_EQ(+r.charttype, 0);
  EXPECT_EQ(+r.bongcount, 300);
  EXPECT_EQ(+r.chartkind, 0);
  EXPECT_EQ(+r.bongjugi_kind, 1);
  // The period is in seconds: kind 1 is minutes, so 300 is a five-minute bar.
  EXPECT_EQ(+r.bongjugi, 300);
  // The file holds the box size in hundredths, so 0.01 corresponds to a stored 1.
  EXPECT_DOUBLE_EQ(r.pnfchartcan, 0.01);
  EXPECT_EQ(+r.pnfchart, 3);
  EXPECT_EQ(r.sujungjuga + r.buntickgap + r.buntickgap_today + r.ShowPosition + r.countUnit, 0);
  for (uint8_t b : r.reserved) EXPECT_EQ(b, 0);
  EXPECT_EQ(+r.startdaykind, 1);
  EXPECT_EQ(+r.enddaykind, 0);
  EXPECT_EQ(+r.EndDate, 20260315);
  // The start is the end date less 10000, taken as a plain number: 20260315 becomes 20250315.
  EXPECT_EQ(+r.StartDate, 20250315);
  EXPECT_EQ(+r.marketKind, 1) << "a reset code record has host-list flag '0'";
  EXPECT_EQ(+r.openingShift, 0);

  // The expected values go by word position. Word 0 is the one AdjustChartProperty sets to 3 or 4
  // for some price kinds, and word 17 is ClosePoint_Kind. A field inserted or moved in the record
  // shifts the entries after it.
  const int32_t candles[29] = {0,        0,        0x0202DF, 0xCE0000, 0x800000, 0x800000, 0x800000, 0x800000,
                               0x800000, 0x800000, 0,        0xFFF2EA, 8,        1,        1,        0x800000,
                               0x800000, 0,        0x0202DF, 0xCE0000, 0x00FF00, 1,        2,        4,
                               0x0202DF, 0x0202DF, 3,        0x0202DF, 0xCE0000};
  for (int i = 0; i < 29; ++i) EXPECT_EQ(Word(p.display.raw, 4 * i), candles[i]) << "display word " << i;

  // Two defaults are folded together here: format 1 in the low four bits and share 1, which sets
  // the high four.
  EXPECT_EQ(+p.yaxis.yaxis_format, 0xF1);
  EXPECT_EQ(+p.yaxis.yaxis_away, 0);
  EXPECT_EQ(double{p.yaxis.yaxis_minvalue}, 0.0);
  EXPECT_EQ(double{p.yaxis.yaxis_maxvalue}, 0.0);
  EXPECT_EQ(+p.yaxis.yaxis_Split, 0);
  EXPECT_EQ(+p.yaxis.yaxis_fixCnt, 10);

  int32_t after[4];
  std::memcpy(after, p.reserved, sizeof after);
  EXPECT_EQ(std::memcmp(after, trailing, sizeof after), 0);
  EXPECT_STREQ(p.code.name, "沪铜2701");
  // With neither key in the file, both switches count as on.
  EXPECT_EQ(Sheet::IsDlgAlwaysVisible(), 1);
  EXPECT_EQ(Sheet::IsMainChartChange(), 1);
}

// A bad value does not always fall back to the default of a missing key, so both situations have
// their own cases.
TEST_F(ChartPropertyFileTest, RequestKeysAreReadAndClamped) {
  struct Case {
    // The count has two keys. countUnit 0 reads bongcount, default 300, and countUnit 2 reads
    // bongcount2, default 5. With countUnit=2, bongcount2=8 and bongcount=77 the result is 8.
    const char* keys;
    // Stored in hundredths: 150 gives 1.5 and 1.5 gives 0.015. Zero, negative, non-numeric and too
    // large texts all end at 0.01.
    double box;
    // A missing reversal gives 3, but one outside 1 to 99 gives 1, so 100 becomes 1 and not 99.
    int reversal, countUnit, count;
  } cases[] = {
      {"countUnit=2\n", 0.01, 3, 2, 5},
      {"countUnit=2\nbongcount2=8\nbongcount=77\n", 0.01, 3, 2, 8},
      {"bongcount=120\nbongcount2=8\n", 0.01, 3, 0, 120},
      {"pnfchartcan=150\n", 1.5, 3, 0, 300},
      {"pnfchartcan=1.5\n", 0.015, 3, 0, 300},
      {"pnfchartcan=0\n", 0.01, 3, 0, 300},
      {"pnfchartcan=-3\n", 0.01, 3, 0, 300},
      {"pnfchartcan=abc\n", 0.01, 3, 0, 300},
      {"pnfchartcan=100000000000000\n", 0.01, 3, 0, 300},  // 10^12, above the largest box
      {"pnfchart=0\n", 0.01, 1, 0, 300},
      {"pnfchart=100\n", 0.01, 1, 0, 300},
      {"pnfchart=99\n", 0.01, 99, 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case starts from a file without the keys of the one before: the third case expects
    // countUnit 0 although the second stored 2.
    WriteSettings(c.keys, "TivCanvas.ini", "CHART_PROPERTY");
    const CHART_PROPERTY p = Read(-1);
    EXPECT_DOUBLE_EQ(p.request.pnfchartcan, c.box);
    EXPECT_EQ(+p.request.pnfchart, c.reversal);
    EXPECT_EQ(+p.request.countUnit, c.countUnit);
    EXPECT_EQ(+p.request.bongcount, c.count);
  }
}

// Values are divided by 100, limited to plus or minus 9999999999.99 and then put in order. Unlike
// the box size, a value beyond the limit takes the limit and not a default.
TEST_F(ChartPropertyFileTest, AxisRangeIsClampedAndSwappedAndTheShareFoldedIn) {
  struct Case {
    const char* keys;
    // In the first case 500 and 200 become 5 and 2 and are exchanged. In the fourth, abc counts as
    // 0, so the maximum falls below 0.125 and the two change places.
    double minimum, maximum;
    // A share of 1 sets the high four bits, so format 3 gives 0xF3. With share 0 the format stays
    // as stored.
    int format;
  } cases[] = {
      {"yaxis_minvalue=500\nyaxis_maxvalue=200\n", 2, 5, 0xF1},
      {"yaxis_maxvalue=10000000000000\n", 0, 9999999999.99, 0xF1},  // 10^11
      {"yaxis_minvalue=-10000000000000\nyaxis_maxvalue=300\n", -9999999999.99, 3, 0xF1},
      {"yaxis_minvalue=12.5\nyaxis_maxvalue=abc\n", 0, 0.125, 0xF1},
      {"yaxis_format=2\nyaxis_share=0\n", 0, 0, 2},
      {"yaxis_format=3\nyaxis_share=1\n", 0, 0, 0xF3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteSettings(c.keys, "TivCanvas.ini", "CHART_PROPERTY");
    const CHART_PROPERTY p = Read(-1);
    EXPECT_DOUBLE_EQ(p.yaxis.yaxis_minvalue, c.minimum);
    EXPECT_DOUBLE_EQ(p.yaxis.yaxis_maxvalue, c.maximum);
    EXPECT_EQ(+p.yaxis.yaxis_format, c.format);
  }
}

TEST_F(ChartPropertyFileTest, ChartModesChooseTheRequestSection) {
  // The two sections differ in bongcount, which tells which one the request came from. The colour
  // and axis keys stand only in CHART_PROPERTY, so finding them in mode 1 shows that those parts
  // do not follow the mode.
  Write("CHART_PROPERTY", "bongcount", "111");
  Write("CHART_PROPERTY", "bong_upcolor", "5");
  Write("CHART_PROPERTY", "pnf_upcolor", "9");
  Write("CHART_PROPERTY", "yaxis_fixCnt", "7");
  Write("SIMCHART_PROPERTY", "bongcount", "222");
  struct Case {
    // Mode -1 uses the stored mode, or 0 when there is none. An explicit mode wins over the stored
    // one: 0 with a stored "1" still reads 111.
    int mode;
    const char* lastMode;  // charttype of section CHART_TYPE, or null
    int charttype, count;
  } cases[] = {
      {-1, nullptr, 0, 111}, {-1, "1", 1, 222}, {0, "1", 0, 111}, {1, nullptr, 1, 222}, {4, nullptr, 4, 111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The null of some cases removes the charttype left by the case before.
    Write("CHART_TYPE", "charttype", c.lastMode);
    const CHART_PROPERTY p = Read(c.mode);
    EXPECT_EQ(+p.request.charttype, c.charttype);
    EXPECT_EQ(+p.request.bongcount, c.count);
    EXPECT_EQ(p.display.bong.bong_upcolor, 5) << "display keys are the ordinary chart's";
    EXPECT_EQ(+p.yaxis.yaxis_fixCnt, 7);
  }

  // Mode 3 reads the ordinary section and always gives candles drawn as a close line; the rest
  // of the display part is what the stored kind's reader put there.
  Write("CHART_PROPERTY", "chartkind", "2");
  CHART_PROPERTY p = Read(3);
  EXPECT_EQ(+p.request.charttype, 3);
  EXPECT_EQ(+p.request.bongcount, 111);
  EXPECT_EQ(+p.request.chartkind, 0);
  EXPECT_EQ(p.display.bong.bongkind, 3);
  // The 9 is pnf_upcolor: kind 2's reader filled the part before the record's kind was set to 0.
  EXPECT_EQ(p.display.line.upcolor, 9);

  // A kind without a reader leaves the display part as it was.
  Write("CHART_PROPERTY", "chartkind", "12");
  ResetChartProperty(p);
  // A pattern rather than zeros, since a reader that cleared the part would otherwise go
  // unnoticed.
  std::memset(p.display.raw, 0x5A, sizeof p.display.raw);
  Sheet::ReadProperty(p, 0);
  EXPECT_EQ(+p.request.chartkind, 12);
  for (uint8_t b : p.display.raw) ASSERT_EQ(b, 0x5A);
}

TEST_F(ChartPropertyFileTest, DefaultDatesFollowTheLayerClock) {
  struct Case {
    // The year before is a subtraction on the number and not on the calendar, so 20240229 gives
    // 20230229, a day that does not exist. Code that parses the start date has to cope with it.
    int year, month, day, today, yearBefore;
  } cases[] = {
      {2024, 2, 29, 20240229, 20230229},  // kept as the number it forms
      {2026, 12, 31, 20261231, 20251231},
      {2027, 1, 1, 20270101, 20260101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    // Built anew in each pass and gone at its end, so no case sees the time of another.
    platform::ManualClock clock(NoonOf(c.year, c.month, c.day));
    EXPECT_EQ(Sheet::Today(), c.today);
    const CHART_PROPERTY p = Read(-1);
    EXPECT_EQ(+p.request.EndDate, c.today);
    EXPECT_EQ(+p.request.StartDate, c.yearBefore);
  }
  // Stored dates take precedence over those derived from the clock.
  Write("CHART_PROPERTY", "StartDate", "20200102");
  Write("CHART_PROPERTY", "EndDate", "20200303");
  const CHART_PROPERTY p = Read(-1);
  EXPECT_EQ(+p.request.StartDate, 20200102);
  EXPECT_EQ(+p.request.EndDate, 20200303);
}

// ---- Writers --------------------------------------------------------------------------------------

CHART_REQUEST_INFO Request(int charttype, int chartkind, int startdaykind, int enddaykind) {
  // The values set here differ from the reader's defaults, for example 450 bars against 300 and a
  // period of 20 against 300. A key the writer missed would therefore come back with the wrong
  // value. Fields not named keep their reset values.
  CHART_PROPERTY p;
  ResetChartProperty(p);
  CHART_REQUEST_INFO& r = p.request;
  r.charttype = charttype;
  r.chartkind = chartkind;
  r.bongcount = 450;
  r.bongjugi_kind = 0;
  r.bongjugi = 20;
  r.pnfchartcan = 0.015;
  r.pnfchart = 5;
  r.sujungjuga = 1;
  r.buntickgap_today = 1;
  r.StartDate = 20250102;
  r.EndDate = 20251230;
  r.startdaykind = startdaykind;
  r.enddaykind = enddaykind;
  return r;
}

// The mode picks the section, as it does when reading. Keys that do not apply to the record keep
// their old text, even one that is no number, so a user's earlier choice outlives a save made with
// another chart kind.
TEST_F(ChartPropertyFileTest, TheRequestWriterLeavesTheKeysItDoesNotOwn) {
  struct Case {
    // In these cases StartDate is written when startdaykind is 0, EndDate when enddaykind is 1,
    // and the box size and reversal for chartkind 2.
    int charttype, chartkind, startdaykind, enddaykind;
    const char* section;
    // Texts equal to those seeded below mean the key was left alone. The others come from Request,
    // with the box size 0.015 stored as 1.5.
    const char *startDate, *endDate, *reversal, *box;
  } cases[] = {
      {0, 0, 1, 0, "CHART_PROPERTY", "20000101", "20000202", "7", "abc"},
      {0, 2, 0, 1, "CHART_PROPERTY", "20250102", "20251230", "5", "1.5"},
      {1, 1, 0, 0, "SIMCHART_PROPERTY", "20250102", "20000202", "7", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section + std::to_string(c.chartkind));
    WriteSettings("StartDate=20000101\nEndDate=20000202\npnfchart=7\npnfchartcan=abc\n", "TivCanvas.ini",
                  c.section);
    const CHART_REQUEST_INFO r = Request(c.charttype, c.chartkind, c.startdaykind, c.enddaykind);
    EXPECT_EQ(Sheet::WriteSettingProperty(r), 1);
    EXPECT_EQ(Stored("CHART_TYPE", "charttype"), std::to_string(c.charttype));
    EXPECT_EQ(Stored(c.section, "StartDate"), c.startDate);
    EXPECT_EQ(Stored(c.section, "EndDate"), c.endDate);
    EXPECT_EQ(Stored(c.section, "pnfchart"), c.reversal);
    EXPECT_EQ(Stored(c.section, "pnfchartcan"), c.box);
    EXPECT_EQ(Stored(c.section, "ShowPosition"), "-");

    CHART_PROPERTY back;
    ResetChartProperty(back);
    // Mode -1 finds the right section because the writer has just stored charttype. In the third
    // case that leads back to SIMCHART_PROPERTY.
    Sheet::ReadSettingProperty(back.request, -1);
    EXPECT_EQ(+back.request.charttype, c.charttype);
    EXPECT_EQ(+back.request.chartkind, c.chartkind);
    EXPECT_EQ(+back.request.bongcount, 450);
    EXPECT_EQ(+back.request.bongjugi_kind, 0);
    EXPECT_EQ(+back.request.bongjugi, 20);
    EXPECT_EQ(+back.request.sujungjuga, 1);
    EXPECT_EQ(+back.request.buntickgap_today, 1);
    // Compared for kind 2 alone: for the others the file still says abc, which reads as 0.01.
    if (c.chartkind == 2) EXPECT_EQ(+back.request.pnfchartcan, 0.015);
  }

  // A count in days, weeks, months or years has a key of its own.
  CHART_REQUEST_INFO weeks = Request(0, 0, 1, 0);
  // The reader chooses its key by countUnit too, so 12 weeks stored under bongcount would come
  // back as the default of 5.
  weeks.countUnit = 2;
  weeks.bongcount = 12;
  Sheet::WriteSettingProperty(weeks);
  EXPECT_EQ(Stored("CHART_PROPERTY", "countUnit"), "2");
  EXPECT_EQ(Stored("CHART_PROPERTY", "bongcount2"), "12");
  EXPECT_EQ(Stored("CHART_PROPERTY", "bongcount"), "-");

  // These switches have writers of their own; the request writer above left ShowPosition absent.
  Sheet::WriteShowPosition(1);
  Sheet::WriteAlwaysView(0);
  EXPECT_EQ(Stored("CHART_PROPERTY", "ShowPosition"), "1");
  EXPECT_EQ(Sheet::IsDlgAlwaysVisible(), 0);
  // The key has to be spelled exactly like this. Under another spelling the lookup would miss it
  // and give the default of 1.
  Write("CHART_PROPERTY", "MainCahrtChange", "0");
  EXPECT_EQ(Sheet::IsMainChartChange(), 0);
}

// The reader divides by 100, so the writer has to find a decimal text whose hundredth is the very
// same double, in plain notation without an exponent.
TEST_F(ChartPropertyFileTest, AxisNumbersAreWrittenAsTheShortestTextThatReadsBack) {
  struct Case {
    // 1234.5678 is stored as 123456.78 and 1e-7 as 0.00001. For sums such as 0.1 + 0.2 the digits
    // are not fixed, just the value read back.
    double value;
    const char* text;  // null: any text that reads back
  } cases[] = {
      {0.015, "1.5"}, {1.5, "150"}, {0.01, "1"}, {-2.5, "-250"}, {0, "0"}, {9999999999.99, "999999999999"},
      {0.1 + 0.2, nullptr}, {1234.5678, "123456.78"}, {1e-7, "0.00001"}, {-1.0 / 3, "-33.33333333333333"},
      {1e-12, "0.0000000001"}, {-9999999999.98, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteSettings("", "TivCanvas.ini", "CHART_PROPERTY");
    CHART_YAXIS_INFO y{};
    y.yaxis_format = 2;
    y.yaxis_maxvalue = c.value;
    // Both ends get the same value, so the reader's ordering of the pair cannot exchange them.
    y.yaxis_minvalue = c.value;
    Sheet::WriteYAxisProperty(y);
    if (c.text) EXPECT_EQ(Stored("CHART_PROPERTY", "yaxis_maxvalue"), c.text);
    // Rules out forms such as 1e-10 as well as a comma as decimal or thousands separator.
    EXPECT_EQ(Stored("CHART_PROPERTY", "yaxis_maxvalue").find_first_of("eE,"), std::string::npos);
    CHART_YAXIS_INFO back{};
    Sheet::ReadYAxisProperty(back);
    // An exact comparison, stricter than EXPECT_DOUBLE_EQ, which would accept a difference in the
    // last digits.
    EXPECT_EQ(+back.yaxis_maxvalue, c.value) << Stored("CHART_PROPERTY", "yaxis_maxvalue");
    EXPECT_EQ(+back.yaxis_minvalue, c.value);
  }
}

// The low four bits go to yaxis_format, and the high four are reduced to a yes or no in
// yaxis_share.
TEST_F(ChartPropertyFileTest, TheShareBitsAreSplitOffAndFoldedBack) {
  struct Case {
    int format;
    const char *storedFormat, *share;
  } cases[] = {{0xF2, "2", "1"}, {0x03, "3", "0"}, {0x14, "4", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CHART_YAXIS_INFO y{};
    y.yaxis_format = c.format;
    y.yaxis_away = 1;
    y.yaxis_Split = 2;
    y.yaxis_fixCnt = 4;
    Sheet::WriteYAxisProperty(y);
    EXPECT_EQ(Stored("CHART_PROPERTY", "yaxis_format"), c.storedFormat);
    EXPECT_EQ(Stored("CHART_PROPERTY", "yaxis_share"), c.share);
    CHART_YAXIS_INFO back{};
    Sheet::ReadYAxisProperty(back);
    // The exact high bits are lost on the way: 0x14 is stored as 4 and 1 and comes back as 0xF4,
    // while 0x03 stays 0x03.
    EXPECT_EQ(+back.yaxis_format, (c.format & 0x0F) | (c.format & 0xF0 ? 0xF0 : 0));
    EXPECT_EQ(+back.yaxis_away, 1);
    EXPECT_EQ(+back.yaxis_Split, 2);
    EXPECT_EQ(+back.yaxis_fixCnt, 4);
  }
}

TEST_F(ChartPropertyFileTest, EachChartKindsDisplayKeysReadBackAndNothingElseIsTouched) {
  struct Kind {
    int chartkind;
    int (*write)(CHART_DISPLAY_INFO);
    void (*read)(CHART_DISPLAY_INFO&);
    // Fields past this count belong to other kinds sharing the same memory, and a reader must not
    // touch them.
    int words;  // the kind's fields, from the start of the part
  } kinds[] = {
      {0, Sheet::WriteBongProperty, Sheet::ReadBongProperty, 29},
      {1, Sheet::WriteSamsunProperty, Sheet::ReadSamsunProperty, 3},
      {2, Sheet::WritePNFProperty, Sheet::ReadPNFProperty, 3},
      {3, Sheet::WriteSwingProperty, Sheet::ReadSwingProperty, 3},
      {4, Sheet::WriteKagiProperty, Sheet::ReadKagiProperty, 3},
      {5, Sheet::WriteRenkoProperty, Sheet::ReadRenkoProperty, 3},
      {6, Sheet::WriteTurnProperty, Sheet::ReadTurnProperty, 3},
      {7, Sheet::WriteCountClockProperty, Sheet::ReadCountClockProperty, 2},
      {8, Sheet::WriteDistributeProperty, Sheet::ReadDistributeProperty, 3},
  };
  constexpr int kClosePointKind = 17;  // word of ClosePoint_Kind: read, never written
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.chartkind);
    WriteSettings("", "TivCanvas.ini", "CHART_PROPERTY");
    CHART_DISPLAY_INFO original;
    // Each kind and word gets its own number, 1000 * (kind + 1) + word, so a swapped key or a key
    // of another kind is recognisable. Word 2 of kind 4 is 5002.
    for (int i = 0; i < 29; ++i) SetWord(original.raw, 4 * i, 1000 * (k.chartkind + 1) + i);
    EXPECT_EQ(k.write(original), 1);
    CHART_DISPLAY_INFO back;
    // Filled with a pattern so that the bytes behind the kind's own words can be checked for stray
    // writes.
    std::memset(back.raw, 0x5A, sizeof back.raw);
    k.read(back);
    for (int i = 0; i < k.words; ++i) {
      // This word has no stored text, so the reader gives its default and not the 1017 put into
      // the original.
      if (k.chartkind == 0 && i == kClosePointKind) continue;
      EXPECT_EQ(Word(back.raw, 4 * i), Word(original.raw, 4 * i)) << "word " << i;
    }
    for (size_t b = 4 * k.words; b < sizeof back.raw; ++b) ASSERT_EQ(back.raw[b], 0x5A) << "byte " << b;
    // A later read through ReadDisplayProperty of the same kind gives the same part.
    CHART_DISPLAY_INFO again = back;
    // Starting from a copy of the part, the call must change nothing. Choosing another kind's
    // reader would bring in that kind's defaults, as its keys are not in the file.
    EXPECT_TRUE(Sheet::ReadDisplayProperty(again, k.chartkind));
    EXPECT_EQ(std::memcmp(again.raw, back.raw, sizeof back.raw), 0);
  }
  EXPECT_EQ(Stored("CHART_PROPERTY", "ClosePoint_Kind"), "-");
  // The last kind's first word: 1000 * (8 + 1) + 0.
  EXPECT_EQ(Stored("CHART_PROPERTY", "Distri_lineweight"), "9000");

  // Defaults of the kinds whose first word differs.
  WriteSettings("", "TivCanvas.ini", "CHART_PROPERTY");
  CHART_DISPLAY_INFO d{};
  Sheet::ReadTurnProperty(d);
  EXPECT_EQ(d.line.lineweight, 1);
  Sheet::ReadDistributeProperty(d);
  EXPECT_EQ(d.line.lineweight, 2);
  EXPECT_EQ(d.line.upcolor, 0x0202DF);
  EXPECT_EQ(d.line.downcolor, 0xCE0000);
  Sheet::ReadCountClockProperty(d);
  // The part is not cleared between these reads, so the 0 has to be written by this reader over
  // what the one before left.
  EXPECT_EQ(d.clock.clock_lineweight, 0);
  EXPECT_EQ(d.clock.clock_aveValue, 25);
}

// ---- Fitting a record to its item -----------------------------------------------------------------

TEST(ChartPropertyFitting, TheRecordFollowsWhatItsItemAllows) {
  // Works on the record alone, without a settings file. Kinds are 0 ticks, 1 minutes, 2 months, 3
  // weeks, 4 days, 5 seconds. A limit of 1000 + k forces kind k; smaller limits move a kind they
  // exclude to one they permit. Limit 3 turns days into weeks but leaves months alone.
  struct Case {
    const char* what;
    // the code record
    int noRevised, priceKind, limit, noSubMinute;
    // '0' means the item has no host list, and the market becomes 1 whatever it was. With a list,
    // a market of -1 is replaced by the default and any other value in the cases is kept.
    char hostFlag;
    // Held in 16 bits with a sign, so -2 must arrive as -2 and not as 65534.
    int16_t hostDefault;
    // the record before
    int chartkind, kind, period, gap, market;
    // the record after
    int revised, firstWord, closePointKind, kindAfter, periodAfter, gapAfter, marketAfter;
  } cases[] = {
      {"revised prices unavailable", 1, 0, 0, 0, '1', 0, 0, 1, 300, 1, 5, 0, 77, 0, 1, 300, 1, 5},
      {"revised prices allowed", 0, 0, 0, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 1, 300, 1, 5},
      {"price kind 1: close line", 0, 1, 0, 0, '1', 0, 0, 1, 300, 1, 5, 1, 3, 0, 1, 300, 1, 5},
      {"price kind 2: points as bars", 0, 2, 0, 0, '1', 0, 0, 1, 300, 1, 5, 1, 4, 5, 1, 300, 1, 5},
      {"price kind 1 on point and figure", 0, 1, 0, 0, '1', 0, 2, 1, 300, 1, 5, 1, 3, 0, 1, 300, 1, 5},
      {"no host list", 0, 0, 0, 0, '0', 7, 0, 1, 300, 1, 5, 1, 77, 0, 1, 300, 1, 1},
      {"host default taken", 0, 0, 0, 0, '1', 300, 0, 1, 300, 1, -1, 1, 77, 0, 1, 300, 1, 300},
      {"host default sign-extended", 0, 0, 0, 0, '9', -2, 0, 1, 300, 1, -1, 1, 77, 0, 1, 300, 1, -2},
      {"limit 0, extended kind", 0, 0, 0, 0, '1', 0, 0, 7, 30, 1, 5, 1, 77, 0, 4, 0, 1, 5},
      {"limit 0, minutes", 0, 0, 0, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 1, 300, 1, 5},
      {"limit 1, ticks", 0, 0, 1, 0, '1', 0, 0, 0, 10, 1, 5, 1, 77, 0, 4, 0, 1, 5},
      {"limit 1, seconds", 0, 0, 1, 0, '1', 0, 0, 5, 10, 1, 5, 1, 77, 0, 4, 0, 1, 5},
      {"limit 1, minutes", 0, 0, 1, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 1, 300, 1, 5},
      {"limit 2", 0, 0, 2, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 2, 0, 0, 5},
      {"limit 3, days", 0, 0, 3, 0, '1', 0, 0, 4, 300, 1, 5, 1, 77, 0, 3, 0, 0, 5},
      {"limit 3, months", 0, 0, 3, 0, '1', 0, 0, 2, 300, 1, 5, 1, 77, 0, 2, 300, 1, 5},
      {"limit 4, minutes", 0, 0, 4, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 4, 0, 0, 5},
      {"limit 4, weeks", 0, 0, 4, 0, '1', 0, 0, 3, 300, 1, 5, 1, 77, 0, 3, 300, 1, 5},
      {"limit 5", 0, 0, 5, 0, '1', 0, 0, 0, 10, 1, 5, 1, 77, 0, 0, 10, 1, 5},
      {"forced ticks", 0, 0, 1000, 0, '1', 0, 0, 4, 300, 1, 5, 1, 77, 0, 0, 300, 1, 5},
      {"forced minutes", 0, 0, 1001, 0, '1', 0, 0, 4, 300, 1, 5, 1, 77, 0, 1, 300, 1, 5},
      {"forced months", 0, 0, 1002, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 2, 0, 0, 5},
      {"forced weeks", 0, 0, 1003, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 3, 0, 0, 5},
      {"forced days", 0, 0, 1004, 0, '1', 0, 0, 1, 300, 1, 5, 1, 77, 0, 4, 300, 1, 5},
      {"sub-minute: 30 seconds", 0, 0, 0, 1, '1', 0, 0, 1, 30, 1, 5, 1, 77, 0, 4, 0, 1, 5},
      {"sub-minute: one minute", 0, 0, 0, 1, '1', 0, 0, 1, 60, 1, 5, 1, 77, 0, 1, 60, 1, 5},
      {"sub-minute: seconds", 0, 0, 0, 1, '1', 0, 0, 5, 120, 1, 5, 1, 77, 0, 4, 0, 1, 5},
      {"sub-minute allowed", 0, 0, 0, 0, '1', 0, 0, 5, 30, 1, 5, 1, 77, 0, 5, 30, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHART_PROPERTY p;
    ResetChartProperty(p);
    // The offsets are byte positions in the code record, so a change to its layout has to be
    // followed here.
    SetWord(&p.code, 182, c.noRevised);
    SetWord(&p.code, 178, c.priceKind);
    SetWord(&p.code, 186, c.limit);
    SetWord(&p.code, 198, c.noSubMinute);
    reinterpret_cast<char*>(&p.code)[232] = c.hostFlag;
    std::memcpy(reinterpret_cast<char*>(&p.code) + 241, &c.hostDefault, sizeof c.hostDefault);
    p.request.chartkind = c.chartkind;
    p.request.bongjugi_kind = c.kind;
    // With sub-minute bars ruled out, minutes need a period of at least 60: 30 turns into days
    // with period 0, while 60 stays. Seconds are refused even at 120.
    p.request.bongjugi = c.period;
    p.request.buntickgap = c.gap;
    // Starts as 1 so that the one case without revised prices shows it being switched off.
    p.request.sujungjuga = 1;
    p.request.marketKind = c.market;
    // 77 is a marker: it survives unless the item's price kind dictates how the chart is drawn.
    SetWord(p.display.raw, 0, 77);
    CHART_PROPERTY& same = Sheet::AdjustChartProperty(p);
    EXPECT_EQ(&same, &p);
    EXPECT_EQ(+p.request.sujungjuga, c.revised);
    EXPECT_EQ(Word(p.display.raw, 0), c.firstWord);
    // Byte 68 is word 17, ClosePoint_Kind. Price kind 2 sets it to 5 along with a first word of 4;
    // otherwise it keeps the 0 of the reset.
    EXPECT_EQ(Word(p.display.raw, 68), c.closePointKind);
    EXPECT_EQ(+p.request.bongjugi_kind, c.kindAfter);
    EXPECT_EQ(+p.request.bongjugi, c.periodAfter);
    EXPECT_EQ(+p.request.buntickgap, c.gapAfter);
    EXPECT_EQ(+p.request.marketKind, c.marketAfter);
  }
}

}  // namespace
}  // namespace canvastests

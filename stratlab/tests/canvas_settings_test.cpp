// The canvas settings file: what stored values read as, what each page writes, and that a
// record written as defaults reads back whole.
#include <cstring>
#include <functional>
#include <string>

#include "stratlab/canvas/canvas_property_sheet.h"
#include "canvas_settings_fixture.h"
#include "chart_fixture.h"

namespace canvastests {
namespace {

using CanvasSettingsFile = SettingsFolderTest;

// Each case writes a file with nothing but the listed keys, so the other fields must come from
// their defaults.
TEST_F(CanvasSettingsFile, StoredValuesReadAsTheirChecksAllow) {
  // 32 characters is the longest face name that is kept. One more and the whole name gives way to
  // "System" instead of being cut.
  const std::string face32(32, 'F'), face33(33, 'F');
  // Ranges are tried at both ends: BarSpace takes 0.001 and 9999 but turns 0 and 10000 into 8, and
  // MaginCount takes 100 but turns -1 and 101 into 5. Text that is a number only in part, such as
  // 12px, also gives the default, and nonzero flags such as 7 or -2 read as 1.
  struct Case {
    std::string stored;
    std::function<bool(const CANVAS_PROPERTY&)> check;
  } cases[] = {
      {"BarSpace=0\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 8.0; }},
      {"BarSpace=10000\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 8.0; }},
      {"BarSpace=0.001\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 0.001; }},
      {"BarSpace=9999\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 9999.0; }},
      {"BarSpace=wide\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 8.0; }},
      {"BarSpace=12px\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 8.0; }},
      {"BarSpace=nan\n", [](const CANVAS_PROPERTY& p) { return p.etc.BarSpace == 8.0; }},
      {"MaginCount=-1\n", [](const CANVAS_PROPERTY& p) { return p.etc.MaginCount == 5; }},
      {"MaginCount=101\n", [](const CANVAS_PROPERTY& p) { return p.etc.MaginCount == 5; }},
      {"MaginCount=100\n", [](const CANVAS_PROPERTY& p) { return p.etc.MaginCount == 100; }},
      {"AutoSize=7\nFontBold=-2\n", [](const CANVAS_PROPERTY& p) { return p.etc.AutoSize == 1 && p.font.FontBold == 1; }},
      {"UpMarginY=7\n", [](const CANVAS_PROPERTY& p) { return p.etc.UpMarginY == 7; }},
      {"FontKind=" + face33 + "\n", [](const CANVAS_PROPERTY& p) { return std::strcmp(p.font.FontKind, "System") == 0; }},
      {"FontKind=" + face32 + "\n",
       [face32](const CANVAS_PROPERTY& p) { return p.font.FontKind == face32 && p.font.FontKind[32] == '\0'; }},
      {"GridType=1\n", [](const CANVAS_PROPERTY& p) { return p.background.BaseGMT == 0x7FFFFFFF; }},
      {"BaseGMT=-18000\n", [](const CANVAS_PROPERTY& p) { return p.background.BaseGMT == -18000; }},
  };
  for (const Case& c : cases) {
    WriteSettings(c.stored);
    CANVAS_PROPERTY p;
    // The fill makes a field that ReadProperty skips show up as a large odd value instead of
    // passing for zero.
    std::memset(&p, 0x5A, sizeof p);
    CCanvasPropertySheet::ReadProperty(p);
    EXPECT_TRUE(c.check(p)) << c.stored;
    // None of these four fields has a key in the cases, so their defaults must add up to 1 every
    // time. A leftover of the fill would throw the sum off.
    EXPECT_EQ(p.etc.ShowAllChartWindows + p.etc.FitAllBars + p.etc.EarlyBirdTime + p.info.InfoReserved, 1) << c.stored;
  }
}

TEST_F(CanvasSettingsFile, DefaultsWrittenByTheFourPagesReadBackWhole) {
  CANVAS_PROPERTY p{};
  p.info = {2, 0, 1, 0, 1, 1, 3, 1, 2, 1, 1, 1, 0, 1};
  p.background = {0x112233, 1, 4, 0x445566, 0, 0x778899, 2, 0x00AA00, 28800, 0x0000FF, 0xFF0000, 0x00FF00};
  std::strcpy(p.font.FontKind, "Courier New");
  p.font.FontSize = 14;
  p.font.FontColor = 0x123456;
  p.font.FontBold = 1;
  p.font.FontItalic = 1;
  // Values such as 0.25 and 7 differ from the defaults 8 and 5, so a key that was not written
  // would come back wrong.
  p.etc = {0.25, 7, 1, 0, 1, 2, 1, 1, 10, 20, 1, 0, 0, 1, 0, 0, 1, 0};
  CCanvasPropertyInfoPage info;
  CCanvasPropertyBackgroundPage background;
  CCansvasPropertyFontPage font;
  CCanvasPropertyEtcPage etc;
  // Each page gets its own part of the record, and the four writes go into the same file. A later
  // page must therefore leave the earlier pages' keys in place.
  EXPECT_EQ(info.WriteProperty(p.info), 1);
  EXPECT_EQ(background.WriteProperty(p.background), 1);
  EXPECT_EQ(font.WriteProperty(p.font), 1);
  EXPECT_EQ(etc.WriteProperty(p.etc), 1);
  CANVAS_PROPERTY back;
  std::memset(&back, 0x5A, sizeof back);
  CCanvasPropertySheet::ReadProperty(back);
  EXPECT_EQ(std::memcmp(&back.info, &p.info, sizeof p.info), 0);
  EXPECT_EQ(std::memcmp(&back.background, &p.background, sizeof p.background), 0);
  // The comparison covers FontKind to the end of its buffer, so the bytes after the terminator
  // must match too and may not keep the 0x5A fill.
  EXPECT_EQ(std::memcmp(&back.font, &p.font, sizeof p.font), 0);
  EXPECT_EQ(std::memcmp(&back.etc, &p.etc, sizeof p.etc), 0);
  // Fresh pages load their parts from the file.
  CCanvasPropertyBackgroundPage again;
  EXPECT_EQ(again.GetCurrentProperty().BaseGMT, 28800);
}

TEST_F(CanvasSettingsFile, TheOptionsPageLeavesTheAfternoonLineAndTheEarlySessionOut) {
  WriteSettings("ShowRSTIME=1\n");
  CANVAS_PROPERTY p;
  CCanvasPropertySheet::ReadProperty(p);
  // The braces make a temporary int32_t for the macro's reference parameter to bind to, instead of
  // the member itself.
  ASSERT_EQ(int32_t{p.etc.ShowRSTIME}, 1);
  // The record now disagrees with the file in these fields. If the page wrote one of them, its key
  // would change or appear.
  p.etc.ShowRSTIME = 0;
  p.etc.EarlyBirdTime = 30;
  p.etc.FitAllBars = 1;
  CCanvasPropertyEtcPage page;
  page.WriteProperty(p.etc);
  EXPECT_EQ(Key("ShowRSTIME"), "1") << "changed only by editing the file";
  // The test is for presence, not value: a key stored as 0 would fail here as well.
  EXPECT_FALSE(Key("EarlyBirdTime") || Key("FitAllBars") || Key("ShowAllChartWindows"));
  EXPECT_EQ(KeyCount(), 15);  // ShowRSTIME and the fourteen keys of the page

  struct Spacing {
    double value;
    const char* text;
  } spacings[] = {{0.5, "0.50"}, {12.0, "12"}, {0.25, "0.25"}};
  // The same page writes over the same file again. A spacing with a fraction gets two decimals, so
  // 0.5 is stored as 0.50, while 12.0 is whole and is stored as 12.
  for (const Spacing& s : spacings) {
    p.etc.BarSpace = s.value;
    page.WriteProperty(p.etc);
    EXPECT_EQ(Key("BarSpace"), s.text) << s.value;
  }
}

// No settings file exists at the start, so every key found afterwards was written by this page.
// The two lists hold seven keys each, as many together as the fourteen the page writes without the
// restriction.
TEST_F(CanvasSettingsFile, RestrictedModeLeavesOutTheDisabledEditsAndTheCrosshair) {
  CANVAS_PROPERTY p;
  CCanvasPropertySheet::ReadProperty(p);
  CCanvasPropertyEtcPage page;
  page.SetRestrictedMode(1);
  page.WriteProperty(p.etc);
  for (const char* key : {"BarSpace", "AutoSize", "Partition", "MaginCount", "UpMarginY", "DownMarginY", "AlwaysCrossLine"})
    EXPECT_FALSE(Key(key)) << key;
  for (const char* key : {"HScrollViewMode", "SaveAssistTool", "SaveInverseY", "ShowRefText", "IsDrawOrder", "KeepXMargin", "UseFixAxis"})
    EXPECT_TRUE(Key(key)) << key;
}

// The first call runs with no file and must give 0. The second must see the file written since, so
// the answer may not be remembered between calls.
TEST_F(CanvasSettingsFile, EarlySessionSupportFollowsItsOwnFile) {
  EXPECT_EQ(CCanvasPropertySheet::GetEarlyBird(), 0);
  WriteSettings("USE=1\n", "EarlyBird.ini", "SETTING");
  EXPECT_EQ(CCanvasPropertySheet::GetEarlyBird(), 1);
}

}  // namespace
}  // namespace canvastests

// The analysis settings files: the condition and chart keys with their defaults, the
// comparisons, and the two screen modes' files kept apart.
#include <cstring>

#include "basekit/profile.h"
#include "odtest.h"

namespace {

using odtest::OptdeskTest;

class SettingsTest : public OptdeskTest {};

// The paths are relative to the working directory and double as the expected text of
// GetConfigFilePath, so their spelling, including case, has to match exactly.
constexpr char kAnalysis[] = ".\\SysFiles\\user\\OptAnalysis.cfg";
constexpr char kSynth[] = ".\\SysFiles\\user\\OptSynth.cfg";

TEST_F(SettingsTest, FileFollowsTheMode) {
  EXPECT_STREQ(COptionMainWnd::GetConfigFilePath(0), kAnalysis);
  EXPECT_STREQ(COptionMainWnd::GetConfigFilePath(1), kSynth);
  // A mode other than the two known ones falls back to the analysis file instead of returning
  // null.
  EXPECT_STREQ(COptionMainWnd::GetConfigFilePath(7), kAnalysis);
}

TEST_F(SettingsTest, FreshInstallationCondition) {
  // No settings file has been written at this point, so each value comes from the defaults in the
  // loader.
  const OPT_PROPERTY p = optdesk::LoadCondition(0);
  EXPECT_EQ(p.ConChange, 0);  // historical volatility
  EXPECT_EQ(p.ConDay, 1);     // over 60 days
  EXPECT_EQ(p.ConPer, 0.0f);
  EXPECT_EQ(p.SurDay, 0);
  EXPECT_EQ(p.Expire, 0);
  EXPECT_EQ(p.Refresh, 0);
}

TEST_F(SettingsTest, ConditionWritesLowWordsAndTruncatedVolatility) {
  COptConditionSettingDlg dlg;
  // The arguments run ConChange, ConDay, ConPer, SurDay, Expire, Refresh and mode. 65536 + 3 is
  // stored as 3 and 0x10001 as 1, because only the low word is kept, while -200 survives with its
  // sign. 1234.5 is cut to 1234 and not rounded.
  dlg.SaveConditionSetting(2, 65536 + 3, 1234.5f, -200, 0x10001, 3, 1);
  EXPECT_EQ(Key(kSynth, "ConditionSetting", "ConPer"), "1234");
  EXPECT_EQ(Key(kSynth, "ConditionSetting", "ConDay"), "3") << "the low 16 bits";
  EXPECT_EQ(Key(kSynth, "ConditionSetting", "SurDay"), "-200");
  const OPT_PROPERTY p = optdesk::LoadCondition(1);
  EXPECT_EQ(p.ConChange, 2);
  EXPECT_EQ(p.ConPer, 1234.0f);
  EXPECT_EQ(p.Expire, 1);
  EXPECT_EQ(p.Refresh, 3);
  // The other mode's file is untouched.
  const OPT_PROPERTY other = optdesk::LoadCondition(0);
  // Mode 0 still reads as a default record, so saving under mode 1 wrote nothing into the other
  // file.
  EXPECT_EQ(IsConditionChanged(other, OPT_PROPERTY{}), 0);
}

TEST_F(SettingsTest, VolatilityOnlyFlagIsSetWhenOnlyTheUserVolatilityChanged) {
  struct Case {
    const char* name;
    OPT_PROPERTY next;
    int flag;
  };
  OPT_PROPERTY start;
  OPT_PROPERTY per = start, day = start, expire = start;
  per.ConPer = 2550;
  // Each variant departs from the same start record. The last one changes ConPer as well, because
  // the flag must drop as soon as another field changed with it.
  day.ConDay = 3;
  expire.Expire = 2;
  expire.ConPer = 100;
  for (const Case& c : {Case{"ConPer alone", per, 1}, Case{"ConDay", day, 0}, Case{"Expire and ConPer", expire, 0}}) {
    COptConditionSettingDlg dlg;
    // m_start is the record the new values are compared with, so it has to be set before saving.
    // Every case gets a fresh dialog, otherwise the flag could be left over from the case before.
    dlg.m_start = start;
    const OPT_PROPERTY& n = c.next;
    dlg.SaveConditionSetting(n.ConChange, n.ConDay, n.ConPer, n.SurDay, n.Expire, n.Refresh, 0);
    EXPECT_EQ(dlg.m_bVolatilityOnly, c.flag) << c.name;
  }
}

// The comparison goes by bytes: 0.0f and -0.0f are equal to the == operator but differ in the sign
// bit, and so count as a change. Code that writes ConPer must therefore keep an unchanged value
// bit for bit.
TEST_F(SettingsTest, ConditionComparisonTakesConPerByItsBits) {
  OPT_PROPERTY a, b;
  EXPECT_EQ(IsConditionChanged(a, b), 0);
  b.ConPer = -0.0f;  // equal as a number, not as bits
  EXPECT_EQ(IsConditionChanged(a, b), 1);
  b = a;
  b.Refresh = 1;
  EXPECT_EQ(IsConditionChanged(a, b), 1);
}

// Every [ChartSettings] key with its default, and where it lands in the record.
TEST_F(SettingsTest, ChartSettingsKeysAndDefaults) {
  OPT_CHART_SETTING s;
  // Filling the record with a pattern first reveals any field the loader forgets: it would keep
  // 0x5A bytes instead of its default. It also shows whether the rest of the font name buffer is
  // cleared.
  std::memset(&s, 0x5A, sizeof s);
  LoadChartSettings(&s, 0);
  struct Expect {
    const char* key;
    long value;
    long got;
  };
  // One array holds all lines: 0 is Expire, 1 to 5 are the Greeks keys 0 to 4, 6 is Tho, 7
  // BaseLine, 8 CurJisu and 9 Individual. A Greeks key with suffix n therefore belongs to Line[n +
  // 1].
  const OPT_CHART_LINE* L = s.Line;
  const std::vector<Expect> defaults = {
      {"BkColor", 0, (long)s.BkColor},
      {"FontSize", 12, s.Font.FontSize},
      {"FontColor", 16777215, (long)s.Font.FontColor},
      {"FontIsBold", 0, s.Font.FontIsBold},
      {"FontItalic", 0, s.Font.FontItalic},
      {"GridKind", 3, s.Grid.GridKind},
      {"GridStyle", 2, s.Grid.GridStyle},
      {"GridColor", 12632256, (long)s.Grid.GridColor},
      {"ExpireDraw", 1, L[0].Draw}, {"ExpireColor", 255, (long)L[0].Color}, {"ExpireStyle", 0, L[0].Style},
      {"ExpireWeight", 1, L[0].Weight},
      {"GreeksColor_0", 65280, (long)L[1].Color}, {"GreeksColor_1", 16711935, (long)L[2].Color},
      {"GreeksColor_2", 65535, (long)L[3].Color}, {"GreeksColor_3", 255, (long)L[4].Color},
      {"GreeksColor_4", 64, (long)L[5].Color},
      {"GreeksDraw_2", 1, L[3].Draw}, {"GreeksStyle_4", 0, L[5].Style}, {"GreeksWeight_0", 1, L[1].Weight},
      {"ThoDraw", 1, L[6].Draw}, {"ThoColor", 65535, (long)L[6].Color}, {"ThoStyle", 0, L[6].Style},
      {"ThoWeight", 0, L[6].Weight},
      {"BaseLineDraw", 1, L[7].Draw}, {"BaseLineColor", 16777215, (long)L[7].Color},
      {"BaseLineStyle", 0, L[7].Style}, {"BaseLineWeight", 0, L[7].Weight},
      {"CurJisuDraw", 1, L[8].Draw}, {"CurJisuColor", 16711935, (long)L[8].Color},
      {"CurJisuStyle", 2, L[8].Style}, {"CurJisuWeight", 0, L[8].Weight},
      {"IndividualDraw", 0, L[9].Draw}, {"IndividualColor", 12632256, (long)L[9].Color},
      {"IndividualStyle", 0, L[9].Style}, {"IndividualWeight", 0, L[9].Weight},
  };
  for (const Expect& e : defaults) EXPECT_EQ(e.got, e.value) << e.key;
  EXPECT_STREQ(s.Font.FontKind, "宋体");
  // Bytes behind the terminator count when two chart records are compared, so leftovers there
  // would make equal settings look changed.
  for (size_t i = std::strlen(s.Font.FontKind); i < sizeof s.Font.FontKind; ++i)
    EXPECT_EQ(s.Font.FontKind[i], 0) << "the face buffer is cleared to its end";

  // Written back, every key holds its value under its name.
  s.Line[3].Weight = 4;
  s.Font.FontIsBold = 7;
  ASSERT_EQ(SaveChartSettings(s, 0), 1);
  // FontIsBold is skipped because it was just set to 7. Colours are stored as plain decimal
  // numbers, which is why the table writes them that way.
  for (const Expect& e : defaults)
    if (std::string(e.key) != "FontIsBold") EXPECT_EQ(Key(kAnalysis, "ChartSettings", e.key), std::to_string(e.value)) << e.key;
  EXPECT_EQ(Key(kAnalysis, "ChartSettings", "GreeksWeight_2"), "4");
  EXPECT_EQ(Key(kAnalysis, "ChartSettings", "FontIsBold"), "1") << "a flag is written as 0 or 1";
  EXPECT_EQ(Key(kAnalysis, "ChartSettings", "FontKind"), "宋体");
  EXPECT_EQ(Key(kSynth, "ChartSettings", "GreeksWeight_2"), "") << "the synthetic screen's file is apart";
  OPT_CHART_SETTING again;
  LoadChartSettings(&again, 0);
  EXPECT_EQ(again.Line[3].Weight, 4);
  EXPECT_EQ(again.Font.FontIsBold, 1);
}

TEST_F(SettingsTest, LongFaceNameReadsAsSystemAndFlagsAsOne) {
  CProfile profile(kSynth, "ChartSettings");
  // 40 characters do not fit the face buffer, and the name is replaced as a whole by System rather
  // than cut short. Exactly 32 still fit, next to their terminator.
  profile.WriteProfileStringA("FontKind", std::string(40, 'F').c_str());
  profile.WriteProfileInt("FontItalic", 5);
  OPT_CHART_FONT font;
  LoadFontSetting(&font, 1);
  EXPECT_STREQ(font.FontKind, "System");
  // The file holds 5, and loading reduces it to 1 just as saving does, so a hand-edited flag
  // cannot make two records differ.
  EXPECT_EQ(font.FontItalic, 1);
  profile.WriteProfileStringA("FontKind", std::string(32, 'F').c_str());
  LoadFontSetting(&font, 1);
  EXPECT_EQ(std::string(font.FontKind), std::string(32, 'F')) << "32 characters fit";
}

TEST_F(SettingsTest, ChartComparisonSeesEveryByteOfTheFaceBuffer) {
  OPT_CHART_SETTING a;
  LoadChartSettings(&a, 0);
  OPT_CHART_SETTING b = a;
  EXPECT_EQ(IsChartSettingChanged(a, b), 0);
  // The default name is short, so index 31 lies well behind its end. The text is the same as
  // before and only the byte comparison sees the difference.
  b.Font.FontKind[31] = 'x';  // after the terminator
  EXPECT_EQ(IsChartSettingChanged(a, b), 1);
  b = a;
  // Flipping the lowest bit gives a different value whatever the default is. The last line of the
  // array is used to show that the comparison reaches it.
  b.Line[9].Weight ^= 1;
  EXPECT_EQ(IsChartSettingChanged(a, b), 1);
}

}  // namespace

// The Fibonacci tools' sheets run as the tools run them: the ratio keys read back as a table,
// what OK writes for each default box, the ratio rows at OK, "初始值" before Cancel and OK,
// the boxes that follow "数据显示", the anchors' texts, the levels the tools then draw, and
// every page on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fibo_sheet_watcher.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tests/own_working_folder.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"
#include "stratlab/tools/fibonacci/fibo_line_sheet.h"
#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"

namespace fibosheettests {
namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, std::string>;

// A relative name, so it resolves in the current folder, which the fixture's folder_ member sets
// for each case.
constexpr const char* kFile = "AssistToolIniDefine.ini";
// Serves as the pixel colour searched for in the picture and as the decimal text expected in the
// defaults file: 20 + 60 * 256 + 200 * 65536 = 13122580.
constexpr COLORREF kBlue = RGB(20, 60, 200);

// The keys of one section of the defaults file.
Keys SectionKeys(const std::string& section) {
  std::ifstream in(kFile);
  Keys keys;
  std::string line;
  bool inside = false;
  // A missing file fails the first read and gives an empty map. Each header line switches the
  // section on or off by an exact, case-sensitive match; a key with an empty value is kept, and a
  // repeated key takes its last value.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    const size_t eq = line.find('=');
    // Only the first '=' splits the line, so a value may contain further ones.
    if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

std::set<std::string> Names(const Keys& keys) {
  std::set<std::string> names;
  for (const auto& [name, value] : keys) names.insert(name);
  return names;
}

// The page must own the control: the result of GetDlgItem is used without a null check, here and
// in Checked.
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
CString Text(CWnd* page, int id) {
  CString text;
  page->GetDlgItemText(id, text);
  return text;
}
int Checked(CWnd* page, int id) { return static_cast<CButton*>(page->GetDlgItem(id))->GetCheck(); }

// Fixture with 40 bars on a 400 by 400 pane and no window of its own. Make and MakeLine build
// tools on the chart, Edit runs a tool's sheet under a script, and the cases then inspect the
// tool, the defaults file or the picture.
class FiboSheetsTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 400);
    pane_->SetLayoutRects(CRect(0, 0, 400, 400), CRect(), CRect());
    days_ = seriestests::Days(40);
    std::vector<seriestests::BarShape> shapes;
    // Each bar repeats the shape of the one before, one point higher: bar 0 is 100, 140, 60, 102
    // and bar 39 is 139, 179, 99, 141.
    for (int i = 0; i < 40; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = seriestests::MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 400, 10);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // The range has to be computed before Make runs, since Make converts pixel rows to prices
    // through this chart.
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    // The chart is detached from the pane and the stock while all three still exist; the base
    // teardown comes after.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int y1, int bar2, int y2) {
    // Anchors are given as a bar and a pixel row, and the row is turned into a price by the chart.
    // Drawing converts back, so a tool made with row 200 is expected at row 200 of the picture.
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    tool->SetLabelsVisible(1);
    return tool;
  }
  std::unique_ptr<CFibonacciLine> MakeLine(int bar) {
    auto tool = std::make_unique<CFibonacciLine>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    // Only the start key is set, as the time zones have no second anchor; colour and labels stay
    // as the constructor left them.
    tool->SetStartKey(days_[bar]);
    return tool;
  }
  // Runs the tool's sheet with the script; the tool's answer.
  template <class Sheet, class Tool>
  int Edit(Tool& tool, std::function<void(Sheet&)> script) {
    FiboSheetWatcher<Sheet> watcher;
    watcher.Expect(std::move(script));
    // The call returns once the sheet is closed, so the script has to end with OK, Cancel or
    // EndDialog. The cases expect 1 after OK and 0 after Cancel.
    const int answer = tool.EditProperty(nullptr);
    EXPECT_EQ(watcher.seen, 1) << "the sheet opened";
    return answer;
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // loader opens the file. Earlier content is replaced, not extended.
  static void WriteFile(const std::string& text) { std::ofstream(kFile) << text; }

  // Constructed with the fixture object, hence before SetUp and before a case creates a tool whose
  // constructor reads the defaults.
  OwnWorkingFolder folder_;  // the defaults file these cases write is their own
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  // The same size as the pane, so a row computed on the chart is the same row in the picture.
  stratlabtest::PixelCanvas picture_{400, 400};
};

TEST_F(FiboSheetsTest, TheRatioKeysReadBackAsATable) {
  // Eight empty texts count as no table at all: the built-in rows come back with their own flags.
  // The stored tick on row 5 is there to show that it is dropped along with the texts, as is the
  // tick on row 6 in the retracement case.
  const std::string empties =
      "FIBOFAN_PROPERTY_VAL_0=\nFIBOFAN_PROPERTY_VAL_1=\nFIBOFAN_PROPERTY_VAL_2=\nFIBOFAN_PROPERTY_VAL_3=\n"
      "FIBOFAN_PROPERTY_VAL_4=\nFIBOFAN_PROPERTY_VAL_5=\nFIBOFAN_PROPERTY_VAL_6=\nFIBOFAN_PROPERTY_VAL_7=\n"
      "FIBOFAN_PROPERTY_CHK_0=1\nFIBOFAN_PROPERTY_CHK_5=1\n";
  // "0.00" is a text, unlike an empty value, so this table is taken as stored: all eight ticks
  // survive, yet the count is 0 because a zero row is not counted on reading.
  std::string zeros;
  for (int i = 0; i < 8; ++i)
    zeros += "FIBORET_PROPERTY_VAL_" + std::to_string(i) + "=0.00\nFIBORET_PROPERTY_CHK_" + std::to_string(i) + "=1\n";
  const struct {
    const char* name;
    std::string text;
    // On reading, a row counts when it is ticked and not zero. In the mixed case row 0 (23.6,
    // ticked) counts; row 1 is ticked but 0, row 3 holds 78.6 without a tick, and row 5 is empty
    // but keeps its tick because other rows have texts. Row 6 stays 0, since its key carries the
    // retracement's prefix and the arc reads the FIBOFAN_ names. The result is 1.
    int count;
    std::vector<float> percents;  // rows 0 to 7
    std::vector<int> flags;
  } cases[] = {
      {"arc, eight empty texts", "[FIBOARC_SECTION]\n" + empties, 3, {38.2f, 50, 61.8f, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}},
      {"retracement, no texts", "[FIBORETRACEMENT_SECTION]\nFIBORET_PROPERTY_CHK_6=1\n", 4,
       {23.6f, 38.2f, 50, 61.8f, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
      {"retracement, all 0.00", "[FIBORETRACEMENT_SECTION]\n" + zeros, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"arc, mixed rows",
       "[FIBOARC_SECTION]\nFIBOFAN_PROPERTY_VAL_0=23.6\nFIBOFAN_PROPERTY_CHK_0=1\nFIBOFAN_PROPERTY_VAL_1=0\n"
       "FIBOFAN_PROPERTY_CHK_1=1\nFIBOFAN_PROPERTY_VAL_3=78.60\nFIBOFAN_PROPERTY_VAL_5=\nFIBOFAN_PROPERTY_CHK_5=1\n"
       "FIBORET_PROPERTY_VAL_6=50\n",
       1, {23.6f, 0, 0, 78.6f, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    WriteFile(c.text);
    RATIO_TABLE table;
    // The section header picks the loader. Testing for FIBOARC is unambiguous because the arc's
    // ratio keys are spelled with FIBOFAN.
    if (c.text.find("FIBOARC") != std::string::npos) {
      FIBOARC_PROPERTY record;
      record.values.startPrice = 7.5;
      LoadFiboArcDefaults(record);
      EXPECT_EQ(double{record.values.startPrice}, 7.5) << "the anchor part stays";
      table = record.ratios;
    } else {
      FIBORETRACEMENT_PROPERTY record;
      LoadFiboRetracementDefaults(record);
      table = record.ratios;
    }
    EXPECT_EQ(table.count, c.count) << c.name;
    for (int i = 0; i < 8; ++i) {
      EXPECT_FLOAT_EQ(table.percent[i], c.percents[i]) << c.name << " row " << i;
      EXPECT_EQ(table.show[i], c.flags[i]) << c.name << " row " << i;
    }
  }
}

TEST_F(FiboSheetsTest, OkWritesEveryRowAndAZeroRowCountsUntilItIsReadBack) {
  auto tool = Make<CFibonacciRetracement>(10, 200, 20, 100);
  // Starts from the built-in rows 23.6, 38.2, 50 and 61.8, all ticked, so the count expected below
  // does not depend on what the constructor loaded.
  tool->Levels() = FiboRetracementLevels();
  EXPECT_EQ(Edit<CFiboRetracementSheet>(*tool,
                                        [](CFiboRetracementSheet& sheet) {
                                          using W = FiboSheetWatcher<CFiboRetracementSheet>;
                                          CWnd* ratios = W::Page(sheet, 2);
                                          // Row 4 gets the text "0" and a tick. A typed zero is a
                                          // value and keeps its flag at OK, while an emptied text
                                          // loses it.
                                          ratios->SetDlgItemText(10026, "0");
                                          W::Click(ratios, 9604, BST_CHECKED);
                                          ratios->SetDlgItemText(10027, "78.6");
                                          W::Click(ratios, 9605, BST_CHECKED);
                                          ratios->SetDlgItemText(10029, "100");  // box left clear
                                          // Box 8013 asks for the page's values to be stored as
                                          // defaults at OK; without it only the tool would change.
                                          W::Click(ratios, 8013, BST_CHECKED);
                                          W::Press(&sheet, IDOK);
                                        }),
            1);
  // OK counts ticks alone: the four built-in rows plus rows 4 and 5 give 6. Row 7 holds 100 but is
  // unticked, so it keeps its percentage without counting.
  EXPECT_EQ(tool->Levels().count, 6) << "the zero row's ticked box counts at OK";
  EXPECT_EQ(tool->Levels().show[4], 1);
  EXPECT_FLOAT_EQ(tool->Levels().percent[5], 78.6f);
  EXPECT_FLOAT_EQ(tool->Levels().percent[7], 100.0f);
  EXPECT_EQ(tool->Levels().show[7], 0);

  // Eight rows with two keys each, percentages written with two decimals, and the untouched row 6
  // stored as 0.00 and 0. Comparing the whole map also shows that no display key slipped into the
  // section.
  const Keys expected = {
      {"FIBORET_PROPERTY_VAL_0", "23.60"}, {"FIBORET_PROPERTY_CHK_0", "1"}, {"FIBORET_PROPERTY_VAL_1", "38.20"},
      {"FIBORET_PROPERTY_CHK_1", "1"},     {"FIBORET_PROPERTY_VAL_2", "50.00"}, {"FIBORET_PROPERTY_CHK_2", "1"},
      {"FIBORET_PROPERTY_VAL_3", "61.80"}, {"FIBORET_PROPERTY_CHK_3", "1"},     {"FIBORET_PROPERTY_VAL_4", "0.00"},
      {"FIBORET_PROPERTY_CHK_4", "1"},     {"FIBORET_PROPERTY_VAL_5", "78.60"}, {"FIBORET_PROPERTY_CHK_5", "1"},
      {"FIBORET_PROPERTY_VAL_6", "0.00"},  {"FIBORET_PROPERTY_CHK_6", "0"},     {"FIBORET_PROPERTY_VAL_7", "100.00"},
      {"FIBORET_PROPERTY_CHK_7", "0"},
  };
  EXPECT_EQ(SectionKeys("FIBORETRACEMENT_SECTION"), expected) << "the ratio keys only, every row";

  // The constructor loads the stored table, where the zero rule of reading applies: the same six
  // ticks now give 5, though the flag of row 4 is still 1.
  CFibonacciRetracement fresh(pane_);
  EXPECT_EQ(fresh.Levels().count, 5) << "read back, the zero row does not count";
  EXPECT_EQ(fresh.Levels().show[4], 1);
  EXPECT_FLOAT_EQ(fresh.Levels().percent[4], 0.0f);

  // The arc's ratio box writes the fan's key names into the arc's own section.
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  Edit<CFiboArcSheet>(*arc, [](CFiboArcSheet& sheet) {
    using W = FiboSheetWatcher<CFiboArcSheet>;
    CWnd* ratios = W::Page(sheet, 2);
    ratios->SetDlgItemText(10022, "42");
    W::Click(ratios, 8013, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  const Keys arcKeys = SectionKeys("FIBOARC_SECTION");
  EXPECT_EQ(arcKeys.size(), 16u);
  // The count test guards at(), which would throw on a missing key and hide the plain comparison
  // failure.
  EXPECT_EQ(arcKeys.count("FIBOFAN_PROPERTY_VAL_0") ? arcKeys.at("FIBOFAN_PROPERTY_VAL_0") : "", "42.00");
  EXPECT_TRUE(SectionKeys("FIBOFAN_SECTION").empty()) << "the fan keeps its own table";
  CFibonacciArc nextArc(pane_);
  EXPECT_FLOAT_EQ(nextArc.Levels().percent[0], 42.0f);
}

TEST_F(FiboSheetsTest, ClearingARowClearsItsFlagAndInitialValuesWaitForOk) {
  using W = FiboSheetWatcher<CFiboArcSheet>;
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  arc->Levels() = FiboArcFanLevels();
  Edit<CFiboArcSheet>(*arc, [](CFiboArcSheet& sheet) {
    // The tick is left in place on purpose: OK has to drop the flag because the text is empty,
    // leaving 38.2 and 61.8 and a count of 2.
    W::Page(sheet, 2)->SetDlgItemText(10023, "");  // the 50 row, its box still ticked
    W::Press(&sheet, IDOK);
  });
  // A copy, not a reference, so that the byte comparison after Cancel has the earlier state to
  // compare with.
  const FIBO_LEVELS cleared = arc->Levels();
  EXPECT_EQ(cleared.count, 2);
  EXPECT_EQ(cleared.show[1], 0);
  EXPECT_FLOAT_EQ(cleared.percent[1], 0.0f);

  CString texts[3];
  int box = -1;
  bool emptyRow = false;
  EXPECT_EQ(Edit<CFiboArcSheet>(*arc,
                                [&](CFiboArcSheet& sheet) {
                                  CWnd* ratios = W::Page(sheet, 2);
                                  // A value outside the built-in table, typed into row 5 so that
                                  // the button has something to empty.
                                  ratios->SetDlgItemText(10027, "88");
                                  // Button 10146 puts the built-in table into the controls only.
                                  // The texts are read while the sheet is still open, and the tool
                                  // is compared after Cancel to show that nothing reached it.
                                  W::Press(ratios, 10146);
                                  for (int i = 0; i < 3; ++i) texts[i] = Text(ratios, 10022 + i);
                                  box = Checked(ratios, 9601);
                                  emptyRow = Text(ratios, 10027).IsEmpty() && Checked(ratios, 9605) == 0;
                                  W::Press(&sheet, IDCANCEL);
                                }),
            0);
  EXPECT_EQ(texts[0], CString("38.20"));
  EXPECT_EQ(texts[1], CString("50.00"));
  EXPECT_EQ(texts[2], CString("61.80"));
  EXPECT_EQ(box, BST_CHECKED);
  EXPECT_TRUE(emptyRow) << "the other rows emptied";
  EXPECT_EQ(std::memcmp(&arc->Levels(), &cleared, sizeof cleared), 0) << "Cancel: the tool unchanged";

  // The same button followed by OK: the 50 row cleared earlier returns with its tick, and the
  // whole table equals the built-in one again.
  Edit<CFiboArcSheet>(*arc, [](CFiboArcSheet& sheet) {
    W::Press(W::Page(sheet, 2), 10146);
    W::Press(&sheet, IDOK);
  });
  const FIBO_LEVELS builtIn = FiboArcFanLevels();
  EXPECT_EQ(std::memcmp(&arc->Levels(), &builtIn, sizeof builtIn), 0);
  EXPECT_FALSE(fs::exists(kFile)) << "no default box ticked";
}

TEST_F(FiboSheetsTest, EachDisplayBoxWritesAllDisplayKeysOfItsSection) {
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  Edit<CFiboArcSheet>(*arc, [](CFiboArcSheet& sheet) {
    using W = FiboSheetWatcher<CFiboArcSheet>;
    CWnd* page = W::Page(sheet, 0);
    // Control ids repeat from page to page: 9600 is the full circle box here but the first ratio's
    // tick on page 2, so the page passed to Click decides which one is meant.
    W::Click(page, 9600, BST_CHECKED);
    W::Click(page, 8013, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  const Keys arcKeys = SectionKeys("FIBOARC_SECTION");
  EXPECT_EQ(Names(arcKeys), (std::set<std::string>{"fiboarc_linestyle", "fiboarc_linecolor", "fiboarc_lineweight",
                                                   "fiboarc_lineFull", "FiboArc_DisplayValue", "FiboArc_DisplayRatio",
                                                   "FiboArc_DisplayPrice"}));
  EXPECT_EQ(arcKeys.at("fiboarc_lineFull"), "1");
  EXPECT_EQ(arcKeys.at("fiboarc_linecolor"), std::to_string(kBlue));
  // Built after the file was written, since the constructor is where the stored style is picked
  // up.
  CFibonacciArc nextArc(pane_);
  EXPECT_EQ(nextArc.Style().fullCircle, 1) << "a new arc starts with the stored style";

  auto fan = Make<CFibonacciFan>(10, 300, 20, 100);
  Edit<CFiboFanSheet>(*fan, [](CFiboFanSheet& sheet) {
    using W = FiboSheetWatcher<CFiboFanSheet>;
    CWnd* page = W::Page(sheet, 0);
    // On the fan's page the same id governs the time division, so fibofan_timediv is expected as 0
    // while fibofan_pricediv stays 1.
    W::Click(page, 9600, BST_UNCHECKED);
    W::Click(page, 8013, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  // The full map is compared, so a ratio key or an arc key written into the fan's section would
  // fail here.
  EXPECT_EQ(SectionKeys("FIBOFAN_SECTION"), (Keys{{"fibofan_linestyle", "0"},
                                                  {"fibofan_linecolor", std::to_string(kBlue)},
                                                  {"fibofan_lineweight", "0"},
                                                  {"fibofan_timediv", "0"},
                                                  {"fibofan_pricediv", "1"}}));

  auto zones = MakeLine(20);
  Edit<CFiboLineSheet>(*zones, [](CFiboLineSheet& sheet) {
    using W = FiboSheetWatcher<CFiboLineSheet>;
    CWnd* page = W::Page(sheet, 0);
    // Box 388 feeds FiboLine_DisplayTop, checked by value below; the other keys of the section are
    // checked by name.
    W::Click(page, 388, BST_CHECKED);
    W::Click(page, 8013, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(Names(SectionKeys("FIBOLINE_SECTION")),
            (std::set<std::string>{"fiboline_linestyle", "fiboline_linecolor", "fiboline_lineweight",
                                   "FiboLine_DisplayValue", "FiboLine_DisplayTop"}));
  EXPECT_EQ(SectionKeys("FIBOLINE_SECTION").at("FiboLine_DisplayTop"), "1");

  auto retracement = Make<CFibonacciRetracement>(10, 300, 20, 100);
  Edit<CFiboRetracementSheet>(*retracement, [](CFiboRetracementSheet& sheet) {
    using W = FiboSheetWatcher<CFiboRetracementSheet>;
    W::Click(W::Page(sheet, 0), 8013, BST_CHECKED);
    // Each page has its own default box. Only the display page's is ticked, so the 11 has to reach
    // the tool but leave no FIBORET_ key in the file.
    W::Page(sheet, 2)->SetDlgItemText(10022, "11");  // ratio page, its box clear
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(Names(SectionKeys("FIBORETRACEMENT_SECTION")),
            (std::set<std::string>{"fiboretracement_linestyle", "fiboretracement_linecolor",
                                   "fiboretracement_lineweight", "fiboretracement_line_leftext",
                                   "fiboretracement_line_rightext", "FiboRetracement_DisplayValue",
                                   "FiboRetracement_DisplayRight", "FiboRetracement_DisplayRatio",
                                   "FiboRetracement_DisplayPrice"}))
      << "the display keys only";
  EXPECT_FLOAT_EQ(retracement->Levels().percent[0], 11.0f);
}

TEST_F(FiboSheetsTest, TheBoxesUnderDataDisplayFollowIt) {
  struct Seen {
    bool before = false, cleared = true, ticked = false;
  };
  // Ticks, clears and ticks box 378 again, recording after each step whether the dependent boxes
  // followed. The inner test asks that every listed box has the given state, so cleared means all
  // of them are disabled, not just one.
  auto look = [](CWnd* page, std::initializer_list<int> ids, Seen& seen) {
    auto all = [&](bool on) {
      for (int id : ids)
        if (Enabled(page, id) != on) return false;
      return true;
    };
    using W = FiboSheetWatcher<CFiboLineSheet>;
    // The first tick brings the page to a known state, whether the tool came with its labels on or
    // off. Click needs only the page window, so the line sheet's watcher type serves the other
    // sheets too.
    W::Click(page, 378, BST_CHECKED);
    seen.before = all(true);
    W::Click(page, 378, BST_UNCHECKED);
    seen.cleared = all(false);
    W::Click(page, 378, BST_CHECKED);
    seen.ticked = all(true);
  };
  Seen line, arc, retracement;
  auto zones = MakeLine(20);
  // Labels are switched off before the sheet opens, to see the dependent box disabled by the
  // initial fill and not only by a later click.
  zones->Style().showLabels = 0;
  bool openedDisabled = false;
  Edit<CFiboLineSheet>(*zones, [&](CFiboLineSheet& sheet) {
    CWnd* page = FiboSheetWatcher<CFiboLineSheet>::Page(sheet, 0);
    openedDisabled = !Enabled(page, 388);
    look(page, {388}, line);
    sheet.EndDialog(IDCANCEL);
  });
  auto arcTool = Make<CFibonacciArc>(10, 300, 20, 100);
  Edit<CFiboArcSheet>(*arcTool, [&](CFiboArcSheet& sheet) {
    look(FiboSheetWatcher<CFiboArcSheet>::Page(sheet, 0), {384, 386}, arc);
    sheet.EndDialog(IDCANCEL);
  });
  auto retTool = Make<CFibonacciRetracement>(10, 300, 20, 100);
  Edit<CFiboRetracementSheet>(*retTool, [&](CFiboRetracementSheet& sheet) {
    // The retracement has three dependent boxes, one more than the arc's 384 and 386.
    look(FiboSheetWatcher<CFiboRetracementSheet>::Page(sheet, 0), {379, 384, 386}, retracement);
    sheet.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(openedDisabled) << "labels off: 388 opens disabled";
  for (const Seen* seen : {&line, &arc, &retracement}) {
    EXPECT_TRUE(seen->before);
    EXPECT_TRUE(seen->cleared);
    EXPECT_TRUE(seen->ticked);
  }
}

TEST_F(FiboSheetsTest, TheInputPageShowsDatesOrTimesAndTheSymbolsDecimals) {
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  // Has no owner chart to take the symbol's decimals from, so its price is expected with five,
  // 101.25000, against 101.25 for the tool on the chart.
  CFibonacciArc unowned(pane_);
  // Only the value 1 gives dates alone; 0 and 2 both add hours and minutes.
  const struct {
    int dateOnly;
    CFibonacciArc* tool;
    const char* start;
    const char* end;
    const char* value1;
  } cases[] = {
      {1, arc.get(), " 2026/12/16", " 2026/12/17", "101.25"},
      {0, arc.get(), " 2026/12/16 09:30", " 2026/12/17 10:15", "101.25"},
      {2, &unowned, " 2026/12/16 09:30", " 2026/12/17 10:15", "101.25000"},
  };
  for (const auto& c : cases) {
    // The sheet is run directly, not through the tool, so that its record can be filled with
    // chosen anchors before it opens.
    CFiboArcSheet sheet("Fibonacci Arc", c.tool, nullptr);
    // The time part packs hours, minutes, seconds and milliseconds as decimal digits: 930000000 is
    // 09:30:00.000 and 1015000000 is 10:15:00.000.
    sheet.m_Record.values.startKey = legacykit::MergeDateTime(20261216, 930000000u);
    sheet.m_Record.values.endKey = legacykit::MergeDateTime(20261217, 1015000000u);
    sheet.m_Record.values.startPrice = 101.25;
    sheet.m_Record.values.endPrice = 98.5;
    sheet.m_Record.values.daily = c.dateOnly;
    CString start, end, value1, value2;
    bool defaultHidden = false;
    FiboSheetWatcher<CFiboArcSheet> watcher;
    watcher.Expect([&](CFiboArcSheet& s) {
      CWnd* page = FiboSheetWatcher<CFiboArcSheet>::Page(s, 1);
      start = Text(page, 11129);
      end = Text(page, 11130);
      value1 = Text(page, 10022);
      // Reads the control's own style bit. IsWindowVisible would also depend on the parents, and
      // so could report a shown box as hidden.
      defaultHidden = (page->GetDlgItem(8013)->GetStyle() & WS_VISIBLE) == 0 && !Enabled(page, 8013);
      // Only the end value is edited, so the checks after OK can tell a written field from the
      // start value and start key, which must come through unchanged.
      page->SetDlgItemText(10023, "97.75");
      FiboSheetWatcher<CFiboArcSheet>::Press(&s, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(start, CString(c.start)) << c.dateOnly;
    EXPECT_EQ(end, CString(c.end)) << c.dateOnly;
    EXPECT_EQ(value1, CString(c.value1)) << "the start value beside its anchor";
    EXPECT_TRUE(defaultHidden);
    EXPECT_DOUBLE_EQ(sheet.m_Record.values.endPrice, 97.75);
    EXPECT_DOUBLE_EQ(sheet.m_Record.values.startPrice, 101.25);
    EXPECT_EQ(int64_t{sheet.m_Record.values.startKey}, legacykit::MergeDateTime(20261216, 930000000u)) << "dates not edited";
  }
}

TEST_F(FiboSheetsTest, TheToolsDrawTheLevelsOkGaveThem) {
  auto retracement = Make<CFibonacciRetracement>(10, 200, 20, 100);
  // Without labels there is no text in the line colour that could be mistaken for a level.
  retracement->Style().showLabels = 0;
  Edit<CFiboRetracementSheet>(*retracement, [](CFiboRetracementSheet& sheet) {
    using W = FiboSheetWatcher<CFiboRetracementSheet>;
    CWnd* ratios = W::Page(sheet, 2);
    const char* texts[4] = {"23.6", "38.2", "61.8", ""};
    for (int i = 0; i < 4; ++i) ratios->SetDlgItemText(10022 + i, texts[i]);
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(retracement->Levels().count, 3);
  retracement->Draw(&picture_.dc());
  std::set<int> rows;
  // Taken 20 pixels beside the middle: at the middle itself the diagonal crosses row 150, the row
  // that must be empty once the 50 level is gone.
  const int x = (XOf(10) + XOf(20)) / 2 + 20;
  for (int y = 0; y < picture_.height(); ++y)
    if (picture_.At(x, y) == kBlue) rows.insert(y);
  // Levels run from the end anchor at row 100 down to the start at row 200, one pixel per percent:
  // 23.6 falls at 123.6 and is found at 124, 38.2 at 139 and 61.8 at 162. Rows 100 and 200 are the
  // anchors' own lines.
  for (int y : {100, 124, 139, 162, 200}) EXPECT_EQ(rows.count(y), 1u) << "a line at row " << y;
  EXPECT_EQ(rows.count(150), 0u) << "no 50 % level";

  // The arc: the start at (x1, 200), the end 60 pixels right and 80 up, a base line of 100;
  // x1 the first bar at 100 or right of it, the boxes compared as if it were at 100.
  int bar1 = 0, bar2 = -1;
  while (bar1 < 39 && XOf(bar1) < 100) ++bar1;
  for (int i = bar1 + 1; i < 40; ++i)
    if (XOf(i) - XOf(bar1) == 60) bar2 = i;
  ASSERT_GE(bar2, 0) << "bars 60 pixels apart";
  auto arc = Make<CFibonacciArc>(bar1, 200, bar2, 120);
  // Emptied first, so each level drawn below must have come from the sheet's texts and ticks.
  arc->Levels() = FIBO_LEVELS();
  Edit<CFiboArcSheet>(*arc, [](CFiboArcSheet& sheet) {
    using W = FiboSheetWatcher<CFiboArcSheet>;
    CWnd* ratios = W::Page(sheet, 2);
    const char* texts[3] = {"38.2", "50", "61.8"};
    for (int i = 0; i < 3; ++i) {
      ratios->SetDlgItemText(10022 + i, texts[i]);
      W::Click(ratios, 9600 + i, BST_CHECKED);
    }
    W::Press(&sheet, IDOK);
  });
  picture_.Fill(canvas_.GetBackGroundColor());
  arc->Draw(&picture_.dc());
  // Draw fills the hit list: one item ahead of the levels, then one per level, which is why the
  // loop reads from index 1.
  ASSERT_EQ(arc->HitList().size(), 4u);
  const int dx = XOf(bar1) - 100;
  // Boxes around the centre (100, 200) with radii of 38.2, 50 and 61.8 on the base line of 100,
  // the edges cut to whole pixels: the first runs from 61.8 to 138.2, giving 61 and 138, and from
  // 161.8 to 238.2, giving 161 and 238.
  const CRect expected[3] = {{61, 161, 138, 238}, {50, 150, 150, 250}, {38, 138, 161, 261}};
  for (int i = 0; i < 3; ++i) {
    const ARC_HIT_ITEM& item = arc->HitList()[static_cast<size_t>(i) + 1];
    // Values 4 to 7 are left, top, right and bottom. Only the horizontal ones are shifted by dx,
    // as the centre's row is fixed at 200.
    const CRect box(item.v[4] - dx, item.v[5], item.v[6] - dx, item.v[7]);
    EXPECT_EQ(box, expected[i]) << "level " << i << ": " << box.left << "," << box.top << " - " << box.right << ","
                                << box.bottom;
  }
}

// Each page of the sheet shown and captured as fibo_<stem>_sheet_<page>.png; the tabs' texts
// and the sheet's caption.
template <class Sheet>
void Shoot(Sheet& sheet, const std::string& stem, const std::vector<std::string>& pages, std::vector<CString>* pTabs,
           CString* pCaption) {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "tools" / "fibonacci";
  fs::create_directories(dir);
  sheet.GetWindowText(*pCaption);
  sheet.ShowWindow(SW_SHOW);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Called for its effect: it brings page i to the front, so the capture below shows that page.
    FiboSheetWatcher<Sheet>::Page(sheet, static_cast<int>(i));
    CTabCtrl* tabs = sheet.GetTabCtrl().GetTabControl();
    char text[64] = {};
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    // A text is added only when the tab could be read, so a missing tab leaves the list shorter
    // and fails the caller's comparison.
    if (tabs && tabs->GetItem(static_cast<int>(i), &item)) pTabs->push_back(text);
    ::RedrawWindow(sheet.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path file = dir / ("fibo_" + stem + "_sheet_" + pages[i] + ".png");
    EXPECT_TRUE(platform::test::CaptureWindowToPng(sheet.GetSafeHwnd(), file.string())) << file;
  }
  // Closes the sheet as cancelled, which lets the EditProperty call that Edit is waiting in
  // return.
  sheet.EndDialog(IDCANCEL);
}

TEST_F(FiboSheetsTest, EveryPageOnScreen) {
  const std::vector<CString> three = {"显示", "输入", "属性"};
  std::vector<CString> tabs;
  CString caption;
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  Edit<CFiboArcSheet>(*arc, [&](CFiboArcSheet& sheet) {
    Shoot(sheet, "arc", {"display", "input", "ratios"}, &tabs, &caption);
  });
  EXPECT_EQ(tabs, three);
  EXPECT_EQ(caption, arc->GetDisplayName());

  // Shoot appends to the list, so it is emptied before each sheet; the caption is overwritten on
  // every call.
  tabs.clear();
  auto fan = Make<CFibonacciFan>(10, 300, 20, 100);
  Edit<CFiboFanSheet>(*fan, [&](CFiboFanSheet& sheet) { Shoot(sheet, "fan", {"display", "input", "ratios"}, &tabs, &caption); });
  EXPECT_EQ(tabs, three);

  tabs.clear();
  auto retracement = Make<CFibonacciRetracement>(10, 300, 20, 100);
  Edit<CFiboRetracementSheet>(*retracement, [&](CFiboRetracementSheet& sheet) {
    Shoot(sheet, "retracement", {"display", "input", "ratios"}, &tabs, &caption);
  });
  EXPECT_EQ(tabs, three);

  tabs.clear();
  auto zones = MakeLine(20);
  Edit<CFiboLineSheet>(*zones, [&](CFiboLineSheet& sheet) { Shoot(sheet, "time_zones", {"display"}, &tabs, &caption); });
  EXPECT_EQ(tabs, std::vector<CString>{"显示"});
  EXPECT_EQ(caption, zones->GetDisplayName());
}

}  // namespace
}  // namespace fibosheettests

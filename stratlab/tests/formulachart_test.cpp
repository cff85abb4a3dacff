// The formula object base: plot ranges over the engine's results, bars found by date-time
// key, and the folders and files of formulas.
#include <gtest/gtest.h>

#include "tool_points.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/formulachart.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratlab/tools/tool_object.h"

namespace formulachart_test {

// Two numbers that stand for "no value at this bar". A range scan has to skip both, or the upper
// end would jump to about 1.8e19. Both are exact in a double, so they can be compared for
// equality.
constexpr double kNoValue = 18446744073709551616.0;        // 2^64
constexpr double kNoValueAlt = 3841.0 * 4503599627370496.0;  // 3841 x 2^52

_FORMULA_BASICINFO Formula(int nKind) {
  _FORMULA_BASICINFO f;
  f.name = "F";
  f.kind = nKind;
  return f;
}

// Plot results as the engine makes them: one record per plot with its points.
class Results {
 public:
  // CPtrArray holds bare pointers and frees nothing, so the points and the plot records are
  // deleted here. A chart that was given List() just borrows it.
  ~Results() {
    for (SysLangPlotResults* plot : plots_) {
      delete plot->results;
      delete plot;
    }
  }
  // Plots are numbered from 1 in the order they are added. The keys go up in tens from the first
  // key, so {1, 2, 3} gets the keys 10, 20 and 30. A result kind other than 0 serves the test of
  // plots that are not drawn.
  void Add(const std::vector<double>& values, int nResultKind = 0, LONGLONG llFirstKey = 10) {
    auto* plot = new SysLangPlotResults{static_cast<int32_t>(plots_.size() + 1), "P", nResultKind,
                                        new CArrayEx<PLOT_RESULT>};
    plot->results->SetSize(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
      (*plot->results)[static_cast<int32_t>(i)] = {llFirstKey + static_cast<LONGLONG>(i) * 10, values[i], -1, -1};
    plots_.push_back(plot);
    list_.Add(plot);
  }
  CPtrArray* List() { return &list_; }
  CArrayEx<PLOT_RESULT>* Points(int i) { return plots_[static_cast<size_t>(i)]->results; }

 private:
  std::vector<SysLangPlotResults*> plots_;
  CPtrArray list_;
};

// A formula object with plot properties (one shift each) that records its flat value.
class PlottedChart : public CFormulaChart {
 public:
  explicit PlottedChart(CStock* pStock = nullptr, int nObjectKind = FORMULA_OBJECT_INDICATOR,
                        int nFormulaKind = KIND_INDICATOR)
      : CFormulaChart(nObjectKind, Formula(nFormulaKind), pStock) {}
  // Takes the borrowed list away before the base class is destroyed, because the list and its
  // points belong to a Results object.
  ~PlottedChart() override { SetFormResult(nullptr); }
  // The vector gets its full size before any address goes into the list. Adding elements one by
  // one could move them and leave the list with dead pointers. A shift is a percentage: 10 raises
  // the plot's values by a tenth.
  void SetShifts(const std::vector<float>& shifts) {
    properties_.assign(shifts.size(), FormulaPlotProperty());
    list_.RemoveAll();
    for (size_t i = 0; i < shifts.size(); ++i) {
      properties_[i].value6 = shifts[i];
      list_.Add(&properties_[i]);
    }
    hasProperties_ = true;
  }
  // Null until SetShifts has been called, which is how the table below makes a chart without
  // properties.
  CPtrArray* GetPlotProperties() override { return hasProperties_ ? &list_ : nullptr; }
  // Records the calls, so a test can tell a flat plot, which reports its value, from a range that
  // merely fell back to the default.
  void SetFlatValue(double dValue) override { flat_.push_back(dValue); }
  int GetPriceFormat() override { return 2; }
  std::vector<double> flat_;

 private:
  std::vector<FormulaPlotProperty> properties_;
  CPtrArray list_;
  bool hasProperties_ = false;
};

TEST(FormulaChartRange, PlotRangesByTable) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> plots;
    std::vector<float> shifts;  // empty: no plot properties
    double low, high;
    std::vector<double> flat;
  };
  // The widening factor is the float 0.05, which as a double is about 0.05000000075. With the
  // plain double 0.05 the expected values would miss by more than EXPECT_DOUBLE_EQ allows.
  const double wide = static_cast<float>(0.05);
  // Without usable values the range is -100 to 100. A flat plot of 25 widens by 5 % to about 23.75
  // and 26.25; a flat 0 cannot be widened that way and gets the default, though its value is still
  // reported. Shifts apply plot by plot: with -50 the values 30 and 40 become 15 and 20, so
  // together with 10 and 20 the range is 10 to 20.
  const std::vector<Case> cases = {
      {"no results", {}, {0}, -100, 100, {}},
      {"no properties", {{1, 2, 3}}, {}, -100, 100, {}},
      {"all 25", {{25, 25, 25}}, {0}, 25 - 25 * wide, 25 + 25 * wide, {25}},
      {"all 0", {{0, 0}}, {0}, -100, 100, {0}},
      {"missing values never count", {{kNoValue, 5, kNoValueAlt, 7}}, {0}, 5, 7, {}},
      {"only missing values", {{kNoValue, kNoValueAlt}}, {0}, -100, 100, {}},
      {"a shift of 10 %", {{10, 20}}, {10}, 11, 22, {}},
      {"two plots, the second shifted", {{10, 20}, {30, 40}}, {0, -50}, 10, 20, {}},
      {"negative values", {{-5, -1}}, {0}, -5, -1, {}},
  };
  for (const Case& c : cases) {
    Results results;
    for (const auto& values : c.plots) results.Add(values);
    PlottedChart chart;
    if (!c.shifts.empty()) chart.SetShifts(c.shifts);
    if (!c.plots.empty()) chart.SetFormResult(results.List());
    double low = 0, high = 0;
    // The return value 0 says that low and high did not have to be exchanged; the next test has a
    // case that returns 1.
    EXPECT_EQ(chart.CalcPlotRange(-1, -1, &low, &high), 0) << c.what;
    EXPECT_DOUBLE_EQ(low, c.low) << c.what;
    EXPECT_DOUBLE_EQ(high, c.high) << c.what;
    EXPECT_EQ(chart.flat_, c.flat) << c.what;
  }
}

TEST(FormulaChartRange, UndrawnResultsAndGivenListsAndExchange) {
  Results results;
  results.Add({1000, 2000}, 1);  // not drawn
  results.Add({3, 4});
  PlottedChart chart;
  chart.SetShifts({0, 0});
  double low = 0, high = 0;
  // A list passed as the last argument is used in place of the chart's own results, which were not
  // set here. Had the undrawn plot counted, the high would be 2000.
  chart.CalcPlotRange(-1, -1, &low, &high, results.List());
  EXPECT_DOUBLE_EQ(low, 3);
  EXPECT_DOUBLE_EQ(high, 4);

  // A negative flat value widens to a pair the wrong way round, which is exchanged.
  Results negative;
  negative.Add({-20, -20});
  // Widening -20 by 5 % gives -20 + 1 = -19 for the low and -20 - 1 = -21 for the high. The
  // exchange turns them into -21 and -19, and the return value 1 reports it.
  EXPECT_EQ(chart.CalcPlotRange(-1, -1, &low, &high, negative.List()), 1);
  EXPECT_DOUBLE_EQ(low, -20 - 20 * static_cast<double>(static_cast<float>(0.05)));
  EXPECT_DOUBLE_EQ(high, -20 + 20 * static_cast<double>(static_cast<float>(0.05)));
}

TEST(FormulaChartRange, ScanClampsIndicesAndKeepsTheEarlierTie) {
  struct Case {
    int first, last;
    int found;
    double low, high;
    int lowIndex, highIndex;
  };
  // values 3 1 4 1 5 9 9
  const std::vector<Case> cases = {
      {-1, -1, 1, 1, 9, 1, 5}, {2, 100, 1, 1, 9, 3, 5}, {10, 20, 1, 9, 9, 6, 6},
      {0, 2, 1, 1, 4, 1, 2},   {3, 3, 1, 1, 1, 3, 3},
  };
  Results results;
  results.Add({3, 1, 4, 1, 5, 9, 9});
  for (const Case& c : cases) {
    PlottedChart chart;
    // The pair goes in the wrong way round and beyond the data on both sides, so each expected low
    // and high must come from a scanned point.
    double low = 1e19, high = -1e18;
    EXPECT_EQ(chart.ScanPlotRange(c.first, c.last, &low, &high, results.Points(0), 0), c.found) << c.first;
    EXPECT_DOUBLE_EQ(low, c.low) << c.first << ".." << c.last;
    EXPECT_DOUBLE_EQ(high, c.high) << c.first << ".." << c.last;
    EXPECT_EQ(chart.GetLowValueIndex(), c.lowIndex) << c.first << ".." << c.last;
    EXPECT_EQ(chart.GetHighValueIndex(), c.highIndex) << c.first << ".." << c.last;
  }

  // Before a scan the low index is INT_MAX and the high index 0. A null or empty array returns 0
  // and also overwrites the caller's pair with zeros, so the 5 and 6 put in must not survive.
  PlottedChart chart;
  EXPECT_EQ(chart.GetLowValueIndex(), INT_MAX);
  EXPECT_EQ(chart.GetHighValueIndex(), 0);
  double low = 5, high = 6;
  EXPECT_EQ(chart.ScanPlotRange(-1, -1, &low, &high, nullptr, 0), 0);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  Results empty;
  empty.Add({});
  low = 5, high = 6;
  EXPECT_EQ(chart.ScanPlotRange(-1, -1, &low, &high, empty.Points(0), 0), 0);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
}

// A series whose bars carry the keys 100, 200, 300.
class KeyedStock : public CStock {
 public:
  // The three keys of a bar are set alike, so the result does not depend on which of them a search
  // compares.
  explicit KeyedStock(CWnd* pOwner) : CStock(pOwner) {
    m_pMainData = new CDataObjectArray;
    m_pMainData->SetSize(3);
    for (int i = 0; i < 3; ++i) {
      DATA_OBJECT& bar = (*m_pMainData)[i];
      bar = DATA_OBJECT();
      bar.firstKey = bar.secondKey = bar.alignKey = (i + 1) * 100;
    }
  }
};

class FormulaChartBarTest : public ::testing::Test {
 protected:
  void SetUp() override { charttests::App(); }
  CCanvas canvas_;
};

TEST_F(FormulaChartBarTest, FindsBarsByFormulaKind) {
  KeyedStock stock(&canvas_);
  Results results;
  results.Add({1, 2, 3});  // keys 10, 20, 30
  struct Case {
    int objectKind, formulaKind;
    LONGLONG key;
    int index;
  };
  // Indicator, ShowMe and PaintBar objects search their own plot points and settle for the last
  // probe: 15 is compared with 20, then with 10, and gives 0. Simulation and profit chart objects
  // search the series' bars and want an exact key, so 250 and 20 give -1. The same number can thus
  // be found by one kind of object and not by another.
  const std::vector<Case> cases = {
      {FORMULA_OBJECT_INDICATOR, KIND_INDICATOR, 20, 1},
      {FORMULA_OBJECT_INDICATOR, KIND_INDICATOR, 35, 2},  // past the last point: the last probe
      {FORMULA_OBJECT_INDICATOR, KIND_INDICATOR, 15, 0},
      {FORMULA_OBJECT_SHOWME, KIND_SHOWME, 30, 2},
      {FORMULA_OBJECT_PAINTBAR, KIND_PAINTBAR, 5, 0},
      {FORMULA_OBJECT_SIMULATION, KIND_STRATEGY, 200, 1},  // the bars
      {FORMULA_OBJECT_SIMULATION, KIND_STRATEGY, 250, -1},
      {FORMULA_OBJECT_PROFITCHART, 0, 300, 2},
      {FORMULA_OBJECT_PROFITCHART, 0, 20, -1},
  };
  for (const Case& c : cases) {
    PlottedChart chart(&stock, c.objectKind, c.formulaKind);
    chart.SetFormResult(results.List());
    EXPECT_EQ(chart.FindIndexOfDateTime(c.key), c.index) << c.objectKind << " " << c.key;
  }

  PlottedChart bare(nullptr);
  EXPECT_EQ(bare.FindIndexOfDateTime(20), -1) << "no results";
  Results empty;
  // An empty point array answers 0 and not -1, so a caller cannot take 0 as proof that there is a
  // point at that index.
  empty.Add({});
  bare.SetFormResult(empty.List());
  EXPECT_EQ(bare.FindIndexOfDateTime(20), 0) << "an empty point array";
  PlottedChart strategy(nullptr, FORMULA_OBJECT_STRATEGY, KIND_SIGNAL);
  EXPECT_EQ(strategy.FindIndexOfDateTime(200), -1) << "no bars";
}

TEST(FormulaChartFiles, FoldersByFormulaKind) {
  const CString here = legacykit::GetCurrentDirectoryA();
  struct Case {
    int kind;
    const char* path;
    CString expected;
  };
  // A signal's folder and name take backslashes after the current folder.
  const CString compound = here + "\\TivLang\\Conditionbuilder\\Compound\\Cross.qsg";
  const CString signal = here + "\\TivLang\\Signals\\Cross.qsg";
  // The folder is rebuilt from the kind and only the name after the last slash or backslash is
  // kept. A signal stays in the compound folder if its old path had that folder; Conditionbuilder
  // alone is not enough and leads to Signals. An unknown kind, here 9, leaves the bare current
  // folder without a name.
  const std::vector<Case> cases = {
      {KIND_INDICATOR, "C:\\old\\TivLang\\Indicators\\MACD.qin", here + "/TivLang/Indicators/MACD.qin"},
      {KIND_SIGNAL, "C:\\old\\TivLang\\Conditionbuilder\\Compound\\Cross.qsg", compound},
      {KIND_SIGNAL, "C:\\old\\TivLang\\Conditionbuilder\\Cross.qsg", signal},
      {KIND_SIGNAL, "/elsewhere/Cross.qsg", signal},
      {KIND_STRATEGY, "/a/b/Turtle.qst", here + "/TivLang/Strategys/Turtle.qst"},
      {KIND_SHOWME, "Gap.qsm", here + "/TivLang/ShowMe/Gap.qsm"},
      {KIND_PAINTBAR, "/x/Up.qpb", here + "/TivLang/PaintBar/Up.qpb"},
      {9, "/x/Other.q", here},
  };
  for (const Case& c : cases) {
    CString path = c.path;
    CFormulaChart::GetFormulaFolder(c.kind, &path);
    EXPECT_STREQ(path.GetString(), c.expected.GetString()) << c.kind << " " << c.path;
  }
}

// A signal's rebuilt path opens its file under the current folder (a path starting with a
// backslash would be looked for under the working folder).
TEST(FormulaChartFiles, ARebuiltSignalPathOpensItsFile) {
  const std::string folder = std::string(legacykit::GetCurrentDirectoryA()) + "/TivLang/Signals";
  std::filesystem::create_directories(folder);
  // The process number keeps test runs that go on at the same time from sharing a file.
  const std::string name = "Found_" + std::to_string(::getpid()) + ".qsg";
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  CString path = ("C:\\old\\TivLang\\Signals\\" + name).c_str();
  CFormulaChart::GetFormulaFolder(KIND_SIGNAL, &path);
  // The file was written with forward slashes. Making sure that the rebuilt path has backslashes
  // means that the Open below really tests the way from the one form to the other.
  EXPECT_NE(path.Find("\\TivLang\\Signals\\"), -1) << path.GetString();
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary)) << path.GetString();
  // Close is called just for a file that did open, and before the removal.
  if (file.m_hFile != CFile::hFileNull) file.Close();
  std::filesystem::remove(folder + "/" + name);
}

TEST(FormulaChartFiles, NamesFromAnArchive) {
  const CString here = legacykit::GetCurrentDirectoryA();
  struct Case {
    int objectKind;
    const char* text;
    int withFolder;
    int kind;
    const char* name;
    CString path;
  };
  const CString signal = here + "\\TivLang\\Signals\\Cross.qsg";
  // With the folder flag the text is a bare name, and the folder and extension follow from the
  // object kind. Without it the text is a whole path that lacks its extension, and the name is
  // what stands after the last separator of either sort. A strategy object reads a signal file.
  const std::vector<Case> cases = {
      {FORMULA_OBJECT_INDICATOR, "MACD", 1, KIND_INDICATOR, "MACD", here + "/TivLang/Indicators/MACD.qin"},
      {FORMULA_OBJECT_STRATEGY, "Cross", 1, KIND_SIGNAL, "Cross", signal},
      {FORMULA_OBJECT_SHOWME, "Gap", 1, KIND_SHOWME, "Gap", here + "/TivLang/ShowMe/Gap.qsm"},
      {FORMULA_OBJECT_PAINTBAR, "Up", 1, KIND_PAINTBAR, "Up", here + "/TivLang/PaintBar/Up.qpb"},
      {FORMULA_OBJECT_INDICATOR, "/keep/here/MACD", 0, KIND_INDICATOR, "MACD", "/keep/here/MACD.qin"},
      {FORMULA_OBJECT_PAINTBAR, "D:\\pb\\Up", 0, KIND_PAINTBAR, "Up", "D:\\pb\\Up.qpb"},
  };
  for (const Case& c : cases) {
    // The chart starts with formula kind 0, so the kind checked below can come only from
    // SetFormulaFile.
    CFormulaChart chart(c.objectKind, Formula(0));
    chart.SetFormulaFile(c.text, c.objectKind, c.withFolder);
    EXPECT_EQ(chart.GetFormulaFileKind(), c.kind) << c.text;
    EXPECT_STREQ(chart.GetName().GetString(), c.name) << c.text;
    EXPECT_STREQ(chart.GetFormulaPath().GetString(), c.path.GetString()) << c.text;
    // Setting the file fills in names and kind; it does not load the formula's data block.
    EXPECT_EQ(chart.GetSelectFormula()->data, nullptr) << c.text;
  }
}

}  // namespace formulachart_test

namespace formulachart_archive_test {

using formulachart_test::Formula;

// Two panes of a canvas with a price series; formula objects stand in the second pane.
class FormulaArchiveTest : public ::testing::Test {
 protected:
  // The series is made the main one before the panes are added. pane_ is the second pane, index 1,
  // so a stored pane number differs from a zeroed field. SaveAssistTool has to be on for child
  // tools to be stored.
  void SetUp() override {
    charttests::App();
    canvas_.SetMainStockBase(&stock_);
    canvas_.AddSubCanvas();
    pane_ = canvas_.AddSubCanvas();
    canvas_.GetCanvasProperty()->etc.SaveAssistTool = 1;
  }
  // Charts leave their pane before they are deleted, so that no pane is left pointing at one. The
  // canvas lets go of the series because stock_ is declared after canvas_ and is therefore
  // destroyed before it.
  void TearDown() override {
    for (CFormulaChart* chart : charts_) {
      chart->SetSubCanvas(nullptr);
      delete chart;
    }
    canvas_.SetMainStockBase(nullptr);
  }
  // An indicator with its kind block, in the folder a load moves it to.
  CFormulaChart* NewIndicator() {
    // The chart is built with the names first and gets the data block through TakeFormula, after
    // which the fixture keeps no hold on the block. Scale mode 1 is there to be recognised after a
    // load. The path is already the one a load rebuilds, or storing a loaded chart would give
    // different bytes.
    _FORMULA_BASICINFO formula = Formula(KIND_INDICATOR);
    formula.name = "MACD";
    formula.path = legacykit::GetCurrentDirectoryA() + "/TivLang/Indicators/MACD.qin";
    auto* chart = new CFormulaChart(FORMULA_OBJECT_INDICATOR, formula, &stock_);
    auto* block = new INDICATOR;
    block->scale.scaleMode = 1;
    block->plots = new CPtrArray;
    block->fillStyles = new CPtrArray;
    block->inputs = new CPtrArray;
    formula.data = block;
    chart->TakeFormula(formula);
    chart->SetSubCanvas(pane_);
    charts_.push_back(chart);
    return chart;
  }
  CFormulaChart* NewEmpty() {
    // Has neither kind, pane nor data block, so what a test finds here after Load must have come
    // from the archive.
    auto* chart = new CFormulaChart(FORMULA_OBJECT_INDICATOR, Formula(0), &stock_);
    charts_.push_back(chart);
    return chart;
  }
  void AddChild(CFormulaChart* pChart, int nKind) {
    CDrawObject* tool = stock_.NewToolObject(nKind, pane_, 49);
    // In a helper an ASSERT leaves the helper and not the test, but it does keep a null tool out
    // of the chart.
    ASSERT_NE(tool, nullptr);
    pChart->AddChildObject(tool);
  }
  // The archive has its own block because its destructor flushes the buffer; the file length is
  // right only after that. An exception is turned into a test failure that shows its code, and the
  // bytes written so far are still returned.
  static std::vector<BYTE> Store(CFormulaChart* pChart) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      try {
        pChart->Serialize(ar);
      } catch (CTivException* e) {
        ADD_FAILURE() << "store raised " << e->m_nErrorCode << " " << e->GetErrorMessage().GetString();
        e->Delete();
      }
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
  }
  // The bytes are taken by value because the memory file works directly on the buffer it is given.
  // Exceptions pass through to the caller, which the test with an unknown child kind relies on.
  static void Load(CFormulaChart* pChart, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    pChart->Serialize(ar);
  }
  // Copies the bytes, since the offsets used are not multiples of four in general. The caller must
  // make sure that four bytes are left at the offset.
  static int32_t IntAt(const std::vector<BYTE>& bytes, size_t offset) {
    int32_t value = 0;
    memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  }

  CCanvas canvas_;
  CStock stock_{&canvas_};
  CSubCanvas* pane_ = nullptr;
  std::vector<CFormulaChart*> charts_;
};

TEST_F(FormulaArchiveTest, StoresAndLoadsBackByteForByte) {
  CFormulaChart* chart = NewIndicator();
  AddChild(chart, 506);
  AddChild(chart, 561);
  chart->SetTestMode('1');
  const std::vector<BYTE> bytes = Store(chart);
  // The stored tail is 13 bytes: one for the test mode and three numbers of four bytes. This keeps
  // the offsets counted from the end below from going under zero.
  ASSERT_GT(bytes.size(), 13u);
  EXPECT_EQ(IntAt(bytes, 0), 1);
  EXPECT_EQ(IntAt(bytes, 4), 5);
  EXPECT_EQ(IntAt(bytes, 8), 1) << "the second pane";
  // The test mode, then the chart object's block: selected, heading its pane, number.
  EXPECT_EQ(bytes[bytes.size() - 13], '1');
  EXPECT_EQ(IntAt(bytes, bytes.size() - 12), 0);
  EXPECT_EQ(IntAt(bytes, bytes.size() - 8), 1);

  CFormulaChart* loaded = NewEmpty();
  Load(loaded, bytes);
  EXPECT_EQ(loaded->GetSubCanvas(), pane_);
  EXPECT_STREQ(loaded->GetName().GetString(), "MACD");
  EXPECT_EQ(loaded->GetFormulaFileKind(), KIND_INDICATOR);
  ASSERT_NE(loaded->GetSelectFormula()->data, nullptr);
  EXPECT_EQ(loaded->GetScaleMode(), 1) << "the indicator's scale setting";
  EXPECT_EQ(loaded->GetTestMode(), '1');
  EXPECT_EQ(loaded->GetArchiveMajor(), 1);
  EXPECT_EQ(loaded->GetArchiveMinor(), 5);
  ASSERT_EQ(loaded->GetToolList()->GetCount(), 2);
  auto* first = static_cast<CDrawObject*>(loaded->GetToolList()->GetHead());
  EXPECT_EQ(first->GetObjectKind(), 506);
  // The owner is not a stored pointer; it must be set anew to the chart that was loaded.
  EXPECT_EQ(static_cast<CToolObject*>(first)->GetOwnerChart(), loaded);
  // Storing the loaded chart again also covers what is not checked one by one above, such as the
  // object number and the child tools' own data.
  EXPECT_EQ(Store(loaded), bytes);
}

TEST_F(FormulaArchiveTest, WithoutSavedToolsNoChildIsStored) {
  CFormulaChart* chart = NewIndicator();
  AddChild(chart, 506);
  AddChild(chart, 561);
  // The setting is read when storing, so the two children already in the chart are left out. They
  // stay in the chart itself.
  canvas_.GetCanvasProperty()->etc.SaveAssistTool = 0;
  const std::vector<BYTE> bytes = Store(chart);
  CFormulaChart* plain = NewIndicator();
  EXPECT_EQ(bytes.size(), Store(plain).size()) << "the count and nothing more";
  // 17 is the 13 bytes of the tail plus the four of the count in front of it.
  EXPECT_EQ(IntAt(bytes, bytes.size() - 17), 0) << "the child count before the test mode";
  CFormulaChart* loaded = NewEmpty();
  Load(loaded, bytes);
  EXPECT_EQ(loaded->GetToolList()->GetCount(), 0);
}

TEST_F(FormulaArchiveTest, AnOlderBlockHasNoTestMode) {
  CFormulaChart* chart = NewIndicator();
  chart->SetTestMode('1');
  std::vector<BYTE> bytes = Store(chart);
  // The minor version is the second number, and with the low byte first its value sits in byte 4.
  // The one byte of the test mode is cut out as well, leaving 12 bytes that must still be read
  // from the right place. The chart was stored with '1', so the '0' found later is the default.
  bytes[4] = 4;  // version 1.4
  bytes.erase(bytes.end() - 13);
  CFormulaChart* loaded = NewEmpty();
  Load(loaded, bytes);
  EXPECT_EQ(loaded->GetArchiveMinor(), 4);
  EXPECT_EQ(loaded->GetTestMode(), '0');
  EXPECT_EQ(loaded->GetSubCanvas(), pane_) << "the chart object's block read in place";
}

TEST_F(FormulaArchiveTest, AChildOfAnUnknownKindFailsTheLoad) {
  CFormulaChart* chart = NewIndicator();
  AddChild(chart, 506);
  std::vector<BYTE> bytes = Store(chart);
  CFormulaChart* probe = NewIndicator();
  const size_t noChildren = Store(probe).size();
  // The child's kind stands after the count, where the childless block has its test mode.
  const size_t kindAt = noChildren - 13;
  ASSERT_EQ(IntAt(bytes, kindAt), 506);
  const int32_t unknown = 499;
  memcpy(bytes.data() + kindAt, &unknown, sizeof unknown);
  CFormulaChart* loaded = NewEmpty();
  bool raised = false;
  // The exception has to reach the test, which deletes it. The child that could not be made must
  // not leave a trace in the tool list.
  try {
    Load(loaded, bytes);
  } catch (CTivException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(loaded->GetToolList()->GetCount(), 0);
}

}  // namespace formulachart_archive_test

namespace formulachart_slots_test {

using formulachart_archive_test::FormulaArchiveTest;
using formulachart_test::Formula;

// A tool that claims the column x = 5 and counts its drawings.
class ColumnTool : public CToolObject {
 public:
  // Draw just counts and does not touch the device context, which lets the tests paint with a null
  // one. The hit test looks at x alone, so a tool claims the point at whatever height it is asked.
  explicit ColumnTool(int nKind = 506) : CToolObject(nKind) {}
  CDrawObject* HitTest(CPoint point) override { return point.x == 5 ? this : nullptr; }
  void Draw(CDC*) override { ++draws_; }
  int draws_ = 0;
};

class FormulaSlotsTest : public FormulaArchiveTest {
 protected:
  // The four ranges of the main chart are pairs of different numbers, so the pair that arrives in
  // a formula object tells which range was read.
  void SetUp() override {
    FormulaArchiveTest::SetUp();
    main_ = new CBasicChart(&canvas_, &stock_);
    stock_.SetPriceChart(main_);
    main_->SetDataRange(1, 2);
    main_->SetScaleRange(3, 4);
    main_->SetViewRange(5, 6);
    main_->SetMergedRange(7, 8);
  }
  CChartObject* main_ = nullptr;  // owned by the series
};

TEST_F(FormulaSlotsTest, RangeFollowsTheMainChartsScaleMode) {
  struct Case {
    int mainMode;
    int mode;
    double low, high;
  };
  const std::vector<Case> cases = {{0, 0, 1, 2}, {1, 1, 3, 4}, {4, 1, 3, 4}, {5, 1, 3, 4}, {2, 2, 5, 6}, {3, 9, 0, 0}};
  for (const Case& c : cases) {
    CFormulaChart* chart = NewEmpty();
    // Mode 9 is a marker. Main modes 0, 1 and 2 hand over the data, scale and view range, and 4
    // and 5 are treated like 1. For mode 3 nothing is taken over: the marker stays and the range
    // is 0 to 0.
    chart->SetScaleMode(9);
    main_->SetScaleMode(c.mainMode);
    chart->CalcRange();
    EXPECT_EQ(chart->GetScaleMode(), c.mode) << c.mainMode;
    EXPECT_EQ(chart->GetMerged(), 0) << c.mainMode;
    double low = 0, high = 0;
    chart->GetViewRange(&low, &high);
    EXPECT_EQ(low, c.low) << c.mainMode;
    EXPECT_EQ(high, c.high) << c.mainMode;
  }

  CFormulaChart* merged = NewIndicator();
  // The main chart has to be in the pane before the two are merged. Within the merge group the
  // merged range, 7 to 8, is taken. The merge is undone and the main chart taken out again before
  // the fixture is torn down.
  main_->SetSubCanvas(pane_);
  pane_->GetMergeMan()->AddMerge(merged, main_);
  EXPECT_EQ(merged->IsInMainMergeGroup(), 1);
  merged->CalcRange();
  EXPECT_EQ(merged->GetMerged(), 1);
  double low = 0, high = 0;
  merged->GetMergedRange(&low, &high);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 8);
  pane_->GetMergeMan()->RemoveMerge(merged);
  EXPECT_EQ(merged->IsInMainMergeGroup(), 0);
  main_->SetSubCanvas(nullptr);
}

TEST_F(FormulaSlotsTest, ChildrenFollowThePaneAnswerHitsAndDraw) {
  CFormulaChart* chart = NewIndicator();
  auto* shown = new ColumnTool;
  auto* hidden = new ColumnTool;
  hidden->SetHidden(1);
  chart->AddChildObject(shown);
  chart->AddChildObject(hidden);
  // NewIndicator has put the chart into the second pane, so going to the first is a real change
  // that both children, the hidden one too, have to follow.
  CSubCanvas* first = canvas_.GetSubCanvasAt(0);
  chart->SetSubCanvas(first);
  EXPECT_EQ(shown->GetSubCanvas(), first);
  EXPECT_EQ(hidden->GetSubCanvas(), first);
  EXPECT_EQ(chart->HitTestSeries(5, 0, 0, 0), shown) << "the first child claiming the point";
  EXPECT_EQ(chart->HitTestSeries(6, 0, 0, 0), nullptr);
  chart->DrawToolObjects(nullptr);
  EXPECT_EQ(shown->draws_, 1);
  EXPECT_EQ(hidden->draws_, 0);
  // The first call takes the tool out and returns 1; the second finds it no longer in the list and
  // returns 0.
  EXPECT_EQ(chart->RemoveToolObject(hidden), 1);
  EXPECT_EQ(chart->RemoveToolObject(hidden), 0) << "no longer a child";
  EXPECT_EQ(chart->GetToolList()->GetCount(), 1);
}

TEST_F(FormulaSlotsTest, TakeChildrenFromMovesThemAndEmptiesTheOther) {
  CFormulaChart* from = NewIndicator();
  CFormulaChart* to = NewIndicator();
  to->SetSubCanvas(canvas_.GetSubCanvasAt(0));
  auto* a = new ColumnTool;
  auto* b = new ColumnTool;
  from->AddChildObject(a);
  from->AddChildObject(b);
  // The tool objects themselves move: a and b stay valid but get a new owner and the pane of their
  // new chart. The old list must end up empty, or two charts would hold the same tools.
  to->TakeChildrenFrom(from);
  EXPECT_TRUE(from->GetToolList()->IsEmpty());
  ASSERT_EQ(to->GetToolList()->GetCount(), 2);
  EXPECT_EQ(to->GetToolList()->GetHead(), a);
  EXPECT_EQ(a->GetOwnerChart(), to);
  EXPECT_EQ(b->GetSubCanvas(), canvas_.GetSubCanvasAt(0));
}

TEST_F(FormulaSlotsTest, ForwardsToTheMainChartOrAnswersNothing) {
  CFormulaChart* chart = NewEmpty();
  EXPECT_EQ(chart->GetPrice(0, 0, 0), main_->GetPrice(0, 0, 0));
  // This chart has no series and so no main chart to forward to. Prices then answer kChartNoValue,
  // and the other calls 0.
  CFormulaChart alone(FORMULA_OBJECT_INDICATOR, Formula(0));
  double low = 0, high = 0;
  EXPECT_EQ(alone.GetRangeBetween(0, 1, &low, &high, 0), 0);
  EXPECT_EQ(alone.GetPrice(0, 0, 0), kChartNoValue);
  EXPECT_EQ(alone.PushScale(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(alone.IsLogScale(), 0);
}

TEST_F(FormulaSlotsTest, AToolThatCannotBePlacedIsNoChild) {
  CFormulaChart* chart = NewIndicator();
  // Both failures return null, the one when the tool is made and the other when it is placed. The
  // second matters more: a tool exists by then and must not stay in the child list.
  EXPECT_EQ(chart->CreateToolObject(pane_, 499, 10, 10), nullptr) << "a kind the series cannot make";
  EXPECT_EQ(chart->CreateToolObject(pane_, 701, 10, 10), nullptr) << "a tool that refuses its placement";
  EXPECT_TRUE(chart->GetToolList()->IsEmpty());
}

// The engine's drawing output of one run, and the series' tools it became.
class FormulaDrawingTest : public FormulaSlotsTest {
 protected:
  // The bars get the keys 100, 200 and 300, by which a bar index in a drawing record can be told
  // from a date. The output record points to the fixture's two arrays, which hold addresses of the
  // tests' own records and free nothing.
  void SetUp() override {
    FormulaSlotsTest::SetUp();
    bars_.SetSize(3);
    for (int i = 0; i < 3; ++i) {
      DATA_OBJECT& bar = bars_[i];
      bar = DATA_OBJECT();
      bar.firstKey = bar.secondKey = bar.alignKey = (i + 1) * 100;
    }
    static_cast<CBasicChart*>(main_)->SetData(&bars_);
    main_->SetSubCanvas(pane_);
    output_.texts = &texts_;
    output_.trendLines = &lines_;
  }
  // The base class goes first and deletes the formula objects while the main chart still has its
  // bars. The chart must then let go of bars_, because members of this class are destroyed before
  // the series in the base class.
  void TearDown() override {
    FormulaSlotsTest::TearDown();
    main_->SetSubCanvas(nullptr);
    static_cast<CBasicChart*>(main_)->SetData(nullptr);
  }
  // Collects the tools of one type that belong to the given formula, in the order of the series'
  // list. GetNext moves pos on before the tool is examined, so the loop goes on past tools that do
  // not match.
  template <class Tool>
  std::vector<Tool*> ToolsOf(CFormulaChart* pChart) {
    std::vector<Tool*> found;
    for (POSITION pos = stock_.GetToolList()->GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<Tool*>(stock_.GetToolList()->GetNext(pos));
      if (tool && tool->GetOwnerFormula() == pChart) found.push_back(tool);
    }
    return found;
  }
  // The time is given as hours and minutes: 930 becomes 9300000 before it is merged with the date.
  // The shift is added because the tools' stamps contain it.
  static LONGLONG Key(int32_t nDate, int32_t nTime) {
    return legacykit::MergeDateTime(nDate, static_cast<ULONG>(nTime) * 10000u) + legacykit::GetShiftTime();
  }

  CDataObjectArray bars_;
  CPtrArray texts_, lines_;
  DrawingObject output_{};
};

TEST_F(FormulaDrawingTest, RunsMakeRefreshAndClearTheFormulasTools) {
  // The user's line is hidden so that the later paint with a null device context passes over it.
  auto* user = static_cast<CToolObject*>(stock_.NewToolObject(TOOL_KIND_TREND_LINE, pane_, 49));
  user->SetHidden(1);
  stock_.AddObject(user);
  CFormulaChart* chart = NewIndicator();

  TrendLine byTime{};
  // The braces set the whole record, so the other fields can be filled in only after this. A bar
  // index of -1 says that date and time count; the second line has no dates and gives bars 0 and 2
  // instead.
  byTime = {7, 20261216, 930, 100.5, 20261216, 1015, 120.25};
  byTime.style = 3;
  byTime.size = 7;
  byTime.color = 0x0000FF;
  byTime.extendRight = 1;
  byTime.beginBar = byTime.endBar = -1;
  TrendLine byBars{};
  byBars = {8, 0, 0, 1, 0, 0, 2};
  byBars.beginBar = 0;
  byBars.endBar = 2;
  Text label{};
  label.id = 9;
  label.text = "peak";
  label.date = 20261216;
  label.time = 1000;
  label.value = 110;
  label.color = 0x00FF00;
  label.horizontalStyle = 2;
  label.barIndex = -1;
  lines_.Add(&byTime);
  lines_.Add(&byBars);
  texts_.Add(&label);

  chart->BuildFormulaTools(&output_);
  // Four tools: the user's line, the formula's two lines and its text.
  EXPECT_EQ(stock_.GetToolList()->GetCount(), 4);
  EXPECT_EQ(chart->GetFormulaTrendLineCount(), 2);
  EXPECT_EQ(chart->GetFormulaTextCount(), 1);
  EXPECT_EQ(byTime.modified, 0) << "the records were taken";
  std::vector<CTrendLine*> lines = ToolsOf<CTrendLine>(chart);
  ASSERT_EQ(lines.size(), 2u);
  // The lines are told apart by the record's id, since their order in the list is not part of what
  // is tested.
  CTrendLine* timed = lines[0]->GetFormulaLineId() == 7 ? lines[0] : lines[1];
  CTrendLine* barred = timed == lines[0] ? lines[1] : lines[0];
  // The tools hang on the main chart and its pane, though their owner formula is the indicator
  // that drew them.
  EXPECT_EQ(timed->GetOwnerChart(), main_);
  EXPECT_EQ(timed->GetSubCanvas(), pane_);
  TOOL_POINT points[3];
  ASSERT_EQ(tooltests::EndPointsOf(timed, points), 2);
  EXPECT_EQ(points[0].stamp, Key(20261216, 930));
  EXPECT_EQ(points[0].value, 100.5);
  EXPECT_EQ(points[1].stamp, Key(20261216, 1015));
  // The engine counts pen styles from 1 and the tool from 0, so 3 becomes 2. The size 7 is limited
  // to 5.
  EXPECT_EQ(timed->GetStyle().penStyle, 2);
  EXPECT_EQ(timed->GetStyle().weight, 5) << "sizes above 5 are cut";
  EXPECT_EQ(timed->GetStyle().extendRight, 1);
  EXPECT_EQ(timed->GetStyle().showLabel, 0);
  tooltests::EndPointsOf(barred, points);
  EXPECT_EQ(points[0].stamp, 100) << "bar indices give the bars' keys";
  EXPECT_EQ(points[1].stamp, 300);
  std::vector<CTextTool*> texts = ToolsOf<CTextTool>(chart);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->GetText(), "peak");
  EXPECT_EQ(texts[0]->GetStamp(), Key(20261216, 1000));
  EXPECT_EQ(static_cast<uint32_t>(texts[0]->GetStyle().color), 0x00FF00u);
  EXPECT_EQ(texts[0]->GetHorzAlign(), 2);

  // An update refreshes only what the engine marked, and adds what is new.
  byTime.endValue = 130;
  byTime.modified = 1;
  byBars.endValue = 99;  // not marked
  Text second{};
  second.id = 10;
  second.text = "low";
  second.barIndex = 1;
  texts_.Add(&second);
  chart->UpdateFormulaTools(&output_);
  EXPECT_EQ(ToolsOf<CTrendLine>(chart).size(), 2u) << "the same tools";
  tooltests::EndPointsOf(timed, points);
  EXPECT_EQ(points[1].value, 130);
  tooltests::EndPointsOf(barred, points);
  EXPECT_EQ(points[1].value, 2);
  texts = ToolsOf<CTextTool>(chart);
  ASSERT_EQ(texts.size(), 2u);
  CTextTool* low = texts[0]->GetText() == "low" ? texts[0] : texts[1];
  EXPECT_EQ(low->GetStamp(), 200);

  // Only the user's line is handed to the engine, as its record.
  auto* userLine = static_cast<CTrendLine*>(user);
  userLine->SetPoints(Key(20261216, 930), 5, Key(20261216, 1015), 6);
  // Tools made from a formula's output are left out, so that the engine does not get its own
  // drawings back. If a type has nothing left, its array is null and not empty. The stamps are
  // turned back into date and time, so 930 returns as 930.
  DrawingObject* input = chart->CollectEngineDrawingInput();
  EXPECT_EQ(input->texts, nullptr) << "every text is the formula's";
  ASSERT_NE(input->trendLines, nullptr);
  ASSERT_EQ(input->trendLines->GetSize(), 1);
  auto* record = static_cast<TrendLine*>(input->trendLines->GetAt(0));
  EXPECT_EQ(record->beginDate, 20261216);
  EXPECT_EQ(record->beginTime, 930);
  EXPECT_EQ(record->endValue, 6);
  EXPECT_EQ(record->id, user->GetObjectNumber());

  // More bars than the run had: the first paint drops the formula's tools, not the user's.
  EXPECT_EQ(timed->IsFormulaDrawingCurrent(), 1);
  bars_.SetSize(4);
  EXPECT_EQ(user->IsFormulaDrawingCurrent(), 1);
  // The pointers in timed, barred and texts must not be used after this paint, because it removes
  // the formula's tools.
  stock_.DrawDrawingTools(nullptr);
  EXPECT_EQ(stock_.GetToolList()->GetCount(), 1);
  EXPECT_EQ(stock_.GetToolList()->GetHead(), user);
  EXPECT_EQ(chart->GetFormulaTrendLineCount(), 0);
  EXPECT_EQ(chart->GetFormulaTextCount(), 0);

  // A run without output clears them too.
  chart->BuildFormulaTools(&output_);
  EXPECT_EQ(stock_.GetToolList()->GetCount(), 5);
  chart->UpdateFormulaTools(nullptr);
  EXPECT_EQ(stock_.GetToolList()->GetCount(), 1);
}

// A formula object given an engine of the test's.
class EngineChart : public CFormulaChart {
 public:
  using CFormulaChart::CFormulaChart;
  // Puts an engine straight into the protected member, so a test can do without parsing a formula.
  // The test does not delete the engine afterwards.
  void Give(CExecuteLang* pEngine) { m_pExecuteLang = pEngine; }
};

TEST_F(FormulaDrawingTest, AFullRunIsHandedTheAccountAndTheHostsAccountInterface) {
  EngineChart chart(FORMULA_OBJECT_INDICATOR, _FORMULA_BASICINFO(), &stock_);
  chart.PrepareEngineDrawing("8001");  // without an engine nothing is handed on
  auto* engine = new CExecuteLang;
  chart.Give(engine);
  // Only the address of this number matters, as a pointer that can be recognised again. The global
  // is reset before the assertions, so a failed one cannot leave later tests with a pointer to a
  // dead local.
  int hostAccounts = 0;
  legacykit::TIV_AFX_DATA::GetData().pAccountIF = &hostAccounts;
  chart.PrepareEngineDrawing("8001");
  legacykit::TIV_AFX_DATA::GetData().pAccountIF = nullptr;
  ASSERT_NE(engine->GetAccountInfo(), nullptr);
  EXPECT_EQ(engine->GetAccountInfo()->account, "8001");
  EXPECT_EQ(static_cast<void*>(engine->GetAccountInfo()->query), &hostAccounts);
}

TEST_F(FormulaDrawingTest, AFormulasTrendLinesAndTextBecomeItsTools) {
  // The execute directory is shared by the whole process. It is remembered here and put back at
  // the end, before the temporary folder is deleted.
  const std::string saved = CFormulaManager::GetExcuteDirectory();
  const std::filesystem::path folder =
      std::filesystem::current_path() / ("formuladrawing_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "TivLang" / "Functions");
  CFormulaManager::SetExecuteDirectory(folder.string().c_str());
  {
    auto* info = new _FORMULA_BASICINFO;
    info->kind = KIND_INDICATOR;
    info->name = "Drawn";
    CFormulaManager manager;
    manager.LoadNewFormula(info);
    // Two lines, one text and a plot of the close: the counts of 2 and 1 checked below come from
    // these calls. The times are written with seconds here, 101000 for ten past ten.
    CString text(
        "Value1 = TL_New(20261216, 100000, 100, 20261216, 101000, 200);"
        "Value2 = TL_New(20261216, 100000, 50, 20261216, 101000, 60);"
        "Value3 = Text_New(20261216, 100000, 99, \"t\"); Plot1(Close, \"P\");");
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(info)->text = text;
    CExecuteLang executor;
    const int parsed = executor.ParseExecute(info, 1, nullptr);
    if (CPtrArray* errors = executor.GetErrorInfo())
      ADD_FAILURE() << static_cast<ERROR_INFO*>(errors->GetAt(0))->text.GetString();
    ASSERT_EQ(parsed, 1);
    CArrayEx<DATA_OBJECT> bars;
    // One finished bar draws; the forming last one draws nothing.
    for (int i = 0; i < 2; ++i) {
      DATA_OBJECT bar{};
      bar.open = bar.high = bar.low = bar.close = 100 + i;
      // A key is date and time as one number, times 10000: the first bar is 20261216100000 x
      // 10000. Adding i * 100 moves the second bar on by one minute.
      bar.alignKey = (20261216LL * 1000000 + 100000 + i * 100) * 10000;
      bar.firstKey = bar.alignKey - 5000000;
      bar.secondKey = bar.alignKey + 1;
      bars.Add(bar);
    }
    SysLangSeriesInfo series{};
    SysLangResultInput input{};
    // The input holds plain pointers to series and bars, so both locals must live until GetResult
    // has returned. The bar count has to agree with the array.
    input.barCount = 2;
    input.series[0] = &series;
    input.bars[0] = &bars;
    executor.SetData(&input);
    EXPECT_NE(executor.GetResult(&input), nullptr);
    CFormulaChart* chart = NewIndicator();
    chart->BuildFormulaTools(executor.GetIntDrawingObject());
    EXPECT_EQ(chart->GetFormulaTrendLineCount(), 2);
    EXPECT_EQ(chart->GetFormulaTextCount(), 1);
    std::vector<CTextTool*> texts = ToolsOf<CTextTool>(chart);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), "t");
    EXPECT_EQ(texts[0]->GetValue(), 99);
    // The record names the bar it was drawn on: the main chart's bar of that index keys it.
    const auto* record = static_cast<Text*>(executor.GetIntDrawingObject()->texts->GetAt(0));
    ASSERT_EQ(record->barIndex, 0);
    // The formula named a date and time, but the record carries bar index 0 and that decides. The
    // stamp is therefore 100, the key of the fixture's first bar, and not a key made from
    // 20261216.
    EXPECT_EQ(texts[0]->GetStamp(), 100);
    chart->ClearFormulaTools();
    CFormulaManager::DeleteFormulaPointer(info, TRUE);
  }
  CFormulaManager::SetExecuteDirectory(saved.c_str());
  std::filesystem::remove_all(folder);
}

TEST(FormulaChartMarks, SignalMarkSizesByClass) {
  struct Case {
    int sizeClass;
    char direction;
    CSize size;
    int dy;
  };
  // Classes above 2 get the largest size, as 7 shows. 'U' moves the point down by 2 and other
  // letters, 'X' as well as 'D', move it up by 2.
  const std::vector<Case> cases = {{0, 'U', CSize(5, 7), 2}, {1, 'D', CSize(7, 10), -2}, {2, 'U', CSize(10, 13), 2},
                                   {7, 'X', CSize(10, 13), -2}};
  for (const Case& c : cases) {
    CPoint point(10, 10);
    EXPECT_EQ(CFormulaChart::GetSignalMarkSize(nullptr, c.direction, &point, c.sizeClass), c.size) << c.sizeClass;
    EXPECT_EQ(point.y, 10 + c.dy) << c.sizeClass;
  }
  CDC printing;
  // For a printing device context the size is doubled: class 1 goes from 7 x 10 to 14 x 20.
  printing.m_bPrinting = TRUE;
  CPoint point;
  EXPECT_EQ(CFormulaChart::GetSignalMarkSize(&printing, 'U', &point, 1), CSize(14, 20));
}

}  // namespace formulachart_slots_test

namespace series_layers_test {

using formulachart_test::Formula;
using formulachart_slots_test::ColumnTool;

// Points to the running test's list and is null between tests. The Draw methods use it unchecked,
// so nothing may be painted outside SetUp and TearDown.
std::vector<std::string>* g_drawn = nullptr;

class NamedChart : public CBasicChart {
 public:
  NamedChart(CCanvas* pCanvas, CStock* pStock) : CBasicChart(pCanvas, pStock) {}
  void Draw(CDC*) override { g_drawn->push_back("price"); }
  CDrawObject* HitTestSeries(int x, int, int, int) override { return x == 5 ? this : nullptr; }
};

class NamedFormula : public CFormulaChart {
 public:
  NamedFormula(int nKind, const char* lpszName, CStock* pStock)
      : CFormulaChart(nKind, Formula(0), pStock), name_(lpszName) {}
  void Draw(CDC*) override { g_drawn->push_back(name_); }
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override {
    // A child tool at the point is answered before the object itself, so a hit on the indicator's
    // column can return its tool.
    if (CDrawObject* child = CFormulaChart::HitTestSeries(x, y, nPosition, nExtra)) return child;
    return x == 5 ? this : nullptr;
  }

 private:
  std::string name_;
};

// A price chart and a ShowMe in the top pane, an indicator in the second.
class SeriesLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    canvas_.SetMainStockBase(&stock_);
    top_ = canvas_.AddSubCanvas();
    lower_ = canvas_.AddSubCanvas();
    chart_ = new NamedChart(&canvas_, &stock_);
    stock_.SetPriceChart(chart_);
    showme_ = new NamedFormula(FORMULA_OBJECT_SHOWME, "showme", &stock_);
    indicator_ = new NamedFormula(FORMULA_OBJECT_INDICATOR, "indicator", &stock_);
    // The order in this list, the ShowMe before the indicator, is the order in which the formula
    // layer draws them and the hit tests go through them.
    stock_.GetFormulaChartObjectList()->AddTail(showme_);
    stock_.GetFormulaChartObjectList()->AddTail(indicator_);
    showme_->SetSubCanvas(top_);
    chart_->SetSubCanvas(top_);  // heads the pane
    indicator_->SetSubCanvas(lower_);
    g_drawn = &drawn_;
  }
  void TearDown() override {
    // Formula objects are taken from the series' list, released from their pane and then deleted
    // here. The price chart is just released, since the series owns it.
    g_drawn = nullptr;
    CObList* formulas = stock_.GetFormulaChartObjectList();
    while (!formulas->IsEmpty()) {
      auto* object = static_cast<CFormulaChart*>(formulas->RemoveHead());
      object->SetSubCanvas(nullptr);
      delete object;
    }
    chart_->SetSubCanvas(nullptr);
    canvas_.SetMainStockBase(nullptr);
  }
  // Plays the layers in turn and puts a bar between the price layer, the formula layer and the
  // rest. Bar marks are asked for before and after the tool layer; the expected lists have the
  // mark just once, so the second call must not repeat it.
  std::vector<std::string> Paint(int bDrawOrder) {
    canvas_.GetCanvasProperty()->etc.IsDrawOrder = bDrawOrder;
    drawn_.clear();
    stock_.DrawPriceLayer(nullptr);
    drawn_.push_back("|");
    stock_.DrawFormulaLayer(nullptr);
    drawn_.push_back("|");
    stock_.DrawBarMarks(nullptr);
    stock_.DrawToolLayer(nullptr);
    stock_.DrawBarMarks(nullptr);
    return drawn_;
  }

  CCanvas canvas_;
  CStock stock_{&canvas_};
  CSubCanvas* top_ = nullptr;
  CSubCanvas* lower_ = nullptr;
  NamedChart* chart_ = nullptr;  // owned by the series
  NamedFormula* showme_ = nullptr;
  NamedFormula* indicator_ = nullptr;
  std::vector<std::string> drawn_;
};

TEST_F(SeriesLayersTest, DrawOrderMakesAShowMeABarMarkOfTheHeadingPriceChart) {
  // The canvas's pass over the pane heads draws the price chart, then its bar marks.
  EXPECT_EQ(Paint(1), (std::vector<std::string>{"|", "|", "showme"}));
  EXPECT_EQ(Paint(0), (std::vector<std::string>{"price", "|", "showme", "indicator", "|"}));
}

TEST_F(SeriesLayersTest, APaneNotShownDrawsOnlyItsTools) {
  auto* tool = new ColumnTool;
  indicator_->AddChildObject(tool);
  tool->SetSubCanvas(lower_);
  // Display mode 1 takes the lower pane out of view. The indicator is no longer drawn, yet its
  // child tool is still reached by the tool layer. When the top pane follows, no chart is left to
  // draw, and the tool count goes on to 2.
  lower_->SetDisplayMode(1);
  EXPECT_EQ(Paint(0), (std::vector<std::string>{"price", "|", "showme", "|"}));
  EXPECT_EQ(tool->draws_, 1) << "the tool layer";
  top_->SetDisplayMode(1);
  EXPECT_EQ(Paint(0), (std::vector<std::string>{"|", "|"}));
  EXPECT_EQ(tool->draws_, 2);
}

TEST_F(SeriesLayersTest, TheSeriesDrawsItsToolsButNotHiddenOnesOrOneBeingPlaced) {
  ColumnTool* tools[3];
  for (ColumnTool*& tool : tools) {
    tool = new ColumnTool;
    tool->SetSubCanvas(top_);
    stock_.GetToolList()->AddTail(tool);
  }
  tools[1]->SetHidden(1);
  tools[2]->SetPlacing(1);  // a price line dragged: the canvas draws it on the window
  stock_.DrawDrawingTools(nullptr);
  EXPECT_EQ(tools[0]->draws_, 1);
  EXPECT_EQ(tools[1]->draws_, 0);
  EXPECT_EQ(tools[2]->draws_, 0);
  // Once the placing mark is cleared, the same tool is painted with the others again.
  tools[2]->SetPlacing(0);
  stock_.DrawDrawingTools(nullptr);
  EXPECT_EQ(tools[2]->draws_, 1);
  stock_.RemoveAllToolObjects();
}

TEST_F(SeriesLayersTest, HitTestsPreferToolsAndListThePriceChartFirst) {
  auto* child = new ColumnTool;
  indicator_->AddChildObject(child);
  child->SetSubCanvas(lower_);
  // The two tools are of the same class and claim the same column. Just the kind sets the price
  // line apart, so the different answers for INT_MIN depend on that alone.
  auto* priceLine = new ColumnTool(TOOL_KIND_PRICE_LINE);
  auto* line = new ColumnTool;
  stock_.GetToolList()->AddTail(line);
  stock_.GetToolList()->AddTail(priceLine);
  line->SetSubCanvas(top_);
  priceLine->SetSubCanvas(top_);

  EXPECT_EQ(stock_.HitTest(3, 5, 0), line) << "the series' tools first, in list order";
  EXPECT_EQ(stock_.HitTest(INT_MIN, 5, 0), priceLine) << "beyond the last bar only price lines";
  EXPECT_EQ(stock_.HitTest(3, 6, 0), nullptr);
  std::vector<CDrawObject*> hits;
  // The indicator's answer is its tool, which is listed once, as a tool.
  EXPECT_EQ(stock_.CollectObjectsAt(3, 5, 0, &hits), 5);
  // The price chart leads, then come the series' tools in list order, then the answers of the
  // formula objects. The indicator is not in the list itself, because its hit test returned its
  // child.
  EXPECT_EQ(hits, (std::vector<CDrawObject*>{chart_, line, priceLine, showme_, child}));
  hits.clear();
  // Found objects are appended, so the vector is cleared between the calls. The return value is
  // the number found.
  EXPECT_EQ(stock_.CollectObjectsAt(INT_MIN, 5, 0, &hits), 1);
  EXPECT_EQ(hits, (std::vector<CDrawObject*>{priceLine}));

  // Without the series' tools, the price chart comes before the formula objects, and a
  // formula's tool before the formula's own line.
  line->SetHidden(1);
  priceLine->SetHidden(1);
  EXPECT_EQ(stock_.HitTest(3, 5, 0), chart_);
  chart_->SetSubCanvas(nullptr);
  EXPECT_EQ(stock_.HitTest(3, 5, 0), showme_);
  showme_->SetSubCanvas(nullptr);
  EXPECT_EQ(stock_.HitTest(3, 5, 0), child) << "the tool over the formula's line";
}

}  // namespace series_layers_test

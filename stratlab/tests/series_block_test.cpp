// The series block of a chart form: the tails of each form mode, the bars of chart-data
// forms moved between time zones, and blocks of every older layout written as their writers
// wrote them, read with that layout's defaults, alone and inside a whole form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "formulacore/formulafiles.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratengine/markettime.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/tool_object.h"

namespace charttests {
namespace {

std::string Stored(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

void Loaded(std::string bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

template <typename T>
void Put(std::string& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}
template <typename T>
T Get(const void* p, size_t at) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + at, sizeof v);
  return v;
}
template <typename T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Where the parts of a current block lie: the code text is 40 characters after a one-byte
// length.
constexpr size_t kRequestAt = 8 + 41 + 8;
constexpr size_t kDisplayAt = kRequestAt + 80;
constexpr size_t kYAxisAt = kDisplayAt + 116;
constexpr size_t kChartAt = kYAxisAt + 32;

struct OlderLayout {
  int minor;
  size_t request, display, yaxis, yaxisTail;
  size_t mainBar, dailyBar;
};
const OlderLayout kLayouts[] = {
    {5, 72, 64, 24, 0, 116, 160},  {8, 72, 84, 32, 0, 176, 160},  {10, 72, 88, 32, 4, 176, 160},
    {13, 72, 104, 32, 0, 176, 176}, {16, 76, 116, 32, 0, 160, 160}, {18, 80, 116, 32, 0, 160, 160},
};

// One bar record of an older layout, made from a bar with the given key.
std::string OlderBar(size_t size, int minor, bool daily, LONGLONG key) {
  std::string r(size, '\0');
  if (size == 116) {
    Put<int32_t>(r, 0, static_cast<int32_t>(key / 10000000000LL));
    Put<int32_t>(r, 4, static_cast<int32_t>(key % 10000000000LL / 100));  // read back times 100
    Put<uint32_t>(r, 16, static_cast<uint32_t>(key / 10000000000LL));
    for (int i = 0; i < 6; ++i) Put<double>(r, 20 + i * 8, 10.0 + i);
    for (int i = 0; i < 6; ++i) Put<int32_t>(r, 68 + i * 4, 100 + i);
  } else if (size == 160) {
    Put<double>(r, 8, 10.0);
    const LONGLONG stored = minor <= 12 && daily ? key / 100 : key;
    Put<LONGLONG>(r, 136, stored);
    Put<LONGLONG>(r, 144, stored);
    Put<LONGLONG>(r, 152, key);
  } else if (minor <= 12) {
    Put<double>(r, 8, 10.0);
    Put<LONGLONG>(r, 144, 1);
    Put<double>(r, 160, static_cast<double>(key / 100));
    Put<double>(r, 168, static_cast<double>(key / 100));
  } else {
    Put<double>(r, 40, 10.0);  // the first price
    Put<double>(r, 88, 20240102.0);
    Put<LONGLONG>(r, 160, key);
    Put<LONGLONG>(r, 168, key);
  }
  return r;
}

class SeriesBlockTest : public LoadedCanvasTest {
 protected:
  std::string Block(int nMode) {
    return Stored([&](CArchive& ar) { main_stock_->SerializeStock(ar, nullptr, nMode); });
  }
  StrategyTestCanvas* NewCanvas() { return static_cast<StrategyTestCanvas*>(frame_->CreateCanvas(1, 0)); }
  // A new canvas reads a form of this canvas whose main series' block is the given one; its
  // main series, null when the block was refused (the canvas drops such a series).
  CStock* Read(StrategyTestCanvas* canvas, const std::string& block, int nMode) {
    const std::string form = FormWith(block, nMode);
    if (form.empty()) return nullptr;
    Loaded(form, [&](CArchive& ar) { canvas->SerializeChartForm(ar, nullptr, nMode); });
    return canvas->GetStockCount() == 1 ? static_cast<CStock*>(canvas->GetStockList()->GetHead()) : nullptr;
  }
  // This canvas's form with its main series' block replaced; empty when not found.
  std::string FormWith(const std::string& block, int nMode) {
    const std::string form = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, nMode); });
    const std::string own = Block(nMode);
    const size_t at = form.find(own);
    if (at == std::string::npos) {
      ADD_FAILURE() << "the form holds the block";
      return {};
    }
    return form.substr(0, at) + block + form.substr(at + own.size());
  }
  // The block as a writer of the older minor wrote it, from a current mode-1 block: the
  // settings parts cut to the layout's sizes, no range block before minor 12, and for chart-
  // data forms the bars in the layout's records.
  // damage, when given, changes the first main bar's record (daily false) and the daily one.
  std::string OlderBlock(const OlderLayout& l, const std::string& current, int nMode,
                         const std::vector<LONGLONG>& keys,
                         const std::function<void(std::string&, bool)>& damage = nullptr) {
    const size_t chart =
        Stored([&](CArchive& ar) { static_cast<CChartObject*>(main_stock_->GetPriceChart())->Serialize(ar); }).size();
    std::string b = current.substr(0, 8 + 41 + 8);
    Put<int32_t>(b, 4, l.minor);
    b += current.substr(kRequestAt, l.request) + current.substr(kDisplayAt, l.display) +
         current.substr(kYAxisAt, l.yaxis) + std::string(l.yaxisTail, '\x7F');
    b += current.substr(kChartAt, chart);
    if (l.minor >= 12) b += current.substr(kChartAt + chart, 12);
    b += current.substr(kChartAt + chart + 12);  // the object counts
    if (nMode == CCanvas::FORM_CHART_DATA) {
      b += std::string("\x04path", 5) + Bytes<int32_t>(static_cast<int32_t>(keys.size()));
      for (size_t i = 0; i < keys.size(); ++i) {
        std::string bar = OlderBar(l.mainBar, l.minor, false, keys[i]);
        if (damage && i == 0) damage(bar, false);
        b += bar;
      }
      std::string daily = OlderBar(l.dailyBar, l.minor, true, keys.front());
      if (damage) damage(daily, true);
      b += Bytes<int32_t>(1) + daily;
    }
    return b;
  }
  // The main series' record with marks in the parts older layouts lack.
  void MarkRecord() {
    CHART_PROPERTY property = main_stock_->GetChartProperty();
    property.request.bongjugi_kind = 1;
    property.request.bongjugi = 30;
    property.request.marketKind = 7;
    property.request.pnfchartcan = 5.0;
    std::memset(reinterpret_cast<char*>(&property.display) + 60, 0x33, 56);
    property.yaxis.yaxis_fixCnt = 3;
    main_stock_->SetProperty(&property);
  }
};

TEST_F(SeriesBlockTest, OlderLayoutsLoadWithTheirDefaults) {
  MarkRecord();
  const std::string current = Block(CCanvas::FORM_CHART);
  for (const OlderLayout& l : kLayouts) {
    SCOPED_TRACE(l.minor);
    StrategyTestCanvas* other = NewCanvas();
    CStock* stock = Read(other, OlderBlock(l, current, CCanvas::FORM_CHART, {}), CCanvas::FORM_CHART);
    ASSERT_NE(stock, nullptr);
    const CHART_PROPERTY p = stock->GetChartProperty();
    const char* display = reinterpret_cast<const char*>(&p.display);
    // Minutes below 60 were seconds in the short request parts.
    EXPECT_EQ(+p.request.bongjugi_kind, l.request < 80 ? 5 : 1);
    EXPECT_EQ(+p.request.marketKind, l.minor <= 16 ? -1 : 7);
    EXPECT_NE(double{p.request.pnfchartcan}, 5.0) << "a plain form keeps the series' box size";
    EXPECT_EQ(Get<int32_t>(display, 60), l.minor <= 5 ? 0x800000 : 0x33333333);
    if (l.minor > 5) EXPECT_EQ(Get<int32_t>(display, 84), l.minor <= 8 ? 1 : 0x33333333);
    EXPECT_EQ(Get<int32_t>(display, 88), l.minor <= 11 ? 2 : 0x33333333);
    EXPECT_EQ(Get<int32_t>(display, 112), l.minor <= 15 ? 0xCE0000 : 0x33333333);
    EXPECT_EQ(+p.yaxis.yaxis_fixCnt, l.minor <= 5 ? 10 : 3);
    EXPECT_EQ(stock->GetPriceChart()->GetAxisSide(), l.minor < 12 ? 1 : main_stock_->GetPriceChart()->GetAxisSide());
    CString code = stock->GetFullCode();
    code.TrimRight();
    EXPECT_EQ(code, "cu2701");
    EXPECT_EQ(other->m_nDataOrigin, 1);
    frame_->RemoveCanvas(other, TRUE);
  }
}

// A host that shows plain charts only turns an ordinary form of any layout into one of its own.
TEST_F(SeriesBlockTest, LibraryUsageThreeConvertsAnOrdinaryForm) {
  CHART_PROPERTY property = main_stock_->GetChartProperty();
  property.request.charttype = 0;
  property.request.bongjugi_kind = 0;
  property.request.bongjugi = 1;
  property.request.buntickgap_today = 1;
  property.request.ShowPosition = 7;
  main_stock_->SetProperty(&property);
  const std::string current = Block(CCanvas::FORM_CHART_DATA);
  int& usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const int saved = usage;
  for (int type : {3, 0}) {
    SCOPED_TRACE(type);
    usage = type;
    StrategyTestCanvas* other = NewCanvas();
    CStock* stock = Read(other, current, CCanvas::FORM_CHART_DATA);
    usage = saved;
    ASSERT_NE(stock, nullptr);
    const CHART_REQUEST_INFO r = stock->GetChartProperty().request;
    EXPECT_EQ(+r.charttype, type == 3 ? 1 : 0);
    EXPECT_EQ(+r.bongjugi_kind, type == 3 ? 1 : 0);
    EXPECT_EQ(+r.bongjugi, type == 3 ? 60 : 1);
    EXPECT_EQ(+r.buntickgap_today, type == 3 ? 0 : 1);
    EXPECT_EQ(+r.ShowPosition, type == 3 ? 0 : 1) << "any other position is 1";
    if (type == 3) {
      EXPECT_EQ(+r.pnfchart, 1);
      EXPECT_EQ(double{r.pnfchartcan}, 0.0);
    }
    frame_->RemoveCanvas(other, TRUE);
  }
}

// The bars of chart-data forms in each layout's records come back as the same bars.
TEST_F(SeriesBlockTest, OlderBarRecordsAreConverted) {
  const std::string current = Block(CCanvas::FORM_CHART);
  const std::vector<LONGLONG> keys = {202401020930000000LL, 202401021000000000LL};
  for (const OlderLayout& l : kLayouts) {
    SCOPED_TRACE(l.minor);
    StrategyTestCanvas* other = NewCanvas();
    CStock* stock = Read(other, OlderBlock(l, current, CCanvas::FORM_CHART_DATA, keys), CCanvas::FORM_CHART_DATA);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(+stock->GetChartProperty().request.pnfchartcan, +main_stock_->GetChartProperty().request.pnfchartcan);
    CDataObjectArray* bars = stock->GetStockDynamicList();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
      const DATA_OBJECT& bar = (*bars)[i];
      EXPECT_EQ(Get<LONGLONG>(&bar, 136), keys[i]);
      EXPECT_EQ(Get<double>(&bar, 8), 10.0);
    }
    if (l.mainBar == 116) {
      EXPECT_EQ(Get<double>(&(*bars)[1], 0), 1.0) << "the record's index";
      EXPECT_EQ(Get<double>(&(*bars)[0], 56), 100.0) << "ints become doubles";
      EXPECT_EQ(Get<double>(&(*bars)[0], 128), 20240102.0);
    }
    if (l.minor == 13) {
      EXPECT_EQ(Get<double>(&(*bars)[0], 128), 20240102.0);
      EXPECT_EQ(Get<LONGLONG>(&(*bars)[0], 152), keys[0]);
    }
    CDataObjectArray* daily = stock->GetRefDailyData2();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->GetSize(), 1);
    EXPECT_EQ(Get<LONGLONG>(&(*daily)[0], 136), keys[0]);
    EXPECT_EQ(other->m_nDataOrigin, 2);
    EXPECT_EQ(other->m_nChartFormFlag, 1);
    EXPECT_EQ(other->m_strChartFormPath, "path");
    frame_->RemoveCanvas(other, TRUE);
  }
}

// Dates, times and keys no calendar holds, in every record kind, refuse the series as
// damaged before any arithmetic is done with them.
TEST_F(SeriesBlockTest, BarRecordsWithKeysOutOfRangeDropTheSeries) {
  const std::string current = Block(CCanvas::FORM_CHART);
  const std::vector<LONGLONG> keys = {202401020930000000LL, 202401021000000000LL};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;  // with CHART_FORM_SEEDS set, the form is written there as a fuzzing seed
    int minor;
    std::function<void(std::string&, bool)> damage;
  } cases[] = {
      {"a 116-byte date past any year", 5, [](std::string& r, bool daily) { if (!daily) Put<int32_t>(r, 0, INT32_MAX); }},
      {"a 116-byte negative date", 5, [](std::string& r, bool daily) { if (!daily) Put<int32_t>(r, 8, -1); }},
      {"a 116-byte time past midnight", 5, [](std::string& r, bool daily) { if (!daily) Put<int32_t>(r, 4, INT32_MAX); }},
      {"a daily key in hundreds beyond the range", 8,
       [](std::string& r, bool daily) { if (daily) Put<LONGLONG>(r, 136, INT64_MAX / 50); }},
      {"a 176-byte key as a double beyond the range", 10,
       [](std::string& r, bool daily) { if (!daily) Put<double>(r, 160, 1e300); }},
      {"a 176-byte key as no number", 10, [nan](std::string& r, bool daily) { if (!daily) Put<double>(r, 168, nan); }},
      {"a 176-byte key whose product overflows", 10, [](std::string& r, bool daily) {
         if (daily) return;
         Put<double>(r, 168, 1e15);
         Put<LONGLONG>(r, 144, 1000000);
       }},
      {"a 176-byte negative key", 13, [](std::string& r, bool daily) { if (!daily) Put<LONGLONG>(r, 160, -1); }},
      {"a current record key at the top", 18,
       [](std::string& r, bool daily) { if (!daily) Put<LONGLONG>(r, 144, INT64_MAX); }},
      // In range, but no day: moving such a key by days ran past any year.
      {"a current record key of month 13", 18,
       [](std::string& r, bool daily) { if (!daily) Put<LONGLONG>(r, 136, 20241399LL * 10000000000LL); }},
      {"a current record without its start", 18, [](std::string& r, bool daily) { if (!daily) Put<LONGLONG>(r, 136, 0); }},
      {"a current record key at 25 hours", 18,
       [](std::string& r, bool daily) { if (!daily) Put<LONGLONG>(r, 152, 202401022500000000LL); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OlderLayout& l = *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                         [&](const OlderLayout& x) { return x.minor == c.minor; });
    const std::string block = OlderBlock(l, current, CCanvas::FORM_CHART_DATA, keys, c.damage);
    if (const char* seeds = std::getenv("CHART_FORM_SEEDS")) {
      std::string file = std::string("damaged_") + c.name;
      std::replace(file.begin(), file.end(), ' ', '_');
      std::ofstream out(std::filesystem::path(seeds) / file, std::ios::binary);
      out.put(static_cast<char>(CCanvas::FORM_CHART_DATA - 1));
      out << FormWith(block, CCanvas::FORM_CHART_DATA);
    }
    StrategyTestCanvas* other = NewCanvas();
    CStock* stock = nullptr;
    bool refused = false;
    try {
      stock = Read(other, block, CCanvas::FORM_CHART_DATA);
    } catch (CException* e) {
      refused = true;  // the form's only series: a damaged form
      e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(stock, nullptr);
    EXPECT_EQ(other->GetStockCount(), 0);
    frame_->RemoveCanvas(other, TRUE);
  }
}

TEST_F(SeriesBlockTest, ThePlainFormTailCarriesTheCanvasFormFlagAndPath) {
  canvas_->m_nChartFormFlag = 3;
  canvas_->m_strChartFormPath = "forms/a.qcf";
  const std::string block = Block(0);
  StrategyTestCanvas* other = NewCanvas();
  other->m_nDataOrigin = 2;
  ASSERT_NE(Read(other, block, 0), nullptr);
  EXPECT_EQ(other->m_nChartFormFlag, 3);
  EXPECT_EQ(other->m_strChartFormPath, "forms/a.qcf");
  EXPECT_EQ(other->m_nDataOrigin, 0);
  frame_->RemoveCanvas(other, TRUE);
}

// Stored in the canvas's zone (an hour ahead of the item's), read back into the item's.
TEST_F(SeriesBlockTest, ChartDataBarsMoveToTheCanvasZoneAndBack) {
  CHART_PROPERTY property = main_stock_->GetChartProperty();
  property.code.marketTime.gmtOffset = 800;
  property.code.marketTime.dstStartMonth = 0;
  main_stock_->SetProperty(&property);
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  ASSERT_NE(bars, nullptr);
  ASSERT_GT(bars->GetSize(), 0);
  const LONGLONG first = Get<LONGLONG>(&(*bars)[0], 136);
  canvas_->SetBaseGMTTime(900);
  const std::string block = Block(CCanvas::FORM_CHART_DATA);
  EXPECT_EQ(Get<LONGLONG>(&(*bars)[0], 136), first) << "the bars in memory stay";
  StrategyTestCanvas* plain = NewCanvas();
  CStock* asStored = Read(plain, block, CCanvas::FORM_CHART_DATA);
  ASSERT_NE(asStored, nullptr);
  EXPECT_EQ(Get<LONGLONG>(&(*asStored->GetStockDynamicList())[0], 136),
            legacykit::GetNextDtimeBySec(first, -3600));
  frame_->RemoveCanvas(plain, TRUE);

  // The canvas's form reader starts each form in one zone; a canvas already in complex zones
  // has a series of its own read the block.
  StrategyTestCanvas* zoned = NewCanvas();
  ASSERT_NE(Read(zoned, block, CCanvas::FORM_CHART_DATA), nullptr);
  zoned->SetComplexTimeZone(1, 900);
  zoned->SetBaseGMTTime(900);
  ASSERT_NE(zoned->GetComplexTimeZone(), 0);
  auto* back = static_cast<CStock*>(zoned->NewStock());
  zoned->GetStockList()->AddTail(back);
  Loaded(block, [&](CArchive& ar) { back->SerializeStock(ar, nullptr, CCanvas::FORM_CHART_DATA); });
  const LONG item = back->GetChartCodeTable()->marketTime.gmtOffset;
  ASSERT_EQ(back->GetStockDynamicList()->GetSize(), bars->GetSize());
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(first, -3600));
  ULONG udate = static_cast<ULONG>(date);
  CMarketTime::ConvExchangeTime(item - 900, udate, time, 1);
  EXPECT_EQ(Get<LONGLONG>(&(*back->GetStockDynamicList())[0], 136), legacykit::MergeDateTime(udate, time));
  if (item == 800) EXPECT_EQ(Get<LONGLONG>(&(*back->GetStockDynamicList())[0], 136), first);
  frame_->RemoveCanvas(zoned, TRUE);
}

// A major version below 1, a tool kind outside the factory and a count beyond the data.
TEST_F(SeriesBlockTest, RefusedBlocksDropTheSeries) {
  const std::string current = Block(CCanvas::FORM_CHART);
  std::string unknownMajor = current;
  Put<int32_t>(unknownMajor, 0, 0);
  std::string unknownTool = current;
  // The counts follow the chart's range block: no objects, then one tool of kind 9999.
  const size_t counts = current.size() - 8;
  unknownTool = current.substr(0, counts) + Bytes<int32_t>(0) + Bytes<int32_t>(1) + Bytes<int32_t>(9999) +
                Bytes<int32_t>(0);
  std::string beyond = current;
  Put<int32_t>(beyond, counts, 1000);
  for (const std::string* block : {&unknownMajor, &unknownTool, &beyond}) {
    StrategyTestCanvas* other = NewCanvas();
    CStock* stock = nullptr;
    try {
      stock = Read(other, *block, CCanvas::FORM_CHART);
    } catch (CException* e) {
      e->Delete();  // what follows a refused block may not be readable
    }
    EXPECT_EQ(stock, nullptr) << "the series is dropped";
    EXPECT_EQ(other->GetStockCount(), 0);
    frame_->RemoveCanvas(other, TRUE);
  }
}

// A whole form whose main series is in an older layout loads that series; with
// CHART_FORM_SEEDS set the forms are written there as fuzzing seeds.
TEST_F(SeriesBlockTest, FormsWithOlderSeriesBlocksKeepTheirSeries) {
  const std::vector<LONGLONG> keys = {202401020930000000LL, 202401021000000000LL};
  const std::string current = Block(CCanvas::FORM_CHART);
  for (int mode : {CCanvas::FORM_CHART, CCanvas::FORM_CHART_DATA}) {
    const std::string form = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, mode); });
    const std::string block = Block(mode);
    const size_t at = form.find(block);
    ASSERT_NE(at, std::string::npos);
    for (const OlderLayout& l : kLayouts) {
      SCOPED_TRACE(l.minor);
      const std::string older = form.substr(0, at) + OlderBlock(l, current, mode, keys) + form.substr(at + block.size());
      StrategyTestCanvas* other = NewCanvas();
      Loaded(older, [&](CArchive& ar) { other->SerializeChartForm(ar, nullptr, mode); });
      ASSERT_EQ(other->GetStockCount(), 1);
      EXPECT_EQ(other->GetMainStock(), other->GetStockList()->GetHead());
      frame_->RemoveCanvas(other, TRUE);
      if (const char* seeds = std::getenv("CHART_FORM_SEEDS")) {
        std::ofstream out(std::filesystem::path(seeds) /
                              ("series_minor_" + std::to_string(l.minor) + (mode == 1 ? "" : "_data")),
                          std::ios::binary);
        out.put(static_cast<char>(mode - 1));
        out << older;
      }
    }
  }
}

// Formula files in the folders a form's objects are read from, removed afterwards.
class FormFormulas {
 public:
  ~FormFormulas() {
    std::error_code ignored;
    for (const std::string& path : written_) std::filesystem::remove(path, ignored);
  }
  // The formula as its file holds it (owned by the caller).
  _FORMULA_BASICINFO Write(int nKind, const char* lpszFolder, const std::string& strName, const char* lpszText) {
    _FORMULA_BASICINFO f;
    f.kind = nKind;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    f.kind = nKind;
    f.name = strName.c_str();
    const std::string folder = std::string(legacykit::GetCurrentDirectoryA()) + "/TivLang/" + lpszFolder;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + strName + CFormulaManager::GetFormulaDotExtension(nKind).GetString();
    f.path = path.c_str();
    CString text = lpszText;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    if (nKind == KIND_INDICATOR || nKind == KIND_SHOWME || nKind == KIND_PAINTBAR) {
      CPtrArray*& plots = nKind == KIND_INDICATOR ? static_cast<INDICATOR*>(f.data)->plots
                                                  : static_cast<SHOWME*>(f.data)->plots;
      if (plots == nullptr) plots = new CPtrArray;
      while (plots->GetSize() < 2) {
        auto* plot = new FormulaPlotProperty;
        CFormulaManager::InitFormulaPropertys(plot, nKind, static_cast<int>(plots->GetSize()));
        plots->Add(plot);
      }
    }
    EXPECT_EQ(manager.SaveFormula(&f), 0);
    written_.push_back(path);
    _FORMULA_BASICINFO read;
    read.name = f.name;
    read.kind = f.kind;
    read.path = f.path;
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
    EXPECT_EQ(CFormulaBase::LoadFormula(&read, 0, 1), 1);
    return read;
  }

 private:
  std::vector<std::string> written_;
};

TEST_F(SeriesBlockTest, FormulaObjectsAndToolsComeBackAndAreStoredAgainByteForByte) {
  canvas_->GetCanvasProperty()->etc.SaveAssistTool = 1;
  FormFormulas files;
  const std::string tag = "_" + std::to_string(::getpid());
  _FORMULA_BASICINFO indicator = files.Write(KIND_INDICATOR, "Indicators", "MA5" + tag, "Plot1(MA(Close, 5), \"MA5\");");
  _FORMULA_BASICINFO showMe =
      files.Write(KIND_SHOWME, "ShowMe", "Highs" + tag, "If Close > Open Then Plot1(High, \"H\");");
  _FORMULA_BASICINFO paintBar = files.Write(KIND_PAINTBAR, "PaintBar", "Range" + tag, "PlotPaintBar(High, Low);");
  ASSERT_NE(main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, nullptr, &indicator, nullptr, nullptr, 0,
                                         '0'),
            nullptr);
  ASSERT_NE(main_stock_->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &showMe, nullptr, nullptr, 0, '0'),
            nullptr);
  ASSERT_NE(
      main_stock_->AddFormulaChart(FORMULA_OBJECT_PAINTBAR, nullptr, price_pane_, &paintBar, nullptr, nullptr, 0, '0'),
      nullptr);
  // A strategy on a host that offers no order kinds keeps none; the loading canvas reads its
  // signal file again and parses it.
  _FORMULA_BASICINFO strategy = files.Write(
      KIND_SIGNAL, "Signals", "Cross" + tag,
      "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\r\n"
      "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);");
  SYSTRADE_INFO info;
  info.Name = strategy.name;
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&info.Setup);
  info.Setup.EnterPrice = info.Setup.ExitPrice = 0x7FFFFFFF;
  info.Setup.Trade.FixedContracts = 4;
  CFormulaChart* applied = nullptr;
  try {
    applied = main_stock_->AddFormulaChart(FORMULA_OBJECT_STRATEGY, new CSystem(main_stock_), price_pane_, &strategy,
                                           nullptr, &info, 0, '0');
  } catch (CTivException* e) {
    FAIL() << e->GetErrorMessage().GetString();
  }
  ASSERT_NE(applied, nullptr);
  // A form's reader rebuilds a signal's path in the signal folder (with backslashes): the
  // applied strategy takes that path, so that a second store can be byte-equal.
  CFormulaChart::GetFormulaFolder(KIND_SIGNAL, &applied->GetSelectFormula()->path);
  int n = 0;
  const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
  ASSERT_GT(n, 20);
  double low = 0, high = 0;
  chart_->GetDataRange(&low, &high);
  const int kinds[] = {TOOL_KIND_HORZ_LINE, TOOL_KIND_TREND_LINE, 508, 509, TOOL_KIND_FIBO_RETRACEMENT, 511, 512,
                       TOOL_KIND_PITCHFORK, 523, 524, 551, 552, TOOL_KIND_TEXT};
  for (int kind : kinds) {
    auto* tool = static_cast<CToolObject*>(main_stock_->CreateAndAddObject(kind, price_pane_, chart_, 0));
    main_stock_->AddObject(tool);
    for (int i = 0; i < 3; ++i) tool->SetToolPoint(i, stamps[5 + 4 * i], low + (high - low) * (i + 1) / 4);
  }

  // A formula record is enciphered under a key taken from the clock of its store: both stores
  // take the same time.
  SetFormulaKeyClock([](SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 5, 18, 9, 30, 15, 0}; });
  struct ClockBack {
    ~ClockBack() { SetFormulaKeyClock(nullptr); }
  } clockBack;
  for (int mode : {0, int{CCanvas::FORM_CHART_DATA}, int{CCanvas::FORM_SIMULATION_DATA}}) {
    SCOPED_TRACE(mode);
    const std::string first = Block(mode);
    StrategyTestCanvas* other = NewCanvas();
    other->realParse = true;
    CStock* stock = Read(other, first, mode);
    ASSERT_NE(stock, nullptr);
    CObList* formulas = stock->GetFormulaChartObjectList();
    std::vector<int> loaded;
    for (POSITION pos = formulas->GetHeadPosition(); pos;)
      loaded.push_back(static_cast<CFormulaChart*>(formulas->GetNext(pos))->GetObjectKind());
    EXPECT_EQ(loaded, (std::vector<int>{FORMULA_OBJECT_INDICATOR, FORMULA_OBJECT_SHOWME, FORMULA_OBJECT_PAINTBAR,
                                        FORMULA_OBJECT_STRATEGY}));
    if (auto* system = dynamic_cast<CSystem*>(formulas->GetTail()))
      EXPECT_EQ(system->GetSysTradeInfo()->Setup.Trade.FixedContracts, 4);
    EXPECT_EQ(stock->GetToolList()->GetCount(), static_cast<INT_PTR>(std::size(kinds)));
    // An automatic price range is the view's, worked out again when the chart is drawn: the
    // loaded chart has not been drawn yet.
    const CHART_YAXIS_INFO& shown = static_cast<CHART_PROPERTY*>(main_stock_->GetProperty())->yaxis;
    CHART_YAXIS_INFO& loadedAxis = static_cast<CHART_PROPERTY*>(stock->GetProperty())->yaxis;
    EXPECT_EQ(loadedAxis.yaxis_format, shown.yaxis_format);
    loadedAxis.yaxis_minvalue = shown.yaxis_minvalue;
    loadedAxis.yaxis_maxvalue = shown.yaxis_maxvalue;
    const std::string second = Stored([&](CArchive& ar) { stock->SerializeStock(ar, nullptr, mode); });
    EXPECT_TRUE(second == first) << "sizes " << first.size() << " and " << second.size();
    frame_->RemoveCanvas(other, TRUE);
    // With CHART_FORM_SEEDS set the data forms are written there as fuzzing seeds.
    const char* seeds = std::getenv("CHART_FORM_SEEDS");
    if (seeds && mode != 0) {
      std::ofstream out(std::filesystem::path(seeds) /
                            (mode == CCanvas::FORM_CHART_DATA ? "formula_objects_and_tools_data"
                                                              : "formula_objects_and_tools_simulation"),
                        std::ios::binary);
      out.put(static_cast<char>(mode - 1));
      out << Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, mode); });
    }
  }
}

}  // namespace
}  // namespace charttests

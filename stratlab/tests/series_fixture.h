#pragma once
// Price series on a canvas without a window: daily bars, a series whose range scans are
// counted, and an x mapping laid out over the main series' stamps as the time-axis merge
// lays it out for a single series.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "chart_fixture.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"

namespace seriestests {

constexpr LONGLONG kDay = 10000000000LL;

// n daily stamps from 2024-01-01 on.
// The texts of a caption's entries ("text colour\bback colour\btext\b" each).
inline std::vector<std::string> CaptionEntryTexts(const CString& text) {
  std::vector<std::string> parts, out;
  std::string part;
  for (char ch : std::string(text.GetString())) {
    if (ch == '\b') {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  for (size_t i = 0; i + 2 < parts.size(); i += 3) out.push_back(parts[i + 2]);
  return out;
}

inline std::vector<LONGLONG> Days(int n) {
  std::vector<LONGLONG> out;
  LONGLONG stamp = 20240101 * kDay;
  for (int i = 0; i < n; ++i, stamp = legacykit::GetNextDtimeBySec(stamp, 86400)) out.push_back(stamp);
  return out;
}

struct BarShape {
  double open, high, low, close;
};

inline DATA_OBJECT MakeBar(LONGLONG stamp, const BarShape& b, double volume = 100) {
  DATA_OBJECT bar{};
  bar.open = b.open;
  bar.high = b.high;
  bar.low = b.low;
  bar.close = b.close;
  bar.volume = volume;
  bar.businessDate = static_cast<double>(stamp / kDay);
  bar.firstKey = bar.secondKey = bar.alignKey = stamp;
  return bar;
}

inline std::unique_ptr<CDataObjectArray> MakeBars(const std::vector<LONGLONG>& stamps, const std::vector<BarShape>& shapes) {
  auto bars = std::make_unique<CDataObjectArray>();
  bars->SetSize(static_cast<int>(shapes.size()));
  for (size_t i = 0; i < shapes.size(); ++i) (*bars)[static_cast<int>(i)] = MakeBar(stamps[i], shapes[i]);
  return bars;
}

// Counts the full scans of the visible bars.
class CountingStock : public CStock {
 public:
  explicit CountingStock(CWnd* pOwner) : CStock(pOwner) {}
  ~CountingStock() override { m_pMainData = nullptr; }
  // The series reads these bars as its own without owning them.
  void ShareBars(CDataObjectArray* pBars) { m_pMainData = pBars; }
  int CalcViewMinMax(double* pLow, double* pHigh, int nFirst, int nLast) override {
    ++scans;
    return CStock::CalcViewMinMax(pLow, pHigh, nFirst, nLast);
  }
  void SetReferenceNo(int n) { m_nReferenceNo = n; }
  CHART_PROPERTY& Record() { return *static_cast<CHART_PROPERTY*>(GetProperty()); }
  int scans = 0;
};

class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    savedAxisMode_ = legacykit::TIV_AFX_DATA::GetData().nAxisMode;
    legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
    CANVASPROP_ETC& etc = canvas_.GetCanvasProperty()->etc;
    etc.MaginCount = 5;
    etc.KeepXMargin = 0;
    etc.UseFixAxis = 0;
    etc.FitAllBars = 0;
    etc.ShowRefText = 0;
    canvas_.GetCanvasProperty()->info.YAxisMode = 1;
    CHART_PROPERTY& record = stock_.Record();
    record.request.chartkind = 0;
    record.request.bongjugi_kind = 4;
    record.request.bongjugi = 1;
    record.yaxis.yaxis_format = 1;
    record.code.priceDecimals = 2;
    record.code.notationBase = 1;
    std::strcpy(record.code.name, "rb2705");
  }
  void TearDown() override { legacykit::TIV_AFX_DATA::GetData().nAxisMode = savedAxisMode_; }

  // The series' chart of the given class over the bars, the x mapping over the stamps (the
  // main series' unless given), n positions wide at the spacing, ending at the last entry.
  template <class Chart = CBasicChart>
  Chart* Install(CountingStock& stock, CDataObjectArray* bars, const std::vector<LONGLONG>& stamps, int width = 400,
                 double spacing = 8) {
    auto* chart = new Chart(&canvas_, &stock);
    stock.SetPriceChart(chart);
    chart->SetXPoint(X());
    chart->SetData(bars);
    if (!stock.IsReferenceStock()) {
      X()->SetDataEx(stamps.data(), static_cast<int>(stamps.size()), stock.Record().display.bong.bongkind);
      X()->SetViewWidth(width);
      X()->SetBarSpacingRaw(spacing);
      X()->SetViewIndexRange(-1, 1 << 30);
      X()->RecalcPositions();
    }
    chart->CalcDataRange();
    return chart;
  }
  CXPoint* X() { return canvas_.GetXPoint(); }

  CCanvas canvas_;
  CountingStock stock_{&canvas_};
  int savedAxisMode_ = 17;
};

}  // namespace seriestests

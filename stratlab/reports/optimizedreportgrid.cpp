#include "stratlab/reports/optimizedreportgrid.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "platform/afxwin.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/wintime.h"
#include "stratlab/shell/systemchart.h"
#include "stratlab/series/reportvalue.h"

namespace {

double Ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

constexpr UINT kUnableString = 60943;
constexpr COLORREF kProfitColour = 0x0202DF, kLossColour = 0xCE0000;

bool IsMoney(int j) {
  switch (j) {
    case 0: case 1: case 2: case 3: case 8: case 10: case 11: case 14: case 15: return true;
    default: return false;
  }
}

}  // namespace

void CalcOptimizeMeasures(const STRATEGY_REPORT_BLOCK& r, double dDayCount, double* m) {
  const double N = r.TotalTrades, W = r.NumWinTrades, L = r.NumLosTrades;
  m[0] = r.NetProfit;
  m[1] = r.GrossProfit;
  m[2] = r.GrossLoss;
  m[3] = dDayCount == 0.0 ? 0.0 : r.NetProfit * 365 / dDayCount;
  m[4] = N;
  m[5] = W;
  m[6] = L;
  m[7] = W == 0.0 || N == 0.0 ? 0.0 : W / N * 100;
  m[8] = Ratio(r.NetProfit, N);
  m[9] = r.GrossProfit == 0.0 || W == 0.0 || r.GrossLoss == 0.0 || L == 0.0
             ? 0.0
             : std::fabs(r.GrossProfit / W) / std::fabs(r.GrossLoss / L);
  m[10] = r.LargestWinTrade;
  m[11] = Ratio(r.GrossProfit, W);
  m[12] = r.MaxConsecWinners;
  m[13] = Ratio(r.TotalBarsWinTrades, W);
  m[14] = r.LargestLosTrade;
  m[15] = Ratio(r.GrossLoss, L);
  m[16] = r.MaxConsecLosers;
  m[17] = Ratio(r.TotalBarsLosTrades, L);
  m[18] = r.MaxIDDrawDown;
  m[19] = std::fabs(Ratio(r.NetProfit, r.MaxIDDrawDown));
  m[20] = std::fabs(Ratio(r.GrossProfit, r.GrossLoss));
  m[21] = std::fabs(r.MaxIDDrawDown) + r.FirstEntryPrice;
  m[22] = Ratio(r.NetProfit, m[21]) * 100;
}

std::vector<int> DefaultOptimizeColumns() { return {0, 3, 9, 18, 20, 22}; }

std::vector<int> ReadOptimizeColumns(const char* pszPath) {
  std::string bytes;
  CFile file;
  if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite)) return DefaultOptimizeColumns();
  try {
    const ULONGLONG length = file.GetLength();
    if (length <= (1u << 20)) {  // a list of 23 indexes is never near this
      bytes.resize(static_cast<size_t>(length));
      if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) bytes.clear();
    }
  } catch (CException* e) {
    e->Delete();
    bytes.clear();
  }
  file.Close();
  auto at = [&bytes](size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  };
  if (bytes.size() < 4) return DefaultOptimizeColumns();
  const int32_t count = at(0);
  if (count < 0 || static_cast<size_t>(count) > (bytes.size() - 4) / 4) return DefaultOptimizeColumns();
  bool selected[kOptimizeMeasures] = {};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = at(4 + 4 * static_cast<size_t>(i));
    if (index >= 0 && index < kOptimizeMeasures) selected[index] = true;
  }
  std::vector<int> columns;
  for (int i = 0; i < kOptimizeMeasures; ++i)
    if (selected[i]) columns.push_back(i);
  return columns;
}

CString OptimizeColumnsPath() {
  const CString folder = CSystemChart::GetPropertyDirectoryBase();
  return folder.IsEmpty() ? CString(".\\OptGridSetup.dat") : folder + "\\OptGridSetup.dat";
}

BOOL WriteOptimizeColumns(const char* pszPath, const std::vector<int>& columns) {
  if (pszPath == nullptr || *pszPath == '\0') return FALSE;
  std::string bytes;
  auto put = [&bytes](int32_t value) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * b) & 0xFF));
  };
  put(static_cast<int32_t>(columns.size()));
  for (int index : columns) put(index);
  return platform::WriteFileAtomically(platform::ResolvePath(pszPath), bytes) ? TRUE : FALSE;
}

void FormatOptimizeMeasure(const _ICalcReport& report, int j, double v, CString* pText, COLORREF* pColour) {
  *pColour = RGB(0, 0, 0);
  if (v == kOptimizeUnable) {
    *pText = legacykit::LoadResString(kUnableString);
    return;
  }
  if (v == 0.0) {
    *pText = "0";
    return;
  }
  if (IsMoney(j)) *pColour = v > 0 ? kProfitColour : kLossColour;
  const int d = report.GetDecimals() > 1 ? report.GetDecimals() : 2;
  switch (j) {
    case 4: case 5: case 6: case 12: case 13: case 16: case 17:
      *pText = legacykit::ConvertDoubleToString(std::trunc(v), 1, 0, 0, 1);
      break;
    case 7: case 22: *pText = legacykit::ConvertDoubleToString(v, 1, 0, 2, 1); break;
    case 9: case 19: case 20: *pText = legacykit::ConvertDoubleToString(v, 1, 0, d, 1); break;
    default: report.FormatValue(pText, v, 0, -1); break;
  }
}

CString OptimizeParameterText(double dValue) {
  CString text;
  text.Format("%f", dValue);
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

int CompareOptimizeCells(const double* a, const double* b, int nFlags) {
  // An empty cell goes last whichever the direction.
  if (a == nullptr) return b == nullptr ? 0 : 1;
  if (b == nullptr) return -1;
  if (nFlags & 2) std::swap(a, b);
  return *b < *a ? -1 : *b > *a ? 1 : 0;
}

int CountReportDays(int nFirstDate, int nLastDate) {
  auto days = [](int ymd) {
    return platform::DaysFromCivil(ymd / 10000, static_cast<unsigned>(ymd / 100 % 100), static_cast<unsigned>(ymd % 100));
  };
  const int64_t span = days(nLastDate) - days(nFirstDate) + 1;
  return span < 1 ? 1 : static_cast<int>(span);
}

/*
 * Turns the raw results of an optimisation run into display rows and shows them in a sortable
 * grid, one column per parameter and per chosen measure. BuildOptimizeDisplayRows computes the
 * measures once into heap rows; FillRows borrows those pointers, and the grid's data source asks
 * DescribeCell for text and colour when a cell is fetched. SetupColumns must run before FillRows,
 * because it drops the rows and fixes the columns. Sorting reorders the pointers alone, so the
 * starred row is remembered by pointer and its position looked up again. The display rows must
 * outlive their use by the grid.
 */
#include "stratlab/reports/optimizedreportgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "formulacore/backtest.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxwin.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/wintime.h"
#include "stratlab/shell/systemchart.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/series/reportvalue.h"
#include "tablekit/editcells.h"
#include "platform/afxcoll.h"
#include "stratlab/reports/optimizedreportview.h"

namespace {

// A zero divisor gives 0, so a run without trades shows zeros instead of infinities or NaN.
double Ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

constexpr UINT kUnableString = 60943;
// COLORREF keeps red in its low byte, so the profit colour is red and the loss colour blue.
constexpr COLORREF kProfitColour = 0x0202DF, kLossColour = 0xCE0000;

// Measures coloured by their sign. Measures 18 and 21 also go through FormatValue but stay black.
bool IsMoney(int j) {
  switch (j) {
    case 0: case 1: case 2: case 3: case 8: case 10: case 11: case 14: case 15: return true;
    default: return false;
  }
}

constexpr UINT kMeasureNames = 62444;
constexpr UINT kHeadingTexts = 62438;
constexpr UINT kSortUpBitmap = 9047, kSortDownBitmap = 9008;
constexpr COLORREF kShadedRow = RGB(235, 235, 255);
constexpr short kCentred = 0x24, kRightAligned = 0x22;
constexpr char kSection[] = "Optimized_Report";
constexpr char kSettingsFile[] = ".\\SPR.ini";

}  // namespace

// Fills m[0] to m[22], so m needs room for 23 values. The positions are the measure indexes used
// by the column file, the name table and the formatter; moving one changes what a saved column
// choice shows. The counts are copied to doubles first, which keeps the divisions below from being
// integer ones.
void CalcOptimizeMeasures(const STRATEGY_REPORT_BLOCK& r, double dDayCount, double* m) {
  const double N = r.TotalTrades, W = r.NumWinTrades, L = r.NumLosTrades;
  m[0] = r.NetProfit;
  m[1] = r.GrossProfit;
  m[2] = r.GrossLoss;
  // Scales the profit to a year of 365 days: 500 earned over 73 days gives 2500.
  m[3] = dDayCount == 0.0 ? 0.0 : r.NetProfit * 365 / dDayCount;
  m[4] = N;
  m[5] = W;
  m[6] = L;
  m[7] = W == 0.0 || N == 0.0 ? 0.0 : W / N * 100;
  m[8] = Ratio(r.NetProfit, N);
  // Average win over average loss: 900 from 3 wins and -400 from 4 losses give 300 / 100 = 3. A
  // zero in any of the four inputs gives 0.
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
  // Reads m[21], so it must follow it. A drawdown of -200 and a first price of 800 make 1000
  // there, and a net profit of 250 then gives 25 percent.
  m[21] = std::fabs(r.MaxIDDrawDown) + r.FirstEntryPrice;
  m[22] = Ratio(r.NetProfit, m[21]) * 100;
}

std::vector<int> DefaultOptimizeColumns() { return {0, 3, 9, 18, 20, 22}; }

// The file holds a 32-bit count and then that many 32-bit indexes, low byte first. A missing,
// unreadable or too short file, or a count that does not fit, gives the default columns, while a
// count of 0 gives an empty list.
std::vector<int> ReadOptimizeColumns(const char* pszPath) {
  std::string bytes;
  CFile file;
  if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite)) return DefaultOptimizeColumns();
  try {
    const ULONGLONG length = file.GetLength();
    // A larger file leaves bytes empty, which the size test further down turns into the defaults.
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
  // Dividing the size instead of multiplying the count avoids overflow. A file of 12 bytes has
  // room for (12 - 4) / 4 = 2 indexes; more bytes than the count needs are ignored.
  if (count < 0 || static_cast<size_t>(count) > (bytes.size() - 4) / 4) return DefaultOptimizeColumns();
  // Flags put the columns in measure order and remove duplicates and unknown indexes: 5, 3, 3, 40
  // becomes 3, 5.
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

// Writes the layout ReadOptimizeColumns expects. The indexes are not checked here; the reader
// drops those out of range.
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
  // The marker is tested before anything else, since it would otherwise be formatted as an
  // ordinary number. Zero comes next, so it is a black 0 without decimals whatever the measure.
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
    // Counts and average bar numbers lose their fraction instead of being rounded: 12.7 bars show
    // as 12.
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
  // %f writes six decimals, so 0.250000 becomes 0.25 and 100.000000 becomes 100. Zeros are trimmed
  // before the point, which stops the first trim from eating into the whole part; without a point
  // nothing is trimmed.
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
  // Without bit 2 the larger value comes first: 5 against 3 gives -1. With it the operands change
  // places and the result is 1, so the order is ascending. The swap must follow the null tests, or
  // empty cells would move to the top in one direction.
  if (nFlags & 2) std::swap(a, b);
  return *b < *a ? -1 : *b > *a ? 1 : 0;
}

// Takes dates as yyyymmdd numbers and counts both ends: 20240228 to 20240301 is 3 days. Reversed
// dates give 1, so the result can serve as a divisor.
int CountReportDays(int nFirstDate, int nLastDate) {
  auto days = [](int ymd) {
    return platform::DaysFromCivil(ymd / 10000, static_cast<unsigned>(ymd / 100 % 100), static_cast<unsigned>(ymd % 100));
  };
  const int64_t span = days(nLastDate) - days(nFirstDate) + 1;
  return span < 1 ? 1 : static_cast<int>(span);
}

// ---- Display rows ----------------------------------------------------------------------------

OPTIMIZE_DISPLAY_ROW::~OPTIMIZE_DISPLAY_ROW() {
  // The row owns both arrays. Cell parameters point into the row and its arrays, so they become
  // invalid here.
  delete[] pParams;
  delete[] raw.pValues;
}

int CountOptimizeParameters(const OptimizeResultHeader& header) {
  int count = 0;
  for (INT_PTR i = 0; header.entries && i < header.entries->GetSize(); ++i)
    if (const auto* entry = static_cast<const OptimizeInput*>(header.entries->GetAt(i)); entry && !entry->name.IsEmpty())
      ++count;
  return count;
}

// Appends to rows without clearing it; the new rows are released with FreeOptimizeDisplayRows. A
// kind other than 1 or 2 takes every result.
void BuildOptimizeDisplayRows(const OptimizeResultHeader& header, const CPtrArray& results, int nKind,
                              double dDayCount, CPtrArray& rows) {
  const int p = CountOptimizeParameters(header);
  for (INT_PTR r = 0; r < results.GetSize(); ++r) {
    const auto* result = static_cast<const OptimizeResultRow*>(results.GetAt(r));
    if (result == nullptr || ((nKind == 1 || nKind == 2) && result->RowKind != nKind)) continue;
    auto* row = new OPTIMIZE_DISPLAY_ROW;
    row->nParams = p;
    // The number is fixed at creation and counts accepted rows only, so it still identifies a row
    // after sorting.
    row->nNumber = static_cast<int>(rows.GetSize()) + 1;
    const int stored = std::min(p, result->n);
    if (p > 0) row->pParams = new double[static_cast<size_t>(p)]();
    // Parameters with a negative index are left out and the others close up: indexes 0, -1, 1 with
    // values 10, 20, 30 show 10 and 30, with nShown 2. The raw copy below keeps all three in their
    // places.
    for (int i = 0; i < stored; ++i)
      if (result->indexes[i] >= 0) row->pParams[row->nShown++] = result->values[i];
    row->raw.nCount = stored;
    if (stored > 0) {
      row->raw.pValues = new double[static_cast<size_t>(stored)];
      std::memcpy(row->raw.pValues, result->values, sizeof(double) * static_cast<size_t>(stored));
    }
    STRATEGY_REPORT report;
    std::memcpy(&report, result->report, sizeof report);
    CalcOptimizeMeasures(report.AllTrades, dDayCount, row->dMeasures);
    rows.Add(row);
  }
}

// A grid filled from this list holds the same pointers, so it must be reset or refilled before it
// next fetches a cell.
void FreeOptimizeDisplayRows(CPtrArray& rows) {
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<OPTIMIZE_DISPLAY_ROW*>(rows.GetAt(i));
  rows.RemoveAll();
}

// ---- The grid --------------------------------------------------------------------------------

// The grid's memory of its headings, with the data rows' cells made from the display rows.
class COptimizedResultSource : public CUGMem {
 public:
  explicit COptimizedResultSource(const COptimizedReportGrid* pGrid) : m_pGrid(pGrid) {}
  // The stored cell is read first, so whatever DescribeCell does not set keeps its stored value. A
  // described cell counts as a success even if the memory holds nothing for it.
  int GetCell(int col, LONG row, CUGCell* cell) override {
    const int stored = CUGMem::GetCell(col, row, cell);
    return cell && row >= 0 && m_pGrid->DescribeCell(col, row, cell) ? UG_SUCCESS : stored;
  }

 private:
  const COptimizedReportGrid* m_pGrid;
};


COptimizedReportGrid::COptimizedReportGrid() {
  const CString names = legacykit::LoadResString(kMeasureNames);
  for (int i = 0; i < kOptimizeMeasures; ++i) m_arrMeasureNames.Add(legacykit::ConvertStringTable(names, i));
  m_strUnable = legacykit::LoadResString(kUnableString);
  m_nColWidthCount = static_cast<int>(::GetPrivateProfileInt(kSection, "Count", 2, kSettingsFile));
  // The limit keeps a damaged count in the settings from causing an endless series of reads.
  for (int i = 0; i < m_nColWidthCount && i < 1000; ++i) {
    CString key;
    key.Format("Grid_Col%d", i);
    m_arrColWidths.Add(::GetPrivateProfileInt(kSection, key, 70, kSettingsFile));
  }
  m_pBtnType = new CUGButtonType;
  m_pSource = new COptimizedResultSource(this);
  SetMainMenu(0);
}

COptimizedReportGrid::~COptimizedReportGrid() {
  CString value;
  value.Format("%d", static_cast<int>(m_arrColWidths.GetSize()));
  ::WritePrivateProfileString(kSection, "Count", value, kSettingsFile);
  for (INT_PTR i = 0; i < m_arrColWidths.GetSize(); ++i) {
    CString key;
    key.Format("Grid_Col%d", static_cast<int>(i));
    value.Format("%u", m_arrColWidths[i]);
    ::WritePrivateProfileString(kSection, key, value, kSettingsFile);
  }
  // The window goes first, because the grid was given the cell type and data source in OnSetup and
  // must not outlive them.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pBtnType;
  delete m_pSource;
}

void COptimizedReportGrid::OnSetup() {
  SetMargin(5);
  SetHS_Height(10);
  SetVS_Width(10);
  SetSH_Width(40);
  SetTH_NumberRows(2);
  SetTH_Height(32);
  SetDefRowHeight(16);
  SetUserSizingMode(1);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  if (m_hGridFont) SetDefFont(m_hGridFont);
  SetDefDataSource(AddDataSource(m_pSource));
  m_nBtnTypeID = AddCellType(m_pBtnType);
  m_nArrowBitmaps[0] = AddHeaderMaskBitmap(kSortUpBitmap, -1, -1);
  m_nArrowBitmaps[1] = AddHeaderMaskBitmap(kSortDownBitmap, -1, -1);
  // Comes last because the measure headings need the cell type ID registered above.
  SetupColumns(1);
}

// Reads the column choice from disk again, so a changed choice takes effect here. The rows are
// dropped because their cells no longer match the columns.
void COptimizedReportGrid::SetupColumns(int nParams) {
  m_nParams = std::max(0, nParams);
  m_Selected = ReadOptimizeColumns(OptimizeColumnsPath());
  m_Rows.clear();
  m_pStar = nullptr;
  SetNumberRows(0, FALSE);
  const int cols = m_nParams + static_cast<int>(m_Selected.size());
  SetNumberCols(cols, FALSE);
  const CString headings = legacykit::LoadResString(kHeadingTexts);
  // Joins left by the previous layout are undone before new ones are made over different columns.
  for (int c = 0; c < cols; ++c) UnJoinCells(c, -2);
  if (m_nParams > 0) {
    if (m_nParams > 1) JoinCells(0, -2, m_nParams - 1, -2);
    QuickSetText(0, -2, legacykit::ConvertStringTable(headings, 0));
    QuickSetAlignment(0, -2, kCentred);
  }
  if (cols > m_nParams) {
    // With 2 parameters and 6 measures, columns 0 to 1 share the first group heading and 2 to 7
    // the second. A group of one column is not joined.
    if (cols - 1 > m_nParams) JoinCells(m_nParams, -2, cols - 1, -2);
    QuickSetText(m_nParams, -2, legacykit::ConvertStringTable(headings, 1));
    QuickSetAlignment(m_nParams, -2, kCentred);
  }
  for (int c = 0; c < cols; ++c) {
    if (c >= m_nParams) {
      QuickSetCellType(c, -1, m_nBtnTypeID);
      QuickSetText(c, -1, m_arrMeasureNames[m_Selected[static_cast<size_t>(c - m_nParams)]]);
    } else {
      QuickSetText(c, -1, "");
    }
    QuickSetAlignment(c, -1, kCentred);
    QuickSetBitmap(c, -1, nullptr);
  }
  m_SortState.assign(static_cast<size_t>(cols), 0);
  // Widths are remembered by position, not by measure.
  for (INT_PTR c = 0; c < m_arrColWidths.GetSize() && c < cols; ++c) SetColWidth(static_cast<int>(c), m_arrColWidths[c]);
}

// Keeps the pointers without taking ownership, and neither sorts nor repaints.
void COptimizedReportGrid::FillRows(const CPtrArray& rows) {
  m_Rows.clear();
  m_Rows.reserve(static_cast<size_t>(rows.GetSize()));
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) m_Rows.push_back(static_cast<OPTIMIZE_DISPLAY_ROW*>(rows.GetAt(r)));
  m_pStar = nullptr;
  m_nStarRow = -1;
  if (GetNumberRows() != static_cast<LONG>(m_Rows.size())) SetNumberRows(static_cast<LONG>(m_Rows.size()), FALSE);
}

// Null means an empty cell: a column past the shown parameters, or a measure holding the marker.
// Otherwise the pointer leads into the row itself, so it stays usable as a cell parameter.
const double* COptimizedReportGrid::CellValue(const OPTIMIZE_DISPLAY_ROW& row, int nCol) const {
  if (nCol < 0) return nullptr;
  if (nCol < m_nParams) return nCol < row.nShown ? &row.pParams[nCol] : nullptr;
  const size_t k = static_cast<size_t>(nCol - m_nParams);
  if (k >= m_Selected.size()) return nullptr;
  const double& v = row.dMeasures[m_Selected[k]];
  return v == kOptimizeUnable ? nullptr : &v;
}

bool COptimizedReportGrid::DescribeCell(int nCol, LONG nRow, CUGCell* pCell) const {
  if (nRow < 0 || static_cast<size_t>(nRow) >= m_Rows.size() || nCol < -1) return false;
  OPTIMIZE_DISPLAY_ROW* row = m_Rows[static_cast<size_t>(nRow)];
  if (nCol == -1) {
    CString number;
    number.Format(row == m_pStar ? "*%d" : "%d", row->nNumber);
    pCell->SetText(number);
    // The row heading carries the address of the full parameter set, including values that have no
    // visible column.
    pCell->SetParam(reinterpret_cast<LONG_PTR>(&row->raw));
    pCell->SetAlignment(kCentred);
    return true;
  }
  pCell->SetBackColor(nRow % 2 == 0 ? RGB(255, 255, 255) : kShadedRow);
  pCell->SetAlignment(kRightAligned);
  const double* value = CellValue(*row, nCol);
  pCell->SetParam(reinterpret_cast<LONG_PTR>(value));
  if (nCol < m_nParams) {
    pCell->SetText(value ? OptimizeParameterText(*value) : CString());
    return true;
  }
  const size_t k = static_cast<size_t>(nCol - m_nParams);
  if (k >= m_Selected.size()) return false;
  const int j = m_Selected[k];
  CString text;
  COLORREF colour = 0;
  // Takes the measure from the row, not through value, which is null for the marker while the
  // formatter still has a text for it.
  FormatOptimizeMeasure(*this, j, row->dMeasures[j], &text, &colour);
  pCell->SetText(text);
  pCell->SetTextColor(colour);
  return true;
}

// Finds the sort column by its heading, so the choice survives a change of columns. If the name is
// gone, column 0 and direction 0 are used. The direction belongs to the grid, not the column: a
// toggle reverses the last one even when another column was clicked.
void COptimizedReportGrid::Sort(BOOL bToggle) {
  m_nSortCol = 0;
  bool found = false;
  for (int c = 0; c < GetNumberCols() && !found; ++c) {
    CString heading;
    QuickGetText(c, -1, &heading);
    if (!m_strSortName.IsEmpty() && heading.CompareNoCase(m_strSortName) == 0) {
      m_nSortCol = c;
      found = true;
    }
  }
  if (!found) m_nSortDir = 0;
  if (GetNumberCols() > 0) {
    int& state = m_SortState[static_cast<size_t>(m_nSortCol)];
    state = m_nSortDir;
    if (bToggle) state = state ? 0 : 1;
    m_nSortDir = state;
    const int bitmap = m_nArrowBitmaps[m_nSortDir];
    QuickSetBitmap(m_nSortCol, -1, bitmap >= 0 ? GetBitmap(bitmap) : nullptr);
    // Direction 0 passes bit 2 and sorts ascending; direction 1 sorts descending.
    const int flags = m_nSortDir == 0 ? 2 : 1;
    const int col = m_nSortCol;
    // Rows with equal values keep their previous order, so sorting by one column and then another
    // leaves ties in the first order.
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [this, col, flags](const OPTIMIZE_DISPLAY_ROW* a, const OPTIMIZE_DISPLAY_ROW* b) {
      return CompareOptimizeCells(CellValue(*a, col), CellValue(*b, col), flags) < 0;
    });
  }
  m_nStarRow = -1;
  for (size_t r = 0; r < m_Rows.size(); ++r)
    if (m_Rows[r] == m_pStar) m_nStarRow = static_cast<LONG>(r);
}

void COptimizedReportGrid::ResetGrid() {
  m_Rows.clear();
  m_pStar = nullptr;
  SetNumberRows(0, FALSE);
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBitmap(c, -1, nullptr);
  m_nStarRow = -1;
  SetupColumns(1);
  QuickSetText(0, -1, "");
  if (GetSafeHwnd()) RedrawAll();
}

void COptimizedReportGrid::ClickHeading(int nCol) {
  if (nCol < 0 || nCol >= GetNumberCols()) return;
  // The old arrow must go before Sort, which overwrites m_nSortCol.
  if (nCol != m_nSortCol) QuickSetBitmap(m_nSortCol, -1, nullptr);
  QuickGetText(nCol, -1, &m_strSortName);
  Sort(TRUE);
  if (m_nStarRow >= 0) SetCurrentRow(m_nStarRow);
  if (GetSafeHwnd()) RedrawAll();
}

int COptimizedReportGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR) {
  if (typeId == m_nBtnTypeID && row == -1 && msg == 2) ClickHeading(col);
  return TRUE;
}

void COptimizedReportGrid::OnColSized(int col, int* width) {
  // A column beyond the remembered widths adds no entry, so its new width is not saved.
  if (col >= 0 && col < m_arrColWidths.GetSize() && width) m_arrColWidths[col] = static_cast<UINT>(*width);
}

void COptimizedReportGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (!updn || IsMenuSuppressed()) return;
  CMenu menu;
  if (!LoadGridMenu(menu)) return;
  if (CMenu* popup = menu.GetSubMenu(2)) {
    POINT pt{};
    ::GetCursorPos(&pt);
    CWnd* view = GetParent();
    // The chosen command goes to the parent view; without a parent the menu still opens but the
    // choice is dropped.
    if (const UINT id = TrackGridMenu(popup, pt, view ? view : this); id != 0 && view)
      view->SendMessage(WM_COMMAND, id, 0);
  }
  menu.DestroyMenu();
}

void COptimizedReportGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  // A second double-click on the starred row does nothing, so the same parameters are not applied
  // again.
  if (col == -1 || row < 0 || row == m_nStarRow) return;
  m_nCurRow = row;
  if (auto* view = dynamic_cast<COptimizedReportView*>(GetParent())) view->ApplyRow(row);
  MoveStar(row);
}

void COptimizedReportGrid::MoveStar(LONG nRow) {
  if (nRow < 0 || static_cast<size_t>(nRow) >= m_Rows.size()) return;
  m_pStar = m_Rows[static_cast<size_t>(nRow)];
  m_nStarRow = nRow;
  if (GetSafeHwnd()) RedrawAll();
}

// The parameters are the value pointers set by DescribeCell, so numbers are compared, not their
// texts.
int COptimizedReportGrid::OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) {
  const auto* first = a ? reinterpret_cast<const double*>(a->GetParam()) : nullptr;
  const auto* second = b ? reinterpret_cast<const double*>(b->GetParam()) : nullptr;
  return CompareOptimizeCells(first, second, flags);
}

int COptimizedReportGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  // The grid's ends count one past the last column and row.
  startCol = 0;
  endCol = GetNumberCols();
  // Row -1 includes the column headings but leaves out the group headings in row -2.
  startRow = -1;
  endRow = GetNumberRows();
  return TRUE;
}

// Measures every text first, then writes the lines padded to the widest text of each column. The
// result is appended to strOut, which is not cleared.
void COptimizedReportGrid::GetTextTable(CString& strOut) {
  const int cols = GetNumberCols();
  const LONG rows = GetNumberRows();
  std::vector<int> widths(static_cast<size_t>(cols + 1), 0);
  std::vector<CString> texts(static_cast<size_t>(cols + 1) * static_cast<size_t>(rows + 1));
  // Shifts both positions by one to make room for heading row -1 and heading column -1. With 3
  // columns, column 1 of row 0 is at 1 * 4 + 2 = 6.
  auto at = [cols](int c, LONG r) { return static_cast<size_t>(r + 1) * static_cast<size_t>(cols + 1) + static_cast<size_t>(c + 1); };
  for (LONG r = -1; r < rows; ++r)
    for (int c = -1; c < cols; ++c) {
      CString& text = texts[at(c, r)];
      QuickGetText(c, r, &text);
      widths[static_cast<size_t>(c + 1)] = std::max(widths[static_cast<size_t>(c + 1)], text.GetLength());
    }
  for (LONG r = -1; r < rows; ++r) {
    CString line;
    for (int c = -1; c < cols; ++c) {
      CString cell;
      cell.Format("%*s ", widths[static_cast<size_t>(c + 1)], static_cast<LPCSTR>(texts[at(c, r)]));
      line += cell;
    }
    strOut += line + "\r\n";
  }
}

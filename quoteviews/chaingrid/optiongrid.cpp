// The futures list and option chain grid.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "../datagrid/fields.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/resourcefield.h"
#include "basekit/trimmedfield.h"
#include "gateway/rtregister.h"
#include "quoteviews/chaingrid.h"

using quoteviews::CopyPadded;

namespace {

constexpr UINT kFuturesTitles = 60005;  // first line: the futures view's headings
constexpr UINT kCompactTitles = 63152;
constexpr UINT kFuturesWord = 60798;
constexpr UINT kContinuousWord = 60163;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr int kDropListType = 1;
constexpr int kCall = 0, kPut = 2;

const COLORREF kCallShades[25] = {0xFFFFFF, 0xFCFCFF, 0xFBFBFF, 0xF9F9FF, 0xF7F8FF, 0xF5F6FE, 0xF4F4FE,
                                  0xF2F3FE, 0xEEEFFE, 0xE9EAFE, 0xE5E6FD, 0xE1E2FD, 0xDCDEFD, 0xD8DAFD,
                                  0xCFD2FC, 0xCFD2FC, 0xCBCEFC, 0xC6CAFC, 0xC2C5FB, 0xBEC2FB, 0xB9BDFB,
                                  0xB5B9FB, 0xB1B5FA, 0xACB1FA, 0xA8ADFA};
const COLORREF kPutShades[25] = {0xCEB099, 0xD0B49E, 0xD3B8A3, 0xD5BCA8, 0xD8C0AD, 0xDAC4B3, 0xDDC8B7,
                                 0xDFCCBD, 0xE2D0C2, 0xE4D4C7, 0xE6D7CC, 0xE9DBD1, 0xEBDFD6, 0xEEE3DB,
                                 0xF0E7E0, 0xF3EBE5, 0xF5EFEB, 0xF8F3F0, 0xF9F5F2, 0xFAF6F4, 0xFBF8F6,
                                 0xFCF9F8, 0xFDFBFA, 0xFDFDFC, 0xFFFFFF};

CString Item(const CString& table, int index) {
  CString out;
  AfxExtractSubString(out, table, index, '|');
  return out;
}

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

}  // namespace

const double OPT_NO_VALUE = 2.2250738585072014e-308;

OPT_CELL_DATA::OPT_CELL_DATA(CODE_TABLE* code)
    : pCode(code),
      szOpenInt{},
      szVolume{},
      cSign(0),
      szPrice{},
      dIV(OPT_NO_VALUE),
      dDelta(OPT_NO_VALUE),
      dGamma(OPT_NO_VALUE),
      dTheta(OPT_NO_VALUE),
      dVega(OPT_NO_VALUE),
      nQuoteStamp(0),
      nQuoteSeq(0),
      nGreeksSeq(0),
      nGreeksStamp(0) {}

IMPLEMENT_DYNCREATE(CFuoptOptionGrid, COptionGrid)

CFuoptOptionGrid::CFuoptOptionGrid() { SetJongSelectCol(-1); }

CFuoptOptionGrid::~CFuoptOptionGrid() {
  if (m_GI != nullptr)
    for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
      FreeCellData(kCall, r);
      if (m_nViewKind == OPTGRID_VIEW_CHAIN) FreeCellData(kPut, r);
    }
}

CFuoptOptionGridOwner* CFuoptOptionGrid::Owner() { return dynamic_cast<CFuoptOptionGridOwner*>(GetParent()); }

COLORREF CFuoptOptionGrid::CallShade(int index) { return kCallShades[index < 0 ? 0 : index > 24 ? 24 : index]; }
COLORREF CFuoptOptionGrid::PutShade(int index) { return kPutShades[index < 0 ? 0 : index > 24 ? 24 : index]; }

void CFuoptOptionGrid::OnSetup() {
  // The chain's own set-up; the base's is not run.
  SetShowAlwaysScrollBar(1);
  SetMargin(2);
  SetHS_Height(0);
  SetVS_Width(16);
  SetSH_NumberCols(1);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  SetDefRowHeight(22);
  SetDefFont(const_cast<CFont*>(&Kit().fontNormal));
  SetUserSizingMode(0);
  SetVirtualFill(1);
  SetVirtualLine(1);
  SetNumberRows(0);
  UseHints(1);
  SetPopMenu(1, 1);
  m_nOptionCellType = AddCellType(&m_noneSelectCell);
  m_nNoneSelectIndex = m_nOptionCellType;
}

void CFuoptOptionGrid::SetViewKind(int nKind) {
  m_nViewKind = nKind;
  const bool chain = nKind == OPTGRID_VIEW_CHAIN;
  const int cols = chain ? 3 : 4;
  SetNumberCols(cols);
  SetCurrentCellMode(2);
  SetHighlightRow(chain ? 0 : 1);
  SetVirtualFill(1);
  SetVirtualLine(chain ? 0 : 1);
  SetHoriLine(chain ? 1 : 0);
  QuickSetCellType(1, -1, chain ? kDropListType : 0);
  const COLORREF back = chain ? Kit().clrGridCellBack : Kit().clrGridTitleBack;
  QuickSetBackColor(1, -1, back);
  QuickSetBackColor(2, -1, back);
  if (chain) {
    QuickSetAlignment(2, -1, kRight);
  } else {
    QuickSetTextColor(2, -1, 0x434343);
    QuickSetAlignment(2, -1, kCentre);
  }
  CString table;
  if (m_bCompact)
    table.LoadString(kCompactTitles);
  else if (!chain)
    table = basekit::ResourceStringField(kFuturesTitles, 0, '\n');
  for (int c = 0; c < cols; ++c) QuickSetText(c, -1, Item(table, c));
  m_arrColPercent.RemoveAll();
  for (int c = 0; c < cols; ++c) m_arrColPercent.Add(static_cast<UINT>(10000 / cols));
}

void CFuoptOptionGrid::SetFuturesRow(CODE_TABLE* pCode, LONG row) {
  if (pCode == nullptr) return;
  const CString text = m_bCompact ? TrimmedField(pCode->szName, 21) : TrimmedField(pCode->szCode, 31);
  QuickSetText(0, row, text);
  QuickSetAlignment(0, row, kLeft);
  for (int c = 1; c < GetNumberCols(); ++c) QuickSetAlignment(c, row, kRight);
  FreeCellData(0, row);
  CUGCell cell;
  GetCell(0, row, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(new OPT_CELL_DATA(pCode)));
  SetCell(0, row, &cell);
}

OPT_CELL_DATA* CFuoptOptionGrid::CellData(int col, LONG row) {
  if (col != kCall && (col != kPut || m_nViewKind != OPTGRID_VIEW_CHAIN)) return nullptr;
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return nullptr;
  return reinterpret_cast<OPT_CELL_DATA*>(cell.GetParam());
}

void CFuoptOptionGrid::BeginBatch() {
  if (m_bBatch) return;
  m_bBatch = 1;
  m_nBatchPaintMode = m_GI->m_paintMode;
  m_GI->m_paintMode = 0;
  m_nBatchCol[0] = m_nBatchCol[1] = -1;
  m_nBatchRow[0] = m_nBatchRow[1] = -1;
}

void CFuoptOptionGrid::RedrawBatched(int col, LONG row) {
  if (!m_bBatch) {
    RedrawCell(col, row);
    return;
  }
  if (col < 0 || row < 0) return;
  if (m_nBatchCol[0] < 0) {
    m_nBatchCol[0] = m_nBatchCol[1] = col;
    m_nBatchRow[0] = m_nBatchRow[1] = row;
    return;
  }
  m_nBatchCol[0] = std::min(m_nBatchCol[0], col);
  m_nBatchCol[1] = std::max(m_nBatchCol[1], col);
  m_nBatchRow[0] = std::min(m_nBatchRow[0], row);
  m_nBatchRow[1] = std::max(m_nBatchRow[1], row);
}

// One pass over the range the batch wrote: every pass copies the whole grid to the screen.
void CFuoptOptionGrid::EndBatch() {
  if (!m_bBatch) return;
  m_bBatch = 0;
  m_GI->m_paintMode = m_nBatchPaintMode;
  if (m_nBatchCol[0] >= 0) RedrawRange(m_nBatchCol[0], m_nBatchRow[0], m_nBatchCol[1], m_nBatchRow[1]);
}

void CFuoptOptionGrid::FreeCellData(int col, LONG row) {
  if (row < 0 || row >= GetNumberRows() || col >= GetNumberCols()) return;
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return;
  delete reinterpret_cast<OPT_CELL_DATA*>(cell.GetParam());
  cell.SetParam(0);
  SetCell(col, row, &cell);
}

LONG CFuoptOptionGrid::FindCodeRow(CODE_TABLE* pCode) {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const OPT_CELL_DATA* call = CellData(kCall, r);
    if (call == nullptr) continue;
    if (call->pCode == pCode) return r;
    const OPT_CELL_DATA* put = CellData(kPut, r);
    if (put != nullptr && put->pCode == pCode) return r;
  }
  return -1;
}

// ---- Writers --------------------------------------------------------------------------

void CFuoptOptionGrid::WritePriceCell(int col, LONG row, const char* lpszText, int nLength, char cSign,
                                      int bDashForZero, int bSetMark) {
  CString text = lpszText != nullptr && nLength > 0 ? CString(lpszText, static_cast<int>(::strnlen(lpszText, nLength)))
                                                    : CString();
  text.Trim();
  if (text.IsEmpty() || text[0] == 'F' || text[0] == 'i' || text[0] == 'n' ||
      (bDashForZero && std::atof(ReConvComma(text)) == 0.0)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, Kit().clrTextSteady);
    return;
  }
  QuickSetText(col, row, ConvComma(const_cast<LPSTR>(lpszText), nLength, 0));
  const COLORREF colour = cSign == '1' || cSign == '2'   ? Kit().clrTextUp
                          : cSign == '4' || cSign == '5' ? Kit().clrTextDown
                                                         : Kit().clrTextSteady;
  QuickSetTextColor(col, row, colour);
  if (bSetMark) DungrakMarkSetting(col, static_cast<int>(row), cSign);
}

void CFuoptOptionGrid::WriteValueCell(int col, LONG row, double dValue, int nDecimals) {
  QuickSetTextColor(col, row, Kit().clrTextSteady);
  if (dValue == OPT_NO_VALUE || std::isnan(dValue) || std::isinf(dValue))
    QuickSetText(col, row, "-");
  else
    QuickSetText(col, row, ConvertDoubleToString(dValue, nDecimals, 1));
}

void CFuoptOptionGrid::DrawValueKind(int nKind, LONG row, int col) {
  if (nKind < 0 || nKind > 7) return;
  auto drawCell = [&](int c, LONG r) {
    OPT_CELL_DATA* d = CellData(c, r);
    if (d == nullptr) return;
    switch (nKind) {
      case 0: WritePriceCell(c, r, d->szPrice, 16, d->cSign, 0, 1); break;
      case 1: WritePriceCell(c, r, d->szVolume, 10, 0, 0, 0); break;
      case 2: WritePriceCell(c, r, d->szOpenInt, 10, 0, 0, 0); break;
      case 3: WriteValueCell(c, r, d->dIV, 2); break;
      case 4: WriteValueCell(c, r, d->dDelta, 4); break;
      case 5: WriteValueCell(c, r, d->dGamma, 4); break;
      case 6: WriteValueCell(c, r, d->dTheta, 4); break;
      default: WriteValueCell(c, r, d->dVega, 4); break;
    }
  };
  auto drawRow = [&](LONG r) {
    if (col == -1 || col == kCall) drawCell(kCall, r);
    if ((col == -1 || col == kPut) && m_nViewKind == OPTGRID_VIEW_CHAIN) drawCell(kPut, r);
  };
  if (row == -1) {
    EnableUpdate(0);
    for (LONG r = 1; r < GetNumberRows(); ++r) drawRow(r);
    EnableUpdate(1);
    Invalidate();
  } else if (row > 0) {
    drawRow(row);
    RedrawBatched(col < 0 ? kCall : col, row);
    if (col < 0) RedrawBatched(kPut, row);
  }
}

// ---- Month choice ---------------------------------------------------------------------

void CFuoptOptionGrid::SetUnderlyingMonths(CPtrArray* pRecords, const char* lpszSelectedCode) {
  m_pMonthList = pRecords;
  if (pRecords == nullptr) {
    QuickSetText(0, -1, "");
    QuickSetLabelText(1, -1, "");
    QuickSetText(1, -1, "");
    QuickSetText(2, -1, "");
    return;
  }
  QuickSetText(1, -1, "");
  QuickSetText(2, -1, "");
  CString items;
  CODE_TABLE* selected = nullptr;
  CString selectedEntry;
  for (INT_PTR i = 0; i < pRecords->GetSize(); ++i) {
    auto* rec = static_cast<CODE_TABLE*>(pRecords->GetAt(i));
    if (rec == nullptr) continue;
    CString entry;
    if (rec->cCodeKind == '1') {
      CString word;
      word.LoadString(kFuturesWord);
      QuickSetText(0, -1, Item(word, 1));
      word.LoadString(kContinuousWord);
      entry = Item(word, 1);
    } else {
      entry = CCodeTableMan::GetDisplayOptionMonth(rec, 0);
    }
    entry += "\n";
    if (lpszSelectedCode != nullptr && std::strncmp(rec->szCode, lpszSelectedCode, 31) == 0) {
      selected = rec;
      selectedEntry = entry;
    }
    items += entry;
  }
  if (selected != nullptr) QuickSetText(1, -1, selectedEntry);
  if (GetParent() != nullptr)
    if (CFuoptOptionGridOwner* owner = Owner()) owner->ReqUnderlying(selected);
  QuickSetLabelText(1, -1, items);
}

int CFuoptOptionGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  const int result = COptionGrid::OnCellTypeNotify(typeId, col, row, msg, param);
  if (msg == UGCT_DROPLISTSELECT && m_pMonthList != nullptr && param != 0) {
    CString chosen = *reinterpret_cast<CString*>(param);
    chosen.TrimRight("\n");
    CString word;
    word.LoadString(kContinuousWord);
    const bool continuous = chosen == Item(word, 1);
    for (INT_PTR i = 0; i < m_pMonthList->GetSize(); ++i) {
      auto* rec = static_cast<CODE_TABLE*>(m_pMonthList->GetAt(i));
      if (rec == nullptr) continue;
      if (continuous) {
        if (rec->cCodeKind == '1')
          if (CFuoptOptionGridOwner* owner = Owner()) owner->ReqUnderlying(rec);
        break;
      }
      if (CCodeTableMan::GetDisplayOptionMonth(rec, 0) == chosen) {
        if (CFuoptOptionGridOwner* owner = Owner()) owner->ReqUnderlying(rec);
        break;
      }
    }
  }
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return result;
}

// ---- Clicks and hints -----------------------------------------------------------------

void CFuoptOptionGrid::OnLClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || row < 0 || GetParent() == nullptr) return;
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN;
  if (chain && col == 1) return;  // the strike
  const WPARAM side = chain && col == kPut ? 2 : 0;
  GetParent()->SendMessage(WM_QV_OPTGRID_CLICK, side, static_cast<LPARAM>(row));
}

void CFuoptOptionGrid::OnTH_LClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (updn && col == kPut && row == -1 && m_nViewKind == OPTGRID_VIEW_CHAIN && GetParent() != nullptr)
    GetParent()->SendMessage(WM_QV_OPTGRID_CLICK, 2, static_cast<LPARAM>(-1));
}

int CFuoptOptionGrid::OnHint(int col, LONG row, int section, CString* text) {
  if (text != nullptr) *text = section == 1 ? CString(QuickGetText(col, row)) : CString();
  return 1;
}

// ---- Shading and registration ---------------------------------------------------------

void CFuoptOptionGrid::ShadeStrikeRows() {
  if (m_nViewKind != OPTGRID_VIEW_CHAIN) return;
  const LONG n = GetNumberRows();
  for (LONG r = 1; r < n; ++r) {
    const int call = static_cast<int>(r - 1 < 24 ? r - 1 : 24);
    QuickSetBackColor(kCall, r, kCallShades[call]);
    QuickSetBackColor(kPut, r, n <= 25 ? kPutShades[25 - n + r] : kPutShades[call]);
  }
}

int CFuoptOptionGrid::SetGridAutoUpdate(int bOn) {
  const LONG n = GetNumberRows();
  if (n <= 0) return 0;
  std::vector<AUTOUPDATE_SETINFO> entries;
  auto add = [&](const OPT_CELL_DATA* d) {
    if (d == nullptr || d->pCode == nullptr) return;
    entries.push_back(quoteviews::RegistrationEntry(d->pCode, AUTOUPDATE_BIT_TICK));
  };
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN;
  for (LONG r = chain ? 1 : 0; r < n; ++r) {
    add(CellData(kCall, r));
    if (chain) add(CellData(kPut, r));
  }
  AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, static_cast<int>(entries.size()), entries.data()};
  if (CFuoptOptionGridOwner* owner = Owner()) owner->SendUpdateData(&request);
  return 1;
}

// ---- Cells ----------------------------------------------------------------------------

CODE_TABLE* CFuoptOptionGrid::GetFullCode(int col, LONG row, CString& strCode) {
  strCode.Empty();
  const int at = m_nViewKind == OPTGRID_VIEW_CHAIN ? (col == kPut ? kPut : kCall) : kCall;
  const OPT_CELL_DATA* d = CellData(at, row);
  if (d == nullptr || d->pCode == nullptr) return nullptr;
  strCode = TrimmedField(d->pCode->szCode, 31);
  return d->pCode;
}

void CFuoptOptionGrid::ResetGridCell() {
  EnableUpdate(0);
  DeleteDetailData();
  CUGDataSource* source = m_GI->m_defDataSource;
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    FreeCellData(kCall, r);
    if (m_nViewKind == OPTGRID_VIEW_CHAIN) FreeCellData(kPut, r);
    for (int c = GetNumberCols() - 1; c >= 0; --c) {
      QuickSetText(c, r, "");
      QuickSetBitmap(c, r, nullptr);
    }
    if (source != nullptr) source->DeleteRow(r);
  }
  DeleteAllBitmap();
  SetNumberRows(0);
  EnableUpdate(1);
  RedrawAll();
}

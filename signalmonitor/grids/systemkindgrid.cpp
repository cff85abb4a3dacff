// The strategy list: one row per strategy of the order manager, its header of two rows with
// sorting buttons, clicks that ask the strategy's chart to act, and the ready-signal pop-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "grids/gridsteps.h"
#include "signalmonitor/grids.h"
#include "signalmonitor/panes.h"
#include "stratengine/ifsystemchart.h"
#include "stratengine/signals.h"
#include "stratengine/strategy.h"
#include "symboltable/symboltable.h"

namespace {
constexpr UINT kHeaderTexts = 8019;
constexpr int kColumns = 17;
constexpr UINT kModes = 8020;
constexpr UINT kSeveral = 8021;
constexpr UINT kNoPosition = 8022;
constexpr UINT kStartModes = 8023;
constexpr UINT kNotUsed = 8024;
constexpr UINT kSeconds = 8025;
constexpr UINT kBuy = 61121;
constexpr UINT kSell = 61119;
constexpr UINT kExcelText = 60409;
constexpr UINT kDownArrow = 9007;
constexpr UINT kUpArrow = 9054;
constexpr COLORREF kModeColours[3] = {0x7F7F7F, 0xCC9933, 0x6666FF};
constexpr int kDefaultWidths[kColumns] = {30, 15, 100, 80, 100, 40, 70, 50, 70, 70, 80, 80, 50, 50, 80, 50, 80};
constexpr short kCentred = UG_ALIGNCENTER | UG_ALIGNVCENTER;

// The row's cells from column 2 on, buttons apart, take the back colour.
void TintRow(CSystemKindGrid& grid, LONG nRow, COLORREF back) {
  for (int p = 2; p < grid.GetNumberCols(); ++p) {
    CUGCell cell;
    grid.GetCell(p, nRow, &cell);
    if (cell.GetCellType() == grid.m_nButtonType) continue;
    cell.SetBackColor(back);
    grid.SetCell(p, nRow, &cell);
  }
}

CString Seconds(int n) {
  CString text;
  text.Format(monitortext::Resource(kSeconds), n);
  return text;
}

// The cells of a timed modify step of the strategy's block: its seconds ("-" when the step is
// off) and its price kind (not used when off); "-" without a block.
using ModifyStep = int32_t S_ORDER_SETTING_EX::*;

CString StepSeconds(const TRADE_EXTEND_INFO* pBlock, ModifyStep on, ModifyStep seconds) {
  return pBlock && pBlock->Setting.*on ? Seconds(pBlock->Setting.*seconds) : CString("-");
}

CString StepPriceKind(const TRADE_EXTEND_INFO* pBlock, ModifyStep on, ModifyStep kind) {
  if (!pBlock) return "-";
  return pBlock->Setting.*on ? monitortext::ModifyPriceKind(pBlock->Setting.*kind) : monitortext::Resource(kNotUsed);
}
}  // namespace

BEGIN_MESSAGE_MAP(CSystemKindGrid, CTablekitCtrl2)
  ON_COMMAND(kCmdViewChart, &CSystemKindGrid::OnViewChart)
  ON_COMMAND(kCmdPerformanceReport, &CSystemKindGrid::OnPerformanceReport)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CSystemKindGrid::OnSendExcelCmd)
  ON_COMMAND_RANGE(kCmdForwardFirst, kCmdForwardLast, &CSystemKindGrid::OnForward)
END_MESSAGE_MAP()

CSystemKindGrid::CSystemKindGrid() { SetJongSelectCol(4); }

CSystemKindGrid::~CSystemKindGrid() {
  if (m_pPopup && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
}

CSignalInfoWnd* CSystemKindGrid::Pane() const { return dynamic_cast<CSignalInfoWnd*>(GetParent()); }

int CSystemKindGrid::ColumnId(int nPos) const {
  if (nPos < 0 || nPos >= m_arrColumns.GetSize()) return -1;
  return static_cast<TIV_GRID_COLUMN*>(m_arrColumns[nPos])->nItemId;
}

void CSystemKindGrid::OnSetup() {
  m_nButtonType = AddCellType(&m_Button);
  OnInitGridCtrl2("SystemKindGrid_V2", kHeaderTexts, kColumns);
  SetDefRowHeight(22);
  SetMargin(2);
  SetSH_Width(0);
  CTablekitCtrl2::OnSetup();
  LockColumns(2);
  AddHeaderMaskBitmap(kDownArrow, 0, 0);
  AddHeaderMaskBitmap(kUpArrow, 0, 0);
}

void CSystemKindGrid::DefaultHeaderSize(unsigned count) {
  delete[] m_pDefaultColumns;
  m_pDefaultColumns = new TIV_GRID_COLUMN[count];
  for (unsigned i = 0; i < count; ++i)
    m_pDefaultColumns[i] = TIV_GRID_COLUMN{static_cast<int>(i), i < kColumns ? kDefaultWidths[i] : 80};
}

void CSystemKindGrid::HeaderSetting() {
  const int nCount = static_cast<int>(m_arrColumns.GetSize());
  SetNumberCols(nCount, FALSE);
  SetTH_NumberRows(2);
  SetTH_Height(44);
  SetTH_RowHeight(-1, 22);
  SetTH_RowHeight(-2, 22);
  SetHighlightColnRow(2, nCount - 1);
  auto join = [&](int nFrom, LONG nTopRow, int nTo, LONG nBottomRow) {
    if (nTo < nCount) JoinCells(nFrom, nTopRow, nTo, nBottomRow);
  };
  join(0, -2, 1, -1);
  for (int p = 2; p <= 9; ++p) join(p, -2, p, -1);
  join(12, -2, 12, -1);
  join(10, -2, 11, -2);
  join(13, -2, 16, -2);
  for (int p = 0; p < nCount; ++p) {
    const int id = ColumnId(p);
    const CString own = ConvertStringTable(m_strItemNames, id);
    if (id <= 9 || id == 12) {
      QuickSetText(p, -2, own);
      QuickSetCellType(p, -2, m_nButtonType);
      QuickSetCellType(p, -1, m_nButtonType);
    } else if (id == 10 || id == 13) {
      QuickSetText(p, -2, ConvertStringTable(m_strItemNames, id == 10 ? 17 : 18));
      QuickSetText(p, -1, own);
    } else {
      QuickSetText(p, -1, own);
    }
    QuickSetAlignment(p, -1, kCentred);
    int nWidth = static_cast<TIV_GRID_COLUMN*>(m_arrColumns[p])->nWidth;
    if (nWidth == -1) nWidth = DefaultWidth(id);
    SetColWidth(p, nWidth);
  }
  AdjustComponentSizes();
}

void CSystemKindGrid::UpdateHeaderData() {
  if (CSignalInfoWnd* pPane = Pane()) pPane->FillStrategyList(FALSE);
}

SYSTEM_MONITOR_INFO* CSystemKindGrid::RowStrategy(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  return reinterpret_cast<SYSTEM_MONITOR_INFO*>(GetParamPoint(0, nRow));
}

LONG CSystemKindGrid::FindRow(HWND hChart) {
  for (LONG r = 0; r < GetNumberRows(); ++r)
    if (reinterpret_cast<HWND>(GetParamPoint(1, r)) == hChart) return r;
  return -1;
}

int CSystemKindGrid::FillStrategyRow(LONG nRow, SYSTEM_MONITOR_INFO* pInfo, BOOL bRecount) {
  if (!pInfo) return -1;
  if (nRow == -1) nRow = FindRow(pInfo->Window);
  if (nRow < 0 || nRow >= GetNumberRows()) return -1;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pInfo));
  SetCell(0, nRow, &cell);
  GetCell(1, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pInfo->Window));
  SetCell(1, nRow, &cell);

  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  const auto* pBlock = static_cast<const TRADE_EXTEND_INFO*>(pInfo->ExtInfo);
  const COLORREF band = MonitorBandColor(*this, nRow, m_nVirtualInit != 0, RGB(255, 255, 255));
  for (int p = 0; p < GetNumberCols(); ++p) {
    const int id = ColumnId(p);
    QuickSetHTextColor(p, nRow, RGB(0, 0, 0));
    QuickSetAlignment(p, nRow, kCentred);
    QuickSetCellType(p, nRow, 0);
    CString text;
    switch (id) {
      case 0:
        if (pInfo->Excute >= 0 && pInfo->Excute <= 2) {
          text = monitortext::Piece(kModes, pInfo->Excute + 1);
          QuickSetBackColor(p, nRow, kModeColours[pInfo->Excute]);
        }
        QuickSetTextColor(p, nRow, RGB(255, 255, 255));
        QuickSetCellType(p, nRow, m_nButtonType);
        break;
      case 1:
        text = "X";
        QuickSetBackColor(p, nRow, 0xE6E6E6);
        QuickSetCellType(p, nRow, m_nButtonType);
        break;
      case 2: text = pInfo->StrategyName; break;
      case 3: text = pInfo->AccountNumber.IsEmpty() ? CString("-") : pInfo->AccountNumber; break;
      case 4: text = pInfo->SymbolName; break;
      case 5: text = pInfo->PeriodText; break;
      case 6:
        if (pInfo->OpenContracts >= 1) {
          text = monitortext::Resource(kBuy);
          QuickSetTextColor(p, nRow, kit.clrTextUp);
        } else if (pInfo->OpenContracts < 0) {
          text = monitortext::Resource(kSell);
          QuickSetTextColor(p, nRow, kit.clrTextDown);
        } else {
          text = monitortext::Resource(kNoPosition);
          QuickSetTextColor(p, nRow, kit.clrTextSteady);
        }
        break;
      case 7:
        if (pInfo->MultiAccount) text = monitortext::Piece(kSeveral, 1);
        else text.Format("%d", pInfo->OpenContracts);
        break;
      case 8:
        if (pInfo->Sequences && pInfo->Sequences->GetSize() > 0) {
          const auto* pFirst = static_cast<const SEQUENCE_SIGNAL*>((*pInfo->Sequences)[0]);
          text = monitortext::OrderKind(pFirst->OrderKind) + " >>";
          QuickSetTextColor(p, nRow, RGB(255, 255, 255));
          QuickSetBackColor(p, nRow, 0x7F7F7F);
          QuickSetCellType(p, nRow, m_nButtonType);
        } else {
          text = "-";
          QuickSetTextColor(p, nRow, RGB(0, 0, 0));
          QuickSetBackColor(p, nRow, band);
        }
        break;
      case 9: text = monitortext::Piece(kStartModes, pInfo->Start); break;
      case 10: text = monitortext::EntryPriceKind(pInfo->EnterPrice); break;
      case 11: text = monitortext::EntryPriceKind(pInfo->ExitPrice); break;
      case 12:
        if (!pBlock) text = "-";
        else text = pBlock->Setting.DelayEntry ? Seconds(pBlock->Setting.DelaySeconds) : monitortext::Resource(kNotUsed);
        break;
      case 13:
        text = StepSeconds(pBlock, &S_ORDER_SETTING_EX::FirstModify, &S_ORDER_SETTING_EX::FirstSeconds);
        break;
      case 14:
        text = StepPriceKind(pBlock, &S_ORDER_SETTING_EX::FirstModify, &S_ORDER_SETTING_EX::FirstPriceKind);
        break;
      case 15:
        text = StepSeconds(pBlock, &S_ORDER_SETTING_EX::SecondModify, &S_ORDER_SETTING_EX::SecondSeconds);
        break;
      case 16:
        text = StepPriceKind(pBlock, &S_ORDER_SETTING_EX::SecondModify, &S_ORDER_SETTING_EX::SecondPriceKind);
        break;
      default: break;
    }
    QuickSetText(p, nRow, text);
  }
  RedrawRow(nRow);
  if (bRecount) RecountTotals();
  return static_cast<int>(nRow);
}

void CSystemKindGrid::DeleteStrategyRow(SYSTEM_MONITOR_INFO* pInfo) {
  if (!pInfo) return;
  const LONG nRow = FindRow(pInfo->Window);
  if (nRow >= 0) DeleteRow(nRow);
  RecolourBands();
  RedrawAll();
  RecountTotals();
}

void CSystemKindGrid::RecolourBands() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = MonitorBandColor(*this, r, m_nVirtualInit != 0, RGB(255, 255, 255));
    TintRow(*this, r, back);
  }
}

void CSystemKindGrid::ResetAutoSelectBar() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = (r % 2 == 1 && GetVirtualFill()) ? GetVirtualFillColor() : RGB(255, 255, 255);
    TintRow(*this, r, back);
    RedrawRow(r);
  }
}

void CSystemKindGrid::HighlightRow(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  TintRow(*this, nRow, kChangedRowBack);
  RedrawRow(nRow);
  SetListUpdateTimer(1000);
}

void CSystemKindGrid::RecountTotals() {
  int nLong = 0, nShort = 0;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    CString text;
    QuickGetText(7, r, &text);
    const int n = std::atoi(text);
    if (n >= 0) nLong += n;
    else nShort += n;
  }
  if (CSignalInfoWnd* pPane = Pane()) pPane->SetPositionTotals(nLong, nShort);
}

int CSystemKindGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (typeId == m_nButtonType && msg == UGCT_BUTTONCLICK && row < 0) {
    SortColumn(col);
    return TRUE;
  }
  return CTablekitCtrl2::OnCellTypeNotify(typeId, col, row, msg, param);
}

void CSystemKindGrid::SortColumn(int nPos) {
  if (nPos < 0 || nPos >= kColumns || nPos >= GetNumberCols()) return;
  auto mark = [&](int nCol, int nIndex) {
    CBitmap* pBitmap = nullptr;
    if (nIndex < 2 && m_arrHeaderMaskBitmaps.GetSize() >= 2)
      pBitmap = GetBitmap(static_cast<int>(m_arrHeaderMaskBitmaps[nIndex == 0 ? 1 : 0]));
    QuickSetBitmap(nCol, -2, pBitmap);
  };
  if (m_nSortedCol >= 0) mark(m_nSortedCol, 2);
  m_nSortDir[nPos] = m_nSortDir[nPos] ? 0 : 1;
  m_nSortedCol = nPos;
  mark(nPos, m_nSortDir[nPos] == 1 ? 0 : 1);
  SortBy(nPos, m_nSortDir[nPos] == 1 ? UG_SORT_ASCENDING : UG_SORT_DESCENDING);
  RecolourBands();
  RedrawAll();
}

int CSystemKindGrid::OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  if (flags & UG_SORT_DESCENDING) std::swap(a, b);
  const char* x = a->GetText() ? a->GetText() : "";
  const char* y = b->GetText() ? b->GetText() : "";
  if (ColumnId(m_nSortedCol) == 7) {
    auto negated = [](const char* s) {
      const char* minus = std::strchr(s, '-');
      const long v = std::labs(std::atol(minus ? minus + 1 : s));
      return minus ? v : -v;
    };
    const long nx = negated(x), ny = negated(y);
    return nx > ny ? 1 : (nx < ny ? -1 : 0);
  }
  return ::lstrcmpiA(x, y);
}

void CSystemKindGrid::AskChart(LONG nRow, int nAction) {
  SYSTEM_MONITOR_INFO* pInfo = RowStrategy(nRow);
  if (!pInfo || !pInfo->Host) return;
  static_cast<CIFSystemChart*>(pInfo->Host)->TivPostChartNotice(nAction, static_cast<int>(
      reinterpret_cast<INT_PTR>(pInfo->Window)));
}

void CSystemKindGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl2::OnLClicked(col, row, updn, rect, point, processed);
  if (updn || row < 0 || row >= GetNumberRows()) return;
  const int id = ColumnId(col);
  if (id == 0 || id == 1) AskChart(row, id);
  else if (id == 8) OpenReadySignals(col, row);
}

void CSystemKindGrid::OpenReadySignals(int col, LONG row) {
  SYSTEM_MONITOR_INFO* pInfo = RowStrategy(row);
  if (!pInfo || !pInfo->Sequences || pInfo->Sequences->GetSize() == 0 || m_pPopup) return;
  RECT cell{};
  GetCellRect(col, row, &cell);
  CPoint pt(cell.right, cell.top + 2 * m_GI->m_defRowHeight);
  // The cell rectangle is in the grid area's coordinates.
  if (m_CUGGrid && ::IsWindow(m_CUGGrid->GetSafeHwnd())) m_CUGGrid->ClientToScreen(&pt);
  else ClientToScreen(&pt);
  auto* pPopup = new CSigDetailWnd(&m_pPopup);
  if (!pPopup->Open(this, pt, pInfo->Sequences)) delete pPopup;
}

void CSystemKindGrid::OnRClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || col < 0 || col >= GetNumberCols()) return;
  m_nRClickedRow = -1;
  CMenu menu;
  if (!LoadGridMenu(menu)) return;
  CMenu* pPopup = menu.GetSubMenu(3);
  if (!pPopup) return;
  pPopup->AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, monitortext::Piece(kExcelText, 1));
  if (row >= 0 && row < GetNumberRows()) {
    m_nRClickedRow = row;
  } else {
    pPopup->EnableMenuItem(kCmdViewChart, MF_BYCOMMAND | MF_GRAYED);
    pPopup->EnableMenuItem(kCmdPerformanceReport, MF_BYCOMMAND | MF_GRAYED);
    pPopup->EnableMenuItem(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND | MF_GRAYED);
  }
  POINT pt{};
  ::GetCursorPos(&pt);
  const UINT nID = TrackGridMenu(pPopup, pt, this);
  if (nID) SendMessage(WM_COMMAND, nID);
  menu.DestroyMenu();
}

void CSystemKindGrid::OnViewChart() {
  if (GetNumberRows() > 0) AskChart(m_nRClickedRow >= 0 ? m_nRClickedRow : GetCurrentRow(), 2);
}

void CSystemKindGrid::OnPerformanceReport() {
  if (GetNumberRows() > 0) AskChart(m_nRClickedRow >= 0 ? m_nRClickedRow : GetCurrentRow(), 3);
}

void CSystemKindGrid::OnSendExcelCmd() { SendExcelData(); }

void CSystemKindGrid::OnForward(UINT nID) { gridsteps::Forward(this, nID); }

int CSystemKindGrid::FillLinkInfo(void* pLinkInfo) {
  const LONG nRow = m_nRClickedRow;
  m_nRClickedRow = -1;
  SYSTEM_MONITOR_INFO* pInfo = RowStrategy(nRow);
  if (!pInfo) return 0;
  // The account without its dashes, when the strategy has one.
  CString account = pInfo->AccountNumber;
  account.Remove('-');
  monitortext::PutLinkSymbolAndAccount(pLinkInfo, pInfo->Code, pInfo->AccountNumber.IsEmpty() ? nullptr : &account);
  return 1;
}

int CSystemKindGrid::IsLClickEvent(int col, LONG) { return ColumnId(col) == 4; }

CODE_TABLE* CSystemKindGrid::GetFullCode(int col, LONG row, CString& code) {
  if (col != 4) return nullptr;
  SYSTEM_MONITOR_INFO* pInfo = RowStrategy(row);
  if (!pInfo) return nullptr;
  CString symbol, exchange;
  SeparateJongExchangeCode(pInfo->Code, symbol, exchange, 1);
  CODE_TABLE* pTable = CCodeTableMan::GetCodeRecord(symbol, exchange);
  if (pTable) code = FieldText(pTable->szCode, sizeof pTable->szCode, FieldTrim::TrailingSpaces);
  return pTable;
}

int CSystemKindGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  gridsteps::ExcelRange(*this, -2, startCol, endCol, startRow, endRow);
  return 1;
}

// The signal list: the signals of the run behind the pane's filter, newest on top.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "signalmonitor/grids.h"
#include "signalmonitor/panes.h"
#include "symboltable/symboltable.h"

namespace {
constexpr UINT kHeaderTexts = 8409;
constexpr int kColumns = 10;
constexpr UINT kSeveral = 8021;
constexpr int kDefaultWidths[kColumns] = {150, 80, 80, 80, 80, 100, 50, 150, 150, 80};
constexpr short kCentred = UG_ALIGNCENTER | UG_ALIGNVCENTER;
}  // namespace

CSystemSignalGrid::CSystemSignalGrid() { SetJongSelectCol(0); }

CSignalInfoWnd* CSystemSignalGrid::Pane() const { return dynamic_cast<CSignalInfoWnd*>(GetParent()); }

void CSystemSignalGrid::OnSetup() {
  OnInitGridCtrl2("SystemSignalGrid_V2", kHeaderTexts, kColumns);
  SetDefRowHeight(22);
  SetTH_Height(22);
  SetMargin(2);
  SetSH_Width(0);
  CTablekitCtrl2::OnSetup();
  LockColumns(1);
}

void CSystemSignalGrid::DefaultHeaderSize(unsigned count) {
  delete[] m_pDefaultColumns;
  m_pDefaultColumns = new TIV_GRID_COLUMN[count];
  for (unsigned i = 0; i < count; ++i)
    m_pDefaultColumns[i] = TIV_GRID_COLUMN{static_cast<int>(i), i < kColumns ? kDefaultWidths[i] : 80};
}

void CSystemSignalGrid::UpdateHeaderData() {
  if (CSystemMonitor* pScreen = FindSystemMonitor(this)) pScreen->SetSystemSignalInfo(kReloadSignals);
}

bool CSystemSignalGrid::PassesFilter(const RISE_SIGNAL_INFO& record) const {
  CSignalInfoWnd* pPane = Pane();
  const SIGNAL_FILTER filter = pPane ? pPane->GetSignalFilter() : SIGNAL_FILTER{};
  switch (filter.nApplyKind) {
    case 0: break;
    case 1:
      if (!filter.strDisplay.IsEmpty()) {
        CString label = monitortext::Field(record.SymbolName, sizeof record.SymbolName, "");
        const CString exchange = monitortext::ExchangeName(record.Detail.Code);
        if (!exchange.IsEmpty()) label += " [" + exchange + "]";
        label.TrimRight();
        if (label.CompareNoCase(filter.strDisplay) != 0) return false;
      }
      break;
    case 2:
      if (!filter.strDisplay.IsEmpty() &&
          monitortext::Field(record.StrategyName, sizeof record.StrategyName, "").CompareNoCase(filter.strDisplay) != 0)
        return false;
      break;
    default: return false;
  }
  return filter.nMode == 0 || filter.nMode == record.OrderMode + 1;
}

void CSystemSignalGrid::FillRow(LONG nRow, const RISE_SIGNAL_INFO& record) {
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(monitortext::CodeTable(record.Detail.CodeTableRef)));
  SetCell(0, nRow, &cell);
  for (int p = 0; p < GetNumberCols() && p < m_arrColumns.GetSize(); ++p) {
    const int id = static_cast<TIV_GRID_COLUMN*>(m_arrColumns[p])->nItemId;
    QuickSetAlignment(p, nRow, kCentred);
    QuickSetTextColor(p, nRow, RGB(0, 0, 0));
    CString text;
    switch (id) {
      case 0: text = monitortext::Field(record.SymbolName, sizeof record.SymbolName); break;
      case 1:
        text = monitortext::OrderMode(record.OrderMode);
        if (record.AccountCount > 1) text += monitortext::Piece(kSeveral, 1);
        break;
      case 2: text = monitortext::SignalType(record.Detail.SignalType); break;
      case 3: text = monitortext::OrderKind(record.OrderKind); break;
      case 4: text = monitortext::SignalTime(record.SignalTime); break;
      case 5:
        text = ConvertDoubleToString(record.SignalPrice,
                                     record.PriceDecimals >= 0 && record.PriceDecimals <= 9 ? record.PriceDecimals : 2, 1);
        break;
      case 6:
        if (record.AccountCount < 2) text.Format("%d", record.Detail.Quantity);
        else text = "-";
        break;
      case 7: text = monitortext::Field(record.SignalName, sizeof record.SignalName); break;
      case 8: text = monitortext::Field(record.StrategyName, sizeof record.StrategyName); break;
      case 9: text = monitortext::Field(record.Period, sizeof record.Period); break;
      default: break;
    }
    QuickSetText(p, nRow, text);
  }
}

int CSystemSignalGrid::AcceptSignal(const RISE_SIGNAL_INFO& record) {
  if (!PassesFilter(record)) return 0;
  InsertRow(0);
  FillRow(0, record);
  return GetNumberRows() < kLiveRowLimit ? 1 : 0;
}

int CSystemSignalGrid::AddLiveSignalRow(const RISE_SIGNAL_INFO& record) {
  if (!PassesFilter(record)) return 0;
  if (GetNumberRows() >= kLiveRowLimit) DeleteRow(GetNumberRows() - 1);
  InsertRow(0);
  FillRow(0, record);
  return 1;
}

void CSystemSignalGrid::RecolourSignals() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = MonitorBandColor(*this, r, m_nVirtualInit != 0, RGB(255, 255, 255));
    for (int p = 0; p < GetNumberCols(); ++p) QuickSetBackColor(p, r, back);
  }
}

void CSystemSignalGrid::ResetAutoSelectBar() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = (r % 2 == 1 && GetVirtualFill()) ? GetVirtualFillColor() : RGB(255, 255, 255);
    for (int p = 0; p < GetNumberCols(); ++p) QuickSetBackColor(p, r, back);
    RedrawRow(r);
  }
}

int CSystemSignalGrid::FillLinkInfo(void* pLinkInfo) {
  const LONG nRow = m_nRClickedRow;
  m_nRClickedRow = -1;
  if (nRow < 0 || nRow >= GetNumberRows()) return 0;
  const auto* pTable = reinterpret_cast<const CODE_TABLE*>(GetParamPoint(0, nRow));
  if (!pTable) return 0;
  monitortext::SetLinkFlags(pLinkInfo, 1);
  monitortext::PutLinkText(pLinkInfo, 76, FieldText(pTable->szCode, sizeof pTable->szCode, FieldTrim::None), 31);
  monitortext::PutLinkText(pLinkInfo, 67, FieldText(pTable->szExchangeId, sizeof pTable->szExchangeId, FieldTrim::None), 9);
  return 1;
}

int CSystemSignalGrid::IsLClickEvent(int col, LONG) {
  return col >= 0 && col < m_arrColumns.GetSize() && static_cast<TIV_GRID_COLUMN*>(m_arrColumns[col])->nItemId == 0;
}

CODE_TABLE* CSystemSignalGrid::GetFullCode(int col, LONG row, CString& code) {
  if (col != 0 || row < 0 || row >= GetNumberRows()) return nullptr;
  auto* pTable = reinterpret_cast<CODE_TABLE*>(GetParamPoint(0, row));
  if (pTable) code = FieldText(pTable->szCode, sizeof pTable->szCode, FieldTrim::TrailingSpaces);
  return pTable;
}

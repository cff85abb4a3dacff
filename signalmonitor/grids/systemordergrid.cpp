// The strategy order grid: one row per signal record with its order, the "改/取" button that
// opens the order dialog for a working order, and the row updates of order answers and fills.
#include <cstring>

#include "autoorders/autoorders.h"
#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dealpad/orderwindow.h"
#include "signalmonitor/grids.h"
#include "signalmonitor/panes.h"
#include "symboltable/symboltable.h"

namespace {
constexpr UINT kHeaderTexts = 8403;
constexpr int kColumns = 18;
constexpr UINT kButtonText = 8404;
constexpr UINT kOrderTypes = 8408;
constexpr UINT kNotUsed = 8024;
constexpr UINT kSeconds = 8025;
constexpr short kCentred = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr int kDialogMode = 4;

int Decimals(const RISE_SIGNAL_INFO& record) {
  return record.PriceDecimals >= 0 && record.PriceDecimals <= 9 ? record.PriceDecimals : 2;
}
}  // namespace

CSystemOrderGrid::CSystemOrderGrid() = default;

void CSystemOrderGrid::OnSetup() {
  m_nButtonType = AddCellType(&m_Button);
  SetMainMenu(0, 1);
  OnInitGridCtrl2("SystemOrderGrid_V1_2", kHeaderTexts, kColumns);
  SetDefRowHeight(22);
  SetTH_Height(22);
  SetMargin(2);
  SetSH_Width(0);
  CTablekitCtrl2::OnSetup();
  LockColumns(8);
}

void CSystemOrderGrid::DefaultHeaderSize(unsigned count) {
  static constexpr int kFirst[4] = {40, 100, 80, 120};
  delete[] m_pDefaultColumns;
  m_pDefaultColumns = new TIV_GRID_COLUMN[count];
  for (unsigned i = 0; i < count; ++i) m_pDefaultColumns[i] = TIV_GRID_COLUMN{static_cast<int>(i), i < 4 ? kFirst[i] : 80};
}

void CSystemOrderGrid::FillRow(LONG nRow, const RISE_SIGNAL_INFO& record, bool bUpdate) {
  const RISE_SIGNAL_INFO_DETAIL& d = record.Detail;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(d.SignalSeq);
  SetCell(0, nRow, &cell);
  const COLORREF textColour = TIV_AFX_DATA::GetData().clrTextSteady;
  const int nStatus = d.Status;
  const bool bOrdered = nStatus >= 4;
  for (int p = 0; p < GetNumberCols() && p < m_arrColumns.GetSize(); ++p) {
    const int id = static_cast<TIV_GRID_COLUMN*>(m_arrColumns[p])->nItemId;
    if (bUpdate) {
      if (id >= 1 && id <= 7) continue;
    } else {
      QuickSetAlignment(p, nRow, kCentred);
      QuickSetTextColor(p, nRow, textColour);
    }
    CString text;
    switch (id) {
      case 0:
        text = monitortext::Resource(kButtonText);
        if (OrderCanChange(d.OrderNumber, d.Quantity, record.FilledQuantity, nStatus)) {
          QuickSetCellType(p, nRow, m_nButtonType);
          QuickSetTextColor(p, nRow, RGB(0, 0, 0));
          QuickSetBackColor(p, nRow, 0xE6E6E6);
        } else {
          QuickSetCellType(p, nRow, 0);
          QuickSetTextColor(p, nRow, 0xC0C0C0);
          QuickSetBackColor(p, nRow, 0xFAFAFA);
        }
        break;
      case 1: text = monitortext::Field(record.StrategyName, sizeof record.StrategyName); break;
      case 2:
        text = monitortext::Field(d.Account, sizeof d.Account);
        if (text != "-") InsertDash(text);
        break;
      case 3: {
        CString code, exchange;
        SeparateJongExchangeCode(d.Code, code, exchange, 1);
        text = code;
        break;
      }
      case 4: text = monitortext::SignalType(d.SignalType); break;
      case 5: text = ConvertDoubleToString(record.SignalPrice, Decimals(record), 1); break;
      case 6: text = monitortext::SignalTime(record.SignalTime); break;
      case 7:
        if (record.EntryDelay < 1) text = monitortext::Resource(kNotUsed);
        else text.Format(monitortext::Resource(kSeconds), record.EntryDelay);
        break;
      case 8: text = bOrdered ? monitortext::Field(d.ParentOrderNumber, sizeof d.ParentOrderNumber) : CString("-"); break;
      case 9: text = bOrdered ? monitortext::Field(d.ExchangeOrderNumber, sizeof d.ExchangeOrderNumber) : CString("-"); break;
      case 10:
        text = (!bOrdered || nStatus == 5) ? CString("-") : monitortext::Piece(kOrderTypes, d.OrderPrice == 0.0 ? 1 : 0);
        break;
      case 11:
        text = (!bOrdered || nStatus == 5) ? CString("-") : ConvertDoubleToString(d.OrderPrice, Decimals(record), 1);
        break;
      case 12:
        if (!bOrdered || record.AccountCount > 1) text = "-";
        else text.Format("%d", d.Quantity);
        break;
      case 13:
        text = nStatus > 11 && record.FillPrice > 0 ? ConvertDoubleToString(record.FillPrice, Decimals(record), 1)
                                                    : CString("-");
        break;
      case 14:
        if (nStatus >= 12 && record.FilledQuantity >= 1) text.Format("%d", record.FilledQuantity);
        else text = "-";
        break;
      case 15:
        if (bOrdered) text.Format("%d", d.Quantity - record.FilledQuantity);
        else text = "-";
        break;
      case 16: text = monitortext::ModifyText(d.ModifyState, nStatus); break;
      case 17: text = monitortext::OrderStatus(nStatus, d.SignalType); break;
      default: break;
    }
    QuickSetText(p, nRow, text);
  }
  if (bUpdate) {
    for (int p = 0; p < GetNumberCols() && p < m_arrColumns.GetSize(); ++p)
      if (static_cast<TIV_GRID_COLUMN*>(m_arrColumns[p])->nItemId != 0) QuickSetBackColor(p, nRow, kChangedRowBack);
  }
}

void CSystemOrderGrid::RecolourBands() {
  const COLORREF base = TIV_AFX_DATA::GetData().clrGridCellBack;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = MonitorBandColor(*this, r, m_nVirtualInit != 0, base);
    for (int p = 1; p < GetNumberCols(); ++p) QuickSetBackColor(p, r, back);
  }
}

void CSystemOrderGrid::ResetAutoSelectBar() {
  const COLORREF base = TIV_AFX_DATA::GetData().clrGridCellBack;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const COLORREF back = (r % 2 == 1 && GetVirtualFill()) ? GetVirtualFillColor() : base;
    for (int p = 1; p < GetNumberCols(); ++p) QuickSetBackColor(p, r, back);
    RedrawRow(r);
  }
}

LONG CSystemOrderGrid::FindRow(int nSignalSeq) {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const auto nSeq = static_cast<int>(GetParamPoint(0, r));
    if (nSeq == nSignalSeq) return r;
    if (nSeq < nSignalSeq) break;
  }
  return -1;
}

RISE_SIGNAL_INFO_DETAIL* CSystemOrderGrid::RowDetail(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CSystemMonitor* pScreen = FindSystemMonitor(this);
  CPtrArray* pArray = pScreen ? pScreen->GetRiseSignalArray() : nullptr;
  if (!pArray) return nullptr;
  const auto nSeq = static_cast<int>(GetParamPoint(0, nRow));
  for (INT_PTR i = pArray->GetSize() - 1; i >= 0; --i) {
    auto* pDetail = static_cast<RISE_SIGNAL_INFO_DETAIL*>((*pArray)[i]);
    if (pDetail->SignalSeq == nSeq) return pDetail;
    if (pDetail->SignalSeq < nSeq) break;
  }
  return nullptr;
}

bool CSystemOrderGrid::ModifyOrder(LONG nRow) {
  RISE_SIGNAL_INFO_DETAIL* pDetail = RowDetail(nRow);
  if (!pDetail) return false;
  // The detail heads the manager's whole record.
  const auto* pRecord = reinterpret_cast<const RISE_SIGNAL_INFO*>(pDetail);
  if (monitortext::Field(pDetail->OrderNumber, sizeof pDetail->OrderNumber, "").IsEmpty() ||
      !OrderCanChange(pDetail->OrderNumber, pDetail->Quantity, pRecord->FilledQuantity, pDetail->Status))
    return false;
  CODE_TABLE* pTable = monitortext::CodeTable(pDetail->CodeTableRef);
  if (!pTable) {
    CString code, exchange;
    SeparateJongExchangeCode(pDetail->Code, code, exchange, 1);
    pTable = CCodeTableMan::GetCodeRecord(code, exchange);
  }
  if (!pTable) return false;
  static constexpr int kKinds[5] = {0, 4, 5, 6, 7};
  if (pDetail->SignalType < 1 || pDetail->SignalType > 4) return false;
  if (m_CUGGrid && ::GetCapture() == m_CUGGrid->GetSafeHwnd()) ::ReleaseCapture();

  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  std::memcpy(info.szAccount, pDetail->Account, sizeof info.szAccount);
  std::memcpy(info.szPassword, pDetail->Password, sizeof pDetail->Password);
  info.pCodeTable = pTable;
  info.nQty = pDetail->Quantity;
  info.nReplaceKind = kKinds[pDetail->SignalType];
  std::memcpy(info.szOrderRef, pDetail->OrderNumber, sizeof info.szOrderRef);
  std::memcpy(info.szParentOrderNo, pDetail->ExchangeOrderNumber, sizeof info.szParentOrderNo);
  info.nFrontID = pDetail->Answer1;
  info.nSessionID = pDetail->Answer2;
  info.dPrice = pDetail->OrderPrice;
  info.nCloseFlag = 0;
  {
    COrderDlg dialog(this, kDialogMode, info);
    dialog.DoModal();
  }
  std::memset(info.szPassword, 0, sizeof info.szPassword);
  return true;
}

void CSystemOrderGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl2::OnLClicked(col, row, updn, rect, point, processed);
  if (updn || row < 0 || row >= GetNumberRows() || col < 0 || col >= m_arrColumns.GetSize()) return;
  if (static_cast<TIV_GRID_COLUMN*>(m_arrColumns[col])->nItemId == 0) ModifyOrder(row);
}

int CSystemOrderGrid::FillLinkInfo(void* pLinkInfo) {
  const LONG nRow = m_nRClickedRow;
  m_nRClickedRow = -1;
  const RISE_SIGNAL_INFO_DETAIL* pDetail = RowDetail(nRow);
  if (!pDetail) return 0;
  const CString account = monitortext::Field(pDetail->Account, sizeof pDetail->Account, "");
  monitortext::PutLinkSymbolAndAccount(pLinkInfo, pDetail->Code, account.IsEmpty() ? nullptr : &account);
  return 1;
}

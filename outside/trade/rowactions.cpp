// What the lists do with their rows: a working order is modified in the order dialog or
// cancelled through the trade manager, a position closed in the order dialog's close modes;
// the whole account's orders or positions after one question; any row copied.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/exchcode.h"
#include "basekit/window_messages.h"
#include "dealpad/orderwindow.h"
#include "gateway/orderrecords.h"
#include "platform/winclipboard.h"
#include "symboltable/symboltable.h"
#include "trade_internal.h"

using namespace trade;

namespace {

CString Int(int v) {
  CString s;
  s.Format("%d", v);
  return s;
}

LPCSTR CommandText(UINT nID) {
  switch (nID) {
    case ID_TRADE_ROW_COPY: return "复制";
    case ID_TRADE_ORDER_MODIFY: return "修改";
    case ID_TRADE_ORDER_CANCEL: return "撤单";
    case ID_TRADE_ORDER_CANCEL_ALL: return "全部撤单";
    case ID_TRADE_POSITION_CLOSE: return "平仓";
    case ID_TRADE_POSITION_CLOSE_ALL: return "全部平仓";
    default: return "";
  }
}

int Decimals(const CODE_TABLE* p) {
  return p != nullptr && p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 0;
}

int Scaled(double price, const CODE_TABLE* p) { return static_cast<int>(std::lround(price * std::pow(10.0, Decimals(p)))); }

bool TellsTodayApart(const CODE_TABLE* p) {
  return p != nullptr && IsShanghaiType(Field(p->szExchangeId, sizeof p->szExchangeId));
}

// The kind of the order that replaces a modified one.
int ReplaceKind(const CThostFtdcOrderField& r) {
  const bool open = r.CombOffsetFlag[0] == THOST_FTDC_OF_Open;
  if (r.Direction == THOST_FTDC_D_Buy) return open ? ORDERKIND_BUY_OPEN : ORDERKIND_BUY_CLOSE;
  return open ? ORDERKIND_SELL_OPEN : ORDERKIND_SELL_CLOSE;
}

// The day's limits of a symbol as the main window knows them (plain prices); FALSE when
// it knows none.
BOOL DayLimits(const CODE_TABLE* p, double& upper, double& lower) {
  CWnd* pMain = AfxGetMainWnd();
  if (p == nullptr || pMain == nullptr) return FALSE;
  char buffer[56] = {};
  std::memcpy(buffer, p->szExchangeId, ::strnlen(p->szExchangeId, sizeof p->szExchangeId));
  std::memcpy(buffer + 9, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
  if (pMain->SendMessage(WM_TIV_GET_DAY_LIMITS, 0, reinterpret_cast<LPARAM>(buffer)) == 0) return FALSE;
  std::memcpy(&upper, buffer + 40, sizeof upper);
  std::memcpy(&lower, buffer + 48, sizeof lower);
  return upper > 0 && lower > 0 && upper < 1e15;
}

}  // namespace

namespace trade {

BOOL ParseOrderKey(const CString& text, UINT& nKey, BOOL& bShift) {
  CString key = text;
  key.Trim();
  key.MakeUpper();
  bShift = FALSE;
  if (key.Find("SHIFT+") == 0) {
    bShift = TRUE;
    key = key.Mid(6);
    key.Trim();
  }
  if (key.GetLength() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
    nKey = static_cast<UINT>(key[0]);
    return TRUE;
  }
  if (key.GetLength() >= 2 && key.GetLength() <= 3 && key[0] == 'F') {
    const int n = std::atoi(key.Mid(1));
    if (n >= 1 && n <= 12 && key.Mid(1) == Int(n)) {
      nKey = VK_F1 + static_cast<UINT>(n - 1);
      return TRUE;
    }
  }
  return FALSE;
}

OrderKeys LoadOrderKeys() {
  OrderKeys keys;
  for (const char* name : {"Cancel", "CancelAll"}) {
    for (const char* file : {".\\SysFiles\\user\\AccelFile.ini", ".\\SysFiles\\default\\AccelFile.ini"}) {
      char text[64] = {};
      ::GetPrivateProfileString("Accel_Order", name, "", text, sizeof text, file);
      UINT key = 0;
      BOOL shift = FALSE;
      if (text[0] == '\0' || !ParseOrderKey(text, key, shift)) continue;
      if (std::strcmp(name, "Cancel") == 0) {
        keys.nCancel = key;
        keys.bCancelShift = shift;
      } else {
        keys.nCancelAll = key;
        keys.bCancelAllShift = shift;
      }
      break;
    }
  }
  return keys;
}

}  // namespace trade

// ---------------------------------------------------------------------------------------
// Every list: selection, menu, copy, the question and the road to the trade manager.

int CKejaInfoBaseWnd::GetSelectedRow() const {
  return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CKejaInfoBaseWnd::CopyRow(int nRow) {
  if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
  CString text;
  for (int c = 0; c < m_nColumns; ++c) text += (c > 0 ? "\t" : "") + GetCell(nRow, c);
  if (!::OpenClipboard(m_hWnd)) return FALSE;
  ::EmptyClipboard();
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(text.GetLength()) + 1);
  if (mem != nullptr) {
    std::memcpy(::GlobalLock(mem), text.GetString(), static_cast<size_t>(text.GetLength()));
    ::GlobalUnlock(mem);
    if (!::SetClipboardData(CF_TEXT, mem)) ::GlobalFree(mem);
  }
  ::CloseClipboard();
  return mem != nullptr;
}

void CKejaInfoBaseWnd::GetRowCommands(int nRow, std::vector<UINT>& ids) const {
  ids.clear();
  if (nRow >= 0 && nRow < GetRowCount()) ids.push_back(ID_TRADE_ROW_COPY);
}

BOOL CKejaInfoBaseWnd::RowCommand(int nRow, UINT nID) {
  std::vector<UINT> ids;
  GetRowCommands(nRow, ids);
  if (std::find(ids.begin(), ids.end(), nID) == ids.end()) return FALSE;
  return nID == ID_TRADE_ROW_COPY ? CopyRow(nRow) : FALSE;
}

void CKejaInfoBaseWnd::ShowRowMenu(int nRow, CPoint ptScreen) {
  std::vector<UINT> ids;
  GetRowCommands(nRow, ids);
  if (ids.empty()) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (UINT id : ids) {
    if (id == ID_TRADE_ROW_COPY && menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, id, CommandText(id));
  }
  const UINT chosen =
      static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this));
  menu.DestroyMenu();
  if (chosen != 0) RowCommand(nRow, chosen);
}

BOOL CKejaInfoBaseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr == nullptr || hdr->hwndFrom != m_list.GetSafeHwnd()) return CWnd::OnNotify(wParam, lParam, pResult);
  switch (hdr->code) {
    case NM_DBLCLK: {
      const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      // After the click is over: the dialog is modal.
      if (item->iItem >= 0) PostMessage(kMsgRowDoubleClick, static_cast<WPARAM>(item->iItem), 0);
      return TRUE;
    }
    case NM_RCLICK: {
      const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      if (item->iItem >= 0) m_list.SetItemState(item->iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      CPoint pt(item->ptAction);
      m_list.ClientToScreen(&pt);
      ShowRowMenu(item->iItem, pt);
      if (pResult != nullptr) *pResult = 1;
      return TRUE;
    }
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      if (key->wVKey == 'C' && ::GetKeyState(VK_CONTROL) < 0) {
        CopyRow(GetSelectedRow());
        return TRUE;
      }
      OnListKey(key->wVKey, ::GetKeyState(VK_SHIFT) < 0);
      return TRUE;
    }
    default:
      return CWnd::OnNotify(wParam, lParam, pResult);
  }
}

LRESULT CKejaInfoBaseWnd::OnRowDoubleClickMsg(WPARAM wParam, LPARAM) {
  const int row = static_cast<int>(wParam);
  if (m_pOrderDlg == nullptr && row >= 0 && row < GetRowCount()) OnRowDoubleClick(row);
  return 0;
}

BOOL CKejaInfoBaseWnd::Ask(const CString& text) {
  return MessageBox(text, "确认", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CKejaInfoBaseWnd::SendFrame(ORDER_COMMONFRAME& frame) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr) return FALSE;
  CWnd* pNotified = CScreenBase::GetParentScreenBaseWnd(this);
  if (pNotified == nullptr) pNotified = pMain;
  frame.nReqWnd = static_cast<int>(reinterpret_cast<INT_PTR>(pNotified->GetSafeHwnd()));
  if (auto* pScreen = dynamic_cast<CScreenBase*>(pNotified)) {
    frame.nScreenNo = pScreen->GetScreenNo();
    frame.nScreenTrNo = static_cast<int>(pScreen->GetScreenTR());
  }
  return pMain->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&frame)) == 3;
}

// ---------------------------------------------------------------------------------------
// Orders: modify, cancel, cancel all.

CKejaInfoSubOrderWnd::~CKejaInfoSubOrderWnd() = default;

void CKejaInfoSubOrderWnd::ClearRows() {
  m_orders.clear();
  CKejaInfoBaseWnd::ClearRows();
}

BOOL CKejaInfoSubOrderWnd::IsWorkingRow(int nRow) const {
  return nRow >= 0 && nRow < static_cast<int>(m_orders.size()) && IsWorkingStatus(m_orders[nRow].rec.OrderStatus) &&
         m_orders[nRow].pCode != nullptr;
}

int CKejaInfoSubOrderWnd::GetWorkingCount() const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(m_orders.size()); ++i) n += IsWorkingRow(i) ? 1 : 0;
  return n;
}

void CKejaInfoSubOrderWnd::GetRowCommands(int nRow, std::vector<UINT>& ids) const {
  ids.clear();
  if (IsWorkingRow(nRow)) ids = {ID_TRADE_ORDER_MODIFY, ID_TRADE_ORDER_CANCEL};
  if (IsWorkingRow(nRow) || (nRow < 0 && GetWorkingCount() > 0)) ids.push_back(ID_TRADE_ORDER_CANCEL_ALL);
  if (nRow >= 0 && nRow < GetRowCount()) ids.push_back(ID_TRADE_ROW_COPY);
}

BOOL CKejaInfoSubOrderWnd::RowCommand(int nRow, UINT nID) {
  std::vector<UINT> ids;
  GetRowCommands(nRow, ids);
  if (std::find(ids.begin(), ids.end(), nID) == ids.end()) return FALSE;
  switch (nID) {
    case ID_TRADE_ORDER_MODIFY: return ModifyOrder(nRow) == IDOK;
    case ID_TRADE_ORDER_CANCEL: return CancelOrder(nRow);
    case ID_TRADE_ORDER_CANCEL_ALL: return CancelAll() > 0;
    default: return CKejaInfoBaseWnd::RowCommand(nRow, nID);
  }
}

void CKejaInfoSubOrderWnd::OnRowDoubleClick(int nRow) {
  if (IsWorkingRow(nRow)) ModifyOrder(nRow);
}

BOOL CKejaInfoSubOrderWnd::OnListKey(UINT nKey, BOOL bShift) {
  const OrderKeys keys = LoadOrderKeys();
  if (nKey == VK_DELETE && !bShift) return CancelOrder(GetSelectedRow());
  if (nKey == keys.nCancelAll && bShift == keys.bCancelAllShift) return CancelAll() > 0;
  if (nKey == keys.nCancel && bShift == keys.bCancelShift) return CancelOrder(GetSelectedRow());
  return FALSE;
}

INT_PTR CKejaInfoSubOrderWnd::ModifyOrder(int nRow) {
  if (!IsWorkingRow(nRow) || m_pOrderDlg != nullptr) return -1;
  const OrderMark order = m_orders[nRow];
  const CThostFtdcOrderField& r = order.rec;
  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  PutField(info.szAccount, sizeof info.szAccount, m_strAccount, false);
  PutField(info.szBrokerID, sizeof info.szBrokerID, AccountBroker());
  PutField(info.szUserID, sizeof info.szUserID, m_strAccount);
  info.pCodeTable = order.pCode;
  info.nQty = r.VolumeTotal;
  info.nReplaceKind = ReplaceKind(r);
  std::memcpy(info.szOrderRef, r.OrderRef, std::min(sizeof info.szOrderRef, sizeof r.OrderRef));
  PutField(info.szParentOrderNo, sizeof info.szParentOrderNo, Field(r.OrderSysID), false);
  const bool immediate = r.TimeCondition == THOST_FTDC_TC_IOC;
  info.cCondition[0] = immediate ? '1' : '3';
  info.cCondition[1] = immediate && r.VolumeCondition == THOST_FTDC_VC_CV ? '3' : '1';
  info.nFrontID = r.FrontID;
  info.nSessionID = r.SessionID;
  info.dPrice = r.LimitPrice;
  info.nCloseFlag = r.CombOffsetFlag[0] == THOST_FTDC_OF_CloseToday ? 0 : 1;
  CScreenBase* pScreen = CScreenBase::GetParentScreenBaseWnd(this);
  COrderDlg dlg(this, 4, info);
  if (pScreen != nullptr) dlg.PreInitScreenInfo(pScreen->GetScreenNo(), static_cast<int>(pScreen->GetScreenTR()), pScreen);
  HWND self = m_hWnd;
  m_pOrderDlg = &dlg;
  const INT_PTR answer = dlg.DoModal();
  if (::IsWindow(self)) m_pOrderDlg = nullptr;
  return answer;
}

BOOL CKejaInfoSubOrderWnd::SendCancel(const OrderMark& order, BOOL bConfirm) {
  const CThostFtdcOrderField& r = order.rec;
  ORDER_COMMONFRAME frame;
  frame.Init();
  frame.nOrderKind = ORDERKIND_CANCEL;
  frame.cConfirmMode = bConfirm ? '1' : '0';
  PutField(frame.szAccountNo, sizeof frame.szAccountNo, m_strAccount, false);
  frame.nQty = r.VolumeTotal;
  frame.nPrice = Scaled(r.LimitPrice, order.pCode);
  frame.cAllOrPart = '1';
  std::memcpy(frame.szTargetOrderRef, r.OrderRef, std::min(sizeof frame.szTargetOrderRef, sizeof r.OrderRef));
  // The exchange's order number shows in the confirmation.
  PutField(reinterpret_cast<char*>(&frame) + offsetof(ORDER_COMMONFRAME, szTargetExecRef),
           sizeof frame.szTargetExecRef + sizeof frame.szReserved2, Field(r.OrderSysID), false);
  frame.nTargetFrontNo = r.FrontID;
  frame.nTargetSessionNo = r.SessionID;
  frame.pCodeTable = order.pCode;
  return SendFrame(frame);
}

BOOL CKejaInfoSubOrderWnd::CancelOrder(int nRow) {
  if (!IsWorkingRow(nRow)) return FALSE;
  return SendCancel(m_orders[nRow], TRUE);
}

int CKejaInfoSubOrderWnd::CancelAll() {
  std::vector<OrderMark> working;
  for (int i = 0; i < static_cast<int>(m_orders.size()); ++i)
    if (IsWorkingRow(i)) working.push_back(m_orders[i]);
  if (working.empty()) {
    SetStatus("没有未成交委托.");
    return 0;
  }
  if (!Ask("撤销账户 " + m_strAccount + " 的全部 " + Int(static_cast<int>(working.size())) + " 笔未成交委托?"))
    return 0;
  HWND self = m_hWnd;
  int sent = 0;
  for (const OrderMark& order : working) {
    if (!::IsWindow(self)) break;
    sent += SendCancel(order, FALSE) ? 1 : 0;
  }
  return sent;
}

// ---------------------------------------------------------------------------------------
// Positions: close one, close all.

void CKejaInfoSubJangoWnd::GetRowCommands(int nRow, std::vector<UINT>& ids) const {
  ids.clear();
  const bool row = nRow >= 0 && nRow < static_cast<int>(m_marks.size()) && nRow < GetRowCount();
  if (row && m_marks[nRow].pCode != nullptr) ids.push_back(ID_TRADE_POSITION_CLOSE);
  if (!m_marks.empty()) ids.push_back(ID_TRADE_POSITION_CLOSE_ALL);
  if (row) ids.push_back(ID_TRADE_ROW_COPY);
}

BOOL CKejaInfoSubJangoWnd::RowCommand(int nRow, UINT nID) {
  std::vector<UINT> ids;
  GetRowCommands(nRow, ids);
  if (std::find(ids.begin(), ids.end(), nID) == ids.end()) return FALSE;
  switch (nID) {
    case ID_TRADE_POSITION_CLOSE: return ClosePosition(nRow) == IDOK;
    case ID_TRADE_POSITION_CLOSE_ALL: return CloseAll() > 0;
    default: return CKejaInfoBaseWnd::RowCommand(nRow, nID);
  }
}

void CKejaInfoSubJangoWnd::OnRowDoubleClick(int nRow) { ClosePosition(nRow); }

INT_PTR CKejaInfoSubJangoWnd::OpenClose(const PositionMark& mark, int nQuantity, BOOL bToday) {
  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  PutField(info.szAccount, sizeof info.szAccount, m_strAccount, false);
  PutField(info.szBrokerID, sizeof info.szBrokerID, AccountBroker());
  PutField(info.szUserID, sizeof info.szUserID, m_strAccount);
  info.pCodeTable = mark.pCode;
  info.nQty = nQuantity;
  info.dPrice = dealpad::kNotGiven;
  info.cCondition[0] = '3';
  info.cCondition[1] = '1';
  info.nCloseFlag = bToday ? 0 : 1;
  CScreenBase* pScreen = CScreenBase::GetParentScreenBaseWnd(this);
  COrderDlg dlg(this, mark.cSide == THOST_FTDC_PD_Short ? 3 : 2, info);
  if (pScreen != nullptr) dlg.PreInitScreenInfo(pScreen->GetScreenNo(), static_cast<int>(pScreen->GetScreenTR()), pScreen);
  HWND self = m_hWnd;
  m_pOrderDlg = &dlg;
  const INT_PTR answer = dlg.DoModal();
  if (::IsWindow(self)) m_pOrderDlg = nullptr;
  return answer;
}

INT_PTR CKejaInfoSubJangoWnd::ClosePosition(int nRow) {
  if (nRow < 0 || nRow >= static_cast<int>(m_marks.size()) || m_pOrderDlg != nullptr) return -1;
  const PositionMark mark = m_marks[nRow];
  if (mark.pCode == nullptr) return -1;
  // The side's lots of the symbol, over the rows of today's and of older positions.
  int today = 0, older = 0;
  for (const PositionMark& m : m_marks)
    if (m.symbol == mark.symbol && m.cSide == mark.cSide) {
      today += m.nTodayPosition;
      older += m.nPosition - m.nTodayPosition;
    }
  if (!TellsTodayApart(mark.pCode)) return today + older > 0 ? OpenClose(mark, today + older, FALSE) : -1;
  HWND self = m_hWnd;
  INT_PTR answer = -1;
  if (older > 0) {
    answer = OpenClose(mark, older, FALSE);
    if (answer != IDOK || !::IsWindow(self)) return answer;
  }
  if (today > 0) answer = OpenClose(mark, today, TRUE);
  return answer;
}

int CKejaInfoSubJangoWnd::CloseAll() {
  struct Part {
    PositionMark mark;
    int nQuantity;
    BOOL bToday;
  };
  std::vector<Part> parts;
  CString names;
  for (const PositionMark& m : m_marks) {
    if (m.pCode == nullptr || m.nPosition <= 0) continue;
    const int today = TellsTodayApart(m.pCode) ? m.nTodayPosition : 0;
    if (m.nPosition - today > 0) parts.push_back({m, m.nPosition - today, FALSE});
    if (today > 0) parts.push_back({m, today, TRUE});
    names += "\n" + m.symbol + (m.cSide == THOST_FTDC_PD_Short ? " 空 " : " 多 ") + Int(m.nPosition) + "手";
  }
  if (parts.empty()) {
    SetStatus("没有持仓.");
    return 0;
  }
  if (!Ask("平仓账户 " + m_strAccount + " 的全部持仓?" + names)) return 0;
  HWND self = m_hWnd;
  int sent = 0;
  CString unpriced;
  for (const Part& p : parts) {
    if (!::IsWindow(self)) break;
    double upper = 0, lower = 0;
    if (!DayLimits(p.mark.pCode, upper, lower)) {
      unpriced += " " + p.mark.symbol;
      continue;
    }
    const bool isShort = p.mark.cSide == THOST_FTDC_PD_Short;
    ORDER_COMMONFRAME frame;
    frame.Init();
    frame.nOrderKind = isShort ? ORDERKIND_BUY_CLOSE : ORDERKIND_SELL_CLOSE;
    frame.cConfirmMode = '0';  // the question above was the confirmation
    frame.cErrOrderCheck = '1';
    PutField(frame.szAccountNo, sizeof frame.szAccountNo, m_strAccount, false);
    frame.nQty = p.nQuantity;
    // The limit price of the side that takes the book: it trades at the book's prices.
    frame.nPrice = Scaled(isShort ? upper : lower, p.mark.pCode);
    frame.nPriceType = 0;
    frame.nOrderCond = 0;
    frame.nCloseToday = p.bToday ? 1 : 0;
    frame.pCodeTable = p.mark.pCode;
    sent += SendFrame(frame) ? 1 : 0;
  }
  if (!unpriced.IsEmpty() && ::IsWindow(self)) SetStatus("无涨跌停价格, 未平仓:" + unpriced);
  return sent;
}

// The exchange window: a label and a drop-down list of the exchanges; every change of
// the selected exchange is reported once to the notification window.
#include <algorithm>
#include <cstring>

#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/itemselect.h"

namespace {

// Lists the exchanges in a drop-down beside an optional label and tells the notification window
// which one is selected. Rows carry pointers to the exchange records as item data, and a null
// pointer stands for the "全部" row. Reloading the list, setting a code from outside and a choice by
// the user all end in SendSelectData, which compares the selected code with m_strLastCode and
// sends a message only if it differs. The first report can arrive while CreateWnd is still
// running, because creation fills the list.
constexpr UINT kLabelString = 63095;  // field 1: "交易所"
constexpr UINT kAllString = 8230;     // "全部"
constexpr int kLabelWidth = 50;

}  // namespace

IMPLEMENT_DYNAMIC(CNationExchangeWnd, CWnd)

BEGIN_MESSAGE_MAP(CNationExchangeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(IDC_EXCHANGE_COMBO, &CNationExchangeWnd::OnExchangeComboChange)
END_MESSAGE_MAP()

CNationExchangeWnd::CNationExchangeWnd() = default;

CNationExchangeWnd::~CNationExchangeWnd() {
  // Destroyed here, while the label and combo members still exist.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CNationExchangeWnd::CreateWnd(RECT rect, int bShowLabel, CWnd* pNotify, UINT nID, int bAddAll) {
  // OnCreate runs inside Create and uses these members. The notification window is also the
  // parent.
  m_bShowLabel = bShowLabel;
  m_pNotify = pNotify;
  m_bAddAll = bAddAll;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pNotify != nullptr ? pNotify : nullptr, nID);
}

int CNationExchangeWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CreateControls();
  // Only a missing drop-down list fails the creation.
  return m_combo.GetSafeHwnd() != nullptr ? 0 : -1;
}

void CNationExchangeWnd::CreateControls() {
  CRect rc;
  GetClientRect(&rc);
  const CString label = symbolpick::ResField(kLabelString, 1);
  // Even when it is not wanted the label is created, hidden and without size, because OnSize does
  // nothing unless both children exist.
  if (m_bShowLabel == 1)
    m_label.Create(label, WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, CRect(rc.left, rc.top, rc.left + kLabelWidth, rc.bottom),
                   this, IDC_EXCHANGE_LABEL);
  else
    m_label.Create(label, WS_CHILD | SS_RIGHT | SS_CENTERIMAGE, CRect(0, 0, 0, 0), this, IDC_EXCHANGE_LABEL);
  m_label.SetFont(symbolpick::SharedFont());
  m_label.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CRect rcLabel;
  m_label.GetWindowRect(&rcLabel);
  ScreenToClient(&rcLabel);
  // Starts where the label really ends. A hidden label leaves the full width to the list.
  const int nLeft = m_bShowLabel == 1 ? std::max(rcLabel.right, rc.left) : rc.left;
  if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(nLeft, rc.top, rc.right, rc.top + m_nComboHeight),
                      this, IDC_EXCHANGE_COMBO))
    return;
  m_combo.SetFont(symbolpick::SharedFont());
  // An empty code matches no exchange, so the first one is selected and reported.
  ReloadOnlyAllExchangeList(CString());
}

void CNationExchangeWnd::FillExchanges(const CString& strCode, BOOL bTrimmedMatch) {
  // Fills the list and selects the row whose code matches without regard to case. Without a match
  // the first row is selected; if several rows match, the last one wins. With bTrimmedMatch both
  // sides lose their outer spaces, so "AB " finds "AB".
  m_combo.ResetContent();
  CString code = strCode;
  if (bTrimmedMatch) code.Trim();
  int nSelect = 0;
  CPtrArray* pList = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR i = 0; pList != nullptr && i < pList->GetSize(); ++i) {
    auto* pExchange = static_cast<EXCHANGE_RECORD*>(pList->GetAt(i));
    if (pExchange == nullptr) continue;
    CString name = SP_FIELD(pExchange, szExchangeName);
    name.Trim();
    const int nItem = m_combo.AddString(name);
    // The row points to the record in the shared exchange array, so that record must live as long
    // as the row. The list has no sort style, so rows are appended and nSelect stays valid while
    // more follow.
    m_combo.SetItemDataPtr(nItem, pExchange);
    CString exchange = SP_FIELD(pExchange, szExchangeCode);
    if (bTrimmedMatch) exchange.Trim();
    if (!code.IsEmpty() && exchange.CompareNoCase(code) == 0) nSelect = nItem;
  }
  if (m_combo.GetCount() > 0) m_combo.SetCurSel(nSelect);
}

void CNationExchangeWnd::ReloadOnlyAllExchangeList(CString strCode) {
  // Unlike ReloadExchangeList, this never adds the "全部" row.
  if (m_combo.GetSafeHwnd() == nullptr) return;
  FillExchanges(strCode, FALSE);
  if (m_combo.GetCount() > 0) SendSelectData();
}

void CNationExchangeWnd::ReloadExchangeList(CString strCode) {
  if (m_combo.GetSafeHwnd() == nullptr) return;
  FillExchanges(strCode, TRUE);
  // The "全部" row makes sense from two exchanges on. Inserting it at the top moves the others down,
  // so a selection at row 2 becomes row 3, and a reload keeps pointing at an exchange.
  if (m_combo.GetCount() > 1 && m_bAddAll == 1) {
    const int nSelected = m_combo.GetCurSel();
    m_combo.InsertString(0, symbolpick::ResString(kAllString));
    m_combo.SetItemDataPtr(0, nullptr);
    m_combo.SetCurSel(nSelected + 1);
  }
  SendSelectData();
}

CODE_TABLE_GTS_HEADER* CNationExchangeWnd::GetSelectedExchangeInfo() {
  if (m_combo.GetSafeHwnd() == nullptr) return nullptr;
  const int nItem = m_combo.GetCurSel();
  if (nItem < 0) return nullptr;
  void* p = m_combo.GetItemDataPtr(nItem);
  // GetItemDataPtr gives -1 on an error, which is turned into null. Null thus means "全部" or no
  // usable selection.
  return p == reinterpret_cast<void*>(-1) ? nullptr : static_cast<CODE_TABLE_GTS_HEADER*>(p);
}

CString CNationExchangeWnd::GetSelectedExchangeCode() {
  CODE_TABLE_GTS_HEADER* pExchange = GetSelectedExchangeInfo();
  // Spaces stand for no particular exchange. SetExchangeCode trims them away before it compares.
  if (pExchange == nullptr) return CString("         ");
  // The field may fill its array without a terminating zero, so the length is bounded by the array
  // size.
  return CString(pExchange->szExchangeCode, static_cast<int>(strnlen(pExchange->szExchangeCode, sizeof pExchange->szExchangeCode)));
}

void CNationExchangeWnd::SetExchangeCode(CString strCode) {
  strCode.Trim();
  // An empty code is ignored, so "全部" cannot be chosen this way. A code equal to the last reported
  // one leaves the list alone, even if it differs in case or outer spaces.
  if (strCode.IsEmpty() || strCode.CompareNoCase(CString(m_strLastCode).Trim()) == 0) return;
  if (m_nAllExchangeView == 1)
    ReloadOnlyAllExchangeList(strCode);
  else
    ReloadExchangeList(strCode);
}

void CNationExchangeWnd::SendSelectData() {
  const CString code = GetSelectedExchangeCode();
  if (code.CompareNoCase(m_strLastCode) != 0) {
    // Stored before the message goes out: if the receiver answers by calling SetExchangeCode with
    // the same code, that call stops at once instead of starting another round.
    m_strLastCode = code;
    ChangeCombo();
  }
}

void CNationExchangeWnd::ChangeCombo() {
  // Sent synchronously, with the selected record as LPARAM or null for "全部".
  if (m_pNotify != nullptr && ::IsWindow(m_pNotify->GetSafeHwnd()))
    m_pNotify->SendMessage(WM_EXCHANGE_COMBO_CHANGED, 0, reinterpret_cast<LPARAM>(GetSelectedExchangeInfo()));
}

void CNationExchangeWnd::OnExchangeComboChange() { SendSelectData(); }

void CNationExchangeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size can arrive before the children exist.
  if (m_label.GetSafeHwnd() == nullptr || m_combo.GetSafeHwnd() == nullptr) return;
  CRect rcLabel;
  m_label.GetWindowRect(&rcLabel);
  ScreenToClient(&rcLabel);
  m_label.MoveWindow(rcLabel.left, 0, rcLabel.Width(), cy);
  // The label keeps its left edge and width and takes the new height; the list gets the rest. With
  // the label ending at 50 and cx 200, the list is 150 wide.
  const int nLeft = m_bShowLabel == 1 ? rcLabel.right : 0;
  // The window height of a drop-down list includes its list: the stored drop-down height.
  m_combo.MoveWindow(nLeft, 0, cx - nLeft, std::max(cy, m_nComboHeight));
}

BOOL CNationExchangeWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  // Fills just the part that needs erasing, and the clip style of the window keeps the children
  // out of it.
  pDC->GetClipBox(&rc);
  pDC->FillSolidRect(&rc, symbolpick::ScreenBack());
  return FALSE;
}

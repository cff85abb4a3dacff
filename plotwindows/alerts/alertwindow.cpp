// CSysAlertDlg: the waiting alert signals, the selected one's details and its sending.
#include "plotwindows/alerts.h"

#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/afxframe.h"
#include "platform/secrets.h"
#include "plotwindows/systemorderman.h"
#include "symboltable/symboltable.h"

namespace {

// Queues incoming order requests in a list, lets the user edit the selected one's accounts and
// sends them one at a time through the order manager. AddRequest takes ownership: m_sent holds
// each request with a sent flag per account, and the list row carries the same pointer as item
// data. Selecting a row leads through OnListItemChanged to ShowRequest, which gives the grid the
// request's own account array, so edits land in what SendSelected later sends. The window closes
// itself when a send leaves no unsent request, and the object is deleted with its window.
constexpr UINT kToggleTexts = 61038;   // expanded | collapsed
constexpr UINT kColumnTitles = 61039;
constexpr UINT kOrderKinds = 61040;
constexpr UINT kOrderedMarks = 60027;  // sent | not sent
constexpr UINT kNoPassword = 60999;
constexpr int kRegisterAlertWindow = 6;  // main-frame request code
// Also the proportions for FitColumns: each width is passed to FittedWidth together with their
// sum, 380.
constexpr int kInitialWidths[CSysAlertDlg::kListCols] = {50, 100, 100, 50, 80};

bool IsFuturesMarket(int nKind, int nSubKind) { return nKind == 4 || nKind == 6 || (nKind == 9 && nSubKind == 71); }

// A one-account copy of a request, for sending that account alone.
void CopyForAccount(const SIGNAL_ORDER_REQUEST& from, const SIGNAL_ORDER_ACCOUNT& account, SIGNAL_ORDER_REQUEST& to) {
  // Ordered is not copied, and the account is duplicated on the heap, so the copy can be destroyed
  // without touching the request in the list.
  to.Code = from.Code;
  to.Exchange = from.Exchange;
  to.SymbolName = from.SymbolName;
  to.StrategyName = from.StrategyName;
  to.Extra = from.Extra;
  to.ParentOrderNumber = from.ParentOrderNumber;
  to.SignalType = from.SignalType;
  to.MarketKind = from.MarketKind;
  to.MarketSubKind = from.MarketSubKind;
  to.PriceDecimals = from.PriceDecimals;
  to.PriceKind = from.PriceKind;
  to.SignalTime = from.SignalTime;
  to.Price = from.Price;
  to.SignalSeq = from.SignalSeq;
  to.ChartWindow = from.ChartWindow;
  to.ScreenNo = from.ScreenNo;
  to.TargetFront = from.TargetFront;
  to.TargetSession = from.TargetSession;
  to.CodeTable = from.CodeTable;
  to.Accounts.Add(new SIGNAL_ORDER_ACCOUNT(account));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSysAlertDlg, CExpandDlg)
  ON_WM_DESTROY()
  ON_NOTIFY(LVN_ITEMCHANGED, CSysAlertDlg::kList, &CSysAlertDlg::OnListItemChanged)
  ON_CONTROL(EN_CHANGE, CSysAlertDlg::kGridPlace, &CSysAlertDlg::OnGridEdited)
END_MESSAGE_MAP()

CSysAlertDlg::CSysAlertDlg(CSysAlertDlg** ppOwner, CWnd* pParent)
    : CExpandDlg(kTemplate, pParent, kMarker, kToggle, "Advanced >>", "Advanced <<", 1), m_ppOwner(ppOwner) {}

// OnDestroy normally empties m_sent first; this frees requests added to an object whose window was
// never created.
CSysAlertDlg::~CSysAlertDlg() {
  for (auto& entry : m_sent) delete entry.first;
  m_sent.clear();
}

BOOL CSysAlertDlg::CreateAlert(CWnd* pParent) { return Create(kTemplate, pParent); }

CString CSysAlertDlg::TimeText(long long nStamp) {
  if (nStamp < 0) nStamp = -nStamp;
  // The low ten digits are hhmmss and four more digits. For 70930451234 the remainder is
  // 930451234, the division leaves 93045, and the text becomes 09:30:45.
  const long long hhmmss = nStamp % 10000000000LL / 10000;
  CString text;
  text.Format("%02d:%02d:%02d", static_cast<int>(hhmmss / 10000), static_cast<int>(hhmmss / 100 % 100),
              static_cast<int>(hhmmss % 100));
  return text;
}

CString CSysAlertDlg::OrderKindText(int nSignalType, int nMarketKind, int nSubKind) {
  if (nSignalType < 1 || nSignalType > 4) return "Order Kind Error!!";
  if (IsFuturesMarket(nMarketKind, nSubKind)) return GetExtractSubString(kOrderKinds, nSignalType - 1, '|');
  // Outside the futures markets four signal types share two texts: types 1 and 4 take entry 4,
  // types 2 and 3 take entry 5. Futures use entries 0 to 3, one per type.
  return GetExtractSubString(kOrderKinds, nSignalType == 1 || nSignalType == 4 ? 4 : 5, '|');
}

BOOL CSysAlertDlg::OnInitDialog() {
  SetTexts(GetExtractSubString(kToggleTexts, 1, '|'), GetExtractSubString(kToggleTexts, 0, '|'));
  CExpandDlg::OnInitDialog();
  CenterWindow();
  m_grid.AttachGrid(this, kGridPlace);
  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_nTotalWidth = 0;
  for (int c = 0; c < kListCols; ++c) {
    m_list.InsertColumn(c, GetExtractSubString(kColumnTitles, c, '|'), LVCFMT_LEFT, kInitialWidths[c]);
    m_nTotalWidth += kInitialWidths[c];
  }
  FitColumns();
  m_flow.SubclassDlgItem(kFlow, this);
  m_flow.SetFont(GetFont());
  m_flow.SetText("");
  RegisterWithMain(1);
  UpdateButtons();
  return TRUE;
}

void CSysAlertDlg::RegisterWithMain(int nOn) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return;
  // The request points at this local variable, which works because SendMessage does not return
  // before the main frame has handled it.
  int value = nOn;
  MAINFRAME_REQUEST request{kRegisterAlertWindow, m_hWnd, &value};
  pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CSysAlertDlg::FitColumns() {
  if (m_list.m_hWnd == nullptr || m_nTotalWidth <= 0) return;
  CRect rc;
  m_list.GetClientRect(&rc);
  for (int c = 0; c < kListCols - 1; ++c) m_list.SetColumnWidth(c, FittedWidth(rc.Width(), kInitialWidths[c], m_nTotalWidth));
}

int CSysAlertDlg::GetRowCount() const { return m_list.m_hWnd != nullptr ? m_list.GetItemCount() : 0; }

// Row numbers shift when a signal arrives, but the item data moves with its row. Null for -1,
// which m_nSelected holds when nothing is selected.
SIGNAL_ORDER_REQUEST* CSysAlertDlg::GetRequest(int nRow) const {
  if (nRow < 0 || nRow >= GetRowCount()) return nullptr;
  return reinterpret_cast<SIGNAL_ORDER_REQUEST*>(m_list.GetItemData(nRow));
}

void CSysAlertDlg::AddRequest(SIGNAL_ORDER_REQUEST* pRequest) {
  if (pRequest == nullptr) return;
  m_sent.emplace(pRequest, std::vector<char>(static_cast<size_t>(pRequest->Accounts.GetSize()), 0));
  if (m_list.m_hWnd == nullptr) return;  // freed with the window
  // Deselecting comes before the insert: each change reaches OnListItemChanged while the row
  // numbers still hold, so m_nSelected becomes -1. Inserting at row 0 first would leave it
  // pointing at a different request.
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, TimeText(pRequest->SignalTime), 0, 0, 0,
                                    reinterpret_cast<LPARAM>(pRequest));
  m_list.SetItemText(row, kColSymbol, pRequest->SymbolName);
  m_list.SetItemText(row, kColStrategy, pRequest->StrategyName);
  m_list.SetItemText(row, kColKind, OrderKindText(pRequest->SignalType, pRequest->MarketKind, pRequest->MarketSubKind));
  m_list.SetItemText(row, kColOrdered, GetExtractSubString(kOrderedMarks, 1, '|'));
  if (m_list.GetItemCount() == m_list.GetCountPerPage()) FitColumns();
  // This selection triggers OnListItemChanged, which shows the new request's details.
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.EnsureVisible(row, FALSE);
  UpdateButtons();
}

void CSysAlertDlg::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  if (!(pChange->uChanged & LVIF_STATE)) return;
  const bool bNow = (pChange->uNewState & LVIS_SELECTED) != 0;
  const bool bBefore = (pChange->uOldState & LVIS_SELECTED) != 0;
  if (bNow && !bBefore) {
    ShowRequest(pChange->iItem);
  } else if (!bNow && bBefore && pChange->iItem == m_nSelected) {
    // Only losing the row now shown clears the selection; a late notice about another row is
    // ignored. The details stay on screen, but the order button is disabled.
    m_nSelected = -1;
    UpdateButtons();
  }
}

void CSysAlertDlg::ShowRequest(int nRow) {
  m_nSelected = nRow;
  SIGNAL_ORDER_REQUEST* pRequest = GetRequest(nRow);
  // An unknown symbol's row keeps its details empty.
  SetDlgItemText(kSymbolText, "");
  SetDlgItemText(kStrategyText, "");
  m_grid.SetAccounts(nullptr, 0, 0, 0, 0);
  m_flow.SetText("");
  // Without a symbol record the grid stays empty, so IsOrderReady is FALSE and the request cannot
  // be sent.
  CODE_TABLE* pTable = pRequest != nullptr ? CCodeTableMan::GetCodeRecord(pRequest->Code, pRequest->Exchange) : nullptr;
  if (pTable != nullptr) {
    SetDlgItemText(kSymbolText, pRequest->SymbolName + " (" + CCodeTableMan::GetDisplayShorCodeString(pTable) + ")");
    SetDlgItemText(kStrategyText,
                   OrderKindText(pRequest->SignalType, pRequest->MarketKind, pRequest->MarketSubKind) + " - " +
                       pRequest->StrategyName);
    m_grid.SetAccounts(&pRequest->Accounts, pRequest->MarketKind, pRequest->MarketSubKind, pRequest->PriceDecimals,
                       pRequest->PriceKind);
    // A sent request has had its passwords wiped, so the warning would be wrong for it.
    if (!pRequest->Ordered && !m_grid.HasAllPasswords()) {
      CString warning;
      warning.LoadString(kNoPassword);
      m_flow.SetText(warning);
    }
  }
  UpdateButtons();
}

void CSysAlertDlg::UpdateButtons() {
  const SIGNAL_ORDER_REQUEST* pRequest = GetRequest(m_nSelected);
  if (CWnd* pOrder = GetDlgItem(IDOK))
    pOrder->EnableWindow(pRequest != nullptr && !pRequest->Ordered && m_grid.IsOrderReady());
  // With a single row there is nothing to choose from, so the toggle needs at least two.
  if (CWnd* pToggle = GetDlgItem(kToggle)) pToggle->EnableWindow(GetRowCount() > 1);
}

void CSysAlertDlg::OnGridEdited() { UpdateButtons(); }

BOOL CSysAlertDlg::AnyUnordered() const {
  for (int r = 0; r < GetRowCount(); ++r)
    if (const SIGNAL_ORDER_REQUEST* pRequest = GetRequest(r); pRequest != nullptr && !pRequest->Ordered) return TRUE;
  return FALSE;
}

// Returns 1 only when no account is left unsent. If the second of three fails, the flags are 1, 0,
// 1 and the result is 0; the next call skips the flagged two and sends just the second, so no
// account is ordered twice.
int CSysAlertDlg::SendAccounts(int nRow) {
  SIGNAL_ORDER_REQUEST* pRequest = GetRequest(nRow);
  CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance();
  if (pRequest == nullptr || pManager == nullptr || pRequest->Accounts.GetSize() == 0) return 0;
  auto entry = m_sent.find(pRequest);
  if (entry == m_sent.end()) return 0;
  std::vector<char>& taken = entry->second;  // stays put while signals come in during the sends
  taken.resize(static_cast<size_t>(pRequest->Accounts.GetSize()), 0);
  int nAll = 1;
  for (INT_PTR i = 0; i < pRequest->Accounts.GetSize(); ++i) {
    if (taken[static_cast<size_t>(i)]) continue;
    SIGNAL_ORDER_REQUEST one;  // its destructor wipes the copied password
    CopyForAccount(*pRequest, *static_cast<const SIGNAL_ORDER_ACCOUNT*>(pRequest->Accounts[i]), one);
    if (pManager->SendSignalOrder(&one, '1') == 1) {
      taken[static_cast<size_t>(i)] = 1;
      // Keeps a code table the send left in the copy, so the copies for the remaining accounts
      // start with it.
      if (pRequest->CodeTable == nullptr) pRequest->CodeTable = one.CodeTable;
    } else {
      nAll = 0;
    }
  }
  return nAll;
}

int CSysAlertDlg::SendSelected() {
  SIGNAL_ORDER_REQUEST* pRequest = GetRequest(m_nSelected);
  if (pRequest == nullptr || pRequest->Ordered || !m_grid.IsOrderReady()) return 0;
  const int nSent = SendAccounts(m_nSelected);
  if (nSent == 1) {
    pRequest->Ordered = 1;
    // A signal that came in while the main frame answered moved the rows.
    for (int r = 0; r < GetRowCount(); ++r)
      if (GetRequest(r) == pRequest) m_list.SetItemText(r, kColOrdered, GetExtractSubString(kOrderedMarks, 0, '|'));
    // A sent row is never sent again: its passwords go at once.
    for (INT_PTR i = 0; i < pRequest->Accounts.GetSize(); ++i) {
      auto* pAccount = static_cast<SIGNAL_ORDER_ACCOUNT*>(pRequest->Accounts[i]);
      platform::SecureWipe(pAccount->Password, sizeof pAccount->Password);
    }
  }
  // A partly failed request is still unordered and keeps the window open for another try. After
  // DestroyWindow no member may be touched, so the result comes from a local variable.
  if (!AnyUnordered()) {
    DestroyWindow();  // deletes this object
    return nSent;
  }
  UpdateButtons();
  return nSent;
}

// The base handler is not called, because its EndDialog would hide a modeless dialog without
// destroying it.
void CSysAlertDlg::OnOK() { SendSelected(); }

void CSysAlertDlg::OnCancel() { DestroyWindow(); }

// Saves the control values before the size changes; OnExpanded writes them back afterwards.
BOOL CSysAlertDlg::CanExpand(BOOL) {
  UpdateData(TRUE);
  return m_nAllowChange;
}

void CSysAlertDlg::OnExpanded(BOOL) {
  UpdateData(FALSE);
  UpdateButtons();
}

BOOL CSysAlertDlg::PreTranslateMessage(MSG* pMsg) {
  // The terminal's shortcut keys work while this window has the focus.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    // The accelerators are tried before the base class, which could otherwise take the key for
    // dialog navigation. TRUE means the key became a command and goes no further. A main window
    // that is not a frame has no table to try.
    CWnd* pMain = AfxGetMainWnd();
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain); pFrame != nullptr && ::IsWindow(pFrame->GetSafeHwnd()))
      if (HACCEL hAccel = pFrame->GetDefaultAccelerator(); hAccel != nullptr)
        if (::TranslateAccelerator(pFrame->GetSafeHwnd(), hAccel, pMsg)) return TRUE;
  }
  return CExpandDlg::PreTranslateMessage(pMsg);
}

// The order matters: the main frame is told first, then the grid and the list let go of their
// pointers, and only then are the requests deleted. Deleting earlier would leave both controls
// holding freed memory.
void CSysAlertDlg::OnDestroy() {
  RegisterWithMain(0);
  m_nSelected = -1;
  m_grid.SetAccounts(nullptr, 0, 0, 0, 0);
  if (m_list.m_hWnd != nullptr) m_list.DeleteAllItems();
  for (auto& entry : m_sent) delete entry.first;  // the destructor wipes the passwords
  m_sent.clear();
  // The owner's pointer is cleared only if it still refers to this window, so a newer one stored
  // there survives.
  if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
  CExpandDlg::OnDestroy();
}

void CSysAlertDlg::PostNcDestroy() {
  CExpandDlg::PostNcDestroy();
  if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()))
    pMain->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  // Requires the dialog to have been allocated with new. It stays last, since nothing here may use
  // the object afterwards.
  delete this;
}

// The stand-alone account combo: the user's accounts of some kinds, asked with TR 4526.
#include <cstring>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "dealpad/ordercontrols.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"


namespace {
// Fills a drop-down with the user's accounts by an asynchronous request. Creating the window sends
// the request; the answer comes back as WM_TIV_RCV_DATA, is checked, filtered by the kind flags
// and turned into items. Each item shows the account number and keeps the account's kind as item
// data, so the text and the kind of the current selection are read separately. The parent learns
// through WM_TIV_ACCOUNT_LIST_LOADED that the list can be read.
constexpr int kTrAccountList = 4526;
constexpr int kLoginBytes = 15;
constexpr UINT kStringShortList = 60825;
}  // namespace

BEGIN_MESSAGE_MAP(CTAccountComboBox, CColorComboBox)
  ON_WM_CREATE()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CTAccountComboBox::OnNotifyDataLoad)
END_MESSAGE_MAP()

CTAccountComboBox::CTAccountComboBox() = default;
CTAccountComboBox::~CTAccountComboBox() = default;

BOOL CTAccountComboBox::Create(DWORD dwKindFlags, CWnd* pParent, CRect rect, UINT nID, char cAccountKind) {
  // Both members must be set before the base Create: WM_CREATE arrives inside that call, and
  // OnCreate already sends the request with the kind.
  m_dwKindFlags = dwKindFlags;
  m_cAccountKind = cAccountKind;
  return CColorComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, pParent,
                                nID);
}

int CTAccountComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CColorComboBox::OnCreate(lpCreateStruct) == -1) return -1;
  // The combo stays disabled until an answer brings at least one accepted account.
  EnableWindow(FALSE);
  LoadAccountList();
  return 0;
}

void CTAccountComboBox::LoadAccountList() {
  CWnd* pMain = AfxGetMainWnd();
  CWnd* pParent = GetParent();
  const HWND hMain = pMain ? pMain->GetSafeHwnd() : nullptr;
  const char* pMode = hMain ? reinterpret_cast<const char*>(::SendMessage(hMain, WM_TIV_GET_CONNECT_MODE, 0, 0)) : nullptr;
  // Nothing is requested here, but the parent still gets the loaded message, with the list empty.
  if (hMain == nullptr || (pMode && *pMode == 'Y')) {
    if (pParent) pParent->SendMessage(WM_TIV_ACCOUNT_LIST_LOADED, 0, 0);
    return;
  }
  // The kind, the first 15 bytes of the log-in block (blanks without one) and two blanks.
  char input[1 + kLoginBytes + 2];
  std::memset(input, ' ', sizeof input);
  input[0] = m_cAccountKind;
  if (const char* pLogin = reinterpret_cast<const char*>(::SendMessage(hMain, WM_TIV_GET_SESSION_INFO, 0, 0)))
    std::memcpy(input + 1, pLogin, kLoginBytes);
  gateway::SendDataRequest(hMain, GetSafeHwnd(), kTrAccountList, input);
}

void CTAccountComboBox::AddAccout(const char* lpszEntry) {
  if (lpszEntry == nullptr) return;
  const int nItem = AddString(dealpad::AccountItemText(lpszEntry));
  // Byte 15 of the entry is the kind, which the item text leaves out. AddString's index is used
  // because a sorted list may insert the item anywhere.
  if (nItem >= 0) SetItemData(nItem, static_cast<BYTE>(lpszEntry[15]));
}

LRESULT CTAccountComboBox::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    // The message may fill its field without a terminating zero, so its length is bounded by the
    // field size.
    const CString strMessage(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    ScreenMsgBox(1, 0, this, MB_ICONSTOP, strMessage);
    return 0;
  }
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  // wParam is the length of the body after the header. A count that is not negative guarantees
  // that every entry read below lies inside the body.
  const int nCount = dealpad::AccountListCount(body, static_cast<int>(wParam));
  if (nCount < 0) {
    ScreenMsgBox(1, kStringShortList, this, MB_ICONSTOP);
    return 0;
  }
  // The old items go only after the checks, so a refused answer leaves the list as it was.
  ResetContent();
  for (int i = 0; i < nCount; ++i) {
    const char* entry = body + dealpad::kAccountListAt + i * dealpad::kAccountEntrySize;
    if (dealpad::AccountKindAccepted(m_dwKindFlags, entry[15])) AddAccout(entry);
  }
  if (GetCount() > 0) SetCurSel(0);
  // The first item is selected before this synchronous message, so the parent's handler can
  // already ask for the current account.
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_TIV_ACCOUNT_LIST_LOADED, 0, 0);
  EnableWindow(GetCount() > 0);
  return 1;
}

// Returns 0 and leaves strAccount untouched when there is no text.
int CTAccountComboBox::GetCurrAccount(CString& strAccount) {
  CString strText;
  const int nSel = GetCurSel();
  if (nSel >= 0)
    GetLBText(nSel, strText);
  else
    GetWindowText(strText);
  if (strText.IsEmpty()) return 0;
  strAccount = dealpad::AccountFromItemText(strText);
  return 1;
}

char CTAccountComboBox::GetCurrAccountKind() {
  const int nSel = GetCurSel();
  return nSel >= 0 ? static_cast<char>(GetItemData(nSel)) : 0;
}

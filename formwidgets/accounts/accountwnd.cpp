// The account number window and its facade.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/passwordstore.h"
#include "basekit/window_messages.h"
#include "formwidgets/accounts.h"
#include "accounts/window_helpers.h"
#include "gateway/commdef.h"

namespace {

using accountwindows::MainWindow;
using accountwindows::Scaled;
using accountwindows::SharedFont;
using accountwindows::Wipe;

constexpr int kComboWidth = 130;
constexpr int kRowHeight = 24;
// Added to the row height when the combo is created: 24 + 250 gives a rectangle 274 high, of which
// the part below the row is room for the list.
constexpr int kDropExtent = 250;
constexpr int kToolTipDelay = 1000;
constexpr int kToolTipDrop = 25;
// One less than the 80 characters of a tooltip notification's own text buffer, which leaves room
// for the terminator.
constexpr int kToolTipChars = 79;
// Mouse messages relayed to the tooltip: WM_MOUSEFIRST up to the last wheel message.
constexpr UINT kLastMouseMessage = 0x20E;

}  // namespace

// Works on a trimmed copy, so 1 to 15 characters besides outer blanks pass and a field of blanks
// fails. The characters themselves are not checked: "12-34" passes.
BOOL IsUsableAccountNumber(const CString& strAccount) {
  CString number = strAccount;
  number.Trim();
  return !number.IsEmpty() && number.GetLength() <= 15;
}

IMPLEMENT_DYNCREATE(CScriptFlatAccCombo, CFlatAccCombo)

// ---- The facades' shared place -------------------------------------------------------------

void CScriptWndPlace::ChangeSize(int cx, int cy) {
  // The place starts at the parent's origin, so right and bottom are also the width and height
  // that MoveToPlace hands to MoveWindow.
  m_nLeft = m_nTop = 0;
  m_nRight = cx;
  m_nBottom = cy;
}

void CScriptWndPlace::FocusWnd(CWnd* pWnd) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) pWnd->SetFocus();
}

void CScriptWndPlace::EnableWnd(CWnd* pWnd, BOOL bEnable) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) pWnd->EnableWindow(bEnable);
}

void CScriptWndPlace::SetWndFont(CWnd* pWnd, CFont* pFont) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
    pWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), TRUE);
}

void CScriptWndPlace::MoveToPlace(CWnd* pWnd) const {
  if (pWnd->GetSafeHwnd() != nullptr) pWnd->MoveWindow(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop, TRUE);
}

// ---- Facade --------------------------------------------------------------------------------

CWrappingScriptAccWnd::CWrappingScriptAccWnd() : m_pAccWnd(nullptr) {}

CWrappingScriptAccWnd::CWrappingScriptAccWnd(const CWrappingScriptAccWnd& other) = default;

CWrappingScriptAccWnd& CWrappingScriptAccWnd::operator=(const CWrappingScriptAccWnd& other) = default;

CWrappingScriptAccWnd::~CWrappingScriptAccWnd() { DestroyAccNoWnd(); }

// The default answer to an account change. RequestAccountInfo and SelChangeAccCombo pass the value
// back, but their callers in the window do not look at it.
int CWrappingScriptAccWnd::OnAccComboChanged(const char*) { return 1; }

// The text says that no account number has been entered.
CString CWrappingScriptAccWnd::OnGetDataErrorMsg() { return "계좌번호가 입력되지 않았습니다."; }

int CWrappingScriptAccWnd::LoadAccWnd(DWORD dwStyle, CRect rect, CWnd* pParent, void* pNotifyFacade,
                                      void* pPasswordFacade, UINT nID, UINT nKindMask, int nShowTrust,
                                      int nHiddenValue, int nNameLabelMode) {
  DestroyAccNoWnd();
  m_pAccWnd = new CScriptAccNoWnd;
  // The modes, the notified facade and the password link must be in place before Create: WM_CREATE
  // runs inside that call and builds the combo, picks the default account and asks for the list
  // from them.
  m_pAccWnd->SetMode(nKindMask, nShowTrust);
  m_pAccWnd->SetHiddenMode(nHiddenValue, nNameLabelMode);
  m_pAccWnd->SetWrapClass(pNotifyFacade);
  SetWrapPass(pPasswordFacade);
  if (!m_pAccWnd->Create(dwStyle, rect, pParent, nID)) return 0;
  return 1;
}

// Links the two windows in both directions. Nothing happens while either window object is missing,
// so the password facade must have its window before LoadAccWnd, or this must be called again
// afterwards.
void CWrappingScriptAccWnd::SetWrapPass(void* pPasswordFacade) {
  auto* password = static_cast<CWrappingScriptPassWnd*>(pPasswordFacade);
  if (m_pAccWnd == nullptr || password == nullptr || password->GetPassWindow() == nullptr) return;
  m_pAccWnd->SetPassWnd(password->GetPassWindow());
  password->SetAccWnd(m_pAccWnd);
}

CString CWrappingScriptAccWnd::GetCurrentAccName() {
  return m_pAccWnd != nullptr ? m_pAccWnd->GetAccountName(-1) : CString();
}

// Always asks for notification, so a number that differs from the current one ends in
// OnAccComboChanged. A null pointer is passed on as an empty number.
int CWrappingScriptAccWnd::SendSetAccNo(const char* lpszAccount) {
  return m_pAccWnd != nullptr ? m_pAccWnd->ChangeAccNo(lpszAccount != nullptr ? lpszAccount : "", 1) : 0;
}

CString CWrappingScriptAccWnd::RecvGetCurrentAccKind() {
  CString kind;
  kind.Format("%c", m_pAccWnd != nullptr ? m_pAccWnd->GetCurrKejaKind() : '0');
  return kind;
}

long CWrappingScriptAccWnd::RecvGetCurrentComboMode() {
  return m_pAccWnd != nullptr ? static_cast<long>(m_pAccWnd->GetCurrAccComboMode()) : 0;
}

long CWrappingScriptAccWnd::RecvGetAccCount() { return m_pAccWnd != nullptr ? m_pAccWnd->GetAccCount() : 0; }

// The output is emptied first, so without a window the caller gets FALSE and an empty string, not
// its old content.
int CWrappingScriptAccWnd::RecvGetAccNo(CString& strOut) {
  strOut.Empty();
  return m_pAccWnd != nullptr ? m_pAccWnd->GetAccNo(strOut) : FALSE;
}

void CWrappingScriptAccWnd::SetFocus() { FocusWnd(m_pAccWnd); }

void CWrappingScriptAccWnd::EnableWindow(BOOL bEnable) { EnableWnd(m_pAccWnd, bEnable); }

void CWrappingScriptAccWnd::SetResizeRate(float fRatioX, float fRatioY) {
  if (m_pAccWnd == nullptr) return;
  // The rates go in first: MoveToPlace resizes the window, and the resulting WM_SIZE runs
  // MoveControl, which reads them. The place itself comes from an earlier ChangeSize.
  m_pAccWnd->SetZoomRate(fRatioX, fRatioY);
  MoveToPlace(m_pAccWnd);
}

void CWrappingScriptAccWnd::SetAccountFont(CFont* pFont) { SetWndFont(m_pAccWnd, pFont); }

// Delivers the message only; sending WM_KILLFOCUS does not by itself move the keyboard focus.
void CWrappingScriptAccWnd::AccNoKillFocus() {
  if (m_pAccWnd != nullptr && m_pAccWnd->GetSafeHwnd() != nullptr) m_pAccWnd->SendMessage(WM_KILLFOCUS, 0, 0);
}

// The facade's pointer and the window's link back are both cleared before the delete. With no
// facade, WM_DESTROY leaves m_bDeleteAfterDestroy FALSE; otherwise PostNcDestroy would delete an
// object whose destructor is already running.
void CWrappingScriptAccWnd::DestroyAccNoWnd() {
  CScriptAccNoWnd* wnd = m_pAccWnd;
  m_pAccWnd = nullptr;
  if (wnd == nullptr) return;
  wnd->SetWrapClass(nullptr);
  delete wnd;  // its destructor destroys a window that still stands
}

// ---- Window ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptAccNoWnd, CWnd)

CScriptAccNoWnd::CScriptAccNoWnd()
    : m_bListRequest(0),
      m_cListKind('4'),
      m_pCombo(nullptr),
      m_pPassWnd(nullptr),
      m_pFacade(nullptr),
      m_rcDropped{0, 0, 0, 0},
      m_nExceptBankGroup(0),
      m_fRatioX(0),
      m_fRatioY(0),
      m_nShowTrust(1),
      m_nOrganMode(0),
      m_nKindMask(0),
      m_nHiddenValue(1),
      m_nNameLabelMode(1),
      m_bTracking(0),
      m_toolInfo{},
      m_bDeleteAfterDestroy(FALSE) {}

// DestroyWindow still reaches this class's WindowProc, whose WM_DESTROY case frees the combo and
// unlinks the password window. The steps after it cover an object that never had a window and do
// no harm when repeated: Unlink finds a null pointer, and the delete gets one.
CScriptAccNoWnd::~CScriptAccNoWnd() {
  m_pFacade = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  RegisterOrderWindow(2);
  Unlink();
  delete m_pCombo;
  m_pCombo = nullptr;
}

BOOL CScriptAccNoWnd::Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID) {
  if (pParent == nullptr) return FALSE;
  return CWnd::Create(nullptr, "", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

void CScriptAccNoWnd::SetMode(UINT nMask, int nShowTrust) {
  m_nKindMask = nMask;
  m_nShowTrust = nShowTrust;
  // Only this bit switches the list request on. Without it an earlier request setting stays as it
  // was, whereas SetMode2 switches the request on for whatever mask it gets and takes the kind
  // from its caller.
  if (nMask & KEJA_KIND_9) {
    m_bListRequest = 1;
    m_cListKind = '4';
  }
}

void CScriptAccNoWnd::SetMode2(UINT nMask, int nShowTrust, char cKind) {
  m_nKindMask = nMask;
  m_nShowTrust = nShowTrust;
  m_bListRequest = 1;
  m_cListKind = cKind;
}

void CScriptAccNoWnd::SetHiddenMode(int nHiddenValue, int nNameLabelMode) {
  m_nHiddenValue = nHiddenValue;
  m_nNameLabelMode = nNameLabelMode;
}

// The mask and trust setting are kept even while there is no combo, and CreateControls applies
// them later. With a combo it is refilled, the default account chosen again and the list
// requested, the last only if SetMode or SetMode2 has turned requests on.
void CScriptAccNoWnd::ChangeAccComboMode(UINT nMask, int nShowTrust) {
  if (nMask == m_nKindMask && nShowTrust == m_nShowTrust) return;
  m_nKindMask = nMask;
  m_nShowTrust = nShowTrust;
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  m_pCombo->SetKejaCombo(nMask, m_pPassWnd != nullptr ? m_pPassWnd->GetEditPassWnd() : nullptr, nShowTrust, 1);
  SetDefaultAccNo();
  ReqTotalAccList();
}

// The pointer comes in as void*, so the cast adjusts nothing: the caller must pass exactly a
// CWrappingScriptAccWnd pointer, or null to cut the link.
void CScriptAccNoWnd::SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptAccWnd*>(pFacade); }

void CScriptAccNoWnd::SetPassWnd(CWnd* pPassWnd) {
  // Null is ignored here; the link is dropped by Unlink alone. The window must really be a
  // CScriptPassWnd, as the cast does not check it.
  if (pPassWnd != nullptr) m_pPassWnd = static_cast<CScriptPassWnd*>(pPassWnd);
}

void CScriptAccNoWnd::CheckOrganAccMode(int nMode) {
  // Remembered as well as passed on, because CreateControls gives the value to a combo made later.
  m_nOrganMode = nMode;
  if (m_pCombo != nullptr) m_pCombo->CheckOrganAccMode(nMode);
}

void CScriptAccNoWnd::SetZoomRate(float fRatioX, float fRatioY) {
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
}

int CScriptAccNoWnd::AddAccNo(CString strAccount) {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return 0;
  const int added = m_pCombo->AddAccNo(strAccount);
  if (added != 0) m_pCombo->EnableWindow(TRUE);
  return added;
}

void CScriptAccNoWnd::RemoveAccNo(CString strAccount) {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->RemoveAccNo(strAccount);
}

void CScriptAccNoWnd::RemoveAllAccInfo() {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->DeleteAllItem();
}

int CScriptAccNoWnd::GetAccCount() {
  return m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr ? m_pCombo->GetCount() : 0;
}

int CScriptAccNoWnd::GetAccNo(CString& strOut) {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return FALSE;
  return m_pCombo->GetCurrentKejaNum(strOut);
}

char CScriptAccNoWnd::GetCurrKejaKind() {
  return m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr ? m_pCombo->GetCurrKejaKind() : '0';
}

// Mind the two combo calls with nearly the same name: this one returns GetCurrentKejaKind, a UINT,
// while GetCurrKejaKind returns a single character. Without a combo the answers are 0 and the
// character '0'.
UINT CScriptAccNoWnd::GetCurrAccComboMode() {
  return m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr ? m_pCombo->GetCurrentKejaKind() : 0;
}

void CScriptAccNoWnd::SetCurrKejaKind(char cKind) {
  if (m_pCombo != nullptr) m_pCombo->SetCurrKejaKind(cKind);
}

// A negative index stands for the current selection. With nothing selected the name is empty and
// the combo is not asked; other indexes go to the combo unchecked.
CString CScriptAccNoWnd::GetAccountName(int nIndex) {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return CString();
  if (nIndex < 0 && m_pCombo->GetCurSel() < 0) return CString();
  return m_pCombo->GetAccountName(nIndex);
}

void CScriptAccNoWnd::SetAccName(CString strName) {
  if (m_pCombo != nullptr) m_pCombo->SetAccountName(strName);
}

void CScriptAccNoWnd::SetCurrentAccName(int nIndex) { SetAccName(GetAccountName(nIndex)); }

CString CScriptAccNoWnd::DefaultPasswordOf(const CString& strAccount) {
  return m_pPassWnd != nullptr ? m_pPassWnd->GetDefaultAccPass(strAccount) : CString();
}

// An empty password is handed over too, so that it replaces the one held for the previous account.
// Confirmation is set only for a non-empty password and only while the password window's mode is
// 0.
void CScriptAccNoWnd::HandPassword(const CString& strPassword) {
  if (m_pPassWnd == nullptr) return;
  m_pPassWnd->SetDefaultPass(strPassword);
  if (!strPassword.IsEmpty() && m_pPassWnd->GetMode() == 0) m_pPassWnd->SetConfirmPassword(1);
}

// ---- Creation ---------------------------------------------------------------------------------

BOOL CScriptAccNoWnd::CreateControls() {
  CRect client;
  GetClientRect(&client);
  // The combo takes at most 130 of the width and the name label gets the rest: a client 300 wide
  // gives a combo from 0 to 130 and a label from 131 to 300.
  CRect combo(client.left, client.top, client.left + std::min(static_cast<int>(client.Width()), kComboWidth),
              client.top + kRowHeight);
  if (m_pCombo != nullptr) {
    if (m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->DestroyWindow();
    delete m_pCombo;
  }
  m_pCombo = new CScriptFlatAccCombo;
  m_pCombo->CheckOrganAccMode(m_nOrganMode);
  CRect dropped = combo;
  dropped.bottom += kDropExtent;
  if (!m_pCombo->Create(this, dropped, kComboID)) {
    delete m_pCombo;
    m_pCombo = nullptr;
    return FALSE;
  }
  m_pCombo->SetFont(SharedFont());
  m_pCombo->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CRect rcDropped;
  m_pCombo->GetDroppedControlRect(&rcDropped);
  ScreenToClient(&rcDropped);
  // Kept in client coordinates as the unscaled reference. MoveControl multiplies this bottom by
  // the rate each time instead of scaling the current one, so repeated resizing does not add up: a
  // stored 274 at rate 1.5 gives 411 every time.
  m_rcDropped = rcDropped;

  // The label is optional: in another mode, or if it cannot be created, the combo simply gets no
  // name control and creation still succeeds.
  if (m_nNameLabelMode == 1 && combo.Width() > 0) {
    CRect label(combo.right + 1, combo.top, client.right, combo.top + kRowHeight);
    if (m_stName.CreateEx(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, label, this,
                          kNameID)) {
      m_stName.SetFont(SharedFont());
      m_stName.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      m_pCombo->SetAccountNameControl(&m_stName);
    }
  }
  m_pCombo->SetKejaCombo(m_nKindMask, m_pPassWnd != nullptr ? m_pPassWnd->GetEditPassWnd() : nullptr, m_nShowTrust,
                         1);
  ReqTotalAccList();
  return TRUE;
}

// Chooses the starting account. A saved number wins and brings the password window's saved
// password; otherwise the main window is asked and the password is looked up for its answer. The
// combo is set directly, not through ChangeAccNo, so this method itself does not notify the
// facade.
void CScriptAccNoWnd::SetDefaultAccNo() {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  CString account, password;
  if (m_strSavedAccNo.IsEmpty()) {
    // The main window writes into this buffer during the SendMessage call. The zero fill and the
    // limit of 15 in strnlen keep the number within 15 characters, whether or not a terminator was
    // written.
    char buffer[16] = {};
    if (CWnd* main = MainWindow())
      main->SendMessage(WM_TIV_GET_ACCOUNT_INFO, m_nKindMask, reinterpret_cast<LPARAM>(buffer));
    account = CString(buffer, static_cast<int>(strnlen(buffer, 15)));
    password = DefaultPasswordOf(account);
  } else {
    account = m_strSavedAccNo;
    if (m_pPassWnd != nullptr) password = m_pPassWnd->GetSavePass();
  }
  account.Trim();
  m_pCombo->SetCurrentKeja(account);
  if (m_pPassWnd != nullptr && !password.IsEmpty()) HandPassword(password);
  Wipe(password);
  SetCurrentAccName(-1);
}

// The tool is the whole window, added with callback text, so the tooltip asks for its text through
// the WM_NOTIFY case. It is then switched to tracking with absolute placing: from there on the
// mouse handlers decide when it shows and where. m_toolInfo stays a member because later messages
// identify the tool by it.
void CScriptAccNoWnd::CreateToolTip() {
  if (!m_toolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, kToolTipDelay);
  m_toolInfo = {};
  m_toolInfo.cbSize = sizeof(m_toolInfo);
  m_toolInfo.uFlags = TTF_IDISHWND;
  m_toolInfo.hwnd = m_hWnd;
  m_toolInfo.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  m_toolInfo.lpszText = LPSTR_TEXTCALLBACKA;
  m_toolTip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
  m_toolInfo.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  m_toolTip.SendMessage(TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
}

// Returns 0 only when the main window reports connect mode 'Y'. A result of 1 does not mean that a
// request went out: it is also returned when requests are off or there is no main window.
int CScriptAccNoWnd::ReqTotalAccList() {
  CWnd* main = MainWindow();
  if (main != nullptr) {
    const auto* mode = reinterpret_cast<const char*>(main->SendMessage(WM_TIV_GET_CONNECT_MODE, 0, 0));
    if (mode != nullptr && *mode == 'Y') return 0;
  }
  if (!m_bListRequest) return 1;
  if (main == nullptr) return 1;
  // Layout: the kind at byte 0, the 15-byte user id at bytes 1 to 15, blanks after it. The id is
  // copied without looking for a terminator, so the session block must hold at least 15 bytes.
  char input[kTotalListInput];
  std::memset(input, ' ', sizeof(input));
  input[0] = m_cListKind;
  if (const auto* login = reinterpret_cast<const char*>(main->SendMessage(WM_TIV_GET_SESSION_INFO, 0, 0)))
    std::memcpy(input + 1, login, 15);
  // The request and its input live on this stack frame. That works because SendMessage returns
  // only after the message has been handled; a posted message would leave both pointers dangling.
  DATA_REQRECORD request;
  std::memset(&request, 0, sizeof(request));
  request.hdr.nDeviceID = 1;
  request.hdr.nOption = 0;
  std::memcpy(request.hdr.szFlags, "NN0N", 4);
  request.hdr.nReserved = 1;
  std::memset(request.hdr.szReqTag, ' ', sizeof(request.hdr.szReqTag));
  request.hdr.nTrCode = kTotalListTR;
  request.pInData = input;
  // The terminal answers the window handle given.
  main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
  return 1;
}

// ---- Selection ----------------------------------------------------------------------------------

void CScriptAccNoWnd::OnComboSelChange() {
  // The name is cleared before the selection is checked, so an empty selection does not leave the
  // previous account's name standing.
  SetAccName("");
  if (m_pCombo == nullptr || m_pCombo->GetCurSel() < 0) return;
  CString account;
  m_pCombo->GetKejaNum(m_pCombo->GetCurSel(), account);
  m_pCombo->SetSelAccInfo(m_pCombo->GetAccDetailInfo(account));
  CString password = DefaultPasswordOf(account);
  CheckRequestAccountInfo(account, password, 1);
  Wipe(password);
}

// With a password the request goes through RequestAccountInfo, which obeys bNotify. Without one,
// or without a password window, the facade is told in any case and SetFocus lets the WM_SETFOCUS
// case send the user to an unconfirmed password window or back to the combo. Only trailing blanks
// are cut from the password.
int CScriptAccNoWnd::CheckRequestAccountInfo(CString strAccount, CString strPassword, int bNotify) {
  strAccount.Trim();
  strPassword.TrimRight();
  if (m_pPassWnd != nullptr) {
    m_pPassWnd->SetDefaultPass(strPassword);
    if (!strPassword.IsEmpty()) {
      if (m_pPassWnd->GetMode() == 0) m_pPassWnd->SetConfirmPassword(1);
      RequestAccountInfo(strAccount, strPassword, bNotify);
    } else {
      SelChangeAccCombo(strAccount);
      SetFocus();
    }
  } else {
    SelChangeAccCombo(strAccount);
    SetFocus();
  }
  Wipe(strPassword);
  return 1;
}

int CScriptAccNoWnd::RequestAccountInfo(CString strAccount, CString /*strPassword*/, int bNotify) {
  if (bNotify != 1 || m_pFacade == nullptr) return 1;
  // The local pointer is used for both calls, so clearing m_pFacade in between does not affect the
  // second. The facade object itself must outlive them.
  CWrappingScriptAccWnd* facade = m_pFacade;
  facade->SendSetAccNo(strAccount);
  return facade->OnAccComboChanged(strAccount);
}

// SendSetAccNo leads back into ChangeAccNo on this same window. The circle ends there: once the
// combo reports this number as current, nothing has changed and no further notification is sent.
// OnAccComboChanged is then called from here.
int CScriptAccNoWnd::SelChangeAccCombo(CString strAccount) {
  if (m_pFacade == nullptr) return 0;
  CWrappingScriptAccWnd* facade = m_pFacade;
  facade->SendSetAccNo(strAccount);
  return facade->OnAccComboChanged(strAccount);
}

// Returns 0 only when the combo refuses the number; name, password and facade are then left
// untouched. A missing combo counts as 1. If the number is already current, the name and any held
// password are refreshed, but the facade is not told.
int CScriptAccNoWnd::ChangeAccNo(CString strAccount, int bNotify) {
  strAccount.Trim();
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return 1;
  CString current;
  m_pCombo->GetCurrentKejaNum(current);
  BOOL changed = FALSE;
  if (strAccount.CompareNoCase(current) != 0) {
    if (!m_pCombo->SetCurrentKeja(strAccount)) return 0;
    changed = TRUE;
  }
  SetCurrentAccName(-1);
  CString password = DefaultPasswordOf(strAccount);
  // A new account without a held password must not keep the previous account's password.
  if (!password.IsEmpty() || changed) HandPassword(password);
  // The test for a real change is what stops the recursion through SendSetAccNo; without it every
  // notification would start another.
  if (changed && bNotify == 1) {
    if (!password.IsEmpty())
      RequestAccountInfo(strAccount, password, 1);
    else
      SelChangeAccCombo(strAccount);
  }
  Wipe(password);
  return 1;
}

// A blank number, or one longer than 15 characters, stands for the default account. If there is no
// default either, the selection stays as it is.
void CScriptAccNoWnd::SelectAccNo(CString strAccount) {
  if (!IsUsableAccountNumber(strAccount)) {
    KEJA_DETAIL* record = GetDefaultAccInfo();
    if (record == nullptr) return;
    strAccount = KejaField(record->szAccNo, 15);
  }
  ChangeAccNo(strAccount, 1);
}

void CScriptAccNoWnd::SelectAccNo(int nIndex) {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  // A negative index asks for the default account, any other for that entry of the combo.
  KEJA_DETAIL* record = nIndex < 0 ? GetDefaultAccInfo() : m_pCombo->GetAccDetailInfo(nIndex);
  if (record != nullptr) ChangeAccNo(KejaField(record->szAccNo, 15), 1);
}

// The first account in the table's order that has a held password and is also listed in the combo
// wins. Failing that it is the combo's first entry, and null for an empty combo.
KEJA_DETAIL* CScriptAccNoWnd::GetDefaultAccInfo() {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return nullptr;
  if (const KEJA_TABLE* table = CFlatAccCombo::GetAccountTable()) {
    for (int i = 0; i < table->nCount; ++i) {
      // The terminal keeps the passwords in the password store, not in its records.
      if (!passwordstore::Has(passwordstore::AccountName(table->pRecords[i].szAccNo))) continue;
      if (KEJA_DETAIL* item = m_pCombo->GetAccDetailInfo(KejaField(table->pRecords[i].szAccNo, 15))) return item;
    }
  }
  return m_pCombo->GetCount() > 0 ? m_pCombo->GetAccDetailInfo(0) : nullptr;
}

// Adds matching records to pOut without emptying it first. From the table it adds pointers into
// the table itself, not copies: the caller must not delete them or keep them beyond the table's
// life. The table branch also needs the combo object, which judges the kind mask.
void CScriptAccNoWnd::GetAccInfoArrayFromBankNo(UINT nMask, CString strBankCode, CPtrArray* pOut, int bFromCombo) {
  if (pOut == nullptr) return;
  if (bFromCombo == 1) {
    if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr)
      m_pCombo->GetAccInfoArrayFromBankNo(nMask, strBankCode, pOut);
    return;
  }
  const KEJA_TABLE* table = CFlatAccCombo::GetAccountTable();
  if (table == nullptr || m_pCombo == nullptr) return;
  for (int i = 0; i < table->nCount; ++i) {
    KEJA_DETAIL* record = &table->pRecords[i];
    const CString number = KejaField(record->szAccNo, 15);
    // Only the first three characters count, and an empty bank code lets every account through:
    // code "0041" matches number "00412345" because both begin with "004". A two-character code
    // matches no longer number.
    if (!strBankCode.IsEmpty() && number.Left(3).CompareNoCase(strBankCode.Left(3)) != 0) continue;
    if (m_pCombo->CheckValidAccKind(nMask, record)) pOut->Add(record);
  }
}

// A number being typed is no longer the account that the password and name belong to, so both are
// cleared and the confirmation withdrawn. The facade gets OnAccEditChanged, not the call for a
// completed selection.
void CScriptAccNoWnd::OnComboEditChange() {
  if (m_pPassWnd != nullptr) {
    m_pPassWnd->SetDefaultPass("");
    m_pPassWnd->SetConfirmPassword(0);
  }
  SetAccName("");
  if (m_pFacade != nullptr) m_pFacade->OnAccEditChanged();
}

void CScriptAccNoWnd::OnKejaReLoad() {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  // The number is read before the reload and selected again after it. The facade therefore hears
  // of it only if the combo came back on a different number and accepts the old one.
  CString current;
  m_pCombo->GetCurrentKejaNum(current);
  m_pCombo->ReLoadAccNo();
  ChangeAccNo(current, 1);
}

LRESULT CScriptAccNoWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  SetAccName("");
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  // A reply with an error result or for another request ends here, with the name label already
  // cleared.
  if (head->nResult != 0) return 0;
  if (head->nTrCode != kTotalListTR) return 1;
  // Body: kind, user id (15), entry count (2 digits), then 96-byte entries.
  const size_t length = static_cast<size_t>(wParam);
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  int count = 0;
  // The length test comes first, so bytes 16 and 17 are read only if they arrived. Two digits give
  // 0 to 99: '0' and '7' make 7. Anything that is not a digit leaves the count at 0.
  if (length >= kTotalListInput && body[16] >= '0' && body[16] <= '9' && body[17] >= '0' && body[17] <= '9')
    count = (body[16] - '0') * 10 + (body[17] - '0');
  constexpr size_t kEntry = 96;
  // At least one whole entry must have arrived, as the name is read from the first: 80 bytes at
  // offset 16, which ends exactly at the entry's 96.
  if (count > 0 && length >= kTotalListInput + kEntry && m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) {
    const CString name = KejaField(body + kTotalListInput + 16, 80);
    if (m_pCombo->GetCount() == count) {
      m_pCombo->EnableWindow(TRUE);
      m_pCombo->SetCurSel(0);
      SetAccName(name);
    }
  }
  SetCurrentAccName(-1);
  OnComboSelChange();
  return 1;
}

// ---- Layout, painting and messages ----------------------------------------------------------------

void CScriptAccNoWnd::MoveControl() {
  // Both rates are zero until SetZoomRate is called, and the layout from CreateControls then
  // stays, whatever WM_SIZE arrives.
  if (m_fRatioX == 0 && m_fRatioY == 0) return;
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect dropped;
  m_pCombo->GetDroppedControlRect(&dropped);
  ScreenToClient(&dropped);
  // A ceiling for the combo's right edge: at rate 1.5 and left 0 it is 130 * 1.5 = 195. A narrower
  // combo keeps its width.
  const int limit = dropped.left + Scaled(kComboWidth * m_fRatioX);
  BOOL cut = FALSE;
  if (dropped.right > limit) {
    dropped.right = limit;
    cut = TRUE;
  }
  const int bottom = Scaled(m_rcDropped.bottom * m_fRatioY);
  m_pCombo->MoveWindow(dropped.left, dropped.top, dropped.Width(), bottom - dropped.top, TRUE);
  // Index -1 addresses the selection field, not the list's rows. Rate 1.5 gives 30 - 6 = 24; at
  // rate 0.25 the result would be -1, and the lower bound makes it 1.
  m_pCombo->SetItemHeight(-1, static_cast<UINT>(std::max(1, Scaled(m_fRatioY * 20) - 6)));
  if (m_stName.GetSafeHwnd() != nullptr && (cut || client.right > dropped.right)) {
    const int left = dropped.right + Scaled(m_fRatioX);
    m_stName.MoveWindow(left, dropped.top, std::max(0, static_cast<int>(client.right) - left),
                        std::max(0, static_cast<int>(client.bottom - dropped.top)), TRUE);
  }
}

void CScriptAccNoWnd::Paint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
}

void CScriptAccNoWnd::Unlink() {
  // The password window may have been linked to another account window since, so its back pointer
  // is cleared only if it still names this one.
  if (m_pPassWnd != nullptr && m_pPassWnd->GetAccWnd() == this) m_pPassWnd->ForgetAccWnd();
  m_pPassWnd = nullptr;
}

// The message carries this object's address: action 1 at the end of WM_CREATE, action 2 in
// WM_DESTROY and again in the destructor, before the address goes stale.
void CScriptAccNoWnd::RegisterOrderWindow(int nAction) {
  if (CWnd* main = MainWindow())
    main->SendMessage(WM_TIV_REGISTER_ORDER_WINDOW, static_cast<WPARAM>(nAction), reinterpret_cast<LPARAM>(this));
}

BOOL CScriptAccNoWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= kLastMouseMessage && m_toolTip.GetSafeHwnd() != nullptr)
    m_toolTip.RelayEvent(pMsg);
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && m_pCombo != nullptr &&
      m_pCombo->GetSafeHwnd() != nullptr) {
    const HWND focus = ::GetFocus();
    // The focus may be on the combo itself or on a child such as its edit field. TRUE swallows the
    // Tab key, so the usual dialog navigation does not move the focus a second time.
    if (focus == m_pCombo->GetSafeHwnd() || ::IsChild(m_pCombo->GetSafeHwnd(), focus)) {
      if (m_pPassWnd != nullptr && m_pPassWnd->GetSafeHwnd() != nullptr)
        m_pPassWnd->SetFocusWnd(CScriptPassWnd::kFocusEdit);
      else
        SetFocus();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// The last call a window gets, so the object may free itself here. The flag is set only when the
// window was destroyed while a facade was still linked; otherwise the owner does the delete.
void CScriptAccNoWnd::PostNcDestroy() {
  if (m_bDeleteAfterDestroy) delete this;
}

LRESULT CScriptAccNoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
      // The combo must exist before the steps below, which fill, place and message it. The -1
      // makes the window's creation fail.
      if (!CreateControls()) return -1;
      SetDefaultAccNo();
      CreateToolTip();
      MoveControl();
      // The combo gets a focus message now and the matching loss as a posted one, which arrives
      // after creation has finished. The loss names the password window as the next one if its
      // password is still unconfirmed.
      m_pCombo->SendMessage(WM_SETFOCUS, 0, 0);
      SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(SharedFont()->GetSafeHandle()), TRUE);
      CWnd* next = nullptr;
      if (m_pPassWnd != nullptr && m_pPassWnd->GetSafeHwnd() != nullptr && !m_pPassWnd->IsConfirmPassword())
        next = m_pPassWnd;
      m_pCombo->PostMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next != nullptr ? next->GetSafeHwnd() : nullptr), 0);
      RegisterOrderWindow(1);
      return 0;
    }
    case WM_DESTROY: {
      RegisterOrderWindow(2);
      Unlink();
      if (m_toolTip.GetSafeHwnd() != nullptr) {
        m_toolTip.SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
        m_toolTip.DestroyWindow();
      }
      if (m_pCombo != nullptr) {
        if (m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->DestroyWindow();
        delete m_pCombo;
        m_pCombo = nullptr;
      }
      // The facade is dealt with after the base handler. That is early enough, because
      // PostNcDestroy, which reads the flag, runs only at the later WM_NCDESTROY.
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // A window the facade still holds goes with its parent: it frees itself when done.
      if (m_pFacade != nullptr) {
        m_pFacade->ForgetAccWnd();
        m_pFacade = nullptr;
        m_bDeleteAfterDestroy = TRUE;
      }
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      MoveControl();
      return result;
    }
    case WM_ERASEBKGND:
    case WM_PAINT:
      return accountwindows::PaintMessage(this, message, wParam, [&](CDC* pDC) { Paint(pDC); });
    case WM_SETFOCUS:
      // An unconfirmed password comes first; otherwise the focus goes to the combo. SetFocus calls
      // elsewhere in this class rely on this choice.
      if (m_pPassWnd != nullptr && m_pPassWnd->GetSafeHwnd() != nullptr && !m_pPassWnd->IsConfirmPassword())
        m_pPassWnd->SetFocus();
      else if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr)
        m_pCombo->SetFocus();
      return 0;
    case WM_ENABLE:
      if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->EnableWindow(static_cast<BOOL>(wParam));
      break;
    case WM_SETFONT: {
      CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(wParam));
      if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->SetFont(font, static_cast<BOOL>(lParam));
      if (m_stName.GetSafeHwnd() != nullptr) m_stName.SendMessage(WM_SETFONT, wParam, lParam);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // The signed casts keep negative coordinates negative.
      const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      CRect label;
      // The label is a static control without SS_NOTIFY and so transparent to the mouse: moves
      // over it arrive here, and its rectangle has to be tested by hand.
      if (m_stName.GetSafeHwnd() != nullptr && m_toolTip.GetSafeHwnd() != nullptr) {
        m_stName.GetWindowRect(&label);
        ScreenToClient(&label);
        if (label.PtInRect(point)) {
          if (!m_bTracking) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_bTracking = ::TrackMouseEvent(&track);
            m_toolTip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_toolInfo));
          }
          // Tracking positions are screen coordinates. The tip is placed 25 below the pointer: at
          // screen height 400 it appears at 425.
          CPoint at = point;
          ClientToScreen(&at);
          m_toolTip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y + kToolTipDrop));
        } else {
          m_toolTip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
        }
      }
      break;
    }
    case WM_MOUSELEAVE: {
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, m_hWnd, 0};
      ::TrackMouseEvent(&track);
      // Leave tracking has ended with this message; clearing the flag lets the next move over the
      // label arm it and show the tip again.
      m_bTracking = 0;
      if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The tooltip may ask in either character width. Both answers are written into the
      // notification's own buffer and lpszText points there, so the text outlives the local
      // string.
      if (header != nullptr && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        CString text;
        if (m_stName.GetSafeHwnd() != nullptr) m_stName.GetWindowText(text);
        text = text.Left(kToolTipChars);
        if (header->code == TTN_NEEDTEXTA) {
          auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
          lstrcpynA(info->szText, text, static_cast<int>(sizeof(info->szText)));
          info->lpszText = info->szText;
        } else {
          auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
          ::MultiByteToWideChar(CP_ACP, 0, text, -1, info->szText, static_cast<int>(std::size(info->szText)));
          info->lpszText = info->szText;
        }
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kComboID) {
        if (HIWORD(wParam) == CBN_SELCHANGE) OnComboSelChange();
        if (HIWORD(wParam) == CBN_EDITCHANGE) OnComboEditChange();
        // Other notifications from the combo also end here and do not reach the base class.
        return 0;
      }
      break;
    case WM_TIV_SKIN_CHANGED:
      Invalidate();
      return 1;
    case WM_TIV_RCV_DATA:
      return OnNotifyDataLoad(wParam, lParam);
    case WM_TIV_ACCOUNTS_RELOADED:
      OnKejaReLoad();
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

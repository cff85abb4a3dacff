// The account and password window.
#include "widgetplus/accounts.h"

#include <cstdlib>
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"

namespace {

// Runs a strip of controls, an account combo with holder name, password edit and request button,
// and reports what the user does to a CIFAccountWndMan owner. SetMode and SetHiddenMode come
// before CreateAccWnd, because WM_CREATE builds the controls from those flags, picks a default
// account and registers with the main frame. OnCommand then routes events: a newly chosen account
// clears the password and goes to the owner as request kind 1, a submitted password as kind 0.
// m_bConfirmed links these paths, steering where focus goes and whether the password can be
// edited.
int g_bStaffMode = 0;

// A string of the resource chain, or the built-in text when the resource is missing.
CString LoadText(UINT nID, const char* fallback) {
  CString s;
  if (!s.LoadString(nID) || s.IsEmpty()) s = fallback;
  return s;
}

// Forgets a text that held a password, overwriting its characters first.
void WipeString(CString& s) {
  int n = s.GetLength();
  // The length has to be read and the characters overwritten before ReleaseBuffer(0) cuts the text
  // to nothing.
  if (n > 0) WpSecureZero(s.GetBuffer(n), (size_t)n);
  s.ReleaseBuffer(0);
  s.Empty();
}

CFont* ControlFont() { return &TIV_AFX_DATA::GetData().fontNormal; }

}  // namespace

IMPLEMENT_DYNCREATE(CAccNoPassWnd, CWnd)

BEGIN_MESSAGE_MAP(CAccNoPassWnd, CWnd)
END_MESSAGE_MAP()

CAccNoPassWnd::CAccNoPassWnd()
    : m_pCombo(nullptr),
      m_bIncludeFlagged(1),
      m_bOrganMode(0),
      m_nFourth(1),
      m_nKindFlags(0),
      m_nButtonMode(0),
      m_nVertPos(-1),
      m_bShowCaption(1),
      m_bShowPassword(1),
      m_bShortCaption(1),
      m_pOwner(nullptr),
      m_bConfirmed(0),
      m_pOwnerScreen(nullptr),
      m_pResizing(nullptr),
      m_rcOwn{0, 0, 0, 0},
      m_bOwnerResizes(0),
      m_nComboWidth(130),
      m_bRegistered(0) {
  g_bStaffMode = 0;
}

CAccNoPassWnd::~CAccNoPassWnd() {
  // These steps also suit a window that already went through WM_DESTROY: Register returns at once
  // when not registered, DeleteAccCombo accepts a null combo, and m_pResizing was set to null
  // there.
  Register(2);
  WipeString(m_strSavedPassword);
  DeleteAccCombo();
  delete m_pResizing;
  m_pResizing = nullptr;
}

int CAccNoPassWnd::IsStaffMode() { return g_bStaffMode; }

// Passes the request to the owner; without one it is dropped and the answer is 0.
int CAccNoPassWnd::RequestAccountInfo(CString strFirst, CString strSecond, int nKind) {
  return m_pOwner ? m_pOwner->RequestAccountInfo(strFirst, strSecond, nKind) : 0;
}
int CAccNoPassWnd::SelChangeAccCombo(CString strAccount) {
  return m_pOwner ? m_pOwner->SelChangeAccCombo(strAccount) : 0;
}
void CAccNoPassWnd::SetMessageInfo(CString strText) {
  if (m_pOwner) m_pOwner->SetMessageInfo(strText);
}
int CAccNoPassWnd::EnChangeEditPW(CString strPassword) {
  return m_pOwner ? m_pOwner->EnChangeEditPW(strPassword) : 0;
}

// Only stores the values, which CreateControls reads later. For a window that already exists,
// ChangeAccComboMode changes the filter and refills the combo.
void CAccNoPassWnd::SetMode(unsigned nKindFlags, unsigned nButtonMode, int bIncludeFlagged, int nFourth) {
  m_nKindFlags = nKindFlags;
  m_nButtonMode = nButtonMode;
  m_bIncludeFlagged = bIncludeFlagged;
  m_nFourth = nFourth;
}

// The first two flags decide which controls CreateControls makes, so they must be set before
// creation. The short-caption flag is also read by MoveControls on each layout.
void CAccNoPassWnd::SetHiddenMode(int bShowCaption, int bShowPassword, int bShortCaption) {
  m_bShowCaption = bShowCaption;
  m_bShowPassword = bShowPassword;
  m_bShortCaption = bShortCaption;
}

void CAccNoPassWnd::CheckOrganAccMode(int bOrgan) {
  m_bOrganMode = bOrgan;
  if (m_pCombo) m_pCombo->CheckOrganAccMode(bOrgan);
}

void CAccNoPassWnd::SetSavedAccNoPass(CString strAccount, CString strPassword) {
  WipeString(m_strSavedPassword);
  m_strSavedPassword = strPassword;
  // An empty password drops the account too, so SetDefaultAccNo then falls back to the main
  // frame's account.
  m_strSavedAccNo = strPassword.IsEmpty() ? CString() : strAccount;
  WipeString(strPassword);
}

BOOL CAccNoPassWnd::CreateAccWnd(DWORD dwStyle, CRect rect, CWnd* pParent, CIFAccountWndMan* pOwner, UINT nID) {
  if (!pParent) return FALSE;
  // The owner is stored before CWnd::Create because WM_CREATE runs inside that call, and filling
  // in the default password there can already reach the owner through EN_CHANGE.
  m_pOwner = pOwner;
  m_rcOwn = CRect(0, 0, rect.Width(), rect.Height());
  return CWnd::Create(nullptr, "", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

// Action 1 registers and 2 unregisters. m_bRegistered lets 2 through once, so the destructor sends
// nothing after WM_DESTROY has done it, and a window that failed to create sends no unregister at
// all.
void CAccNoPassWnd::Register(int nAction) {
  if (nAction == 1) m_bRegistered = 1;
  if (nAction == 2 && !m_bRegistered) return;
  if (nAction == 2) m_bRegistered = 0;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain && pMain->GetSafeHwnd() && m_hWnd)
    pMain->SendMessage(WM_TIV_REGISTER_ORDER_WINDOW, (WPARAM)nAction, (LPARAM)this);
}

BOOL CAccNoPassWnd::CreateControls() {
  // x is the left edge for the next control. With caption, password and the default combo width of
  // 130, the combo spans 39 to 169, the name 169 to 255, the password 256 to 313, and the button
  // starts at 314.
  int x = 1;
  if (m_bShowCaption) {
    CString fields = LoadText(63104, "账户密码|密码|账号|密码");
    CString caption = ConvertStringTable(fields, m_bShortCaption ? 2 : 0);
    if (!m_stCaption.Create(caption, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(0, 0, 38, 24), this,
                            IDC_ACCWND_CAPTION))
      return FALSE;
    m_stCaption.SetFont(ControlFont());
    m_stCaption.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    x = 39;
  }

  DeleteAccCombo();
  m_pCombo = new CFlatAccCombo;
  m_pCombo->CheckOrganAccMode(m_bOrganMode);
  // The height of 274 covers the drop-down list as well; the closed combo is much lower.
  if (!m_pCombo->Create(this, CRect(x, 0, x + m_nComboWidth, 274), IDC_ACCWND_COMBO)) {
    // The object must go when its window cannot be made, since later code takes a non-null
    // m_pCombo as a combo to work with.
    delete m_pCombo;
    m_pCombo = nullptr;
    return FALSE;
  }
  m_pCombo->SetFont(ControlFont());
  x += m_nComboWidth;

  if (!m_stName.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(x, 0, x + 86, 24), this, IDC_ACCWND_NAME))
    return FALSE;
  m_stName.ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
  m_stName.SetFont(ControlFont());
  // The name static has to be attached before SetKejaCombo runs, because that call selects the
  // first row and writes its holder's name.
  m_pCombo->SetAccountNameControl(&m_stName);
  x += 86;

  if (m_bShowPassword) {
    if (!m_edPassword.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                             CRect(x + 1, 0, x + 58, 24), this, IDC_ACCWND_PASSWORD))
      return FALSE;
    m_edPassword.SetFont(ControlFont());
    // Matches the 40 characters that GetDefaultAccPass can take from the main frame.
    m_edPassword.LimitText(40);
    x += 58;
  }

  // The password edit goes along as companion, so it is disabled together with a combo that has no
  // accounts.
  m_pCombo->SetKejaCombo(m_nKindFlags, m_bShowPassword ? &m_edPassword : nullptr, m_bIncludeFlagged, m_nFourth);

  // DoRequest refuses an empty password, so a button without a password edit could not send
  // anything.
  if (!m_bShowPassword) m_nButtonMode = 0;
  if (m_nButtonMode == 1 || m_nButtonMode == 2) {
    CString fields = LoadText(63144, "确认|查询|下一步");
    CString caption = ConvertStringTable(fields, m_nButtonMode == 1 ? 0 : 1);
    if (!m_btnRequest.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x + 1, 0, x + 39, 24), this,
                             IDC_ACCWND_BUTTON))
      return FALSE;
    m_btnRequest.SetFont(ControlFont());
  }
  return TRUE;
}

// Lays out one row when m_nVertPos is negative, otherwise two. In one row the button and password
// are placed from the right and the name takes what is left. Width 300 with the short caption and
// both controls puts the button at 268, the password at 210 and the name from 166, 44 wide.
void CAccNoPassWnd::MoveControls(int nWidth) {
  int x = 1;
  if (m_stCaption.GetSafeHwnd()) {
    int w = m_bShortCaption ? 35 : 67;
    m_stCaption.MoveWindow(0, 0, w, 24);
    x = w;
  }
  if (m_pCombo && m_pCombo->GetSafeHwnd()) {
    // As at creation, 274 includes the drop-down list.
    m_pCombo->MoveWindow(x, 0, m_nComboWidth, 274);
    x += m_nComboWidth + 1;
  }
  bool bEdit = m_edPassword.GetSafeHwnd() != nullptr, bButton = m_btnRequest.GetSafeHwnd() != nullptr;
  if (m_nVertPos < 0) {
    int right = nWidth;
    if (bButton) {
      right -= 32;
      m_btnRequest.MoveWindow(right, 0, 32, 24);
      right -= 1;
    }
    if (bEdit) {
      right -= 57;
      m_edPassword.MoveWindow(right, 0, 57, 24);
    }
    // In a narrow window the space left can be negative, so the name's width stops at 0.
    if (m_stName.GetSafeHwnd()) m_stName.MoveWindow(x, 0, right - x > 0 ? right - x : 0, 24);
  } else {
    if (m_stName.GetSafeHwnd()) m_stName.MoveWindow(x, 0, nWidth - x > 0 ? nWidth - x : 0, 24);
    // The second row starts m_nVertPos below the first, which is 24 high: a value of 2 puts it at
    // 26.
    int top = m_nVertPos + 24;
    if (bEdit) m_edPassword.MoveWindow(1, top, 57, 24);
    if (bButton) m_btnRequest.MoveWindow(bEdit ? 59 : 1, top, 32, 24);
  }
}

// Returns an empty text for a blank account or when there is no main window. The caller gets its
// own copy of the password and has to wipe it after use, as SetDefaultAccNo does.
CString CAccNoPassWnd::GetDefaultAccPass(CString strAccount) {
  strAccount.Trim();
  CString out;
  CWnd* pMain = AfxGetMainWnd();
  if (strAccount.IsEmpty() || !pMain || !pMain->GetSafeHwnd()) return out;
  char buf[41] = {};
  pMain->SendMessage(WM_TIV_GET_ACCOUNT_PASSWORD, (WPARAM)buf, (LPARAM)(LPCSTR)strAccount);
  // Forces an end inside the buffer, whatever the main frame wrote.
  buf[40] = 0;
  out = buf;
  out.Trim();
  // The stack buffer is cleared only after its text was copied out.
  WpSecureZero(buf, sizeof(buf));
  return out;
}

void CAccNoPassWnd::SetDefaultAccNo() {
  if (!m_pCombo || !m_pCombo->GetSafeHwnd()) return;
  CString account, password;
  // A pair stored by SetSavedAccNoPass takes precedence. Otherwise the main frame names an account
  // for the current kinds, and its password is fetched only if the combo has rows.
  if (m_strSavedAccNo.IsEmpty()) {
    char buf[16] = {};
    if (CWnd* pMain = AfxGetMainWnd())
      if (pMain->GetSafeHwnd()) pMain->SendMessage(WM_TIV_GET_ACCOUNT_INFO, (WPARAM)m_nKindFlags, (LPARAM)buf);
    account = CString(buf, (int)strnlen(buf, 15));
    if (m_pCombo->GetCount() > 0) password = GetDefaultAccPass(account);
  } else {
    account = m_strSavedAccNo;
    password = m_strSavedPassword;
  }
  account.Trim();
  m_pCombo->SetCurrentKeja(account);
  if (!password.IsEmpty()) m_bConfirmed = 1;
  // The second argument is false only for button mode 1 with a password at hand, which shows the
  // password but locks the edit and button. In mode 1 without a password, and in the other modes,
  // both stay enabled.
  SetAccPass(password, !(m_nButtonMode == 1 && !password.IsEmpty()));
  WipeString(password);
  SetCurrentAccName(-1);
  // Focus comes last because WM_SETFOCUS reads m_bConfirmed: a known password sends it to the
  // combo, a missing one to the password edit.
  SetFocus();
}

CString CAccNoPassWnd::GetAccPass() {
  CString s;
  if (m_edPassword.GetSafeHwnd()) m_edPassword.GetWindowText(s);
  return s;
}

CString CAccNoPassWnd::GetAccBrokerID() {
  CString broker, user;
  GetBrokerIDUserID(broker, user);
  return broker;
}

void CAccNoPassWnd::SetAccPass(CString strPassword, int bEnable) {
  if (m_edPassword.GetSafeHwnd()) {
    // Setting the text raises EN_CHANGE just as typing does, so the owner's EnChangeEditPW also
    // runs for changes made by code.
    m_edPassword.SetWindowText(strPassword);
    m_edPassword.EnableWindow(bEnable);
    m_edPassword.UpdateWindow();
  }
  if (m_btnRequest.GetSafeHwnd()) {
    m_btnRequest.EnableWindow(bEnable);
    m_btnRequest.UpdateWindow();
  }
  WipeString(strPassword);
}

void CAccNoPassWnd::SetAccName(CString strName) {
  // Going through the combo also repaints the parent, which setting the static directly does not.
  if (m_pCombo) m_pCombo->SetAccountName(strName);
  else if (m_stName.GetSafeHwnd()) m_stName.SetWindowText(strName);
}

void CAccNoPassWnd::SetCurrentAccName(int nIndex) {
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->SetAccountName(nIndex);
}

void CAccNoPassWnd::SetStatusText(UINT nID) {
  // Only 60813 has a built-in text; another ID with no resource sends the owner an empty message.
  SetStatusText(nID == 60813 ? LoadText(nID, "请输入密码.") : LoadText(nID, ""));
}
void CAccNoPassWnd::SetStatusText(CString strText) { SetMessageInfo(strText); }

void CAccNoPassWnd::EnableReqBtn(int bEnable) {
  if (m_btnRequest.GetSafeHwnd()) m_btnRequest.EnableWindow(bEnable);
}

int CAccNoPassWnd::CheckRequestAccountInfo(CString strFirst, CString strSecond, int nKind) {
  strFirst.Trim();
  strSecond.TrimRight();
  // Set before the owner is called, so focus or enable messages raised during that call already
  // see the account as confirmed. The return value is 1 whatever the owner answers.
  m_bConfirmed = 1;
  RequestAccountInfo(strFirst, strSecond, nKind);
  return 1;
}

void CAccNoPassWnd::DeleteAccCombo() {
  if (!m_pCombo) return;
  // The window is destroyed before the object is deleted, so that the combo's own WM_DESTROY
  // handler can still free the row records.
  if (m_pCombo->GetSafeHwnd()) m_pCombo->DestroyWindow();
  delete m_pCombo;
  m_pCombo = nullptr;
}

// Without a combo strAccount keeps the caller's value. The password is a plain copy that the
// caller should wipe, as DoRequest does.
int CAccNoPassWnd::GetAccNoPass(CString& strAccount, CString& strPassword) {
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->GetCurrentKejaNum(strAccount);
  strPassword = GetAccPass();
  return 1;
}

// The user ID is the account number shown in the combo, and the broker comes from the row with
// that number. When no row matches, the broker is empty; without a combo strUser is left as it
// was.
int CAccNoPassWnd::GetBrokerIDUserID(CString& strBroker, CString& strUser) {
  strBroker.Empty();
  if (!m_pCombo || !m_pCombo->GetSafeHwnd()) return 1;
  m_pCombo->GetCurrentKejaNum(strUser);
  strBroker = m_pCombo->GetCurrentBrokerID(strUser);
  return 1;
}

CString CAccNoPassWnd::GetAccountName(int nIndex) {
  return m_pCombo && m_pCombo->GetSafeHwnd() ? m_pCombo->GetAccountName(nIndex) : CString();
}

char CAccNoPassWnd::GetCurrKejaKind() {
  return m_pCombo && m_pCombo->GetSafeHwnd() ? m_pCombo->GetCurrKejaKind() : '0';
}

unsigned CAccNoPassWnd::GetCurrAccComboMode() { return m_pCombo ? m_pCombo->GetCurrentKejaKind() : 0; }

int CAccNoPassWnd::GetAccCount() { return m_pCombo && m_pCombo->GetSafeHwnd() ? m_pCombo->GetCount() : 0; }

CVCEdit* CAccNoPassWnd::GetEditPassWnd() { return m_edPassword.GetSafeHwnd() ? &m_edPassword : nullptr; }

BYTE CAccNoPassWnd::GetFocusWnd() {
  HWND hFocus = ::GetFocus();
  // Without this test a null focus would equal the null handle of a control that was not created,
  // and 2 or 3 would be returned by mistake.
  if (!hFocus) return 0;
  // IsChild is needed because focus may lie in a child window of the combo. The codes 1, 2 and 3
  // are the ones SetFocusWnd takes.
  if (m_pCombo && m_pCombo->GetSafeHwnd() &&
      (hFocus == m_pCombo->GetSafeHwnd() || ::IsChild(m_pCombo->GetSafeHwnd(), hFocus)))
    return 1;
  if (hFocus == m_edPassword.GetSafeHwnd()) return 2;
  if (hFocus == m_btnRequest.GetSafeHwnd()) return 3;
  return 0;
}

void CAccNoPassWnd::SetFocusWnd(BYTE nWhich) {
  if (nWhich == 1 && m_pCombo && m_pCombo->GetSafeHwnd()) {
    m_pCombo->SetFocus();
  } else if (nWhich == 2 && m_edPassword.GetSafeHwnd()) {
    m_edPassword.SetFocus();
    m_edPassword.SetSel(0, -1);
  } else if (nWhich == 3 && m_btnRequest.GetSafeHwnd()) {
    m_btnRequest.SetFocus();
  }
}

// Walks the main frame's table in its order and returns the first account that has a stored
// password and is listed in the combo, or else the first row. The pointer belongs to the row and
// ends with it.
KEJA_DETAIL* CAccNoPassWnd::GetDefaultAccInfo() {
  if (!m_pCombo || !m_pCombo->GetSafeHwnd() || m_pCombo->GetCount() <= 0) return nullptr;
  if (const KEJA_TABLE* pTable = CFlatAccCombo::GetAccountTable())
    for (int i = 0; i < pTable->nCount; ++i) {
      const KEJA_DETAIL& d = pTable->pRecords[i];
      if (!passwordstore::Has(passwordstore::AccountName(d.szAccNo))) continue;
      if (KEJA_DETAIL* p = m_pCombo->GetAccDetailInfo(KejaField(d.szAccNo, 15))) return p;
    }
  return m_pCombo->GetAccDetailInfo(0);
}

int CAccNoPassWnd::AddAccNo(CString strAccount) {
  if (!m_pCombo || !m_pCombo->GetSafeHwnd()) return 0;
  int n = m_pCombo->AddAccNo(strAccount);
  // RemoveAccNo disables the combo when its last row goes, so a successful add has to enable it
  // again.
  if (n) m_pCombo->EnableWindow(TRUE);
  return n;
}

void CAccNoPassWnd::RemoveAccNo(CString strAccount) {
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->RemoveAccNo(strAccount);
}

void CAccNoPassWnd::RemoveAllAccInfo() {
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->DeleteAllItem();
  m_bConfirmed = 0;
  SetAccName(CString());
  SetAccPass(CString(), 0);
  // Disabling this window sends WM_ENABLE, whose handler passes the state on to the combo.
  if (m_hWnd) EnableWindow(FALSE);
}

void CAccNoPassWnd::ChangeAccComboMode(unsigned nKindFlags, int bIncludeFlagged, int nFourth) {
  // An unchanged filter must return here, because the rest would replace the chosen account and a
  // typed password with the defaults.
  if (nKindFlags == m_nKindFlags && bIncludeFlagged == m_bIncludeFlagged && nFourth == m_nFourth) return;
  // Confirmation belongs to the old account; SetDefaultAccNo sets it again only if it finds a
  // password.
  m_bConfirmed = 0;
  m_nKindFlags = nKindFlags;
  m_bIncludeFlagged = bIncludeFlagged;
  m_nFourth = nFourth;
  if (m_pCombo && m_pCombo->GetSafeHwnd()) {
    m_pCombo->SetKejaCombo(nKindFlags, GetEditPassWnd(), bIncludeFlagged, nFourth);
    SetDefaultAccNo();
  }
}

void CAccNoPassWnd::ChangeAccPass(CString strPassword) {
  if (IsStaffMode()) SetAccPass(strPassword, 1);
  WipeString(strPassword);
}

// Returns 0 only when the wanted pair differs from the current one and no row matches it. The
// owner is asked only if the selection really moved and bNotify is 1, so repeating the current
// pair changes no account and sends no request.
int CAccNoPassWnd::ChangeBrokerIDUserID(CString strBroker, CString strUser, int bNotify) {
  strBroker.Trim();
  strUser.Trim();
  if (!m_pCombo || !m_pCombo->GetSafeHwnd()) return 1;
  CString curBroker, curUser;
  GetBrokerIDUserID(curBroker, curUser);
  bool bChanged = false;
  if (curBroker.CompareNoCase(strBroker) != 0 || curUser.CompareNoCase(strUser) != 0) {
    if (!m_pCombo->SetCurrentBrokerIDUserID(strBroker, strUser)) return 0;
    bChanged = true;
  }
  SetCurrentAccName(-1);
  m_bConfirmed = 1;
  if (bChanged && bNotify == 1) RequestAccountInfo(strBroker, strUser, 1);
  if (CWnd* pParent = GetParent()) {
    pParent->Invalidate();
    pParent->UpdateWindow();
    if (CWnd* pGrand = pParent->GetParent()) {
      pGrand->Invalidate();
      pGrand->UpdateWindow();
    }
  }
  return 1;
}

void CAccNoPassWnd::SetCurrKejaKind(char cKind) {
  if (m_pCombo) m_pCombo->SetCurrKejaKind(cKind);
}

void CAccNoPassWnd::SetTextColor(COLORREF clrText) { CIFBaseControl::SetTextColor(clrText); }

void CAccNoPassWnd::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  if (m_stCaption.GetSafeHwnd()) {
    m_stCaption.SetBackColor(clrBack);
    m_stCaption.Invalidate();
  }
  if (m_stName.GetSafeHwnd()) {
    m_stName.SetBackColor(clrBack);
    m_stName.Invalidate();
  }
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->Invalidate();
}

void CAccNoPassWnd::DoRequest() {
  CString account, password;
  GetAccNoPass(account, password);
  // Account numbers of any length are valid (exchange-API ids are short); only an
  // empty choice is refused.
  if (account.IsEmpty()) return;
  // The account is kept; the user gets a message and the focus goes to the password edit for
  // another try.
  if (password.IsEmpty()) {
    SetStatusText(60813);
    if (m_edPassword.GetSafeHwnd()) m_edPassword.SetFocus();
    else SetFocus();
    return;
  }
  // Kind 0 carries account and password, whereas the kind 1 requests carry broker and account
  // number.
  if (m_nButtonMode != 1) RequestAccountInfo(account, password, 0);
  WipeString(password);
}

void CAccNoPassWnd::OnAccSelChange() {
  // The old password and name are cleared before the new row is looked at, so they do not stay
  // beside another account even if the row has no record.
  SetAccPass(CString(), 1);
  SetAccName(CString());
  if (!m_pCombo) return;
  KEJA_DETAIL* p = m_pCombo->GetAccDetailInfo(m_pCombo->GetCurSel());
  if (!p) return;
  CString broker = KejaField(p->szBrokerID, 10), account = KejaField(p->szAccNo, 15);
  // Keeps a separate copy of the chosen record and shows its holder's name, replacing the blank
  // set above.
  m_pCombo->SetSelAccInfo(p);
  CheckRequestAccountInfo(broker, account, 1);
}

// A number being typed is not yet a confirmed account, so the password entered for the previous
// one is dropped.
void CAccNoPassWnd::OnAccEditChange() {
  m_bConfirmed = 0;
  SetAccPass(CString(), 1);
  SetAccName(CString());
}

BOOL CAccNoPassWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_ACCWND_COMBO && code == CBN_SELCHANGE) {
    OnAccSelChange();
    return TRUE;
  }
  // The combo posts this code itself when its edit text changes.
  if (id == IDC_ACCWND_COMBO && code == CBN_EDITCHANGE) {
    OnAccEditChange();
    return TRUE;
  }
  if (id == IDC_ACCWND_PASSWORD && code == EN_CHANGE) {
    CString pw = GetAccPass();
    EnChangeEditPW(pw);
    // The owner was handed its own string object, so this local one can be wiped.
    WipeString(pw);
    return TRUE;
  }
  if (id == IDC_ACCWND_BUTTON && code == BN_CLICKED) {
    DoRequest();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CAccNoPassWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    HWND hFocus = ::GetFocus();
    if (pMsg->wParam == VK_RETURN && hFocus && hFocus == m_edPassword.GetSafeHwnd()) {
      DoRequest();
      return CWnd::PreTranslateMessage(pMsg);  // Enter still goes on
    }
    if (pMsg->wParam == VK_TAB && m_pCombo && m_pCombo->GetSafeHwnd() &&
        (hFocus == m_pCombo->GetSafeHwnd() || ::IsChild(m_pCombo->GetSafeHwnd(), hFocus))) {
      if (m_edPassword.GetSafeHwnd()) SetFocusWnd(2);
      else SetFocus();
      // Returning TRUE consumes the key, so the dialog's tab order does not move the focus a
      // second time.
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CAccNoPassWnd::Paint(CDC* pDC) {
  CRect rc;
  GetClientRect(rc);
  COLORREF clr;
  // Outside a screen the system's dialog colour is used. Inside one, a colour set through
  // SetBackColor wins over the shared screen background.
  if (!m_pOwnerScreen) clr = ::GetSysColor(COLOR_BTNFACE);
  else clr = IsBackColorSet() ? m_clrBack : TIV_AFX_DATA::GetData().clrScreenBack;
  pDC->FillSolidRect(rc, clr);
}

LRESULT CAccNoPassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
      ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
      // Looked up before any painting, since Paint chooses its colour by whether there is an owner
      // screen.
      m_pOwnerScreen = CIFBaseControl::QueryOwnerScreen(this);
      if (m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd())
        m_bOwnerResizes = (int)m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE, 0, 0);
      // Returning -1 makes the window's creation fail. That happens before Register(1), so the
      // main frame does not hear of a half-built window.
      if (!CreateControls()) return -1;
      SetDefaultAccNo();
      CreateToolTip();
      if (m_bOwnerResizes == 1) {
        auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
        m_rcOwn = CRect(0, 0, cs->cx, cs->cy);
        // The layout comes first, so that CreateDefInfo is given the controls at these positions
        // and not at the rough ones from CreateControls.
        MoveControls(cs->cx);
        if (!m_pResizing) m_pResizing = new CResizingMan;
        m_bResizeRecorded = m_pResizing->CreateDefInfo(this, cs->cx, cs->cy);
      }
      Register(1);
      return 0;
    }
    case WM_SIZE: {
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      // Once a starting size is recorded the resizer moves the controls; until then, or when the
      // owner does not ask for resizing, MoveControls lays them out for the new width.
      if (m_pResizing && m_bResizeRecorded) {
        m_pResizing->ChangeSize(cx, cy, 0);
      } else {
        MoveControls(cx);
        // Made without a size: the proportions start from the first size it is given.
        if (m_pResizing && cx > 0 && cy > 0) {
          m_rcOwn = CRect(0, 0, cx, cy);
          m_bResizeRecorded = m_pResizing->CreateDefInfo(this, cx, cy);
        }
      }
      break;
    }
    case WM_SETFOCUS:
      // The window passes the focus on: to the combo when the account is confirmed, otherwise to
      // the password edit.
      if (m_bConfirmed && m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->SetFocus();
      else if (m_edPassword.GetSafeHwnd()) SetFocusWnd(2);
      return 0;
    case WM_ENABLE: {
      BOOL bEnable = (BOOL)wParam;
      if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->EnableWindow(bEnable);
      // In button mode 1 a confirmed account keeps the password and button disabled even when the
      // window is enabled again; the combo still follows the window.
      BOOL bChild = (m_nButtonMode == 1 && m_bConfirmed) ? FALSE : bEnable;
      for (CWnd* w : {static_cast<CWnd*>(&m_edPassword), static_cast<CWnd*>(&m_btnRequest)})
        if (w->GetSafeHwnd() && w->IsWindowVisible() && (!w->IsWindowEnabled()) != (!bChild)) w->EnableWindow(bChild);
      break;
    }
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(&dc);
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_TIV_RESIZE_OWN_LAYOUT:
      return 1;
    case WM_TIV_CTI_ACCOUNT_INFO:
      return (lParam && wParam >= 29) ? 1 : 0;
    case WM_TIV_SKIN_CHANGED:
      Invalidate();
      return 1;
    case WM_TIV_ACCOUNTS_RELOADED: {
      CString broker, user;
      // The pair is read before the reload, which clears the selection. Afterwards the combo's
      // text is empty, so ChangeBrokerIDUserID sees a difference, selects the account again and
      // asks the owner anew. If the account is gone, nothing is selected.
      GetBrokerIDUserID(broker, user);
      if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->ReLoadAccNo();
      ChangeBrokerIDUserID(broker, user, 1);
      return 0;
    }
    case WM_DESTROY:
      // Has to happen while m_hWnd is still set, because Register sends nothing without it.
      Register(2);
      DeleteAccCombo();
      delete m_pResizing;
      m_pResizing = nullptr;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Turns on the framework's tooltips, which then call OnToolHitTest as the mouse moves.
void CAccNoPassWnd::CreateToolTip() { EnableToolTips(TRUE); }

// The one tool is the holder-name static; its tip shows the full name.
INT_PTR CAccNoPassWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // -1 tells the framework that there is no tool at this point; a hidden static and an empty name
  // count as none too.
  if (!m_stName.GetSafeHwnd() || !m_stName.IsWindowVisible()) return -1;
  CRect rc;
  m_stName.GetWindowRect(&rc);
  // GetWindowRect gives screen coordinates, while the point and the tool's rectangle are in this
  // window's client coordinates.
  ScreenToClient(&rc);
  if (!rc.PtInRect(point)) return -1;
  CString strName;
  m_stName.GetWindowText(strName);
  if (strName.IsEmpty()) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = 1;
    pTI->rect = rc;
    CString strTip = strName.Left(79);
    // The text must come from malloc, because the framework releases lpszText with free. The extra
    // byte is for the terminator.
    char* text = static_cast<char*>(malloc((size_t)strTip.GetLength() + 1));
    if (text) memcpy(text, (LPCSTR)strTip, (size_t)strTip.GetLength() + 1);
    pTI->lpszText = text;
  }
  return 1;
}

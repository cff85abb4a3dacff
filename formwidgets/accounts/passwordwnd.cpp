// The password window and its facade.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "formwidgets/accounts.h"
#include "accounts/window_helpers.h"
#include "gateway/orderrecords.h"

namespace {

using accountwindows::MainWindow;
using accountwindows::Scaled;
using accountwindows::SharedFont;
using accountwindows::Wipe;

constexpr int kEditWidth = 57;
constexpr int kButtonWidth = 38;
constexpr int kButtonMaxWidth = 32;
constexpr int kRowHeight = 24;
constexpr int kPasswordChars = 40;

// Set at every construction from the terminal's answer.
BOOL g_bStaffMode = FALSE;

CString LoadText(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

}  // namespace

// ---- Facade --------------------------------------------------------------------------------

CWrappingScriptPassWnd::CWrappingScriptPassWnd() : m_pPassWnd(nullptr) {}

CWrappingScriptPassWnd::CWrappingScriptPassWnd(const CWrappingScriptPassWnd& other) = default;

CWrappingScriptPassWnd& CWrappingScriptPassWnd::operator=(const CWrappingScriptPassWnd& other) = default;

CWrappingScriptPassWnd::~CWrappingScriptPassWnd() { DestroyPassWnd(); }

int CWrappingScriptPassWnd::OnPassEditChanged(const char*) { return 1; }

CString CWrappingScriptPassWnd::OnGetDataErrorMsg() { return "비밀번호가 입력되지 않았습니다."; }

int CWrappingScriptPassWnd::LoadPassWnd(DWORD dwStyle, CRect rect, CWnd* pParent, void* pNotifyFacade, UINT nID,
                                        int nMode) {
  DestroyPassWnd();
  m_pPassWnd = new CScriptPassWnd;
  m_pPassWnd->SetMode(nMode);
  m_pPassWnd->SetWrapClass(pNotifyFacade);
  if (!m_pPassWnd->Create(dwStyle, rect, pParent, nID)) {
    DestroyPassWnd();
    return 0;
  }
  return 1;
}

CWnd* CWrappingScriptPassWnd::GetPassWnd() const { return m_pPassWnd; }

void CWrappingScriptPassWnd::SetAccWnd(CWnd* pAccWnd) {
  if (m_pPassWnd != nullptr && pAccWnd != nullptr) m_pPassWnd->SetAccWnd(pAccWnd);
}

int CWrappingScriptPassWnd::SendSetPass(const char* lpszPassword) {
  return m_pPassWnd != nullptr ? m_pPassWnd->ChangePass(lpszPassword != nullptr ? lpszPassword : "") : 0;
}

CString CWrappingScriptPassWnd::RecvGetPass() {
  if (m_pPassWnd == nullptr || m_pPassWnd->GetSafeHwnd() == nullptr) return CString();
  if (m_pPassWnd->GetMode() == 1 && !m_pPassWnd->IsConfirmPassword()) return CString();
  return m_pPassWnd->GetPass();
}

int CWrappingScriptPassWnd::GetIsConfirmPass() { return m_pPassWnd != nullptr ? m_pPassWnd->IsConfirmPassword() : 0; }

void CWrappingScriptPassWnd::SetScriptReqPass() {
  if (m_pPassWnd != nullptr) m_pPassWnd->ScriptReqPass();
}

void CWrappingScriptPassWnd::SetSel(int nStart, int nEnd) {
  if (m_pPassWnd != nullptr) m_pPassWnd->SetSelectSel(nStart, nEnd);
}

void CWrappingScriptPassWnd::SetFocus() { FocusWnd(m_pPassWnd); }

void CWrappingScriptPassWnd::EnableWindow(BOOL bEnable) { EnableWnd(m_pPassWnd, bEnable); }

void CWrappingScriptPassWnd::SetResizeRate(float fRatioX, float fRatioY) {
  if (m_pPassWnd == nullptr) return;
  m_pPassWnd->SetZoomRate(fRatioX, fRatioY);
  MoveToPlace(m_pPassWnd);
}

void CWrappingScriptPassWnd::SetPassFont(CFont* pFont) { SetWndFont(m_pPassWnd, pFont); }

void CWrappingScriptPassWnd::DestroyPassWnd() {
  CScriptPassWnd* wnd = m_pPassWnd;
  m_pPassWnd = nullptr;
  if (wnd == nullptr) return;
  wnd->SetWrapClass(nullptr);
  delete wnd;
}

// ---- Window ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptPassWnd, CWnd)

CScriptPassWnd::CScriptPassWnd()
    : m_pAccWnd(nullptr),
      m_pFacade(nullptr),
      m_nMode(0),
      m_bConfirmed(0),
      m_bScriptRequest(0),
      m_fRatioX(0),
      m_fRatioY(0),
      m_bDeleteAfterDestroy(FALSE) {
  CWnd* main = MainWindow();
  g_bStaffMode = main != nullptr && main->SendMessage(WM_TIV_IS_SIMULATION, 0, 0) != 0;
}

CScriptPassWnd::~CScriptPassWnd() {
  m_pFacade = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  Unlink();
  Wipe(m_strSavedPass);
}

BOOL CScriptPassWnd::IsStaffMode() { return g_bStaffMode; }

BOOL CScriptPassWnd::Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID) {
  if (pParent == nullptr) return FALSE;
  return CWnd::Create(nullptr, "", dwStyle, rect, pParent, nID);
}

void CScriptPassWnd::SetMode(int nMode) { m_nMode = nMode == 1 && IsStaffMode() ? 0 : nMode; }

void CScriptPassWnd::SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptPassWnd*>(pFacade); }

void CScriptPassWnd::SetAccWnd(CWnd* pAccWnd) {
  if (pAccWnd != nullptr) m_pAccWnd = static_cast<CScriptAccNoWnd*>(pAccWnd);
}

void CScriptPassWnd::SetSavedPass(CString strPassword) {
  Wipe(m_strSavedPass);
  m_strSavedPass = strPassword;
  if (strPassword.IsEmpty() && m_pAccWnd != nullptr) m_pAccWnd->SetSavedAccNo("");
  Wipe(strPassword);
}

int CScriptPassWnd::IsConfirmPassword() {
  if (GetSafeHwnd() == nullptr) return 0;
  if (IsStaffMode()) return m_edPass.GetSafeHwnd() != nullptr && m_edPass.GetWindowTextLength() > 0 ? 1 : 0;
  return m_bConfirmed;
}

CWnd* CScriptPassWnd::GetEditPassWnd() { return m_edPass.GetSafeHwnd() != nullptr ? &m_edPass : nullptr; }

CString CScriptPassWnd::GetPass() {
  CString text;
  if (m_edPass.GetSafeHwnd() != nullptr) m_edPass.GetWindowText(text);
  return text;
}

CString CScriptPassWnd::GetDefaultAccPass(CString strAccount) {
  strAccount.Trim();
  CWnd* main = MainWindow();
  if (strAccount.IsEmpty() || main == nullptr) return CString();
  char buffer[kPasswordChars + 1] = {};
  main->SendMessage(WM_TIV_GET_ACCOUNT_PASSWORD, reinterpret_cast<WPARAM>(buffer),
                    reinterpret_cast<LPARAM>(strAccount.GetString()));
  buffer[kPasswordChars] = '\0';
  CString password(buffer);
  WpSecureZero(buffer, sizeof(buffer));
  password.Trim();
  return password;
}

void CScriptPassWnd::SetDefaultPass(CString strPassword) {
  m_bConfirmed = m_nMode == 1 && !strPassword.IsEmpty() ? 1 : 0;
  SetAccPass(strPassword, !m_bConfirmed);
  Wipe(strPassword);
}

void CScriptPassWnd::SetAccPass(CString strPassword, int bEnabled) {
  if (m_edPass.GetSafeHwnd() != nullptr) {
    m_edPass.SetWindowText(strPassword);
    if (!m_edPass.IsWindowEnabled() != !bEnabled) m_edPass.EnableWindow(bEnabled);
    m_edPass.RedrawWindow();
  }
  if (m_btnConfirm.GetSafeHwnd() != nullptr) m_btnConfirm.EnableWindow(bEnabled);
  Wipe(strPassword);
}

int CScriptPassWnd::ChangePass(CString strPassword) {
  strPassword.Trim();
  CString account;
  if (m_pAccWnd == nullptr || !m_pAccWnd->GetAccNo(account) || account.IsEmpty()) {
    Wipe(strPassword);
    return 0;
  }
  CString held = GetDefaultAccPass(account);
  if (!held.IsEmpty()) {
    Wipe(strPassword);
    strPassword = held;
  }
  Wipe(held);
  SetDefaultPass(strPassword);
  Wipe(strPassword);
  if (CWnd* parent = GetParent()) {
    parent->Invalidate();
    if (CWnd* grand = parent->GetParent()) grand->Invalidate();
  }
  return 1;
}

void CScriptPassWnd::SetFocusWnd(BYTE nWhich) {
  if (nWhich == kFocusEdit && m_edPass.GetSafeHwnd() != nullptr) {
    m_edPass.SetFocus();
    m_edPass.SetSel(0, -1);
  } else if (nWhich == kFocusButton && m_btnConfirm.GetSafeHwnd() != nullptr) {
    m_btnConfirm.SetFocus();
  }
}

BYTE CScriptPassWnd::GetFocusWnd() {
  const HWND focus = ::GetFocus();
  if (focus != nullptr && focus == m_edPass.GetSafeHwnd()) return kFocusEdit;
  if (focus != nullptr && focus == m_btnConfirm.GetSafeHwnd()) return kFocusButton;
  return 0;
}

void CScriptPassWnd::SetSelectSel(int nStart, int nEnd) {
  if (m_edPass.GetSafeHwnd() != nullptr) m_edPass.SetSel(nStart, nEnd);
}

void CScriptPassWnd::EnableReqBtn(BOOL bEnable) {
  if (m_btnConfirm.GetSafeHwnd() != nullptr) m_btnConfirm.EnableWindow(bEnable);
}

void CScriptPassWnd::SetZoomRate(float fRatioX, float fRatioY) {
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
}

void CScriptPassWnd::SetStatusText(UINT nID) { SetMessageInfo(LoadText(nID)); }

void CScriptPassWnd::SetStatusText(CString strText) { SetMessageInfo(strText); }

void CScriptPassWnd::SetMessageInfo(CString strMessage) {
  if (CWnd* main = MainWindow()) {
    auto* screen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
    if (screen != nullptr) screen->SetStatusBarText(strMessage);
  }
  if (m_nMode == 1 && m_pFacade != nullptr) m_pFacade->OnVerifyPassWord(strMessage);
}

int CScriptPassWnd::EnChangeEditPW(CString strText) {
  if (m_nMode == 0) m_bConfirmed = 0;
  const int answer = m_pFacade != nullptr ? m_pFacade->OnPassEditChanged(strText) : 0;
  Wipe(strText);
  return answer;
}

void CScriptPassWnd::OnPassEditChanged() {
  CString text = GetPass();
  EnChangeEditPW(text);
  Wipe(text);
}

// ---- Confirming and checking ------------------------------------------------------------------

void CScriptPassWnd::OnReqBtn() {
  if (m_pAccWnd == nullptr) return;
  if (m_pFacade != nullptr) {
    if (m_nMode == 1)
      m_pFacade->OnBtnClick();
    else
      m_pFacade->OnEnterKey();
  }
  // The facade's handler may have closed the screen.
  if (m_pAccWnd == nullptr || GetSafeHwnd() == nullptr) return;
  CString account;
  if (!m_pAccWnd->GetAccNo(account)) return;
  CString password = GetPass();
  if (!password.IsEmpty() && IsUsableAccountNumber(account)) {
    if (m_nMode == 1)
      ReqPassWord(account, password);
    else
      RequestAccountInfo(account, password, 0);
  }
  Wipe(password);
}

void CScriptPassWnd::FillCheckOrder(void* pFrame, const CString& strAccount, const CString& strPassword, HWND hOwner) {
  auto* frame = static_cast<ORDER_COMMONFRAME*>(pFrame);
  frame->Init();
  frame->nOrderKind = ORDERKIND_CHECK_PASSWORD;
  frame->nOrderSeqNo = 0;
  frame->nScreenTrNo = 0;
  frame->nScreenNo = 0;
  frame->cConfirmMode = '0';
  std::memset(frame->szAccountNo, ' ', sizeof(frame->szAccountNo));
  std::memcpy(frame->szAccountNo, strAccount.GetString(),
              std::min(sizeof(frame->szAccountNo), static_cast<size_t>(strAccount.GetLength())));
  std::memset(frame->szPassword, 0, sizeof(frame->szPassword));
  std::memcpy(frame->szPassword, strPassword.GetString(),
              std::min(sizeof(frame->szPassword), static_cast<size_t>(strPassword.GetLength())));
  frame->nReqWnd = gateway::HandleToInt(hOwner);
}

int CScriptPassWnd::ReqPassWord(CString strAccount, CString strPassword) {
  strAccount.Trim();
  strPassword.Trim();
  m_bConfirmed = 0;
  int accepted = FALSE;
  CWnd* main = MainWindow();
  if (!IsUsableAccountNumber(strAccount)) {
    accepted = FALSE;
  } else if (strPassword.IsEmpty()) {
    SetStatusText(kTextEnterPassword);
  } else if (main != nullptr) {
    ORDER_COMMONFRAME frame;
    FillCheckOrder(&frame, strAccount, strPassword, m_hWnd);
    accepted = main->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&frame)) == 3;
    WpSecureZero(&frame, sizeof(frame));
  }
  Wipe(strPassword);
  return accepted;
}

void CScriptPassWnd::ScriptReqPass() {
  if (m_pAccWnd == nullptr) return;
  if (m_nMode == 1 && !IsStaffMode()) return;
  CString account;
  if (!m_pAccWnd->GetAccNo(account)) return;
  if (ReqPassWord(account, GetPass())) m_bScriptRequest = 1;
}

int CScriptPassWnd::RequestAccountInfo(CString /*strAccount*/, CString strPassword, int nFlag) {
  if (nFlag != 0) {
    Wipe(strPassword);
    return 0;
  }
  if ((m_nMode == 1 || m_bScriptRequest) && m_pFacade != nullptr) {
    if (CWnd* main = MainWindow()) {
      auto* screen =
          reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
      if (screen != nullptr) screen->SetStatusBarText("");
    }
    if (m_nMode == 1) m_pFacade->SendSetPass(strPassword);
    if (m_pFacade != nullptr) m_pFacade->OnVerifyPassWord("");
  }
  Wipe(strPassword);
  return 1;
}

int CScriptPassWnd::CheckRequestAccountInfo(CString strAccount, CString strPassword, int nFlag) {
  strAccount.Trim();
  strPassword.TrimRight();
  m_bConfirmed = m_nMode == 1 && !strPassword.IsEmpty() ? 1 : 0;
  SetAccPass(strPassword, !m_bConfirmed);
  if (m_bScriptRequest) m_bConfirmed = 1;
  int result = 0;
  if (m_edPass.GetSafeHwnd() != nullptr && (m_bConfirmed || !strPassword.IsEmpty())) {
    RequestAccountInfo(strAccount, strPassword, nFlag);
    result = 1;
  }
  Wipe(strPassword);
  return result;
}

int CScriptPassWnd::OnRcvAccInfoFromCTI(WPARAM nLength, const void* pRecord) {
  if (pRecord == nullptr || nLength < kPushedPassOffset + kPushedPassLength) return 0;
  CString password(static_cast<const char*>(pRecord) + kPushedPassOffset, kPushedPassLength);
  password.TrimRight();
  if (!password.IsEmpty()) SetAccPass(password, 1);
  Wipe(password);
  return 1;
}

// ---- Creation, layout and messages -----------------------------------------------------------------

BOOL CScriptPassWnd::CreateControls() {
  CRect client;
  GetClientRect(&client);
  const CRect edit(client.left, client.top, client.left + kEditWidth, client.top + kRowHeight);
  if (!m_edPass.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, edit, this, kEditID))
    return FALSE;
  m_edPass.SetFont(SharedFont());
  m_edPass.LimitText(kPasswordChars);
  m_edPass.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_edPass.EnableWindow(TRUE);
  if (m_nMode == 1) {
    const CString caption = ConvertStringTable(LoadText(kTextConfirm), 0);
    const CRect button(edit.right + 1, edit.top, edit.right + 1 + kButtonWidth, edit.bottom);
    if (!m_btnConfirm.Create(caption, WS_CHILD | WS_VISIBLE, button, this, kButtonID)) return FALSE;
    m_btnConfirm.SetFont(SharedFont());
  }
  return TRUE;
}

void CScriptPassWnd::MoveControls() {
  if (m_fRatioX == 0 && m_fRatioY == 0) return;
  CRect client;
  GetClientRect(&client);
  if (m_edPass.GetSafeHwnd() == nullptr) return;
  const int editWidth = Scaled(kEditWidth * m_fRatioX);
  m_edPass.MoveWindow(client.left, client.top, editWidth, client.Height(), TRUE);
  if (m_btnConfirm.GetSafeHwnd() != nullptr) {
    const int left = client.left + editWidth + Scaled(m_fRatioX);
    const int width = std::min(static_cast<int>(client.right) - left, Scaled(kButtonMaxWidth * m_fRatioX));
    m_btnConfirm.MoveWindow(left, client.top, std::max(0, width), client.Height(), TRUE);
  }
}

void CScriptPassWnd::Paint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
}

void CScriptPassWnd::Unlink() {
  if (m_pAccWnd != nullptr && m_pAccWnd->GetPassWnd() == this) m_pAccWnd->ForgetPassWnd();
  m_pAccWnd = nullptr;
}

void CScriptPassWnd::RegisterOrderWindow(int nAction) {
  if (CWnd* main = MainWindow())
    main->SendMessage(WM_TIV_REGISTER_ORDER_WINDOW, static_cast<WPARAM>(nAction), reinterpret_cast<LPARAM>(this));
}

BOOL CScriptPassWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_edPass.GetSafeHwnd() != nullptr &&
      ::GetFocus() == m_edPass.GetSafeHwnd())
    OnReqBtn();
  return CWnd::PreTranslateMessage(pMsg);
}

void CScriptPassWnd::PostNcDestroy() {
  if (m_bDeleteAfterDestroy) delete this;
}

LRESULT CScriptPassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
      if (!CreateControls()) return -1;
      MoveControls();
      if (IsStaffMode()) RegisterOrderWindow(1);
      return 0;
    case WM_DESTROY: {
      RegisterOrderWindow(2);
      Unlink();
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      if (m_pFacade != nullptr) {
        m_pFacade->ForgetPassWnd();
        m_pFacade = nullptr;
        m_bDeleteAfterDestroy = TRUE;
      }
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      MoveControls();
      return result;
    }
    case WM_ERASEBKGND:
    case WM_PAINT:
      return accountwindows::PaintMessage(this, message, wParam, [&](CDC* pDC) { Paint(pDC); });
    case WM_SETFOCUS:
      if (IsConfirmPassword() || m_edPass.GetSafeHwnd() == nullptr) {
        if (m_pAccWnd != nullptr && m_pAccWnd->GetSafeHwnd() != nullptr) m_pAccWnd->SetFocus();
      } else {
        m_edPass.SetSel(0, -1);
        m_edPass.SetFocus();
      }
      return 0;
    case WM_ENABLE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      BOOL wanted = static_cast<BOOL>(wParam);
      if (m_nMode == 1 && m_bConfirmed) wanted = FALSE;
      if (m_edPass.GetSafeHwnd() != nullptr && m_edPass.IsWindowVisible() && !m_edPass.IsWindowEnabled() != !wanted)
        m_edPass.EnableWindow(wanted);
      if (m_btnConfirm.GetSafeHwnd() != nullptr && m_btnConfirm.IsWindowVisible() &&
          !m_btnConfirm.IsWindowEnabled() != !wanted)
        m_btnConfirm.EnableWindow(wanted);
      return result;
    }
    case WM_SETFONT:
      if (m_edPass.GetSafeHwnd() != nullptr) m_edPass.SendMessage(WM_SETFONT, wParam, TRUE);
      if (m_btnConfirm.GetSafeHwnd() != nullptr) m_btnConfirm.SendMessage(WM_SETFONT, wParam, TRUE);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kButtonID && HIWORD(wParam) == BN_CLICKED) {
        OnReqBtn();
        return 0;
      }
      if (LOWORD(wParam) == kEditID && HIWORD(wParam) == EN_CHANGE) {
        OnPassEditChanged();
        return 0;
      }
      break;
    case WM_TIV_SKIN_CHANGED:
      Invalidate();
      return 1;
    case WM_TIV_NOTIFY_TRADE:
      return 1;
    case WM_TIV_CTI_ACCOUNT_INFO:
      return OnRcvAccInfoFromCTI(wParam, reinterpret_cast<const void*>(lParam));
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

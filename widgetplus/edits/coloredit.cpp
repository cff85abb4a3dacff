// The coloured edit, its host window with a spin, and the host's number-edit wrappers.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "widgetplus/edits.h"

// ---- CColorEdit --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEdit, CVCBaseEdit)

CColorEdit::CColorEdit() = default;
CColorEdit::~CColorEdit() = default;

HBRUSH CColorEdit::CtlColor(CDC* pDC, UINT) {
  bool bEnabled = m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
  int nColor = bEnabled ? COLOR_WINDOW : COLOR_BTNFACE;
  if (pDC) pDC->SetBkColor(::GetSysColor(nColor));
  return ::GetSysColorBrush(nColor);
}

// ---- CColorEditWnd -----------------------------------------------------------------------

namespace {

// Digits after the '.' of a number text (commas already removed).
int TextDecimals(const CString& strText) {
  int nDot = strText.Find('.');
  if (nDot < 0) return 0;
  int n = 0;
  for (int i = nDot + 1; i < strText.GetLength() && strText[i] >= '0' && strText[i] <= '9'; ++i) ++n;
  return n;
}

long long Pow10(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

long long FloorMod(long long v, long long m) {
  long long r = v % m;
  return r < 0 ? r + m : r;
}

CString FormatUnits(long long v, int nDecimals) {
  CString s;
  if (nDecimals <= 0) {
    s.Format("%lld", v);
    return s;
  }
  long long p = Pow10(nDecimals);
  long long a = v < 0 ? -v : v;
  s.Format("%s%lld.%0*lld", v < 0 ? "-" : "", a / p, nDecimals, a % p);
  return s;
}

}  // namespace

IMPLEMENT_DYNCREATE(CColorEditWnd, CWnd)

BEGIN_MESSAGE_MAP(CColorEditWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CColorEditWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_SPIN_CHANGED, &CColorEditWnd::ChangeSpinButton)
END_MESSAGE_MAP()

CColorEditWnd::CColorEditWnd()
    : m_dwEditStyle(0x56000000),
      m_bSpin(0),
      m_pEdit(nullptr),
      m_pSpin(nullptr),
      m_pFont(&TIV_AFX_DATA::GetData().fontNormal),
      m_pToolTip(nullptr),
      m_nSpinMin(1),
      m_nSpinMax(100),
      m_nSpinStep(1),
      m_clrBack(CLR_NOT_SET),
      m_nSpinDecimals(-1),
      m_bCallSetSpin(1),
      m_bOwnEdit(0) {}

CColorEditWnd::~CColorEditWnd() { DestroyParts(); }

void CColorEditWnd::DestroyParts() {
  if (m_pToolTip) {
    if (::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  if (m_pEdit) {
    if (::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->DestroyWindow();
    if (m_bOwnEdit) delete m_pEdit;
    m_pEdit = nullptr;
    m_bOwnEdit = 0;
  }
  if (::IsWindow(m_spin.GetSafeHwnd())) m_spin.DestroyWindow();
  m_pSpin = nullptr;
}

BOOL CColorEditWnd::ResisterClass() {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(hInst, ClassName(), &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = ClassName();
  return AfxRegisterClass(&wc);
}

BOOL CColorEditWnd::Create(CWnd* pParent, RECT rect, UINT nID, int bSpin, int nEditStyle) {
  ResisterClass();
  m_bSpin = bSpin;
  if (nEditStyle < 0)
    m_dwEditStyle |= ES_RIGHT;
  else
    m_dwEditStyle |= (unsigned long)nEditStyle;
  if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, ClassName(), "", 0x56000000, rect, pParent, nID)) return FALSE;

  CString strTip;
  if (nID != 0 && strTip.LoadString(nID)) {
    int nNewLine = strTip.Find('\n');
    if (nNewLine >= 0) strTip = strTip.Mid(nNewLine + 1);
  } else {
    strTip.Empty();
  }
  if (m_pToolTip) {
    if (::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
  }
  m_pToolTip = new CToolTipCtrl;
  if (m_pToolTip->Create(this)) {
    m_pToolTip->Activate(TRUE);
    m_pToolTip->AddTool(this, (LPCSTR)strTip);
  }
  return TRUE;
}

CEdit* CColorEditWnd::NewInnerEdit() {
  m_bOwnEdit = 1;
  return new CColorEdit;
}

int CColorEditWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CEdit* pEdit = NewInnerEdit();
  if (pEdit == nullptr) return -1;
  m_pEdit = pEdit;
  CRect rc(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  if (!m_pEdit->Create(m_dwEditStyle, rc, this, kEditId)) {
    if (m_bOwnEdit) delete m_pEdit;
    m_pEdit = nullptr;
    m_bOwnEdit = 0;
    return -1;
  }
  SetUpInnerEdit(m_pEdit);
  if (m_clrBack != CLR_NOT_SET) SetBkColor(m_clrBack);
  if (m_pFont && m_pFont->GetSafeHandle()) m_pEdit->SetFont(m_pFont, FALSE);
  OnDynamicSize();
  if (m_bSpin) {
    AddSpinCtrl();
    if (m_bCallSetSpin) SetSpin(1, 0, 100);
  }
  return 0;
}

void CColorEditWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx != 0 || cy != 0) OnDynamicSize();
}

void CColorEditWnd::OnDynamicSize() {
  if (m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  int nEditRight = rc.right;
  if (m_pSpin && ::IsWindow(m_pSpin->GetSafeHwnd())) {
    nEditRight = rc.right - kSpinWidth;
    m_pSpin->SetWindowPos(&CWnd::wndTop, nEditRight, 0, kSpinWidth, rc.Height(), SWP_NOACTIVATE);
  }
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) {
    m_pEdit->SetWindowPos(&CWnd::wndTop, 0, 0, nEditRight > 0 ? nEditRight : 0, rc.Height(),
                          SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_pEdit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  }
  Invalidate();
}

void CColorEditWnd::AddSpinCtrl() {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd()) && !::IsWindow(m_spin.GetSafeHwnd())) {
    if (m_spin.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kSpinWidth, 10), this, kSpinId)) {
      m_spin.SetIFSpinButton(this);
      m_pSpin = &m_spin;
    }
  }
  OnDynamicSize();
}

void CColorEditWnd::SetSpin(int nStep, int nMin, int nMax) {
  if (m_pSpin && ::IsWindow(m_pSpin->GetSafeHwnd())) {
    m_nSpinStep = nStep <= 0 ? 1 : nStep;
    m_nSpinMin = nMin == 0 ? 1 : nMin;
    m_nSpinMax = nMax == 0 ? 100 : nMax;
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pSpin->SetBuddy(m_pEdit);
    CFont& font = TIV_AFX_DATA::GetData().fontNormal;
    if (font.GetSafeHandle()) m_pSpin->SetFont(&font, FALSE);
    m_pSpin->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  OnDynamicSize();
}

CString CColorEditWnd::StepText(const CString& strText, int nDirection, int nStep, int nMin, int nMax,
                                int nDecimals) {
  CString strNum = ReConvComma(strText);
  strNum.Trim();
  if (nDecimals < 0) nDecimals = TextDecimals(strNum);
  if (nDecimals > 8) nDecimals = 8;
  long long p = Pow10(nDecimals);
  double d = std::strtod(strNum, nullptr);
  if (!std::isfinite(d) || std::fabs(d) > 1e12) d = 0;
  long long v = std::llround(d * (double)p);
  long long s = nStep < 1 ? 1 : nStep;
  if (nDirection > 0) {
    v = v - FloorMod(v, s) + s;
  } else if (nDirection < 0) {
    long long m = FloorMod(v, s);
    v = m != 0 ? v - m : v - s;
  }
  long long hi = (long long)nMax * p, lo = (long long)nMin * p;
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return FormatUnits(v, nDecimals);
}

LRESULT CColorEditWnd::ChangeSpinButton(WPARAM wParam, LPARAM) {
  int nDirection = (int)(LONG_PTR)wParam;
  if (nDirection == 0) return 0;
  CString strText;
  GetWindowTextA(strText);
  SetWindowTextA(StepText(strText, nDirection, m_nSpinStep, m_nSpinMin, m_nSpinMax, m_nSpinDecimals));
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_TIV_SPIN_CHANGED, (WPARAM)(LONG_PTR)nDirection, (LPARAM)m_hWnd);
  return 1;
}

BOOL CColorEditWnd::DeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  NMUPDOWN* pUD = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  if (pResult) *pResult = 0;
  if (pUD == nullptr) return FALSE;
  // The up-down runs from 100 down to 0: its upper arrow notifies a negative change.
  ChangeSpinButton((WPARAM)(LONG_PTR)(-pUD->iDelta), 0);
  return TRUE;
}

void CColorEditWnd::SetEditFocus() {}
void CColorEditWnd::SetEditSel() {}

void CColorEditWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  if (pFont == nullptr) return;
  CWnd::SetFont(pFont, TRUE);
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->SetFont(pFont, bRedraw);
  m_pFont = pFont;
  OnDynamicSize();
}

void CColorEditWnd::SetBkColor(COLORREF clr) {
  m_clrBack = clr;
  if (CVCBaseEdit* pVC = dynamic_cast<CVCBaseEdit*>(m_pEdit)) pVC->SetBackColor(clr);
}

void CColorEditWnd::SetEditWnd(CEdit* pEdit) {
  if (pEdit == m_pEdit) return;
  if (m_bOwnEdit && m_pEdit) {
    if (::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->DestroyWindow();
    delete m_pEdit;
  }
  m_pEdit = pEdit;
  m_bOwnEdit = 0;
}

void CColorEditWnd::EnableWindow(BOOL bEnable) {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) {
    m_pEdit->EnableWindow(bEnable);
    m_pEdit->Invalidate();
  }
  CWnd::EnableWindow(bEnable);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
}

void CColorEditWnd::SetWindowTextA(LPCSTR lpszText) {
  if (m_pEdit == nullptr || !::IsWindow(m_pEdit->GetSafeHwnd())) return;
  if (lpszText == nullptr) lpszText = "";
  // The text is set hidden or not; only the redraw waits for a visible window.
  if (CKeyDefenseEdit* pKD = dynamic_cast<CKeyDefenseEdit*>(m_pEdit))
    pKD->CKeyDefenseEdit::SetWindowText(lpszText);
  else
    ::SetWindowText(m_pEdit->GetSafeHwnd(), lpszText);
  if (::IsWindowVisible(m_pEdit->GetSafeHwnd())) {
    if (CVCBaseEdit* pVC = dynamic_cast<CVCBaseEdit*>(m_pEdit))
      pVC->RedrawAllEditWindow();
    else
      m_pEdit->Invalidate();
  }
}

void CColorEditWnd::GetWindowTextA(CString& rString) {
  rString.Empty();
  if (m_pEdit == nullptr || !::IsWindow(m_pEdit->GetSafeHwnd())) return;
  if (CKeyDefenseEdit* pKD = dynamic_cast<CKeyDefenseEdit*>(m_pEdit))
    pKD->CKeyDefenseEdit::GetWindowText(rString);
  else
    m_pEdit->GetWindowText(rString);
}

void CColorEditWnd::SetFocus() {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->SetFocus();
}
void CColorEditWnd::SetSel(int nStart, int nEnd) {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->SetSel(nStart, nEnd);
}
void CColorEditWnd::Undo() {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->Undo();
}
void CColorEditWnd::SetLimitText(UINT nMax) {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->SetLimitText(nMax);
}
void CColorEditWnd::LimitText(long nChars) {
  if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) m_pEdit->LimitText((int)nChars);
}

LRESULT CColorEditWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

void CColorEditWnd::Forward(UINT nCode) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), (LPARAM)m_hWnd);
}

void CColorEditWnd::OnEnChange() { Forward(EN_CHANGE); }
void CColorEditWnd::OnEnErrspace() { Forward(EN_ERRSPACE); }
void CColorEditWnd::OnEnHScroll() { Forward(EN_HSCROLL); }
void CColorEditWnd::OnEnKillfocus() { Forward(EN_KILLFOCUS); }
void CColorEditWnd::OnEnMaxText() { Forward(EN_MAXTEXT); }
void CColorEditWnd::OnEnSetfocus() { Forward(EN_SETFOCUS); }
void CColorEditWnd::OnEnUpdate() { Forward(EN_UPDATE); }
void CColorEditWnd::OnEnVScroll() { Forward(EN_VSCROLL); }

BOOL CColorEditWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  bool bFromEdit = m_pEdit && LOWORD(wParam) == kEditId && (HWND)lParam == m_pEdit->GetSafeHwnd();
  BOOL bDone = CWnd::OnCommand(wParam, lParam);  // reflection to the edit first
  if (!bFromEdit || !::IsWindow(m_hWnd)) return bDone;
  switch (HIWORD(wParam)) {
    case EN_CHANGE: OnEnChange(); break;
    case EN_ERRSPACE: OnEnErrspace(); break;
    case EN_HSCROLL: OnEnHScroll(); break;
    case EN_KILLFOCUS: OnEnKillfocus(); break;
    case EN_MAXTEXT: OnEnMaxText(); break;
    case EN_SETFOCUS: OnEnSetfocus(); break;
    case EN_UPDATE: OnEnUpdate(); break;
    case EN_VSCROLL: OnEnVScroll(); break;
    default: return bDone;
  }
  return TRUE;
}

BOOL CColorEditWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_pToolTip && ::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CColorEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    LRESULT lr = CWnd::WindowProc(message, wParam, lParam);
    DestroyParts();
    return lr;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CColorIntNumEdit --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CColorIntNumEdit, CColorEditWnd)

BEGIN_MESSAGE_MAP(CColorIntNumEdit, CColorEditWnd)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorIntNumEdit::CColorIntNumEdit() : m_nMin(0), m_nMax(10000000) { m_bCallSetSpin = 0; }
CColorIntNumEdit::~CColorIntNumEdit() { DestroyParts(); }

int CColorIntNumEdit::GetValue() { return m_edit.GetValue(); }
void CColorIntNumEdit::SetValue(int nValue) { m_edit.SetValue(nValue); }
int CColorIntNumEdit::IsValid(const CString& strText) { return m_edit.IsValid(strText); }
int CColorIntNumEdit::IsValid() { return m_edit.IsValid(); }
int CColorIntNumEdit::Verbose() { return m_edit.Verbose(); }
void CColorIntNumEdit::Verbose(int bVerbose) { m_edit.Verbose(bVerbose); }
void CColorIntNumEdit::GetRange(int& nMax, int& nMin) { m_edit.GetRange(nMax, nMin); }
void CColorIntNumEdit::SetRange(int a, int b) {
  m_edit.SetRange(a, b);
  m_edit.GetRange(m_nMax, m_nMin);
}
void CColorIntNumEdit::SetDefaultText(CString strText) {
  m_strDefault = strText;
  m_edit.SetDefaultText(strText);
}
void CColorIntNumEdit::OnKillFocus(CWnd* pNewWnd) {
  m_edit.ApplyFocusLoss();
  CColorEditWnd::OnKillFocus(pNewWnd);
}

// ---- CColorNumRangeEdit ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CColorNumRangeEdit, CColorEditWnd)

CColorNumRangeEdit::CColorNumRangeEdit() { m_bCallSetSpin = 0; }
CColorNumRangeEdit::~CColorNumRangeEdit() { DestroyParts(); }
void CColorNumRangeEdit::SetMinMaxRange(unsigned nMin, unsigned nMax) { m_edit.SetMinMaxRange((int)nMin, (int)nMax); }

// ---- CColorNumEdit, CColorNumPlusEdit ----------------------------------------------------

IMPLEMENT_DYNCREATE(CColorNumEdit, CColorEditWnd)

CColorNumEdit::CColorNumEdit() : m_pNum(&m_edit) { m_bCallSetSpin = 0; }
CColorNumEdit::CColorNumEdit(CColorEditNum* pNum) : m_pNum(pNum) { m_bCallSetSpin = 0; }
CColorNumEdit::~CColorNumEdit() { DestroyParts(); }

void CColorNumEdit::SetInitNumEdit(int nDigits, int nDecimals, int bNegative) {
  m_nSpinDecimals = nDecimals < 0 ? 0 : nDecimals;
  if (Ready()) m_pNum->SetInitNumEdit(nDigits, nDecimals, bNegative);
}
void CColorNumEdit::SetInitNumEdit(int nType) {
  if (Ready()) m_pNum->SetInitNumEdit(nType);
}
void CColorNumEdit::SetText(const char* lpszDigits) {
  if (Ready()) m_pNum->SetText(lpszDigits);
}
int CColorNumEdit::Get9mode(CString& strOut) { return Ready() ? m_pNum->Get9mode(strOut) : 0; }
int CColorNumEdit::GetDayTime(CString& strOut) { return Ready() ? m_pNum->GetDayTime(strOut) : 0; }
void CColorNumEdit::EnableComma(int bComma) {
  if (Ready()) m_pNum->EnableComma(bComma);
}
void CColorNumEdit::OnSetFocus() {
  if (Ready()) m_pNum->SetFocus();
}
void CColorNumEdit::OnUpdate() {
  if (!Ready()) return;
  // Setting the same text runs the edit's own update handling.
  CString strText;
  m_pNum->GetWindowText(strText);
  ::SetWindowText(m_pNum->GetSafeHwnd(), strText);
}

IMPLEMENT_DYNCREATE(CColorNumPlusEdit, CColorNumEdit)

CColorNumPlusEdit::CColorNumPlusEdit() : CColorNumEdit(&m_plus) {}
CColorNumPlusEdit::~CColorNumPlusEdit() { DestroyParts(); }

void CColorNumPlusEdit::SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative) {
  m_nSpinDecimals = nDecimals < 0 ? 0 : nDecimals;
  if (Ready()) m_plus.SetMinMaxRange(nMin, nMax, nDecimals, bGroup, bNegative);
}
void CColorNumPlusEdit::OnUpdateReflect() {
  if (Ready()) OnUpdate();
}

// ---- CAccEdit ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAccEdit, CColorEditWnd)

CAccEdit::CAccEdit() {
  m_bCallSetSpin = 0;
  m_dwEditStyle |= ES_NUMBER;
}
CAccEdit::~CAccEdit() { DestroyParts(); }

void CAccEdit::SetUpInnerEdit(CEdit*) { m_edit.SetEditMask("000-00-000000", "___-__-______", "___-__-______"); }

void CAccEdit::SetMaskedText() {
  if (::IsWindow(m_edit.GetSafeHwnd())) ::SetWindowText(m_edit.GetSafeHwnd(), m_edit.GetLiteral());
}

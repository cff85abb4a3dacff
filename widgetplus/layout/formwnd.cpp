// CFormWnd: a child window made of a dialog template, with dialog data exchange,
// dialog navigation and the screens' background colour.
#include <cstring>
#include <vector>

#include "basekit/basekit.h"
#include "platform/commctrl.h"
#include "widgetplus/layout.h"

namespace {

// A copy of the template with the style of a visible-later child: no caption, frame or
// pop-up bits of its own; the caller applies what it asked for afterwards.
bool ChildTemplate(const BYTE* data, DWORD size, std::vector<BYTE>& out) {
  if (!data || size < 18) return false;
  out.assign(data, data + size);
  WORD w0, w1;
  std::memcpy(&w0, data, sizeof w0);
  std::memcpy(&w1, data + 2, sizeof w1);
  const size_t at = (w0 == 1 && w1 == 0xFFFF) ? 12 : 0;  // extended templates keep it after the header
  if (at + sizeof(DWORD) > size) return false;
  DWORD style;
  std::memcpy(&style, out.data() + at, sizeof style);
  style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
             DS_MODALFRAME | WS_DISABLED);
  style |= WS_CHILD;
  std::memcpy(out.data() + at, &style, sizeof style);
  return true;
}

bool IsComboBox(HWND hWnd) {
  char cls[32] = {};
  ::GetClassName(hWnd, cls, sizeof cls);
  return ::lstrcmpi(cls, "ComboBox") == 0 || ::lstrcmpi(cls, "ComboLBox") == 0 ||
         ::lstrcmpi(cls, "ComboBoxEx32") == 0;
}

bool IsEdit(HWND hWnd) {
  char cls[16] = {};
  ::GetClassName(hWnd, cls, sizeof cls);
  return ::lstrcmpi(cls, "Edit") == 0;
}

// The frame keeps its context-help flag to itself; a member pointer reads it.
struct FrameHelpMode : CFrameWnd {
  static BOOL Of(const CFrameWnd* frame) { return frame->*(&FrameHelpMode::m_bHelpMode); }
};

}  // namespace

IMPLEMENT_DYNAMIC(CFormWnd, CWnd)

BEGIN_MESSAGE_MAP(CFormWnd, CWnd)
  ON_WM_SETFOCUS()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CFormWnd::OnSkinChanged)
  ON_MESSAGE(WM_INITIALUPDATE, &CFormWnd::OnInitialUpdateMsg)
  ON_MESSAGE(WM_INITDIALOG, &CFormWnd::HandleInitDialog)
END_MESSAGE_MAP()

CFormWnd::CFormWnd(LPCSTR lpszTemplateName)
    : m_lpszTemplateName(lpszTemplateName),
      m_pCreateContext(nullptr),
      m_hWndFocus(nullptr),
      m_bDialogColor(FALSE),
      m_pOccDialogInfo(nullptr) {}

CFormWnd::CFormWnd(UINT nIDTemplate) : CFormWnd(MAKEINTRESOURCE(nIDTemplate)) {}

CFormWnd::~CFormWnd() = default;

BOOL CFormWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);

  CREATESTRUCT cs{};
  cs.style = WS_CHILD | WS_VISIBLE;
  cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
  if (!PreCreateWindow(cs)) return FALSE;

  if (!m_lpszTemplateName) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hRes = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
  const BYTE* data = hRes ? static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hRes))) : nullptr;
  std::vector<BYTE> templ;
  if (!data || !ChildTemplate(data, ::SizeofResource(hInst, hRes), templ)) return FALSE;

  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, reinterpret_cast<LPCDLGTEMPLATE>(templ.data()),
                                          pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, 0);
  AfxUnhookWindowCreate();
  m_pCreateContext = nullptr;
  if (!hWnd || m_hWnd != hWnd) {
    if (hWnd) ::DestroyWindow(hWnd);
    return FALSE;
  }

  const DWORD frameBits = WS_CAPTION;  // holds WS_BORDER as well
  ModifyStyle(frameBits & ~cs.style, frameBits & cs.style, SWP_FRAMECHANGED);
  ModifyStyleEx(WS_EX_CLIENTEDGE & ~cs.dwExStyle, WS_EX_CLIENTEDGE & cs.dwExStyle, SWP_FRAMECHANGED);

  ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  if (!ExecuteDlgInit(m_lpszTemplateName)) {
    DestroyWindow();
    return FALSE;
  }

  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(SW_SHOWNORMAL);
  SendMessage(WM_INITIALUPDATE, 0, 0);
  return TRUE;
}

int CFormWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CREATESTRUCT cs = *lpCreateStruct;
  cs.lpCreateParams = m_pCreateContext;
  return CWnd::OnCreate(&cs);
}

void CFormWnd::OnDestroy() { CWnd::OnDestroy(); }

LRESULT CFormWnd::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  // Controls of other component kinds on the template are left to the framework; the
  // form only keeps their description.
  return 0;
}

BOOL CFormWnd::SetOccDialogInfo(void* pOccDialogInfo) {
  m_pOccDialogInfo = pOccDialogInfo;
  return TRUE;
}

void CFormWnd::OnInitialUpdate() {
  UpdateData(FALSE);
  Invalidate(TRUE);
}

LRESULT CFormWnd::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

BOOL CFormWnd::SaveFocusControl() {
  HWND hWndFocus = ::GetFocus();
  if (hWndFocus && ::IsChild(m_hWnd, hWndFocus)) {
    m_hWndFocus = hWndFocus;
    return TRUE;
  }
  return FALSE;
}

void CFormWnd::OnSetFocus(CWnd*) {
  if (m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
    ::SetFocus(m_hWndFocus);
    return;
  }
  m_hWndFocus = nullptr;
  Default();
}

BOOL CFormWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CFrameWnd* top = GetTopLevelFrame();
  if (top && FrameHelpMode::Of(top)) return FALSE;
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
    if (frame->PreTranslateMessage(pMsg)) return TRUE;
  }
  if (!::GetWindow(m_hWnd, GW_CHILD)) return FALSE;
  return PreTranslateInput(pMsg);
}

HBRUSH CFormWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  HWND hWnd = pWnd ? pWnd->m_hWnd : nullptr;
  if (!hWnd || IsComboBox(hWnd) || pWnd->IsKindOf(RUNTIME_CLASS(CComboBox))) return hbr;
  if (hWnd != m_hWnd && nCtlColor != CTLCOLOR_STATIC) return hbr;
  if (IsEdit(hWnd)) return hbr;
  HWND parent = ::GetParent(hWnd);
  if (parent && IsEdit(parent)) return hbr;

  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  pDC->SetBkColor(m_bDialogColor ? ::GetSysColor(COLOR_BTNFACE) : data.clrScreenBack);
  if (!m_bDialogColor && data.hbrScreenBack) return data.hbrScreenBack;
  return hbr;
}

void CFormWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

LRESULT CFormWnd::OnSkinChanged(WPARAM, LPARAM) {
  Invalidate(TRUE);
  return 1;
}

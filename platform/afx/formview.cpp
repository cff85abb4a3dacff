// CFormView: a view made of a dialog template, created as a child dialog of its frame.
#include <cstring>
#include <vector>

#include "afximpl.h"
#include "platform/afxext.h"
#include "platform/detail/resources.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
  ON_WM_CREATE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_INITDIALOG, &CFormView::HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// A copy of the template with the style of a child window (a view has no caption or
// frame of its own and is shown once it is placed). A template that does not fit in its
// resource gives none: the copy's reader would not know where the bytes end.
bool ChildTemplate(const BYTE* data, DWORD size, std::vector<BYTE>& out) {
  const size_t length = platform::DialogTemplateLength(data, size);
  if (length == 0) return false;
  out.assign(data, data + length);
  WORD w0, w1;
  std::memcpy(&w0, data, sizeof w0);
  std::memcpy(&w1, data + 2, sizeof w1);
  size_t at = w0 == 1 && w1 == 0xFFFF ? 12 : 0;  // the extended template keeps it after its header
  DWORD style;
  std::memcpy(&style, out.data() + at, sizeof style);
  style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
             DS_MODALFRAME | WS_DISABLED);
  style |= WS_CHILD;
  std::memcpy(out.data() + at, &style, sizeof style);
  return platform::DialogTemplateLength(out.data(), out.size()) == length;
}

}  // namespace

CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}
CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}
CFormView::~CFormView() = default;

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
  std::vector<BYTE> templ;
  HINSTANCE hInst = m_lpszTemplateName ? AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG) : nullptr;
  HRSRC hRes = m_lpszTemplateName ? ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG) : nullptr;
  const BYTE* data = hRes ? static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hRes))) : nullptr;
  if (!data || !ChildTemplate(data, ::SizeofResource(hInst, hRes), templ)) {
    PostNcDestroy();  // as a failed creation: the caller does not keep the object
    return FALSE;
  }

  // The context reaches OnCreate through the object: a dialog's creation has no place
  // for it.
  m_pCreateContext = pContext;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, reinterpret_cast<LPCDLGTEMPLATE>(templ.data()),
                                          pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, 0);
  BOOL attached = AfxUnhookWindowCreate();
  m_pCreateContext = nullptr;
  if (!attached && !hWnd) {
    PostNcDestroy();
    return FALSE;
  }
  if (!hWnd || m_hWnd != hWnd) return FALSE;

  ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  if (!ExecuteDlgInit(m_lpszTemplateName)) {
    DestroyWindow();  // the view deletes itself with its window
    return FALSE;
  }
  // The template's size is the size of the form.
  CRect rectTemplate;
  GetWindowRect(&rectTemplate);
  SetScrollSizes(MM_TEXT, rectTemplate.Size());

  ModifyStyle(0, dwRequestedStyle & (WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), SWP_FRAMECHANGED);
  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (dwRequestedStyle & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CREATESTRUCT cs = *lpCreateStruct;
  cs.lpCreateParams = m_pCreateContext;
  return CScrollView::OnCreate(&cs);
}

LRESULT CFormView::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  return FALSE;  // the focus moves when the view is activated
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}  // the controls draw themselves

BOOL CFormView::SaveFocusControl() {
  HWND hWndFocus = ::GetFocus();
  if (hWndFocus && ::IsChild(m_hWnd, hWndFocus)) {
    m_hWndFocus = hWndFocus;
    return TRUE;
  }
  return FALSE;
}

void CFormView::OnSetFocus(CWnd*) {
  if (!m_hWndFocus || !::IsWindow(m_hWndFocus) || !::IsChild(m_hWnd, m_hWndFocus)) {
    // The dialog manager gives the focus to the first control that takes it.
    m_hWndFocus = nullptr;
    Default();
    return;
  }
  ::SetFocus(m_hWndFocus);
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (SaveFocusControl()) return;  // a control of the form has the focus already
  CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {
  if (nState == WA_INACTIVE) SaveFocusControl();
  CScrollView::OnActivateFrame(nState, pFrameWnd);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
  if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
  // The frames' accelerators come before the dialog manager, which would take their keys.
  for (CFrameWnd* pFrame = GetParentFrame(); pFrame; pFrame = pFrame->GetParentFrame()) {
    if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
  }
  if (!::GetWindow(m_hWnd, GW_CHILD)) return FALSE;
  return PreTranslateInput(pMsg);
}

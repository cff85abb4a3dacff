// The tag edit: renames a canvas's tag when no other canvas of the process has that tag.
#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/shell/popups/popups.h"
#include "stratlab/shell/chartview.h"

namespace {
constexpr UINT kTagUsedMessage = 8006;  // "已经使用的Tag名. 请重新输入名称."
}

BEGIN_MESSAGE_MAP(CTagEdit, CEdit)
  ON_WM_TIMER()
  ON_WM_MOUSELEAVE()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CTagEdit::CTagEdit() : m_pCanvas(nullptr), m_bMessage(0), m_bOwnsItself(FALSE) {}

CTagEdit::~CTagEdit() {
  m_bOwnsItself = FALSE;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTagEdit::Create(CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  if (!CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), pParent,
                ID_POPUP_WINDOW))
    return FALSE;
  SetFont(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
  SetTimer(CPopupCloser::kTimer, 200, nullptr);
  m_bOwnsItself = TRUE;
  return TRUE;
}

void CTagEdit::SetCanvas(CCanvas* pCanvas) {
  m_pCanvas = pCanvas;
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(pCanvas ? pCanvas->GetTitleText() : CString());
  SetFocus();
  SetSel(0, -1);
}

UINT CTagEdit::OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }

void CTagEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_RETURN) {
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  CString tag;
  GetWindowText(tag);
  if (CStratlabChart::IsTitleUsed(tag, m_pCanvas)) {
    m_bMessage = 1;
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, legacykit::LoadResString(kTagUsedMessage));
    if (GetSafeHwnd() == nullptr) return;
    SetFocus();
    SetSel(0, -1);
    m_bMessage = 0;
    return;  // the key goes no further
  }
  if (m_pCanvas) {
    m_pCanvas->SetTitleText(tag);
    m_pCanvas->RedrawAll();
  }
  Close();
}

void CTagEdit::Close() {
  KillTimer(CPopupCloser::kTimer);
  if (GetSafeHwnd()) DestroyWindow();
}

void CTagEdit::PostNcDestroy() {
  if (m_bOwnsItself) delete this;
}

void CTagEdit::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == CPopupCloser::kTimer) CPopupCloser::TrackLeave(this);
  else CEdit::OnTimer(nIDEvent);
}

void CTagEdit::OnMouseLeave() {
  if (CPopupCloser::HasFocusInside(this) || m_bMessage) return;
  Close();
}

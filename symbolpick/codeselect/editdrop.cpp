// The selector's code edit (Enter resolves, Up and Down step, letters search, Tab and
// Escape close the lists) and its drop button (a white face with a centred arrow).
#include "symbolpick/codeselect.h"

namespace {

constexpr COLORREF kArrowEnabled = RGB(37, 37, 38);
constexpr COLORREF kArrowDisabled = RGB(150, 155, 166);

}  // namespace

IMPLEMENT_DYNAMIC(CCodeSelectEdit, CVCBaseEdit)

BEGIN_MESSAGE_MAP(CCodeSelectEdit, CVCBaseEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CCodeSelectEdit::CCodeSelectEdit() = default;

CCodeSelectEdit::~CCodeSelectEdit() = default;

CJongCodeSelect* CCodeSelectEdit::Owner() const { return DYNAMIC_DOWNCAST(CJongCodeSelect, GetParent()); }

void CCodeSelectEdit::SetCodeName(CString strText) {
  SetWindowText(strText);
  SetSel(0, -1);
}

void CCodeSelectEdit::SelectChange(CODE_TABLE* pCode) {
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(pCode), 1);
  if (::IsWindow(m_hWnd)) SetSel(0, -1);
}

CODE_TABLE* CCodeSelectEdit::FindFutureTable(CString strShortCode) {
  CString code = strShortCode.CompareNoCase("00001") == 0 ? CString("000000000001")
                                                          : CString("00000000000000000000000") + strShortCode + "000";
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecordByShortCode(code);
  return pCode != nullptr && pCode->cInstKind == '4' ? pCode : nullptr;
}

BOOL CCodeSelectEdit::PreTranslateMessage(MSG* pMsg) {
  CJongCodeSelect* pOwner = Owner();
  if (pOwner != nullptr && pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_TAB:
      case VK_ESCAPE:
        pOwner->CheckHideListCtrl();
        break;
      case VK_RETURN: {
        auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
        if (pFrame != nullptr && pFrame->m_hAccelTable != nullptr &&
            ::TranslateAccelerator(pFrame->m_hWnd, pFrame->m_hAccelTable, pMsg))
          return TRUE;
        CString text;
        pOwner->GetWindowTextA(text);
        pOwner->SetCodeOrName(text);
        break;
      }
      case VK_UP:
      case VK_DOWN:
        pOwner->OnRcvVKUpDown(static_cast<UINT>(pMsg->wParam));
        return TRUE;
      default:
        break;
    }
  } else if (pOwner != nullptr && pMsg->message == WM_KEYUP && pMsg->wParam >= 'A' && pMsg->wParam <= 'Z') {
    pOwner->StartSearch();
  } else if (pMsg->message == WM_LBUTTONUP) {
    SetSel(0, -1);
  }
  return CVCBaseEdit::PreTranslateMessage(pMsg);
}

void CCodeSelectEdit::OnSetFocus(CWnd* pOldWnd) {
  CVCBaseEdit::OnSetFocus(pOldWnd);
  SetSel(0, -1);
  if (CJongCodeSelect* pOwner = Owner()) pOwner->SetMainFocus(0);
  Invalidate();
}

void CCodeSelectEdit::OnKillFocus(CWnd* pNewWnd) {
  CVCBaseEdit::OnKillFocus(pNewWnd);
  if (CJongCodeSelect* pOwner = Owner()) pOwner->SetMainFocus(0);
  if (::IsWindow(m_hWnd)) Invalidate();
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDropBtn, CXTButton)

BEGIN_MESSAGE_MAP(CDropBtn, CXTButton)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CDropBtn::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CDropBtn::OnMouseLeave)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDropBtn::CDropBtn() = default;

CDropBtn::~CDropBtn() = default;

void CDropBtn::PreSubclassWindow() {
  CXTButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CDropBtn::SetMouseEvent() {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = m_bMouseOver ? TME_LEAVE : TME_HOVER;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 10;
  ::TrackMouseEvent(&tme);
}

void CDropBtn::OnMouseMove(UINT nFlags, CPoint point) {
  SetMouseEvent();
  CXTButton::OnMouseMove(nFlags, point);
}

LRESULT CDropBtn::OnMouseHover(WPARAM, LPARAM) {
  m_bMouseOver = TRUE;
  Invalidate(FALSE);
  SetMouseEvent();
  return 0;
}

LRESULT CDropBtn::OnMouseLeave(WPARAM, LPARAM) {
  m_bMouseOver = FALSE;
  CXTButton::OnMouseLeave();
  Invalidate(FALSE);
  return 0;
}

void CDropBtn::OnSetFocus(CWnd* pOldWnd) {
  CXTButton::OnSetFocus(pOldWnd);
  Invalidate(FALSE);
  if (auto* pOwner = DYNAMIC_DOWNCAST(CJongCodeSelect, GetParent())) pOwner->SetMainFocus(0);
}

void CDropBtn::OnKillFocus(CWnd* pNewWnd) {
  CXTButton::OnKillFocus(pNewWnd);
  m_bMouseOver = FALSE;
  Invalidate(FALSE);
  if (auto* pOwner = DYNAMIC_DOWNCAST(CJongCodeSelect, GetParent())) pOwner->SetMainFocus(0);
}

void CDropBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  const BOOL bEnabled = (lpDIS->itemState & ODS_DISABLED) == 0;
  const BOOL bPressed = (lpDIS->itemState & ODS_SELECTED) != 0 || m_bMouseOver;
  DrawButton(CDC::FromHandle(lpDIS->hDC), CRect(lpDIS->rcItem), bEnabled, bPressed, 0);
}

void CDropBtn::DrawButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bPressed, int) {
  if (pDC == nullptr) return;
  pDC->FillSolidRect(&rc, bEnabled ? RGB(255, 255, 255) : RGB(222, 222, 222));
  const COLORREF arrow = bEnabled ? kArrowEnabled : kArrowDisabled;
  const int w = rc.Width(), h = rc.Height();
  int nRows = 1;
  if (w >= 9 && h >= 7)
    nRows = 4;
  else if (w > 7 && h > 5)
    nRows = 3;
  else if (w > 5 && h > 4)
    nRows = 2;
  const int c = rc.left + w / 2;
  const int top = bEnabled && bPressed ? rc.top - 2 : rc.top;
  const int r = top + h / 2;
  // Row widths 7, 5, 3, 1 from the top row down, as many as fit.
  const int nFirst = nRows == 4 ? r - 2 : nRows == 3 ? r - 1 : r;
  int nWidth = nRows * 2 - 1;
  for (int y = nFirst; nWidth >= 1; ++y, nWidth -= 2) pDC->FillSolidRect(c - nWidth / 2, y, nWidth, 1, arrow);
}

#include "basekit/basekit.h"
#include "widgetplus/buttons.h"

IMPLEMENT_DYNCREATE(CTextDropDownBtn, CWnd)

BEGIN_MESSAGE_MAP(CTextDropDownBtn, CWnd)
  ON_BN_CLICKED(CTextDropDownBtn::IDC_ARROW_BTN, &CTextDropDownBtn::OnArrow)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTextDropDownBtn::CTextDropDownBtn() = default;
CTextDropDownBtn::~CTextDropDownBtn() = default;

int CTextDropDownBtn::Create(DWORD dwStyle, LPCTSTR lpszText, const RECT& rect, CRect rcArrow, CWnd* pParent,
                             UINT nID) {
  CRect rcAll(rect);
  rcAll.right += rcArrow.Width();
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rcAll, pParent, nID)) return 0;
  m_pOwner = pParent;

  CRect rcLocal(rect);
  rcLocal.OffsetRect(-rcAll.left, -rcAll.top);
  m_btnMain.Create(lpszText, dwStyle, rcLocal, this, IDC_MAIN_BTN);
  int cxArrow = rcArrow.Width();
  CRect rcArr(rcAll.Width() - cxArrow, 0, rcAll.Width(), rcAll.Height());
  m_btnArrow.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rcArr, this, IDC_ARROW_BTN);

  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
    m_btnMain.SetFont(&font);
  }
  EnableWindow(0);
  EnableToolTips(TRUE);
  return 1;
}

void CTextDropDownBtn::SetMainBtnText(CString strText) {
  if (m_btnMain.GetSafeHwnd()) m_btnMain.SetWindowText(strText);
}

void CTextDropDownBtn::SetMainBtnWidth(int) {}

void CTextDropDownBtn::SetSubMenu(UINT nMenuID, int nSubMenu) {
  m_nMenuID = nMenuID;
  m_nSubMenu = nSubMenu;
}

void CTextDropDownBtn::SetBitmapArrow(UINT nBitmapID, int cx, int cy, COLORREF clrMask) {
  if (!m_btnArrow.GetSafeHwnd()) return;
  CRect rcClient, rcArrow;
  GetClientRect(&rcClient);
  m_btnArrow.GetWindowRect(&rcArrow);
  int cxOld = rcArrow.Width();
  if (cxOld > cx) {
    int x = rcClient.Width() - cxOld;
    m_btnArrow.MoveWindow(x, 0, cx, rcClient.Height());
    m_btnMain.MoveWindow(0, 0, rcClient.Width() - cx, rcClient.Height());
  }
  m_btnArrow.SetBitmaps(nBitmapID, cx, cy, clrMask, 3, 1);
}

int CTextDropDownBtn::EnableWindow(int bEnable) {
  if (bEnable && m_btnMain.GetSafeHwnd() && m_btnMain.IsWindowEnabled()) return 1;
  if (m_btnMain.GetSafeHwnd()) m_btnMain.EnableWindow(bEnable);
  if (m_btnArrow.GetSafeHwnd()) m_btnArrow.EnableWindow(bEnable);
  CWnd::EnableWindow(bEnable);
  return 1;
}

void CTextDropDownBtn::OnArrow() {
  CMenu menu;
  if (!menu.LoadMenu(m_nMenuID)) return;
  CMenu* pSub = menu.GetSubMenu(m_nSubMenu);
  if (!pSub) {
    menu.DestroyMenu();
    return;
  }
  if (m_bUseCheck == 1 && m_pOwner && m_pOwner->GetSafeHwnd()) {
    LRESULT pos = m_pOwner->SendMessage(WM_TIV_QUERY_DROPDOWN_CHECK, 0, 0);
    if (pos >= 0) pSub->CheckMenuItem((UINT)pos, MF_BYPOSITION | MF_CHECKED);
  }
  ::RemoveMenu(pSub->GetSafeHmenu(), 3, MF_BYPOSITION);
  CRect rc;
  GetWindowRect(&rc);
  UINT nCmd = (UINT)pSub->TrackPopupMenu(TPM_RETURNCMD, rc.left, rc.bottom, this);
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->SendMessage(WM_COMMAND, nCmd, 0);
  menu.DestroyMenu();
}

void CTextDropDownBtn::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

BOOL CTextDropDownBtn::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pOwner && ((nCode == 0 && nID == IDC_MAIN_BTN) || nCode == -1))
    return m_pOwner->OnCmdMsg((UINT)GetDlgCtrlID(), nCode, pExtra, pHandlerInfo);
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

INT_PTR CTextDropDownBtn::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
  if (hit != -1 && pTI) {
    if (pTI->lpszText && pTI->lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(pTI->lpszText))
      free(pTI->lpszText);
    pTI->hinst = AfxGetResourceHandle();
    pTI->lpszText = MAKEINTRESOURCEA(GetDlgCtrlID());
  }
  return hit;
}

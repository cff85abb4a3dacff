// The page tab control and the coloured tab control.
#include "legacykit.h"
#include "widgetlegacy/tabs.h"

namespace widgetlegacy {

// ---- CTabNotifySheet -------------------------------------------------------------------

BOOL CTabNotifySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CTabCtrl* tab = GetTabControl();
  // Compares the sender with the sheet's own tab control, so the same notification from another
  // control is not reported.
  if (hdr != nullptr && hdr->code == TCN_SELCHANGE && tab != nullptr && hdr->hwndFrom == tab->m_hWnd) {
    // Sent before the base class sees the notification, so the receiver must not expect the base
    // handling to be finished.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TABSHEET_SELCHANGE, 0, 0);
  }
  return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

// ---- CXTPageTabCtrl --------------------------------------------------------------------

CXTPageTabCtrl::~CXTPageTabCtrl() {
  // Done here while m_sheet is still a whole object; the member itself is destroyed after this
  // body.
  if (m_sheet.m_hWnd != nullptr && ::IsWindow(m_sheet.m_hWnd)) m_sheet.DestroyWindow();
}

// The tab control only marks the place: it is hidden and disabled, and a property sheet is created
// over its rectangle. Pages must be added before this runs, because with no pages no sheet is
// made.
void CXTPageTabCtrl::PreSubclassWindow() {
  CTabCtrl::PreSubclassWindow();
  if (m_sheet.m_hWnd != nullptr) return;
  ShowWindow(SW_HIDE);
  CTabCtrl::EnableWindow(FALSE);
  if (m_sheet.GetPageCount() == 0) return;
  CWnd* parent = GetParent();
  if (!m_sheet.Create(parent, WS_CHILD | WS_VISIBLE, 0)) return;
  // Lets the Tab key of the surrounding dialog move into the controls on the pages.
  m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_sheet.ModifyStyle(0, WS_TABSTOP);
  CRect rc;
  GetWindowRect(&rc);
  // GetWindowRect gives screen coordinates, while a child window is placed in those of its parent.
  if (parent) parent->ScreenToClient(&rc);
  m_sheet.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  if (CTabCtrl* tab = m_sheet.GetTabControl()) tab->MoveWindow(0, 0, rc.Width(), rc.Height());
  m_sheet.SetActivePage(0);
}

BOOL CXTPageTabCtrl::PressButton(int nButton) {
  m_sheet.PressButton(nButton);
  return 1;
}

BOOL CXTPageTabCtrl::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd) {
  CTabCtrl* tab = m_sheet.GetTabControl();
  // FALSE also comes back when the styles were already as asked, since ModifyStyle reports whether
  // something changed.
  return tab != nullptr && tab->ModifyStyle(dwRemove, dwAdd);
}

// ---- CXTTivColorTab --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTTivColorTab, CXTTabCtrl)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CXTTivColorTab::CXTTivColorTab() : m_nTopTabHeightGap(0), m_nBoxingMode(0) { ResetTabColor(); }

CXTTivColorTab::~CXTTivColorTab() = default;

void CXTTivColorTab::SetTabBodyColor(COLORREF clr) {
  m_crBody = clr;
  // Colours may be set before the window exists; they are then used by the first paint.
  if (m_hWnd) Invalidate(FALSE);
}

void CXTTivColorTab::SetTabHeadColor(COLORREF clrFill, COLORREF clrText) {
  m_crHead = clrFill;
  m_crHeadText = clrText;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTTivColorTab::SetTabSelHeadColor(COLORREF clrFill, COLORREF clrText) {
  m_crSelHead = clrFill;
  m_crSelHeadText = clrText;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTTivColorTab::ResetTabColor() {
  const legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  m_crBody = data.clrTabBody;
  m_crHead = data.clrTabHead;
  m_crHeadText = data.clrTabHeadText;
  m_crSelHead = data.clrTabSelHead;
  m_crSelHeadText = data.clrTabSelHeadText;
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CXTTivColorTab::OnPaint() {
  CPaintDC paint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  // Drawing goes to a memory bitmap of the client area, so the fills and lines below do not
  // flicker. A control without tabs shows just the face colour.
  CXTMemDC dc(&paint, rcClient, CXTAuxData::GetData().clr3DFace);
  if (GetItemCount() == 0) return;
  CRect rcSel(0, 0, 0, 0);
  int sel = GetCurSel();
  if (sel >= 0) GetItemRect(sel, &rcSel);
  DWORD style = GetStyle();
  // Vertical must be tested first, because TCS_RIGHT and TCS_BOTTOM are the same bit.
  if (style & TCS_VERTICAL)
    (style & TCS_RIGHT) ? OnDrawRight(&dc, rcClient, rcSel) : OnDrawLeft(&dc, rcClient, rcSel);
  else if (style & TCS_BOTTOM)
    OnDrawBottom(&dc, rcClient, rcSel);
  else
    OnDrawTop(&dc, rcClient, rcSel);
  if (IsXPBorder()) {
    CRect rc;
    GetChildRect(rc);
    rc.InflateRect(1, 1);
    CPen pen(PS_SOLID, 1, CXTAuxData::GetData().clr3DShadow);
    CPen* old = dc.SelectObject(&pen);
    // Each bit of m_nBoxingMode leaves out one edge: 1 the right one, 2 the bottom one. A value of
    // 3 leaves the top and left lines.
    if (!(m_nBoxingMode & 1)) {
      dc.MoveTo(rc.right - 1, rc.top);
      dc.LineTo(rc.right - 1, rc.bottom);
    }
    dc.MoveTo(rc.left, rc.top);
    dc.LineTo(rc.right, rc.top);
    dc.MoveTo(rc.left, rc.top);
    dc.LineTo(rc.left, rc.bottom);
    if (!(m_nBoxingMode & 2)) {
      dc.MoveTo(rc.left, rc.bottom - 1);
      dc.LineTo(rc.right, rc.bottom - 1);
    }
    // The local pen must be out of the device context before it is destroyed at the end of the
    // block.
    dc.SelectObject(old);
  }
}

void CXTTivColorTab::OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) { DrawTabs(pDC, rcClient, rcSel, true); }

void CXTTivColorTab::OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel) { DrawTabs(pDC, rcClient, rcSel, false); }

void CXTTivColorTab::DrawTabs(CDC* pDC, CRect rcClient, CRect rcSel, bool bTop) {
  CXTAuxData& aux = CXTAuxData::GetData();
  CPen* pOldPen = pDC->SelectObject(&m_penOutline);
  pDC->FillSolidRect(&rcClient, m_crBody);
  CFont* pOldFont = pDC->SelectObject(&aux.font);
  // Height of the line between tabs and body. With a client area from 0 to 200, a selected tab 20
  // high and a gap of 4, it is 24 for tabs on top and 176 for tabs at the bottom.
  int base = bTop ? rcClient.top + rcSel.Height() + m_nTopTabHeightGap
                  : rcSel.top + rcClient.bottom - m_nTopTabHeightGap - rcSel.bottom;
  pDC->MoveTo(rcClient.left, base);
  pDC->LineTo(rcClient.right, base);
  // Paints over the line below the selected tab, so that tab seems open to the body. The width
  // test avoids a negative width when nothing is selected.
  if (rcSel.Width() > 2) pDC->FillSolidRect(rcSel.left + 1, base, rcSel.Width() - 2, 1, m_crBody);
  int sel = GetCurSel();
  CImageList* images = GetImageList();
  for (int i = 0; i < GetItemCount(); i++) {
    CRect rc;
    if (!GetItemRect(i, &rc)) continue;
    if (bTop)
      rc.bottom = rc.bottom + m_nTopTabHeightGap + rcClient.top - rc.top;
    else
      rc.top = rc.top + 2 - m_nTopTabHeightGap;
    // Zeroed and one byte longer than cchTextMax, so the text is terminated even at full length.
    char text[257] = {0};
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = 256;
    if (!GetItem(i, &item)) continue;
    bool selected = i == sel;
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, rc.Width() - 1, rc.Height() - 1, selected ? m_crSelHead : m_crHead);
    // Needed in each round, because a selected tab leaves the light pen in the device context.
    pDC->SelectObject(&m_penOutline);
    if (bTop) {
      // The outline starts at the body, cuts both outer corners by two pixels and stays open
      // towards the body.
      pDC->MoveTo(rc.left, rc.bottom);
      pDC->LineTo(rc.left, rc.top + 2);
      pDC->LineTo(rc.left + 2, rc.top);
      pDC->LineTo(rc.right - 2, rc.top);
      pDC->LineTo(rc.right, rc.top + 2);
      pDC->LineTo(rc.right, rc.bottom);
    } else {
      pDC->MoveTo(rc.left, rc.top);
      pDC->LineTo(rc.left, rc.bottom - 2);
      pDC->LineTo(rc.left + 2, rc.bottom);
      pDC->LineTo(rc.right - 2, rc.bottom);
      pDC->LineTo(rc.right, rc.bottom - 2);
      pDC->LineTo(rc.right, rc.top);
    }
    if (selected) {
      pDC->SelectObject(&m_penLight);
      if (bTop) {
        pDC->MoveTo(rc.left + 1, rc.bottom);
        pDC->LineTo(rc.left + 1, rc.top + 2);
        pDC->LineTo(rc.left + 2, rc.top + 2);
        pDC->LineTo(rc.left + 2, rc.top + 1);
        pDC->LineTo(rc.right - 1, rc.top + 1);
      } else {
        pDC->MoveTo(rc.left + 1, rc.top);
        pDC->LineTo(rc.left + 1, rc.bottom - 2);
        pDC->LineTo(rc.left + 2, rc.bottom - 2);
        pDC->LineTo(rc.left + 2, rc.bottom - 1);
        pDC->LineTo(rc.right - 1, rc.bottom - 1);
      }
    }
    pDC->SetTextColor(selected ? m_crSelHeadText : m_crHeadText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText = rc;
    if (images != nullptr && item.iImage >= 0) {
      int spacing = GetTabSpacing();
      images->Draw(pDC, item.iImage, CPoint(rc.left + spacing + 2, rc.top + spacing), ILD_TRANSPARENT);
      IMAGEINFO info{};
      images->GetImageInfo(item.iImage, &info);
      // The text is centred in the width left beside the image.
      rcText.left += spacing + (info.rcImage.right - info.rcImage.left);
    }
    pDC->SelectObject(IsBoldFont() ? &aux.fontBold : &aux.font);
    if (bTop) rcText.top += 1;
    pDC->DrawText(text, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  pDC->SelectObject(pOldFont);
  pDC->SelectObject(pOldPen);
}

// Hides the old view before the new one is shown. If the same tab is chosen again, its view is not
// hidden but still activated.
void CXTTivColorTab::OnSelChange() {
  int sel = GetCurSel();
  if (sel < 0) return;
  int old = GetActiveIndex();
  if (CWnd* prev = GetView(old)) {
    if (old != sel) {
      prev->ShowWindow(SW_HIDE);
      prev->EnableWindow(FALSE);
    }
  }
  if (CWnd* view = GetView(sel)) {
    // Has to come before the activation, because a disabled window can't take the focus.
    view->EnableWindow(TRUE);
    ActivateView(view);
  }
  CWnd* owner = GetOwner();
  if (owner == nullptr) owner = GetParent();
  // Sent after the views have changed, so the receiver already finds the new one in place. Without
  // an owner the parent gets it.
  if (owner != nullptr) owner->SendMessage(WM_TIVCOLORTAB_SELCHANGE, (WPARAM)GetDlgCtrlID(), (LPARAM)this);
}

}  // namespace widgetlegacy

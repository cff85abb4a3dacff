// The shared list of notice pop-ups, their placement, stacking, title bar and look.
#include <cstring>

#include "basekit/kitdata.h"
#include "tradewatch/notices.h"

namespace {

CPtrArray& ShownList() {
  static CPtrArray s_list;  // CTivPopupControl*, GUI thread only
  return s_list;
}

CRect PrimaryWorkArea() {
  CRect rc(0, 0, 0, 0);
  if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0) || rc.IsRectEmpty())
    rc.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  return rc;
}

CPoint AnchorOf(int nPlacement, int cx, int cy) {
  const CRect work = PrimaryWorkArea();
  switch (nPlacement) {
    case 0: return CPoint(cx + 8, work.bottom);
    case 1: return CPoint(work.right - 4, work.bottom);
    case 2: return CPoint(work.right - 4, 2 * cy + 10);
    case 3: return CPoint(cx + 8, 2 * cy + 10);
    case 4: return CPoint((work.left + work.right) / 2 + cx / 2, (work.top + work.bottom) / 2);
    default: return CPoint(work.right - 8, work.bottom);
  }
}

}  // namespace

UINT PopupCloseBitmap(int nSkin) {
  switch (nSkin) {
    case 1: return 9506;
    case 2: return 9507;
    case 3: return 9505;
    default: return 9504;
  }
}

// ---------------------------------------------------------------------------------------
// CTivPopupControl

CTivPopupControl::CTivPopupControl(int nKind, SIZE size, int nPlacement) : m_nKind(nKind) {
  SetPopupSize(CSize(size));
  SetPopupPos(AnchorOf(nPlacement, size.cx, size.cy));
}

CTivPopupControl::~CTivPopupControl() { DelPopupControl(this); }

CRect CTivPopupControl::GetAnchorRect() const {
  const CPoint pt = GetPopupPos();
  const CSize size = GetPopupSize();
  return CRect(pt.x - size.cx, pt.y - size.cy, pt.x, pt.y);
}

int CTivPopupControl::CreatePopupControlTitleBar(CRect rect, const char* lpszText) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return 0;
  CString title = lpszText != nullptr ? lpszText : "";
  if (title.IsEmpty()) title.LoadString(6039);
  const int nSkin = TIV_AFX_DATA::GetData().nSkinIndex;
  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmallBold;
  rect.DeflateRect(3, 0, 3, 0);
  const int th = CalcPopupControlStringWidth(pFont, title).cy;
  const int gap = rect.Height() - th;
  const int top = rect.top + gap / 2 + (gap % 2 != 0 ? 1 : 0);
  CRect rcText(rect.left + 22, top, rect.right, top + th);
  auto* pText = new CXTPPopupItem(&rcText, title);
  pText->SetBold(TRUE);
  pText->SetHyperLink(FALSE);
  pText->SetTextAlignment(0);
  pText->SetTextColor(nSkin == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  pText->SetTextFont(pFont);
  AddItem(pText);
  rect.DeflateRect(0, 2, 0, 2);
  CRect rcClose(rect.right - 16, rect.top + 1, rect.right, rect.bottom - 2);
  auto* pClose = new CXTPPopupItem(&rcClose, nullptr);
  pClose->SetID(kPopupCloseItemID);
  const UINT nCloseBitmap = PopupCloseBitmap(nSkin);
  if (!pClose->SetIcons(nCloseBitmap, RGB(255, 0, 255), xtpPopupItemIconNormal | xtpPopupItemIconSelected |
                                                            xtpPopupItemIconPressed) &&
      !pClose->SetIcons(9504, RGB(255, 0, 255), xtpPopupItemIconNormal | xtpPopupItemIconSelected |
                                                     xtpPopupItemIconPressed)) {
    pClose->SetCaption("x");
    pClose->SetTextColor(RGB(255, 255, 255));
    pClose->SetTextAlignment(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AddItem(pClose);
  return 1;
}

CTivPopupControl* CTivPopupControl::GetSameClassExist(CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return nullptr;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    if (p != pPopup && p->m_nKind == pPopup->m_nKind) return p;
  }
  return nullptr;
}

void CTivPopupControl::FindBestPosition(CSize size, CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return;
  CPoint anchor = pPopup->GetPopupPos();
  CRect candidate(anchor.x - size.cx, anchor.y - size.cy, anchor.x, anchor.y);
  CPtrArray& list = ShownList();
  // Every pass moves the candidate above each pop-up it meets; a pass without a meeting
  // ends. The passes are bounded by the list: each move clears one pop-up.
  for (INT_PTR pass = 0; pass <= list.GetSize(); ++pass) {
    BOOL bMoved = FALSE;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* p = static_cast<CTivPopupControl*>(list[i]);
      if (p == pPopup) continue;
      CRect other = p->GetAnchorRect();
      CRect meet;
      if (!meet.IntersectRect(&candidate, &other)) continue;
      candidate.OffsetRect(0, other.top - candidate.bottom);
      bMoved = TRUE;
    }
    if (!bMoved) break;
  }
  pPopup->SetPopupPos(CPoint(candidate.right, candidate.bottom));
}

int CTivPopupControl::AddPopupControl(CObject* pPopup) {
  if (pPopup == nullptr) return 0;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == pPopup) return 1;
  list.Add(pPopup);
  return 1;
}

int CTivPopupControl::DelPopupControl(CObject* pPopup) {
  CPtrArray& list = ShownList();
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    if (list[i] != pPopup) continue;
    list.RemoveAt(i);
    return 1;
  }
  return 0;
}

void CTivPopupControl::DelAllPopupControl() {
  CPtrArray& list = ShownList();
  while (list.GetSize() > 0) {
    auto* p = static_cast<CTivPopupControl*>(list[list.GetSize() - 1]);
    list.RemoveAt(list.GetSize() - 1);
    delete p;  // the window goes with the object, without a closed notice
  }
}

CPtrArray* CTivPopupControl::GetPopupControlList() { return &ShownList(); }

SIZE CTivPopupControl::CalcPopupControlStringWidth(CFont* pFont, const char* lpszText) {
  CSize size(0, 0);
  if (lpszText == nullptr) return size;
  CClientDC dc(nullptr);
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  size = dc.GetTextExtent(lpszText, static_cast<int>(std::strlen(lpszText)));
  if (pOld != nullptr) dc.SelectObject(pOld);
  return size;
}

long CTivPopupControl::OnTivPopupControlNotify(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 1;
  if (wParam == XTP_PCN_ITEMCLICK) {
    auto* pItem = reinterpret_cast<CXTPPopupItem*>(lParam);
    if (pItem->GetID() == kPopupCloseItemID) {
      if (CXTPPopupControl* pControl = pItem->GetPopupControl()) pControl->Close();
    }
  } else if (wParam == XTP_PCN_STATECHANGED) {
    auto* pControl = reinterpret_cast<CXTPPopupControl*>(lParam);
    CPtrArray& list = ShownList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (list[i] != pControl) continue;
      if (pControl->GetPopupState() != xtpPopupStateClosed) break;
      list.RemoveAt(i);
      // The kit sends the closed notice last, after its window has gone.
      delete static_cast<CTivPopupControl*>(pControl);
      break;
    }
  }
  return 1;
}

CTradeNotifyPopupControl::CTradeNotifyPopupControl(int cx, int cy)
    : CTivPopupControl(kTradeNotifyPopupKind, CSize(cx, cy), 1) {}
CTradeNotifyPopupControl::~CTradeNotifyPopupControl() = default;

// ---------------------------------------------------------------------------------------
// Paint managers

CTivPopupControlPaintMan::CTivPopupControlPaintMan(CTivPopupControl* pControl)
    : m_pControl(pControl),
      m_clrBody(RGB(46, 62, 92)),
      m_clrBodyDark(RGB(24, 34, 56)),
      m_clrTitle(RGB(160, 28, 36)),
      m_clrBorder(RGB(12, 18, 30)) {}
CTivPopupControlPaintMan::~CTivPopupControlPaintMan() = default;

CRect CTivPopupControlPaintMan::GetTitleRect() const {
  return CRect(0, 0, m_pControl->GetPopupSize().cx - 2, 21);
}

CRect CTivPopupControlPaintMan::GetWorkRect() const {
  const CSize size = m_pControl->GetPopupSize();
  return CRect(5, 22, size.cx - 5, size.cy + 1);
}

CRect CTivPopupControlPaintMan::GetCellRect(int nColumn, int nRow) const {
  const CRect work = GetWorkRect();
  const int w = work.Width();
  const int c = static_cast<int>(w * m_pControl->GetColumn1Ratio());
  const int rh = work.Height() / m_pControl->GetCellRowCount();
  const int start = nColumn == 0 ? work.left : work.left + c;
  const int width = nColumn == 0 ? c : w - c;
  return CRect(start + 5, work.top + nRow * rh + 2, start + width - 2, work.top + nRow * rh + rh);
}

void CTivPopupControlPaintMan::DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rcClient) {
  CRect body = rcClient;
  XTPDrawHelpers()->GradientFill(pDC, &body, m_clrBody, m_clrBodyDark, FALSE);
  CRect title = GetTitleRect();
  title.right = rcClient.right;
  pDC->FillSolidRect(&title, m_clrTitle);
  if (m_bCells) {
    // Light cells for the dark label and value texts.
    CRect work = GetWorkRect();
    work.bottom = rcClient.bottom - 4;
    pDC->FillSolidRect(&work, RGB(250, 250, 246));
    CPen pen(PS_SOLID, 1, RGB(200, 204, 212));
    CPen* pOld = pDC->SelectObject(&pen);
    const int nRows = m_pControl->GetCellRowCount();
    for (int r = 1; r < nRows; ++r) {
      const int y = work.top + GetWorkRect().Height() * r / nRows;
      pDC->MoveTo(work.left, y);
      pDC->LineTo(work.right, y);
    }
    const int x = work.left + static_cast<int>(GetWorkRect().Width() * m_pControl->GetColumn1Ratio());
    pDC->MoveTo(x, work.top);
    pDC->LineTo(x, work.bottom);
    pDC->SelectObject(pOld);
  }
  CBrush frame(m_clrBorder);
  pDC->FrameRect(&rcClient, &frame);
}

#define TIV_DEFINE_POPUP_PAINTMAN(name, body)                                     \
  name::name(CTivPopupControl* pControl) : CTivPopupControlPaintMan(pControl) { body } \
  name::~name() = default;
TIV_DEFINE_POPUP_PAINTMAN(CTradeNotifyPopupControlPaintMan, m_bCells = TRUE;)
TIV_DEFINE_POPUP_PAINTMAN(CAcceptGoodNotifyPopupControlPaintMan, m_bCells = TRUE;)
TIV_DEFINE_POPUP_PAINTMAN(CSysSignalNotifyPopupControlPaintMan, m_bCells = TRUE;)
TIV_DEFINE_POPUP_PAINTMAN(CTivCommStatusNotifyPopupControlPaintMan, )
TIV_DEFINE_POPUP_PAINTMAN(CAcceptFailNotifyPopupControlPaintMan, )
TIV_DEFINE_POPUP_PAINTMAN(CLastAccessInfoNotifyPopupControlPaintMan, m_clrBody = RGB(52, 58, 70);
                          m_clrBodyDark = RGB(30, 34, 44);)
TIV_DEFINE_POPUP_PAINTMAN(CMarketInfoNotifyPopupControlPaintMan, )
#undef TIV_DEFINE_POPUP_PAINTMAN

// The shared list of notice pop-ups, their placement, title bar and look.
#include "core/notices/popup_list.h"

#include "basekit/kitdata.h"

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

// ---------------------------------------------------------------------------------------
// CTivPopupControl

CTivPopupControl::CTivPopupControl(int nPopupID, int nWidth, int nHeight, int nPlacement)
    : m_nPopupID(nPopupID), m_nPlacement(nPlacement) {
  SetPopupSize(CSize(nWidth, nHeight));
  SetPopupPos(AnchorOf(nPlacement, nWidth, nHeight));
}

CTivPopupControl::~CTivPopupControl() { DelPopupControl(this); }

void CTivPopupControl::SetCellGrid(int nRows, int nCols, double dFirstShare) {
  m_nRows = nRows > 0 ? nRows : 1;
  m_nCols = nCols > 0 ? nCols : 1;
  m_dFirstShare = dFirstShare;
}

CRect CTivPopupControl::GetAnchorRect() const {
  const CPoint pt = GetPopupPos();
  const CSize size = GetPopupSize();
  return CRect(pt.x - size.cx, pt.y - size.cy, pt.x, pt.y);
}

BOOL CTivPopupControl::CreatePopupControlTitleBar(CRect rc, LPCSTR lpszTitle) {
  if (rc.Height() <= 0) return FALSE;
  CString title = lpszTitle != nullptr ? lpszTitle : "";
  if (title.IsEmpty()) title.LoadString(6039);
  CRect rcText(rc.left + 3 + 22, rc.top, rc.right - 16, rc.bottom);
  auto* pText = new CXTPPopupItem(&rcText, title);
  pText->SetTextFont(&TIV_AFX_DATA::GetData().fontSmallBold);
  pText->SetTextColor(RGB(255, 255, 255));
  pText->SetTextAlignment(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  AddItem(pText);
  CRect rcClose(rc.right - 16, rc.top + (rc.Height() - 16) / 2, rc.right, rc.top + (rc.Height() - 16) / 2 + 16);
  auto* pClose = new CXTPPopupItem(&rcClose, nullptr);
  pClose->SetID(kPopupCloseItemID);
  if (!pClose->SetIcons(9504, RGB(255, 0, 255), xtpPopupItemIconNormal | xtpPopupItemIconSelected |
                                                      xtpPopupItemIconPressed)) {
    pClose->SetCaption("x");
    pClose->SetTextColor(RGB(255, 255, 255));
    pClose->SetTextAlignment(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AddItem(pClose);
  return TRUE;
}

CTivPopupControl* CTivPopupControl::GetSameClassExist(const CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return nullptr;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    if (p != pPopup && p->m_nPopupID == pPopup->m_nPopupID) return p;
  }
  return nullptr;
}

void CTivPopupControl::FindBestPosition(int nWidth, int nHeight, CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return;
  CPoint anchor = pPopup->GetPopupPos();
  CRect candidate(anchor.x - nWidth, anchor.y - nHeight, anchor.x, anchor.y);
  CPtrArray& list = ShownList();
  // Every pass moves the candidate above each pop-up it meets; a pass without a meeting
  // ends. The number of passes is bounded by the list: each move clears one pop-up.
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

void CTivPopupControl::AddPopupControl(CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == pPopup) return;
  list.Add(pPopup);
}

BOOL CTivPopupControl::DelPopupControl(CTivPopupControl* pPopup) {
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (list[i] != pPopup) continue;
    list.RemoveAt(i);
    return TRUE;
  }
  return FALSE;
}

void CTivPopupControl::DelAllPopupControl() {
  CPtrArray& list = ShownList();
  while (list.GetSize() > 0) {
    auto* p = static_cast<CTivPopupControl*>(list[list.GetSize() - 1]);
    list.RemoveAt(list.GetSize() - 1);
    delete p;  // the window goes with the object, without a closed notice
  }
}

int CTivPopupControl::GetPopupCount() { return static_cast<int>(ShownList().GetSize()); }

CTivPopupControl* CTivPopupControl::GetPopupAt(int nIndex) {
  CPtrArray& list = ShownList();
  return nIndex >= 0 && nIndex < list.GetSize() ? static_cast<CTivPopupControl*>(list[nIndex]) : nullptr;
}

LRESULT CTivPopupControl::OnTivPopupControlNotify(WPARAM wParam, LPARAM lParam) {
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

// ---------------------------------------------------------------------------------------
// Paint managers

CTivPopupControlPaintMan::CTivPopupControlPaintMan(CTivPopupControl* pControl)
    : m_pControl(pControl),
      m_clrBody(RGB(46, 62, 92)),
      m_clrBodyDark(RGB(24, 34, 56)),
      m_clrTitle(RGB(160, 28, 36)),
      m_clrBorder(RGB(12, 18, 30)) {}

CRect CTivPopupControlPaintMan::GetTitleRect() const {
  return CRect(0, 0, m_pControl->GetPopupSize().cx - 2, 21);
}

CRect CTivPopupControlPaintMan::GetWorkRect() const {
  const CSize size = m_pControl->GetPopupSize();
  return CRect(5, 22, size.cx - 5, size.cy + 1);
}

CRect CTivPopupControlPaintMan::GetCellRect(int nCol, int nRow) const {
  const CRect work = GetWorkRect();
  const int nRows = m_pControl->m_nRows;
  const int nSplit = work.left + static_cast<int>(work.Width() * m_pControl->m_dFirstShare);
  const int top = work.top + work.Height() * nRow / nRows;
  const int bottom = work.top + work.Height() * (nRow + 1) / nRows;
  const int left = nCol == 0 ? work.left : nSplit;
  const int right = nCol == 0 ? nSplit : work.right;
  return CRect(left + 5, top + 2, right - 2, bottom);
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
    for (int r = 1; r < m_pControl->m_nRows; ++r) {
      const int y = work.top + GetWorkRect().Height() * r / m_pControl->m_nRows;
      pDC->MoveTo(work.left, y);
      pDC->LineTo(work.right, y);
    }
    const int x = work.left + static_cast<int>(GetWorkRect().Width() * m_pControl->m_dFirstShare);
    pDC->MoveTo(x, work.top);
    pDC->LineTo(x, work.bottom);
    pDC->SelectObject(pOld);
  }
  CBrush frame(m_clrBorder);
  pDC->FrameRect(&rcClient, &frame);
}

CTivCommStatusNotifyPopupControlPaintMan::CTivCommStatusNotifyPopupControlPaintMan(CTivPopupControl* pControl)
    : CTivPopupControlPaintMan(pControl) {}

CLastAccessInfoNotifyPopupControlPaintMan::CLastAccessInfoNotifyPopupControlPaintMan(CTivPopupControl* pControl)
    : CTivPopupControlPaintMan(pControl) {
  m_clrBody = RGB(52, 58, 70);
  m_clrBodyDark = RGB(30, 34, 44);
}

CSysSignalNotifyPopupControlPaintMan::CSysSignalNotifyPopupControlPaintMan(CTivPopupControl* pControl)
    : CTivPopupControlPaintMan(pControl) {
  m_bCells = TRUE;
}

CTivCommStatusNotifyPopupControl::~CTivCommStatusNotifyPopupControl() = default;
CTivGlobalNotifyPopupControl::~CTivGlobalNotifyPopupControl() = default;
CLoginDupCheckInfoPopupControl::~CLoginDupCheckInfoPopupControl() = default;
CNetWorkStatusPopupControl::~CNetWorkStatusPopupControl() = default;
CSysSignalNotifyPopupControl::~CSysSignalNotifyPopupControl() = default;

// Coloured and widening combo boxes.
#include "widgetplus/combos.h"

IMPLEMENT_DYNAMIC(CColorComboBox, CColorBaseComboBox)

BEGIN_MESSAGE_MAP(CColorComboBox, CColorBaseComboBox)
END_MESSAGE_MAP()

CColorComboBox::CColorComboBox() = default;
CColorComboBox::~CColorComboBox() = default;
void CColorComboBox::SetFont(CFont* pFont, BOOL bRedraw) { CColorBaseComboBox::SetFont(pFont, bRedraw); }

int WpWidestItemWidth(CComboBox* pCombo) {
  if (!pCombo || !pCombo->GetSafeHwnd()) return 0;
  int nCount = pCombo->GetCount();
  if (nCount <= 0) return 0;
  CClientDC dc(pCombo);
  CFont* pFont = pCombo->GetFont();
  CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
  int nWidest = 0;
  CString text;
  for (int i = 0; i < nCount; ++i) {
    pCombo->GetLBText(i, text);
    CSize size = dc.GetTextExtent(text);
    if (size.cx > nWidest) nWidest = size.cx;
  }
  if (pOld) dc.SelectObject(pOld);
  return nWidest + ::GetSystemMetrics(SM_CXVSCROLL);
}

IMPLEMENT_DYNAMIC(CColorAdjustWidthCombo, CColorComboBox)

BEGIN_MESSAGE_MAP(CColorAdjustWidthCombo, CColorComboBox)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CColorAdjustWidthCombo::OnDropdown)
END_MESSAGE_MAP()

CColorAdjustWidthCombo::CColorAdjustWidthCombo() = default;
CColorAdjustWidthCombo::~CColorAdjustWidthCombo() = default;
void CColorAdjustWidthCombo::OnDropdown() { SetDroppedWidth(WpWidestItemWidth(this)); }

IMPLEMENT_DYNAMIC(CXTAdjustWidthCombo, CComboBox)

BEGIN_MESSAGE_MAP(CXTAdjustWidthCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CXTAdjustWidthCombo::OnDropdown)
END_MESSAGE_MAP()

CXTAdjustWidthCombo::CXTAdjustWidthCombo() = default;
CXTAdjustWidthCombo::~CXTAdjustWidthCombo() = default;
void CXTAdjustWidthCombo::OnDropdown() { SetDroppedWidth(WpWidestItemWidth(this)); }

// ---- CCustomComboBox --------------------------------------------------------------------

#include "basekit/convert.h"
#include "basekit/kitdata.h"

IMPLEMENT_DYNAMIC(CCustomComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CCustomComboBox, CComboBox)
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCustomComboBox::CCustomComboBox()
    : m_bmpInfo{},
      m_clrKey(0x00FF33),
      m_clrSelText(0x000000),
      m_wComboID((WORD)-1),
      m_bDynamicSize(0),
      m_bListRectPending(1),
      m_rcList(0, 0, 0, 0),
      m_bWidenList(1),
      m_bImageLoaded(0),
      m_nImageCx(0),
      m_nImageCy(0),
      m_bTracking(0),
      m_bHover(0),
      m_bButtonUp(1),
      m_rcDropBtn(0, 0, 0, 0) {}

CCustomComboBox::~CCustomComboBox() = default;

BOOL CCustomComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT, UINT, UINT, int) {
  return CComboBox::Create(dwStyle | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, pParentWnd, nID);
}

void CCustomComboBox::PreSubclassWindow() { CComboBox::PreSubclassWindow(); }

void CCustomComboBox::SetDropBtnImage(UINT nBitmapID, int cx, int cy) {
  m_bmp[0].DeleteObject();
  if (!m_bmp[0].LoadBitmap(nBitmapID)) return;
  m_bmp[0].GetBitmap(&m_bmpInfo[0]);
  m_imgDrop.DeleteImageList();
  m_bImageLoaded = 0;
  if (!m_imgDrop.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 3, 1)) return;
  CBitmap copy;
  if (!copy.LoadBitmap(nBitmapID) || m_imgDrop.Add(&copy, m_clrKey) < 0) return;
  m_nImageCx = cx;
  m_nImageCy = cy;
  m_bImageLoaded = 1;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(rc);
    m_rcDropBtn.left = rc.right - cx - 2;
    m_rcDropBtn.right = rc.right - 2;
    m_rcDropBtn.top = (rc.Height() - 1) / 2 - cy / 2 - 1;
    m_rcDropBtn.bottom = m_rcDropBtn.top + cy;
  }
}

void CCustomComboBox::DrawEventImg(CDC& dc) {
  if (!m_bImageLoaded) return;
  m_imgDrop.Draw(&dc, GetDropImageIndex(), m_rcDropBtn.TopLeft(), ILD_NORMAL);
}

void CCustomComboBox::DrawSelectedItem(CDC& dc) {
  if (GetCurSel() < 0) return;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrSelText);
  CRect rc;
  GetClientRect(rc);
  rc.top -= 2;
  rc.left += m_bmpInfo[0].bmWidth + 1;
  rc.right -= m_bmpInfo[2].bmWidth + 3;
  CString text;
  GetWindowText(text);
  CString shown = GetShortString(text, 8, 0);
  dc.DrawText(shown, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CCustomComboBox::OnPaint() {
  CString text;
  GetWindowText(text);
  PaintFace(GetShortString(text, 8, 0), -1);
}

void CCustomComboBox::PaintFace(const CString& shown, int textLeft) {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(rc);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* pOldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(rc, RGB(255, 255, 255));

  CPen pen(PS_SOLID, 1, (COLORREF)0x857363);
  CPen* pOldPen = mem.SelectObject(&pen);
  mem.MoveTo(rc.left, rc.top);
  mem.LineTo(rc.right - 1, rc.top);
  mem.LineTo(rc.right - 1, rc.bottom);
  mem.MoveTo(rc.left, rc.top);
  mem.LineTo(rc.left, rc.bottom - 5);
  mem.LineTo(rc.right, rc.bottom - 5);
  mem.SelectObject(pOldPen);

  DrawEventImg(mem);

  CFont* pOldFont = mem.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(RGB(0, 0, 0));
  CSize size = mem.GetTextExtent(shown);
  int x = textLeft >= 0 ? rc.left + textLeft : (rc.left + rc.right - m_nImageCx + 2) / 2 - size.cx / 2;
  int y = (rc.top + rc.bottom - 2) / 2 - size.cy / 2;
  mem.TextOut(x, y, shown);
  mem.SelectObject(pOldFont);

  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOldBmp);
}

void CCustomComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || lpDIS->itemID == (UINT)-1 || !lpDIS->hDC) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  pDC->SetTextColor(RGB(0, 0, 0));
  if (lpDIS->itemState & ODS_FOCUS) {
    pDC->FillSolidRect(rc, (COLORREF)0xFFE4D8);
    pDC->DrawFocusRect(rc);
  } else {
    pDC->FillSolidRect(rc, RGB(255, 255, 255));
  }
  CString text;
  GetLBText((int)lpDIS->itemID, text);
  CFont* pOld = pDC->SelectObject(GetFont());
  pDC->SetBkMode(TRANSPARENT);
  UINT fmt = DT_SINGLELINE | DT_VCENTER;
  if (GetItemData((int)lpDIS->itemID) & 1) fmt |= DT_CENTER;
  pDC->DrawText(text, rc, fmt);
  if (pOld) pDC->SelectObject(pOld);
}

BOOL CCustomComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (dis && dis->itemAction == ODA_DRAWENTIRE &&
        (dis->itemState == ODS_COMBOBOXEDIT || dis->itemState == (ODS_COMBOBOXEDIT | ODS_FOCUS | ODS_SELECTED))) {
      Invalidate(TRUE);
      UpdateWindow();
      if (pResult) *pResult = TRUE;
      return TRUE;
    }
  } else if (message == WM_COMMAND) {
    switch (HIWORD(wParam)) {
      case CBN_SELCHANGE: {
        int nSel = GetCurSel();
        if (nSel >= 0) {
          CString text;
          GetLBText(nSel, text);
          SetWindowText(text);
          SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
        break;
      }
      case CBN_SETFOCUS:
      case CBN_KILLFOCUS:
        Invalidate();
        return TRUE;
      case CBN_CLOSEUP:
      case CBN_SELENDCANCEL:
        m_bButtonUp = 1;
        Invalidate();
        return TRUE;
      default:
        break;
    }
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

HBRUSH CCustomComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_LISTBOX && pWnd) {
    if (m_bListRectPending) {
      m_bListRectPending = 0;
      pWnd->GetWindowRect(m_rcList);
    }
    if (m_bWidenList) {
      m_bWidenList = 0;
      CString longest, text;
      for (int i = 0; i < GetCount(); ++i) {
        GetLBText(i, text);
        if (text.GetLength() > longest.GetLength()) longest = text;
      }
      longest.TrimRight();
      CClientDC dc(this);
      CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontSmall);
      int cx = dc.GetTextExtent(longest).cx;
      dc.SelectObject(pOld);
      CRect rcClient, rcList;
      GetClientRect(rcClient);
      pWnd->GetWindowRect(rcList);
      if (rcClient.Width() < cx + 23)
        pWnd->MoveWindow(rcList.left, rcList.top, cx + 23, rcList.Height(), TRUE);
    } else {
      m_bWidenList = 1;
    }
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

int CCustomComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CComboBox::OnCreate(lpCreateStruct); }

void CCustomComboBox::OnSize(UINT nType, int cx, int cy) {
  CComboBox::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0 && m_bImageLoaded) {
    CRect rc;
    GetClientRect(rc);
    m_rcDropBtn.left = rc.right - m_nImageCx - 2;
    m_rcDropBtn.right = rc.right - 2;
    m_rcDropBtn.top = rc.Height() / 2 - m_nImageCy / 2;
    m_rcDropBtn.bottom = m_rcDropBtn.top + m_nImageCy;
  }
  Invalidate(TRUE);
}

void CCustomComboBox::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bButtonUp) {
    m_bButtonUp = 0;
    Invalidate();
  }
  CComboBox::OnLButtonDown(nFlags, point);
}

void CCustomComboBox::OnLButtonUp(UINT nFlags, CPoint point) {
  Invalidate();
  CComboBox::OnLButtonUp(nFlags, point);
}

BOOL CCustomComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CCustomComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&tme) ? 1 : 0;
      }
      CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (!m_bHover && m_rcDropBtn.PtInRect(pt)) {
        m_bHover = 1;
        Invalidate();
      }
      break;
    }
    case WM_MOUSEHOVER: {
      CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (m_rcDropBtn.PtInRect(pt)) m_bHover = 1;
      InvalidateRect(m_rcDropBtn);
      return 0;
    }
    case WM_MOUSELEAVE:
      m_bTracking = 0;
      m_bHover = 0;
      Invalidate();
      return 0;
    default:
      break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}

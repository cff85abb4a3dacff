// The folder bar: folder captions stacked above and below the selected folder's contents.
#include "toolkitex/xtoutbar.h"

#include <algorithm>

// ---- Folders -----------------------------------------------------------------------------------

CXTBarFolder::CXTBarFolder(LPCSTR lpszName, DWORD dwData)
    : m_strName(lpszName ? lpszName : ""), m_dwData(dwData), m_pChild(nullptr) {}

CXTBarFolder::~CXTBarFolder() {
  for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i) delete static_cast<CXTBarItem*>(m_arItems[i]);
}

int CXTBarFolder::InsertItem(int nIndex, LPCSTR lpszName, int nImage, DWORD dwData) {
  int index = nIndex < 0 || nIndex > GetItemCount() ? GetItemCount() : nIndex;
  m_arItems.InsertAt(index, new CXTBarItem(lpszName ? lpszName : "", nImage, dwData));
  return index;
}

CXTBarItem* CXTBarFolder::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? static_cast<CXTBarItem*>(m_arItems[nIndex]) : nullptr;
}

void CXTBarFolder::RemoveItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return;
  delete static_cast<CXTBarItem*>(m_arItems[nIndex]);
  m_arItems.RemoveAt(nIndex);
}

// ---- Bar -----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTOutBarCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTOutBarCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTOutBarCtrl::CXTOutBarCtrl()
    : m_nSelFolder(-1),
      m_nFolderHeight(22),
      m_dwFlags(OBS_XT_DEFAULT),
      m_lAnimationTickCount(10),
      m_pLargeImageList(nullptr),
      m_pSmallImageList(nullptr),
      m_nHotFolder(-1),
      m_nHotItem(-1),
      m_nPressedFolder(-1),
      m_bTracking(FALSE) {}

CXTOutBarCtrl::~CXTOutBarCtrl() {
  for (INT_PTR i = 0; i < m_arFolder.GetSize(); ++i) delete static_cast<CXTBarFolder*>(m_arFolder[i]);
}

BOOL CXTOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlag) {
  return CreateEx(0, dwStyle, rect, pParentWnd, nID, dwFlag);
}

BOOL CXTOutBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                             DWORD dwFlag) {
  m_dwFlags = dwFlag;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  if (!CWnd::CreateEx(dwExStyle, cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID))
    return FALSE;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&CXTAuxData::GetData().font);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  m_nFolderHeight = std::max<int>(22, tm.tmHeight + 8);
  return TRUE;
}

CXTBarFolder* CXTOutBarCtrl::GetBarFolder(int nFolder) const {
  return nFolder >= 0 && nFolder < GetFolderCount() ? static_cast<CXTBarFolder*>(m_arFolder[nFolder]) : nullptr;
}

int CXTOutBarCtrl::AddFolder(LPCSTR lpszFolderName, DWORD dwData) {
  int index = static_cast<int>(m_arFolder.Add(new CXTBarFolder(lpszFolderName, dwData)));
  if (m_nSelFolder < 0) m_nSelFolder = 0;
  PlaceChildren();
  return index;
}

int CXTOutBarCtrl::AddFolderBar(LPCSTR lpszFolderName, CWnd* pWndChild, DWORD dwData) {
  int index = AddFolder(lpszFolderName, dwData);
  CXTBarFolder* folder = GetBarFolder(index);
  folder->m_pChild = pWndChild;
  if (pWndChild && ::IsWindow(pWndChild->GetSafeHwnd()) && ::IsWindow(m_hWnd) &&
      ::GetParent(pWndChild->GetSafeHwnd()) != m_hWnd)
    pWndChild->SetParent(this);
  PlaceChildren();
  return index;
}

void CXTOutBarCtrl::RemoveFolder(int nFolder) {
  CXTBarFolder* folder = GetBarFolder(nFolder);
  if (!folder) return;
  if (folder->m_pChild && ::IsWindow(folder->m_pChild->GetSafeHwnd())) folder->m_pChild->ShowWindow(SW_HIDE);
  delete folder;
  m_arFolder.RemoveAt(nFolder);
  if (m_nSelFolder >= GetFolderCount()) m_nSelFolder = GetFolderCount() - 1;
  PlaceChildren();
}

CString CXTOutBarCtrl::GetFolderText(int nFolder) const {
  CXTBarFolder* folder = GetBarFolder(nFolder < 0 ? m_nSelFolder : nFolder);
  return folder ? folder->m_strName : CString();
}

void CXTOutBarCtrl::SetFolderText(int nFolder, LPCSTR lpszText) {
  if (CXTBarFolder* folder = GetBarFolder(nFolder)) {
    folder->m_strName = lpszText ? lpszText : "";
    if (::IsWindow(m_hWnd)) Invalidate();
  }
}

DWORD CXTOutBarCtrl::GetFolderData(int nFolder) const {
  CXTBarFolder* folder = GetBarFolder(nFolder < 0 ? m_nSelFolder : nFolder);
  return folder ? folder->m_dwData : 0;
}

CWnd* CXTOutBarCtrl::GetFolderChild(int nFolder) const {
  CXTBarFolder* folder = GetBarFolder(nFolder < 0 ? m_nSelFolder : nFolder);
  return folder ? folder->m_pChild : nullptr;
}

int CXTOutBarCtrl::InsertItem(int nFolder, int nIndex, LPCSTR lpszItemName, int nImage, DWORD dwData) {
  CXTBarFolder* folder = GetBarFolder(nFolder);
  if (!folder) return -1;
  int index = folder->InsertItem(nIndex, lpszItemName, nImage, dwData);
  if (::IsWindow(m_hWnd)) Invalidate();
  return index;
}

void CXTOutBarCtrl::RemoveItem(int nIndex) {
  if (CXTBarFolder* folder = GetBarFolder(m_nSelFolder)) {
    folder->RemoveItem(nIndex);
    if (::IsWindow(m_hWnd)) Invalidate();
  }
}

int CXTOutBarCtrl::GetItemCount() const {
  CXTBarFolder* folder = GetBarFolder(m_nSelFolder);
  return folder ? folder->GetItemCount() : 0;
}

void CXTOutBarCtrl::SetSelFolder(int nFolder) {
  if (nFolder < 0 || nFolder >= GetFolderCount() || nFolder == m_nSelFolder) return;
  m_nSelFolder = nFolder;
  m_nHotItem = -1;
  PlaceChildren();
  if (::IsWindow(m_hWnd)) Invalidate();
}

CImageList* CXTOutBarCtrl::SetImageList(CImageList* pImageList, DWORD dwImageList) {
  CImageList* old;
  if (dwImageList & OBS_XT_SMALLICON) {
    old = m_pSmallImageList;
    m_pSmallImageList = pImageList;
  } else {
    old = m_pLargeImageList;
    m_pLargeImageList = pImageList;
  }
  if (::IsWindow(m_hWnd)) Invalidate();
  return old;
}

CImageList* CXTOutBarCtrl::GetImageList(DWORD dwImageList) const {
  return (dwImageList & OBS_XT_SMALLICON) ? m_pSmallImageList : m_pLargeImageList;
}

void CXTOutBarCtrl::GetFolderRect(int nFolder, CRect& rect) const {
  rect.SetRectEmpty();
  if (nFolder < 0 || nFolder >= GetFolderCount() || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  if (nFolder <= m_nSelFolder) {
    rect.SetRect(client.left, client.top + nFolder * m_nFolderHeight, client.right,
                 client.top + (nFolder + 1) * m_nFolderHeight);
  } else {
    int fromBottom = GetFolderCount() - nFolder;
    rect.SetRect(client.left, client.bottom - fromBottom * m_nFolderHeight, client.right,
                 client.bottom - (fromBottom - 1) * m_nFolderHeight);
  }
}

void CXTOutBarCtrl::GetInsideRect(CRect& rect) const {
  rect.SetRectEmpty();
  if (!::IsWindow(m_hWnd)) return;
  GetClientRect(&rect);
  if (GetFolderCount() == 0) return;
  rect.top += (m_nSelFolder + 1) * m_nFolderHeight;
  rect.bottom -= (GetFolderCount() - m_nSelFolder - 1) * m_nFolderHeight;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
}

namespace {
int ItemHeight(DWORD flags) { return (flags & OBS_XT_SMALLICON) ? 22 : 60; }
}  // namespace

void CXTOutBarCtrl::GetItemRect(int nIndex, CRect& rect) const {
  rect.SetRectEmpty();
  if (nIndex < 0 || nIndex >= GetItemCount()) return;
  CRect inside;
  GetInsideRect(inside);
  int h = ItemHeight(m_dwFlags);
  CRect r(inside.left, inside.top + 4 + nIndex * h, inside.right, inside.top + 4 + (nIndex + 1) * h);
  if (r.top >= inside.bottom) return;
  r.bottom = std::min(r.bottom, inside.bottom);
  rect = r;
}

int CXTOutBarCtrl::HitTestEx(const CPoint& point, int& nIndex) const {
  nIndex = -1;
  for (int i = 0; i < GetFolderCount(); ++i) {
    CRect r;
    GetFolderRect(i, r);
    if (r.PtInRect(point)) {
      nIndex = i;
      return OB_XT_HTFOLDER;
    }
  }
  CXTBarFolder* folder = GetBarFolder(m_nSelFolder);
  if (folder && !folder->m_pChild) {
    for (int i = 0; i < folder->GetItemCount(); ++i) {
      CRect r;
      GetItemRect(i, r);
      if (r.PtInRect(point)) {
        nIndex = i;
        return OB_XT_HTITEM;
      }
    }
  }
  return OB_XT_HTNOTHING;
}

void CXTOutBarCtrl::PlaceChildren() {
  if (!::IsWindow(m_hWnd)) return;
  CRect inside;
  GetInsideRect(inside);
  for (int i = 0; i < GetFolderCount(); ++i) {
    CWnd* child = GetBarFolder(i)->m_pChild;
    if (!child || !::IsWindow(child->GetSafeHwnd())) continue;
    if (i == m_nSelFolder)
      child->SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      child->ShowWindow(SW_HIDE);
  }
  Invalidate();
}

void CXTOutBarCtrl::Notify(int nCode, int nIndex) {
  CWnd* parent = GetOwner();
  if (!parent) parent = GetParent();
  if (parent && ::IsWindow(parent->GetSafeHwnd())) parent->SendMessage(WM_XT_OUTBAR_NOTIFY, nCode, nIndex);
}

void CXTOutBarCtrl::DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bHot) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  BOOL pressed = nFolder == m_nPressedFolder && bHot;
  pDC->FillSolidRect(rect, bHot ? XTBlendColor(aux.clr3DFace, aux.clr3DHilight, 40) : aux.clr3DFace);
  if (pressed)
    pDC->Draw3dRect(rect, aux.clr3DShadow, aux.clr3DHilight);
  else
    pDC->Draw3dRect(rect, aux.clr3DHilight, aux.clr3DDkShadow);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrBtnText);
  CRect text = rect;
  if (pressed) text.OffsetRect(1, 1);
  pDC->DrawText(GetBarFolder(nFolder)->m_strName, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CXTOutBarCtrl::DrawItem(CDC* pDC, int nIndex, CRect rect, BOOL bHot) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CXTBarItem* item = GetBarFolder(m_nSelFolder)->GetItem(nIndex);
  if (!item) return;
  BOOL small = (m_dwFlags & OBS_XT_SMALLICON) != 0;
  CImageList* images = small ? m_pSmallImageList : m_pLargeImageList;
  int cx = small ? 16 : 32, cy = cx;
  if (images && images->GetSafeHandle()) images->GetIconSize(&cx, &cy);
  CRect icon = small ? CRect(rect.left + 6, rect.top + (rect.Height() - cy) / 2, 0, 0)
                     : CRect(rect.left + (rect.Width() - cx) / 2, rect.top + 4, 0, 0);
  icon.right = icon.left + cx;
  icon.bottom = icon.top + cy;
  if (bHot && (m_dwFlags & OBS_XT_SELHIGHLIGHT)) {
    CRect frame = icon;
    frame.InflateRect(2, 2);
    pDC->Draw3dRect(frame, aux.clr3DHilight, aux.clr3DDkShadow);
  }
  if (images && images->GetSafeHandle() && item->m_nImage >= 0)
    images->Draw(pDC, item->m_nImage, icon.TopLeft(), ILD_TRANSPARENT);
  CRect text = small ? CRect(icon.right + 6, rect.top, rect.right - 2, rect.bottom)
                     : CRect(rect.left + 2, icon.bottom + 4, rect.right - 2, rect.bottom);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrWindow);
  pDC->DrawText(item->m_strName, &text,
                (small ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP) | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CXTOutBarCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC mem(&dc, client, CXTAuxData::GetData().clr3DShadow);
  CFont* old = mem.SelectObject(&CXTAuxData::GetData().font);
  CXTBarFolder* sel = GetBarFolder(m_nSelFolder);
  if (sel && !sel->m_pChild)
    for (int i = 0; i < sel->GetItemCount(); ++i) {
      CRect r;
      GetItemRect(i, r);
      if (!r.IsRectEmpty()) DrawItem(&mem, i, r, i == m_nHotItem);
    }
  for (int i = 0; i < GetFolderCount(); ++i) {
    CRect r;
    GetFolderRect(i, r);
    DrawFolder(&mem, i, r, i == m_nHotFolder);
  }
  mem.SelectObject(old);
}

BOOL CXTOutBarCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTOutBarCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  PlaceChildren();
}

void CXTOutBarCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  int index = -1;
  int area = HitTestEx(point, index);
  int hotFolder = area == OB_XT_HTFOLDER ? index : -1;
  int hotItem = area == OB_XT_HTITEM ? index : -1;
  if (hotFolder != m_nHotFolder || hotItem != m_nHotItem) {
    m_nHotFolder = hotFolder;
    m_nHotItem = hotItem;
    Invalidate();
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CXTOutBarCtrl::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_nHotFolder >= 0 || m_nHotItem >= 0) {
    m_nHotFolder = m_nHotItem = -1;
    Invalidate();
  }
  CWnd::OnMouseLeave();
}

void CXTOutBarCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  int index = -1;
  if (HitTestEx(point, index) == OB_XT_HTFOLDER) {
    m_nPressedFolder = index;
    m_nHotFolder = index;
    SetCapture();
    Invalidate();
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CXTOutBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTOutBarCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  int index = -1;
  int area = HitTestEx(point, index);
  if (m_nPressedFolder >= 0) {
    int pressed = m_nPressedFolder;
    m_nPressedFolder = -1;
    if (GetCapture() == this) ReleaseCapture();
    Invalidate();
    if (area == OB_XT_HTFOLDER && index == pressed && index != m_nSelFolder) {
      SetSelFolder(index);
      Notify(OBN_XT_FOLDERCHANGE, index);
    }
    return;
  }
  if (area == OB_XT_HTITEM) {
    Notify(OBN_XT_ITEMCLICK, index);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CXTOutBarCtrl::OnDestroy() {
  if (GetCapture() == this) ReleaseCapture();
  CWnd::OnDestroy();
}

void CXTOutBarCtrl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int>(GetFolderCount());
    for (int i = 0; i < GetFolderCount(); ++i) {
      CXTBarFolder* f = GetBarFolder(i);
      ar << f->m_strName;
      ar << f->m_dwData;
    }
    ar << m_nSelFolder;
  } else {
    int count = 0;
    ar >> count;
    if (count < 0 || count > 1024) AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
      CString name;
      DWORD data = 0;
      ar >> name;
      ar >> data;
      if (CXTBarFolder* f = GetBarFolder(i)) {
        f->m_strName = name;
        f->m_dwData = data;
      } else {
        AddFolder(name, data);
      }
    }
    int sel = 0;
    ar >> sel;
    if (sel >= 0 && sel < GetFolderCount()) {
      m_nSelFolder = -1;
      SetSelFolder(sel);
    }
  }
}

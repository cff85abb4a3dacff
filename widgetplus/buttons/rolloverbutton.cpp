// Roll-over image button and its shared image lists.
#include "widgetplus/buttons.h"

#include "basekit/kitdata.h"
#include "basekit/resizing.h"
#include "basekit/screenmsg.h"
#include "toolkitpro/xtpdraw.h"
#include "widgetbase/ifbasecontrol.h"

namespace {

COLORREF CtlBack() { return TIV_AFX_DATA::GetData().clrScreenBack; }

}  // namespace

// ---- CRollOverButtonImageManager --------------------------------------------------------

CRollOverButtonImageManager::CRollOverButtonImageManager() = default;

// Frees the entries still listed whatever their reference counts, so no image pointer may be used
// after this.
CRollOverButtonImageManager::~CRollOverButtonImageManager() {
  for (INT_PTR i = 0; i < m_images.GetSize(); ++i) {
    auto* p = static_cast<ROLLOVER_IMAGE*>(m_images[i]);
    if (p->imageList.GetSafeHandle()) p->imageList.DeleteImageList();
    delete p;
  }
  m_images.RemoveAll();
}

// One manager serves all roll-over buttons; it is built at the first call and lives until the
// program ends.
CRollOverButtonImageManager& CRollOverButtonImageManager::Instance() {
  static CRollOverButtonImageManager manager;
  return manager;
}

// Also reports the position, which ReleaseImage needs to remove the entry; it is -1 when nothing
// matches.
ROLLOVER_IMAGE* CRollOverButtonImageManager::FindImage(UINT nBitmapID, int& nIndex) {
  for (INT_PTR i = 0; i < m_images.GetSize(); ++i) {
    auto* p = static_cast<ROLLOVER_IMAGE*>(m_images[i]);
    if (p->nBitmapID == nBitmapID) {
      nIndex = (int)i;
      return p;
    }
  }
  nIndex = -1;
  return nullptr;
}

// Images are shared by bitmap ID alone. When the ID is already loaded, the size, mask and growth
// arguments are ignored and the first caller's values stand. Each successful call must be matched
// by one ReleaseImage.
ROLLOVER_IMAGE* CRollOverButtonImageManager::AcquireImage(UINT nBitmapID, int cx, int cy, COLORREF clrMask,
                                                          int nInitial, int nGrow) {
  int index = -1;
  if (ROLLOVER_IMAGE* p = FindImage(nBitmapID, index)) {
    ++p->nRefCount;
    return p;
  }
  auto* p = new ROLLOVER_IMAGE;
  p->nBitmapID = nBitmapID;
  p->nRefCount = 1;
  p->nWidth = cx;
  p->nHeight = cy;
  p->imageList.Create(cx, cy, ILC_COLORDDB | ILC_MASK, nInitial, nGrow);
  CBitmap bmp;
  // If the bitmap cannot be loaded, the entry is still kept with an empty list, and DrawItem
  // checks for that before drawing.
  if (bmp.LoadBitmap(nBitmapID)) {
    // Add copies the pixels, so the bitmap can go at once. The number of images follows from the
    // width: a strip 80 wide with cx = 20 yields four.
    p->imageList.Add(&bmp, clrMask);
    bmp.DeleteObject();
  }
  m_images.Add(p);
  return p;
}

// Accepts null. The caller must drop its pointer afterwards, as the entry may be gone.
void CRollOverButtonImageManager::ReleaseImage(ROLLOVER_IMAGE* pImage) {
  if (!pImage) return;
  int index = -1;
  ROLLOVER_IMAGE* p = FindImage(pImage->nBitmapID, index);
  if (!p) return;
  // Compares the count before lowering it: 1 means this was the last user and the entry is freed,
  // while 2 becomes 1 and the entry stays.
  if (p->nRefCount-- == 1) {
    if (p->imageList.GetSafeHandle()) p->imageList.DeleteImageList();
    delete p;
    m_images.RemoveAt(index);
  }
}

// ---- CXTRollOverButton ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTRollOverButton, CXTButton)

BEGIN_MESSAGE_MAP(CXTRollOverButton, CXTButton)
END_MESSAGE_MAP()

CXTRollOverButton::CXTRollOverButton()
    : CXTButton(nullptr),
      m_bSelectCheck(FALSE),
      m_bCheckBoxMode(FALSE),
      m_pOwnerScreen(nullptr),
      m_nResizingMode(0),
      m_nDesignArea(0),
      m_clrBack(CtlBack()),
      m_bAutoLayout(TRUE),
      m_ptImage(0, 0),
      m_ptText(0, 0),
      m_nImageOffset(4),
      m_nTextOffset(8),
      m_pImage(nullptr),
      m_bColorTab(false),
      m_clrTab(0),
      m_bBorder(FALSE),
      m_bHover(FALSE),
      m_bTracking(FALSE),
      m_bCheckState(FALSE),
      m_bFollowColor(TRUE) {}

CXTRollOverButton::~CXTRollOverButton() {
  CRollOverButtonImageManager::Instance().ReleaseImage(m_pImage);
  m_pImage = nullptr;
}

// Looks up and stores the owner screen, then returns its resize mode for the caller to keep.
// Without a main window or a screen the answer is 0.
int CXTRollOverButton::SetResizingMode() {
  // The main frame answers with the screen object, as it does for every control.
  if (CWinApp* pApp = AfxGetApp())
    if (pApp->m_pMainWnd && pApp->m_pMainWnd->GetSafeHwnd()) m_pOwnerScreen = CIFBaseControl::QueryOwnerScreen(this);
  if (m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd())
    return (int)m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE, 0, 0);
  return 0;
}

int CXTRollOverButton::SetBitmaps(UINT nBitmapID, int cx, int cy, COLORREF clrMask, int nInitial, int nGrow) {
  CRollOverButtonImageManager& manager = CRollOverButtonImageManager::Instance();
  // Releasing first means that a sole user setting the same ID again gets a freshly built list, so
  // a new size counts. If other buttons share the image, its existing size remains.
  manager.ReleaseImage(m_pImage);
  m_pImage = manager.AcquireImage(nBitmapID, cx, cy, clrMask, nInitial, nGrow);
  Redraw();
  return 1;
}

// Area -1 marks a colour of the button's own, which is kept here and on skin changes. Other areas
// take the screen background. The caller has to repaint.
void CXTRollOverButton::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  if (nArea != -1) m_clrBack = CtlBack();
}

void CXTRollOverButton::SetBkColor(COLORREF clr) {
  m_nDesignArea = -1;
  m_clrBack = clr;
  if (m_hWnd) Invalidate(TRUE);
}

void CXTRollOverButton::SetColorTab(COLORREF clr) {
  m_bColorTab = true;
  m_clrTab = clr;
  Redraw();
}

namespace {

// An offset or position of the image or caption takes value, the placing becoming automatic
// (offsets) or fixed (positions); the button repaints; returns the old setting.
template <class T>
T Relayout(CXTRollOverButton* pButton, BOOL& bAutoFlag, T& setting, T value, BOOL bAuto) {
  // The flag and setting are references to the button's members, so the old value must be copied
  // before it is overwritten.
  T old = setting;
  bAutoFlag = bAuto;
  setting = value;
  pButton->Redraw();
  return old;
}

}  // namespace

// Image and caption share one layout flag. Setting either offset returns both to automatic
// placing, and setting either position fixes both, so after SetImagePos the caption stands at
// m_ptText.
int CXTRollOverButton::SetImageOffset(int nOffset) {
  return Relayout(this, m_bAutoLayout, m_nImageOffset, nOffset, TRUE);
}

int CXTRollOverButton::SetTextOffset(int nOffset) {
  return Relayout(this, m_bAutoLayout, m_nTextOffset, nOffset, TRUE);
}

CPoint CXTRollOverButton::SetImagePos(CPoint pt) { return Relayout(this, m_bAutoLayout, m_ptImage, pt, FALSE); }

CPoint CXTRollOverButton::SetTextPos(CPoint pt) { return Relayout(this, m_bAutoLayout, m_ptText, pt, FALSE); }

// Affects the direction of the hover edge, not the choice of image.
void CXTRollOverButton::SetSelectCheck(BOOL b) {
  m_bSelectCheck = b;
  Redraw();
}

void CXTRollOverButton::GetImageSize(int& cx, int& cy) const {
  cx = m_pImage ? m_pImage->nWidth : 0;
  cy = m_pImage ? m_pImage->nHeight : 0;
}

// A coordinate of -1 stands for "centre this one", so it cannot serve as a real position. An image
// 20 wide in a client of 100 gets x = 40; other values pass unchanged.
void CXTRollOverButton::CheckPointForCentering(CPoint& pt, int cx, int cy) {
  CRect rc;
  GetClientRect(rc);
  if (pt.x == -1) pt.x = (rc.Width() - cx) >> 1;
  if (pt.y == -1) pt.y = (rc.Height() - cy) >> 1;
}

void CXTRollOverButton::Redraw() {
  if (m_hWnd) Invalidate(TRUE);
}

void CXTRollOverButton::PreSubclassWindow() {
  CXTButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

// The result is the position in the image strip: normal, hovered, pressed, disabled. Disabled is
// tested before pressed here.
int CXTRollOverButton::ImageIndex(UINT nItemState) const {
  if (nItemState & ODS_DISABLED) return 3;
  if (nItemState & ODS_SELECTED) return 2;
  return m_bHover ? 1 : 0;
}

CPoint CXTRollOverButton::ImagePoint(const CString& strCaption, int cx, int cy) {
  CRect rc;
  GetClientRect(rc);
  CRect face = rc;
  if (m_bBorder) face.DeflateRect(1, 1);
  // In automatic layout an image alone is centred, while one beside a caption starts at the image
  // offset and is centred vertically.
  CPoint pt = m_bAutoLayout ? (strCaption.IsEmpty() ? CPoint(-1, -1) : CPoint(face.left + m_nImageOffset, -1))
                            : m_ptImage;
  if (!m_bCheckBoxMode) {
    CheckPointForCentering(pt, cx, cy);
  } else {
    // The check box mode centres only vertically and then moves the image 18 to the right, clear
    // of the 13 pixel box: an offset of 4 gives x = 22.
    if (pt.y == -1) pt.y = (rc.Height() - cy) >> 1;
    pt.x += 18;
  }
  return pt;
}

CPoint CXTRollOverButton::TextPoint(CDC* pDC, const CString& strCaption) {
  CRect rc;
  GetClientRect(rc);
  CSize size = pDC->GetTextExtent(strCaption);
  CPoint pt;
  if (m_bAutoLayout && m_pImage) {
    int w = m_pImage->nWidth;
    // The caption is centred in the room left beside the image. With a client 100 wide, text 40,
    // image 16 and offsets 4 and 8, spare is 32 and x is 4 + 16 + 8 + 16 = 44. If there is no
    // room, spare counts as 0 and the text runs off to the right.
    int spare = rc.Width() - size.cx - m_nTextOffset - w - m_nImageOffset;
    pt = CPoint(m_nImageOffset + w + m_nTextOffset + (spare > 0 ? spare : 0) / 2, -1);
  } else if (m_bAutoLayout) {
    pt = CPoint(-1, -1);
  } else {
    pt = m_ptText;
  }
  // Remembered beforehand because the centring overwrites the -1. Text centred vertically is then
  // raised by one pixel, while a fixed y is left alone.
  bool vcentre = pt.y == -1;
  CheckPointForCentering(pt, size.cx, size.cy);
  if (vcentre) --pt.y;
  return pt;
}

void CXTRollOverButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // No focus mark is drawn here, so a change of focus needs no painting.
  if (lpDIS->itemAction == ODA_FOCUS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect face(lpDIS->rcItem);
  bool bPressedLook = (lpDIS->itemState & ODS_SELECTED) || m_bSelectCheck;
  int index = ImageIndex(lpDIS->itemState);
  UINT textState = (lpDIS->itemState & ODS_DISABLED) ? DSS_DISABLED : 0;

  if (m_bBorder) {
    face.DeflateRect(1, 1);
    CPen* pOld = (CPen*)pDC->SelectStockObject(BLACK_PEN);
    pDC->Rectangle(&lpDIS->rcItem);
    pDC->SelectObject(pOld);
  }
  // Area 4 leaves the face unfilled, so what is already there shows behind the image and text.
  if (m_nDesignArea != 4) pDC->FillSolidRect(face, m_clrBack);
  if (m_bColorTab) {
    CPen pen(PS_SOLID, 1, m_clrTab);
    CPen* pOld = pDC->SelectObject(&pen);
    // Draws a small triangle in the top left corner: the first row is 7 pixels long and each next
    // one is a pixel shorter.
    for (int i = 0; i < 8; ++i) {
      pDC->MoveTo(face.left + 1, face.top + 1 + i);
      pDC->LineTo(face.left + 8 - i, face.top + 1 + i);
    }
    pDC->SelectObject(pOld);
  }

  CString caption;
  GetWindowText(caption);
  CRect rc;
  GetClientRect(rc);
  if (m_pImage) {
    int cx = m_pImage->nWidth, cy = m_pImage->nHeight;
    if (m_nResizingMode == 1) {
      cx = rc.Width();
      cy = rc.Height();
    }
    CPoint pt = ImagePoint(caption, cx, cy);
    if (m_bCheckBoxMode) {
      CRect box(face.left, face.top + 2, face.left + 13, face.top + 15);
      UINT state = DFCS_BUTTONCHECK | (m_bCheckState ? DFCS_CHECKED : 0) | (index == 2 ? DFCS_INACTIVE : 0);
      pDC->DrawFrameControl(box, DFC_BUTTON, state);
    }
    if (m_nResizingMode == 0) {
      // A strip with too few images, or one that failed to load, simply draws nothing for that
      // state.
      if (m_pImage->imageList.GetSafeHandle() && index < m_pImage->imageList.GetImageCount())
        m_pImage->imageList.Draw(pDC, index, pt, ILD_TRANSPARENT);
    } else {
      IMAGEINFO info;
      if (m_pImage->imageList.GetSafeHandle() && m_pImage->imageList.GetImageInfo(index, &info)) {
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(pDC, m_pImage->nWidth, m_pImage->nHeight);
        CBitmap* pOld = mem.SelectObject(&bmp);
        // A new bitmap has undefined contents, so it is filled before the transparent draw.
        // FillSolidRect leaves its colour as the background colour of pDC, so unless the area is 4
        // the transparent parts match the face.
        mem.FillSolidRect(0, 0, m_pImage->nWidth, m_pImage->nHeight, pDC->GetBkColor());
        m_pImage->imageList.Draw(&mem, index, CPoint(0, 0), ILD_TRANSPARENT);
        pDC->StretchBlt(0, 0, cx, cy, &mem, 0, 0, m_pImage->nWidth, m_pImage->nHeight, SRCCOPY);
        // The bitmap must leave the memory context before its destructor deletes it.
        mem.SelectObject(pOld);
      }
    }
  }
  if (!caption.IsEmpty()) {
    CPoint pt = TextPoint(pDC, caption);
    CSize size = pDC->GetTextExtent(caption);
    pDC->DrawState(pt, size, caption, DST_PREFIXTEXT | textState, TRUE, 0, (HBRUSH) nullptr);
  }
  // The raised edge appears under the pointer only; a pressed or select-checked button swaps the
  // two colours and looks sunken.
  if (!m_bCheckBoxMode && m_bHover && !(GetButtonStyle() & 2)) {
    COLORREF shadow = XTPColorManager()->GetColor(16), hilite = XTPColorManager()->GetColor(20);
    if (bPressedLook) pDC->Draw3dRect(face, shadow, hilite);
    else pDC->Draw3dRect(face, hilite, shadow);
  }
}

LRESULT CXTRollOverButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (CXTButton::WindowProc(message, wParam, lParam) == -1) return -1;
      // Done after the base class has accepted the creation, because the owner screen is looked up
      // from this window.
      m_nResizingMode = SetResizingMode();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        // Stays FALSE if the request fails, so the next move repeats it.
        m_bTracking = ::TrackMouseEvent(&tme);
      }
      if (!m_bHover) {
        m_bHover = TRUE;
        Redraw();
      }
      break;
    case WM_MOUSEHOVER:
      m_bHover = TRUE;
      Invalidate(TRUE);
      return 1;
    case WM_MOUSELEAVE:
      // The leave ends the tracking request, and clearing the flag lets the next move start a new
      // one.
      m_bTracking = FALSE;
      m_bHover = FALSE;
      Invalidate(FALSE);
      Redraw();
      return 0;
    case WM_TIV_SKIN_CHANGED:
      // A button with its own colour ignores the skin, including a new area in wParam. For the
      // others a non-zero wParam replaces the area, and zero keeps the present one.
      if (m_nDesignArea == -1) return 1;
      if (wParam) m_nDesignArea = (int)wParam;
      if (m_bFollowColor) m_clrBack = CtlBack();
      Invalidate(TRUE);
      return 1;
    default:
      break;
  }
  return CXTButton::WindowProc(message, wParam, lParam);
}

/*
 * Builds owner-drawn menu items from a tool bar's own data: the image is the one on the button
 * with the item's command id, and the text comes from the string resource with that same id.
 * MeasureItem and DrawItem both start from the image size of the bar's list, so their margins have
 * to be changed together. Without a live bar or an image list both return with the menu's
 * structure untouched.
 */
#include "stratlab/shell/toolbars/chevronmenu.h"

#include "legacykit.h"
#include "platform/afxbars.h"

namespace {

// The image size of the bar's image list; FALSE without a list.
BOOL ImageSizeOf(CToolBar* pBar, CSize& size) {
  if (!pBar || !pBar->GetSafeHwnd()) return FALSE;
  CImageList* pImages = pBar->GetToolBarCtrl().GetImageList();
  int cx = 0, cy = 0;
  if (!pImages || !pImages->GetSafeHandle() || !pImages->GetIconSize(&cx, &cy)) return FALSE;
  size = CSize(cx, cy);
  return TRUE;
}

// Halfway between two colours, the shade behind a checked item's image.
COLORREF Midway(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

}  // namespace

// For "Open a chart\nOpen" the result is "Open"; a second newline would stay in the text.
CString CTivChevronMenu::TipTextOf(UINT nCommand) {
  const CString text = legacykit::LoadResString(nCommand);
  const int nl = text.Find('\n');
  return nl < 0 ? CString() : text.Mid(nl + 1);
}

void CTivChevronMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  CSize image;
  if (!lpMIS || !ImageSizeOf(m_pToolBar, image)) return;
  // A 16 x 15 image gives an item 134 wide and 19 high. Of the 118 extra pixels DrawItem uses 14
  // before the text and 4 after it, which leaves 100 for the tip.
  lpMIS->itemWidth = static_cast<UINT>(image.cx + 118);
  lpMIS->itemHeight = static_cast<UINT>(image.cy + 4);
}

void CTivChevronMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CSize image;
  if (!lpDIS || !lpDIS->hDC || !ImageSizeOf(m_pToolBar, image)) return;
  CImageList* pImages = m_pToolBar->GetToolBarCtrl().GetImageList();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rcItem(lpDIS->rcItem);
  const UINT nID = lpDIS->itemID;
  const UINT nState = lpDIS->itemState;
  const BOOL bSelected = (nState & ODS_SELECTED) != 0;
  const BOOL bChecked = (nState & ODS_CHECKED) != 0;
  const BOOL bGrayed = (nState & (ODS_GRAYED | ODS_DISABLED)) != 0;

  // The button of the command gives the image.
  int iImage = -1;
  // An id without a button on the bar gives a negative index; iImage then stays -1 and the item is
  // drawn without an image, but still with its text.
  const int nIndex = m_pToolBar->CommandToIndex(nID);
  if (nIndex >= 0) {
    UINT nButtonID = 0, nStyle = 0;
    m_pToolBar->GetButtonInfo(nIndex, nButtonID, nStyle, iImage);
  }

  COLORREF clrBack = ::GetSysColor(COLOR_MENU);
  COLORREF clrText = ::GetSysColor(COLOR_MENUTEXT);
  if (bSelected && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    clrBack = ::GetSysColor(COLOR_HIGHLIGHT);
    clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  // The fill starts 2 pixels right of the image frame, so the highlight colour does not run under
  // the image.
  pDC->FillSolidRect(CRect(rcItem.left + image.cx + 8, rcItem.top + 2, rcItem.right, rcItem.bottom), clrBack);

  // The image frame, then the state's frame and shade.
  CRect rcImage(CPoint(rcItem.left + 4, rcItem.top + 2), image);
  CRect rcFrame = rcImage;
  rcFrame.InflateRect(2, 2);
  const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  // Drawn in the face colour first, this wipes a raised or sunken edge that an earlier state left
  // behind.
  pDC->Draw3dRect(rcFrame, clrFace, clrFace);
  UINT nDrawStyle = ILD_NORMAL;
  COLORREF clrImageBack = ::GetSysColor(COLOR_MENU);
  // Checked wins over selected: a checked item gets a sunken edge, an unchecked selected one a
  // raised edge. The shade goes in only while the item is not selected.
  if (bChecked) {
    pDC->Draw3dRect(rcFrame, clrShadow, clrHilite);
    if (!bSelected) {
      CRect rcShade = rcFrame;
      rcShade.DeflateRect(1, 1);
      pDC->FillSolidRect(rcShade, Midway(clrFace, clrHilite));
    }
    // Without a background colour the image's transparent pixels let the shade show through.
    clrImageBack = CLR_NONE;
  } else if (bSelected) {
    pDC->Draw3dRect(rcFrame, clrHilite, clrShadow);
  }
  if (bGrayed) {
    clrText = ::GetSysColor(COLOR_GRAYTEXT);
    nDrawStyle |= ILD_BLEND50;
  }

  if (pImages && iImage >= 0 && iImage < pImages->GetImageCount()) {
    if (bGrayed) {
      // ExtractIcon makes a new icon that belongs to the caller, so it is destroyed right after it
      // is drawn.
      HICON hIcon = pImages->ExtractIcon(iImage);
      if (hIcon) {
        pDC->DrawState(rcImage.TopLeft(), image, hIcon, DST_ICON | DSS_DISABLED);
        ::DestroyIcon(hIcon);
      }
    } else {
      pImages->DrawEx(pDC, iImage, rcImage.TopLeft(), image, clrImageBack, CLR_DEFAULT, nDrawStyle);
    }
  }

  const CString strTip = TipTextOf(nID);
  if (strTip.IsEmpty()) return;
  CRect rcText(rcItem.left + image.cx + 14, rcItem.top + 2, rcItem.right - 4, rcItem.bottom - 2);
  // The device context belongs to the menu, so its background mode and text colour are put back
  // after the text.
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOldText = pDC->SetTextColor(clrText);
  pDC->DrawText(strTip, rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
}

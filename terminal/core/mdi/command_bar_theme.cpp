// The command-bar theme of the terminal.
#include "core/mdi/mdi_client.h"
#include "basekit/kitdata.h"
#include "bars/frame_bars.h"

namespace {

constexpr COLORREF kPopupFrame = RGB(89, 103, 119);
constexpr COLORREF kPopupSeparator = RGB(172, 179, 187);

// Bitmap ids per index (rows) and skin (columns: default, 1, 2, 3), and their heights.
constexpr UINT kBitmapIDs[kThemeBitmapCount][4] = {
    {1078, 1079, 1080, 1081},
    {1026, 1026, 1026, 1026},
    {1010, 1013, 1014, 1017},
    {1214, 1215, 1216, 1217},
    {1027, 1027, 1027, 1027},
};
constexpr int kBitmapHeights[kThemeBitmapCount] = {23, 30, 25, 16, 37};

constexpr COLORREF kMenuLine[4] = {RGB(169, 169, 169), RGB(53, 92, 131), RGB(128, 128, 128), RGB(31, 31, 31)};
constexpr COLORREF kTickerFill[4] = {RGB(81, 81, 81), RGB(17, 28, 47), RGB(212, 208, 200), RGB(40, 40, 44)};
constexpr COLORREF kListLight[4] = {RGB(215, 214, 214), RGB(92, 115, 149), RGB(255, 255, 255), RGB(208, 210, 210)};
constexpr COLORREF kListDark[4] = {RGB(51, 51, 51), RGB(6, 18, 36), RGB(128, 128, 128), RGB(0, 0, 0)};
constexpr COLORREF kTickerDark[4] = {RGB(51, 51, 51), RGB(0, 0, 0), RGB(128, 128, 128), RGB(0, 0, 0)};
constexpr COLORREF kOtherLight[4] = {RGB(215, 214, 214), RGB(164, 180, 205), RGB(255, 255, 255), RGB(208, 210, 210)};
constexpr COLORREF kOtherDark[4] = {RGB(67, 67, 67), RGB(6, 18, 36), RGB(128, 128, 128), RGB(0, 0, 0)};
constexpr COLORREF kMenuTextOn[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)};
constexpr COLORREF kMenuTextOff[4] = {RGB(255, 255, 255), RGB(83, 110, 136), RGB(255, 255, 255), RGB(255, 255, 255)};

int SkinColumn(int nSkin) { return nSkin >= 1 && nSkin <= 3 ? nSkin : 0; }

void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
  CBrush brush(clr);
  pDC->FrameRect(&rc, &brush);
}

BOOL IsMenuBarRoot(CXTPCommandBar* pBar) {
  auto* pPopup = DYNAMIC_DOWNCAST(CXTPPopupBar, pBar);
  CXTPCommandBar* pRoot = pPopup ? pPopup->GetRootParent() : nullptr;
  return pRoot != nullptr && pRoot->GetType() == xtpBarTypeMenuBar;
}

}  // namespace

IMPLEMENT_DYNAMIC(CLeadingTheme, CXTPOfficeTheme)

int CLeadingTheme::s_nInstances = 0;
int CLeadingTheme::s_bTwoRows = 0;
CBitmap CLeadingTheme::s_bitmaps[kThemeBitmapCount];
CSize CLeadingTheme::s_sizes[kThemeBitmapCount];

CLeadingTheme::CLeadingTheme() {
  s_bTwoRows = 0;
  if (s_nInstances++ == 0) LoadBitmaps();
}

CLeadingTheme::~CLeadingTheme() {
  if (--s_nInstances > 0) return;
  for (int i = 0; i < kThemeBitmapCount; ++i) {
    s_bitmaps[i].DeleteObject();
    s_sizes[i] = CSize(0, 0);
  }
}

int CLeadingTheme::Skin() { return SkinColumn(TIV_AFX_DATA::GetData().nSkinIndex); }

UINT CLeadingTheme::GetBitmapID(int nIndex, int nSkin) {
  if (nIndex < 0 || nIndex >= kThemeBitmapCount) return 0;
  return kBitmapIDs[nIndex][SkinColumn(nSkin)];
}

void CLeadingTheme::LoadBitmaps() {
  const int nSkin = Skin();
  for (int i = 0; i < kThemeBitmapCount; ++i) {
    s_bitmaps[i].DeleteObject();
    s_sizes[i] = CSize(0, 0);
    if (!s_bitmaps[i].LoadBitmap(GetBitmapID(i, nSkin))) continue;
    BITMAP info{};
    s_bitmaps[i].GetBitmap(&info);
    s_sizes[i] = CSize(info.bmWidth, info.bmHeight);
  }
}

void CLeadingTheme::SetTwoRowToolbar(int bTwoRows) { s_bTwoRows = bTwoRows ? 1 : 0; }

void CLeadingTheme::Reload() {
  LoadBitmaps();
  if (CXTPPaintManager* pManager = CXTPPaintManager::GetInstance()) pManager->RefreshMetrics();
}

CBitmap* CLeadingTheme::GetBitmap(int nIndex) {
  if (nIndex < 0 || nIndex >= kThemeBitmapCount || s_bitmaps[nIndex].GetSafeHandle() == nullptr) return nullptr;
  return &s_bitmaps[nIndex];
}

CSize CLeadingTheme::GetBarSize(UINT nBarID) {
  int nIndex = 0;
  if (nBarID == kTickerBarID) nIndex = 3;
  else if (nBarID == kScreenListBarID) nIndex = 2;
  else if (nBarID == kMainToolbarID) nIndex = s_bTwoRows ? 4 : 1;
  CSize size = s_sizes[nIndex];
  // Without the bitmap the bar keeps the height the bitmap is drawn for.
  if (size.cy == 0) size = CSize(1, kBitmapHeights[nIndex]);
  return size;
}

COLORREF CLeadingTheme::MenuBarLineColor(int nSkin) { return kMenuLine[SkinColumn(nSkin)]; }
COLORREF CLeadingTheme::TickerFillColor(int nSkin) { return kTickerFill[SkinColumn(nSkin)]; }
COLORREF CLeadingTheme::MenuTextColor(int nSkin, BOOL bEnabled) {
  return bEnabled ? kMenuTextOn[SkinColumn(nSkin)] : kMenuTextOff[SkinColumn(nSkin)];
}

void CLeadingTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  const int nSkin = Skin();
  if (pBar->GetType() == xtpBarTypeMenuBar) {
    StretchBitmap(pDC, GetBitmap(0), rc);
    CPen pen(PS_SOLID, 1, MenuBarLineColor(nSkin));
    CPen* pOld = pDC->SelectObject(&pen);
    Line(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    pDC->SelectObject(pOld);
    return;
  }
  if (pBar->GetType() == xtpBarTypePopup) {
    if (pBar->GetPosition() == xtpBarFloating || !IsMenuBarRoot(pBar)) {
      CXTPOfficeTheme::FillCommandBarEntry(pDC, pBar);
      return;
    }
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    Frame(pDC, rc, kPopupFrame);
    FillIntersectRect(pDC, static_cast<CXTPPopupBar*>(pBar), RGB(255, 255, 255));
    return;
  }
  switch (pBar->GetBarID()) {
    case kTickerBarID: pDC->FillSolidRect(&rc, TickerFillColor(nSkin)); break;
    case kScreenListBarID: StretchBitmap(pDC, GetBitmap(2), rc); break;
    case kMainToolbarID: StretchBitmap(pDC, GetBitmap(s_bTwoRows ? 4 : 1), rc); break;
    default: break;
  }
}

COLORREF CLeadingTheme::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                              BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) {
  if (barType == xtpBarTypePopup || bSelected) return bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT);
  if (barType == xtpBarTypeMenuBar) return MenuTextColor(Skin(), bEnabled);
  if (!bEnabled) return GetXtremeColor(XPCOLOR_DISABLED_TEXT);
  if (bPopuped) return GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
  if (bPressed == 2 || bPressed == 3) return GetXtremeColor(XPCOLOR_PUSHED_TEXT2);
  if (bPressed || bChecked) return GetXtremeColor(XPCOLOR_PUSHED_TEXT);
  return GetXtremeColor(barPosition == xtpBarPopup ? XPCOLOR_MENUBAR_TEXT : XPCOLOR_TOOLBAR_TEXT);
}

void CLeadingTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                  BOOL bPopuped, XTPBarType, XTPBarPosition barPosition) {
  // Frame colour number, fill colour number (0: no fill).
  int nPen = 0, nBrush = 0;
  if (bEnabled) {
    if (bPopuped) {
      pDC->FillSolidRect(&rc, RGB(255, 255, 255));
      Frame(pDC, rc, kPopupFrame);
      return;
    }
    if ((bChecked == 1 || bChecked == 2) && !bPressed) {
      if (bSelected) nPen = XPCOLOR_HIGHLIGHT_PUSHED_BORDER, nBrush = XPCOLOR_HIGHLIGHT_PUSHED;
      else nPen = XPCOLOR_HIGHLIGHT_CHECKED_BORDER2, nBrush = bChecked == 2 ? XPCOLOR_HIGHLIGHT_CHECKED_SELECTED
                                                                         : XPCOLOR_HIGHLIGHT_CHECKED;
    } else if (bPressed == 2 || bPressed == 3) {
      nPen = XPCOLOR_HIGHLIGHT_PUSHED_BORDER, nBrush = XPCOLOR_HIGHLIGHT_PUSHED;
    } else if (bSelected) {
      if (bPressed) nPen = XPCOLOR_HIGHLIGHT_PUSHED_BORDER, nBrush = XPCOLOR_HIGHLIGHT_PUSHED;
      else nPen = XPCOLOR_HIGHLIGHT_BORDER, nBrush = XPCOLOR_HIGHLIGHT;
    } else if (bPressed) {
      nPen = XPCOLOR_HIGHLIGHT_BORDER, nBrush = XPCOLOR_HIGHLIGHT;
    }
  } else if (bSelected == 2 || bSelected == 3) {
    nPen = XPCOLOR_HIGHLIGHT_BORDER;
    nBrush = barPosition == xtpBarPopup ? XPCOLOR_HIGHLIGHT_DISABLED
             : bChecked                 ? XPCOLOR_HIGHLIGHT_PUSHED
                                        : XPCOLOR_HIGHLIGHT;
  } else if (bChecked) {
    nPen = XPCOLOR_DISABLED_BORDER;
    nBrush = barPosition == xtpBarPopup ? 0 : XPCOLOR_HIGHLIGHT_CHECKED;
  }
  if (nPen == 0) return;
  if (nBrush != 0) pDC->FillSolidRect(&rc, GetXtremeColor(nBrush));
  Frame(pDC, rc, GetXtremeColor(nPen));
}

void CLeadingTheme::GripperPens(CXTPCommandBar* pBar, COLORREF& clrLight, COLORREF& clrDark) const {
  const int nSkin = Skin();
  switch (pBar->GetBarID()) {
    case kMainToolbarID:
      clrLight = RGB(255, 255, 255);
      clrDark = RGB(124, 140, 164);
      break;
    case kScreenListBarID:
      clrLight = kListLight[nSkin];
      clrDark = kListDark[nSkin];
      break;
    case kTickerBarID:
      clrLight = kListLight[nSkin];
      clrDark = kTickerDark[nSkin];
      break;
    default:
      clrLight = kOtherLight[nSkin];
      clrDark = kOtherDark[nSkin];
      break;
  }
}

CSize CLeadingTheme::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) {
  if (pBar->IsDialogBar()) return CXTPOfficeTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  CRect rc;
  pBar->GetClientRect(&rc);
  const XTPBarPosition pos = pBar->GetPosition();
  if (pos == xtpBarTop || pos == xtpBarBottom) {
    if (bDraw) {
      COLORREF clrLight, clrDark;
      GripperPens(pBar, clrLight, clrDark);
      const int h = rc.Height() - 5;
      CPen light(PS_SOLID, 1, clrLight), dark(PS_SOLID, 1, clrDark);
      CPen* pOld = pDC->SelectObject(&light);
      Line(pDC, 4, 5, 4, h);
      Line(pDC, 7, 5, 7, h);
      pDC->SelectObject(&dark);
      Line(pDC, 5, 5, 5, h);
      Line(pDC, 8, 5, 8, h);
      Line(pDC, 4, h, 6, h);
      Line(pDC, 7, h, 9, h);
      pDC->SelectObject(pOld);
    }
    return CSize(pBar->GetType() == xtpBarTypeMenuBar ? 9 : 10, 0);
  }
  if (pos == xtpBarLeft || pos == xtpBarRight) {
    if (bDraw) {
      const int nSkin = Skin();
      CPen light(PS_SOLID, 1, kOtherLight[nSkin]), dark(PS_SOLID, 1, kOtherDark[nSkin]);
      CPen* pOld = pDC->SelectObject(&light);
      for (int x = 5; x < rc.Width() - 5; x += 2) {
        Line(pDC, x, 5, x, 7);
        Line(pDC, x, 7, x, 9);
      }
      pDC->SelectObject(&dark);
      for (int x = 6; x < rc.Width() - 5; x += 2) {
        Line(pDC, x, 6, x, 8);
        Line(pDC, x, 8, x, 10);
      }
      pDC->SelectObject(pOld);
    }
    return CSize(0, 9);
  }
  if (pos == xtpBarFloating) return CXTPOfficeTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  return CSize(0, 0);
}

// The toolkit lays controls out in one run, so a separator never meets a row or column break.
CSize CLeadingTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) {
  const BOOL bPopup = pBar->GetType() == xtpBarTypePopup;
  if (!bDraw) return bPopup ? CSize(3, 3) : CSize(6, 6);
  if (pControl == nullptr) return CSize(0, 0);
  CRect rcBar, rcControl = pControl->GetRect();
  pBar->GetClientRect(&rcBar);
  const XTPBarPosition pos = pBar->GetPosition();
  CPen sep(PS_SOLID, 1, GetXtremeColor(XPCOLOR_SEPARATOR));
  CPen popupSep(PS_SOLID, 1, kPopupSeparator);
  CPen* pOld = nullptr;
  if (bPopup) {
    pOld = pDC->SelectObject(&popupSep);
    const int y = rcControl.top - 2;
    Line(pDC, rcBar.left + 27, y, rcBar.right, y);
  } else if (pos == xtpBarLeft || pos == xtpBarRight) {
    pOld = pDC->SelectObject(&sep);
    const int y = rcControl.top - 4;
    Line(pDC, rcBar.left + 2, y, rcBar.right - 2, y);
  } else {
    pOld = pDC->SelectObject(&sep);
    const int x = rcControl.left - 4;
    Line(pDC, x, rcControl.top, x, rcControl.bottom);
  }
  pDC->SelectObject(pOld);
  return bPopup ? CSize(3, 3) : CSize(6, 6);
}

void CLeadingTheme::FillDockBar(CDC* pDC, CXTPDockBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

CRect CLeadingTheme::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar->GetType() == xtpBarTypeMenuBar) return CRect(2, 2, 3, 3);
  return CRect(0, 0, 0, 0);
}

void CLeadingTheme::DrawSlantedEdges(CDC* pDC, CRect rc, int nColor) {
  CPen pen(PS_SOLID, 1, GetXtremeColor((UINT)nColor));
  CPen* pOld = pDC->SelectObject(&pen);
  Line(pDC, rc.left + 2, rc.top, rc.left + 8, rc.bottom);
  Line(pDC, rc.left + 1, rc.top, rc.left + 7, rc.bottom);
  Line(pDC, rc.right - 2, rc.top, rc.right - 8, rc.bottom);
  Line(pDC, rc.right - 3, rc.top, rc.right - 9, rc.bottom);
  pDC->SelectObject(pOld);
}

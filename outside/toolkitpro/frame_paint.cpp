// Paint managers: the classic look of the base and the Office look, the toolkit's colour
// table, and the drawing of controls.
#include <algorithm>

#include "frame_internal.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

namespace {

// Returns the pointer by reference, so GetInstance, SetTheme, SetCustomTheme and the destructor
// all read and replace one slot. Null means that no manager exists at the moment.
CXTPPaintManager*& Instance() {
  static CXTPPaintManager* p = nullptr;
  return p;
}

// The toolkit's own colours (31 to 60) of the classic look.
const COLORREF kDefaultColors[XPCOLOR_LAST - XPCOLOR_BASE + 1] = {
    RGB(182, 189, 210),  // 31 hot fill
    RGB(10, 36, 106),    // 32 hot border
    RGB(133, 146, 181),  // 33 pressed fill
    RGB(10, 36, 106),    // 34 checked border
    RGB(240, 240, 240),  // 35 toolbar face
    RGB(212, 213, 216),  // 36 checked fill
    RGB(10, 36, 106),    // 37 checked border
    RGB(240, 240, 240),  // 38 menu bar face
    RGB(166, 166, 166),  // 39 separator
    RGB(128, 128, 128),  // 40 menu bar border
    RGB(224, 224, 224),  // 41 disabled highlight
    RGB(160, 160, 160),  // 42 gripper
    RGB(160, 160, 160),  // 43 disabled
    RGB(0, 0, 0),        // 44 pop-up text
    RGB(0, 0, 0),        // 45 pressed text
    RGB(0, 0, 0),        // 46 toolbar text
    RGB(255, 255, 255),  // 47 pressed text on dark fill
    RGB(160, 160, 160),  // 48 icon shadow
    RGB(128, 128, 128),  // 49 grey text
    RGB(10, 36, 106),    // 50 pressed border
    RGB(133, 146, 181),  // 51 checked and hot fill
    RGB(200, 200, 200),  // 52 expand button
    RGB(252, 252, 249),  // 53 pop-up back
    RGB(235, 235, 230),  // 54 pop-up icon column
    RGB(102, 102, 102),  // 55 pop-up frame
    RGB(128, 128, 128),  // 56 floating caption
    RGB(255, 255, 255),  // 57 floating caption text
    RGB(160, 160, 160),  // 58 disabled border
    RGB(212, 208, 200),  // 59 tab back
    RGB(160, 160, 160),  // 60 disabled text
};

// Four one-pixel strips that lie inside rc. Right and bottom are exclusive, so a rectangle from 0
// to 10 gets its right strip at x = 9.
void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
  pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
  pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

// Left and right docking count as vertical; any other position, floating included, is treated as
// horizontal.
BOOL IsVerticalBar(CXTPCommandBar* pBar) {
  return pBar->GetPosition() == xtpBarLeft || pBar->GetPosition() == xtpBarRight;
}

}  // namespace

namespace tkframe {

// Draws four strips of 7, 5, 3 and 1 pixels, each one pixel further along, starting one pixel
// before the centre so that the triangle looks centred. The rectangle gives just the centre, never
// the size.
void DrawTriangle(CDC* pDC, const CRect& rc, COLORREF clr, BOOL bDown) {
  CPoint c = rc.CenterPoint();
  for (int i = 0; i < 4; ++i) {
    if (bDown)
      pDC->FillSolidRect(c.x - 3 + i, c.y - 1 + i, 7 - 2 * i, 1, clr);
    else
      pDC->FillSolidRect(c.x - 1 + i, c.y - 3 + i, 1, 7 - 2 * i, clr);
  }
}

}  // namespace tkframe

CXTPPaintManager* XTPPaintManager() { return CXTPPaintManager::GetInstance(); }

// ---------------------------------------------------------------------------------------
// CXTPPaintManager.

IMPLEMENT_DYNAMIC(CXTPPaintManager, CCmdTarget)

CXTPPaintManager::CXTPPaintManager() : m_themeCurrent(xtpThemeOffice2000) {
  std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_clrTable);
  // The negative height asks for characters 12 pixels high, without the internal leading that a
  // positive height would include.
  m_fontRegular.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  m_fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
}

// Empties the slot only if this manager still holds it. SetTheme and SetCustomTheme install the
// new manager before they delete the old one, and without the test that deletion would wipe out
// the new pointer.
CXTPPaintManager::~CXTPPaintManager() {
  if (Instance() == this) Instance() = nullptr;
}

// The first call builds the Office look, although the base constructor starts from
// xtpThemeOffice2000. The pointer is stored after RefreshMetrics, when the colour table is ready.
CXTPPaintManager* PASCAL CXTPPaintManager::GetInstance() {
  if (!Instance()) {
    auto* p = new CXTPOfficeTheme;
    p->RefreshMetrics();
    Instance() = p;
  }
  return Instance();
}

// Takes ownership: the manager is deleted by the next theme change or by Done, so it must come
// from new. The current manager is refused because the code would otherwise delete the very object
// it had just installed.
void PASCAL CXTPPaintManager::SetCustomTheme(CXTPPaintManager* pTheme) {
  if (!pTheme || pTheme == Instance()) return;
  CXTPPaintManager* pOld = Instance();
  Instance() = pTheme;
  pTheme->m_themeCurrent = xtpThemeCustom;
  pTheme->RefreshMetrics();
  delete pOld;
}

// Every value but xtpThemeOffice2000 gives a CXTPOfficeTheme. A new manager is built even when the
// theme stays the same, so colours set through SetXtremeColor are lost and pointers kept from
// GetInstance go stale.
void PASCAL CXTPPaintManager::SetTheme(XTPPaintTheme paintTheme) {
  CXTPPaintManager* p = paintTheme == xtpThemeOffice2000 ? new CXTPPaintManager : new CXTPOfficeTheme;
  CXTPPaintManager* pOld = Instance();
  Instance() = p;
  // Replaces the value set by the constructor, since several theme values share the one Office
  // class.
  p->m_themeCurrent = paintTheme;
  p->RefreshMetrics();
  delete pOld;
}

// The destructor empties the slot, so a second call deletes null, which does nothing, and a later
// GetInstance starts afresh.
void PASCAL CXTPPaintManager::Done() { delete Instance(); }

// Puts the defaults back first, which drops every SetXtremeColor change, then copies the two
// system faces. The table holds copies, so a change of system colours reaches it only through
// another call.
void CXTPPaintManager::RefreshMetrics() {
  std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_clrTable);
  m_clrTable[XPCOLOR_TOOLBAR_FACE - XPCOLOR_BASE] = ::GetSysColor(COLOR_3DFACE);
  m_clrTable[XPCOLOR_MENUBAR_FACE - XPCOLOR_BASE] = ::GetSysColor(COLOR_3DFACE);
}

// Chooses the source by range: below XPCOLOR_BASE the colour manager, within the table its entry,
// above it CLR_NONE. With the range 31 to 60, index 31 reads entry 0, 60 reads entry 29 and 61
// gives CLR_NONE.
COLORREF CXTPPaintManager::GetXtremeColor(UINT nIndex) const {
  if (nIndex < XPCOLOR_BASE) return XTPColorManager()->GetColor((int)nIndex);
  if (nIndex <= XPCOLOR_LAST) return m_clrTable[nIndex - XPCOLOR_BASE];
  return CLR_NONE;
}

// Indexes outside the table are ignored, including those that GetXtremeColor passes to the colour
// manager. A colour set here lasts until the next RefreshMetrics or theme change.
void CXTPPaintManager::SetXtremeColor(UINT nIndex, COLORREF clr) {
  if (nIndex >= XPCOLOR_BASE && nIndex <= XPCOLOR_LAST) m_clrTable[nIndex - XPCOLOR_BASE] = clr;
}

void PASCAL CXTPPaintManager::StretchBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc) {
  // A missing DC or bitmap and an empty target draw nothing, which also keeps GetBitmap from being
  // called without a handle.
  if (!pDC || !pBitmap || !pBitmap->GetSafeHandle() || rc.IsRectEmpty()) return;
  BITMAP bm{};
  pBitmap->GetBitmap(&bm);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* pOld = mem.SelectObject(pBitmap);
  pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  // Takes the caller's bitmap out of the memory DC again; GDI cannot select it into another DC
  // while it is still held here.
  mem.SelectObject(pOld);
}

void CXTPPaintManager::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
  // Light on the top and left and shadow on the bottom and right make the pop-up look raised.
  if (pBar->GetType() == xtpBarTypePopup) pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

// The disabled state is decided first. Selected, pressed, checked and opened controls keep the
// normal text colour of their bar type in this look.
COLORREF CXTPPaintManager::GetRectangleTextColor(BOOL, BOOL, BOOL bEnabled, BOOL, BOOL, XTPBarType barType,
                                                 XTPBarPosition) {
  if (!bEnabled) return GetXtremeColor(XPCOLOR_DISABLED_TEXT);
  return GetXtremeColor(barType == xtpBarTypePopup ? XPCOLOR_MENUBAR_TEXT : XPCOLOR_TOOLBAR_TEXT);
}

void CXTPPaintManager::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                     BOOL bPopuped, XTPBarType barType, XTPBarPosition) {
  // In a pop-up only the selected row is marked, and a disabled one gets the muted pair of
  // colours. Pressed and checked add nothing here; DrawControlEntry draws the check mark itself.
  if (barType == xtpBarTypePopup) {
    if (bSelected) {
      pDC->FillSolidRect(&rc, GetXtremeColor(bEnabled ? XPCOLOR_HIGHLIGHT : XPCOLOR_HIGHLIGHT_DISABLED));
      FrameRect(pDC, rc, GetXtremeColor(bEnabled ? XPCOLOR_HIGHLIGHT_BORDER : XPCOLOR_DISABLED_BORDER));
    }
    return;
  }
  if (!bEnabled) return;
  // The sunken states come before the raised one, so a checked button stays sunken while it is
  // also selected. The two calls differ only in the order of light and shadow.
  if (bPressed || bChecked || bPopuped)
    pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
  else if (bSelected)
    pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

// Returns the room the gripper takes along the bar, and draws it only when bDraw is set and there
// is a DC. Pop-ups and floating bars have none and get a zero size.
CSize CXTPPaintManager::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) {
  if (pBar->GetType() == xtpBarTypePopup || pBar->GetPosition() == xtpBarFloating) return CSize(0, 0);
  BOOL vertical = IsVerticalBar(pBar);
  if (bDraw && pDC) {
    CRect rc;
    pBar->GetClientRect(&rc);
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
    if (vertical) {
      pDC->Draw3dRect(rc.left + 3, rc.top + 3, rc.Width() - 6, 3, light, dark);
    } else {
      pDC->Draw3dRect(rc.left + 3, rc.top + 3, 3, rc.Height() - 6, light, dark);
    }
  }
  // Of the 8 pixels, the first 3 are margin, the next 3 are the grip and the last 2 are the gap
  // before the controls.
  return vertical ? CSize(0, 8) : CSize(8, 0);
}

// The returned size is the gap a separator needs, and it does not depend on bDraw. The line is
// placed from the control that follows it, 4 pixels before that control's rectangle, so it is only
// visible if the layout left that gap.
CSize CXTPPaintManager::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) {
  BOOL popup = pBar->GetType() == xtpBarTypePopup;
  if (bDraw && pDC && pControl) {
    CRect r = pControl->GetRect();
    COLORREF clr = GetXtremeColor(XPCOLOR_SEPARATOR);
    if (popup) {
      CRect client;
      pBar->GetClientRect(&client);
      // Starts past the icon column and stops 2 pixels before the right edge: in a client 200 wide
      // the line runs from 28 to 198.
      pDC->FillSolidRect(client.left + 28, r.top - 4, client.Width() - 30, 1, clr);
    } else if (IsVerticalBar(pBar)) {
      pDC->FillSolidRect(r.left + 2, r.top - 4, r.Width() - 4, 1, clr);
    } else {
      pDC->FillSolidRect(r.left - 4, r.top + 2, 1, r.Height() - 4, clr);
    }
  }
  return popup ? CSize(8, 8) : CSize(6, 6);
}

void CXTPPaintManager::FillDockBar(CDC* pDC, CXTPDockBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
}

// The CRect carries four margins in the order left, top, right, bottom, not a rectangle. The menu
// bar gives up one pixel above and below.
CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar->GetType() == xtpBarTypePopup) return CRect(2, 2, 2, 2);
  if (pBar->GetType() == xtpBarTypeMenuBar) return CRect(2, 1, 2, 1);
  return CRect(2, 2, 2, 2);
}

// Each side gets two neighbouring lines that lean 6 pixels inwards from top to bottom, which gives
// a slanted edge two pixels thick.
void CXTPPaintManager::DrawSlantedEdges(CDC* pDC, CRect rc, int nColor) {
  CPen pen(PS_SOLID, 1, GetXtremeColor((UINT)nColor));
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->MoveTo(rc.left + 2, rc.top);
  pDC->LineTo(rc.left + 8, rc.bottom);
  pDC->MoveTo(rc.left + 1, rc.top);
  pDC->LineTo(rc.left + 7, rc.bottom);
  pDC->MoveTo(rc.right - 2, rc.top);
  pDC->LineTo(rc.right - 8, rc.bottom);
  pDC->MoveTo(rc.right - 3, rc.top);
  pDC->LineTo(rc.right - 9, rc.bottom);
  // The local pen must leave the DC before its destructor deletes it.
  pDC->SelectObject(pOld);
}

// Paints over the part of the pop-up's top row that lies below its opening control, so that the
// two look joined. The control and the pop-up belong to different windows, so the overlap is
// worked out in screen coordinates and then turned into client ones for drawing.
void CXTPPaintManager::FillIntersectRect(CDC* pDC, CXTPPopupBar* pPopup, COLORREF clr) {
  CXTPControlPopup* pControl = pPopup ? pPopup->GetControlPopup() : nullptr;
  CXTPCommandBar* pParent = pControl ? pControl->GetParent() : nullptr;
  // A null pPopup leaves pParent null and returns at the first test, before pPopup is used.
  // Submenus return too, because their parent is itself a pop-up.
  if (!pParent || !pParent->m_hWnd || !pPopup->m_hWnd || pParent->GetType() == xtpBarTypePopup) return;
  CRect rcControl = pControl->GetRect();
  pParent->ClientToScreen(&rcControl);
  CRect rcPopup;
  pPopup->GetWindowRect(&rcPopup);
  // One pixel high, and one pixel short at each end so that the side lines of the control's frame
  // stay whole.
  CRect edge(rcControl.left + 1, rcPopup.top, rcControl.right - 1, rcPopup.top + 1);
  CRect cut;
  if (!cut.IntersectRect(&edge, &rcPopup)) return;
  pPopup->ScreenToClient(&cut);
  pDC->FillSolidRect(&cut, clr);
}

// A control's size, and its drawing when bDraw: highlight, icon, caption, arrow.
CSize CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
  // A control without a bar is measured and drawn as if it were on a normal bar docked at the top.
  CXTPCommandBar* pBar = pControl->GetParent();
  XTPBarType type = pBar ? pBar->GetType() : xtpBarTypeNormal;
  XTPBarPosition pos = pBar ? pBar->GetPosition() : xtpBarTop;
  CXTPImageManager* pImages = pBar && pBar->GetCommandBars() ? pBar->GetCommandBars()->GetImageManager()
                                                              : XTPImageManager();
  // The bars' icon size on tool bars; pop-ups and the menu bar prefer 16 by 16.
  const int wanted = type == xtpBarTypeNormal && pBar && pBar->GetCommandBars() ? pBar->GetCommandBars()->GetIconSize().cx : 16;
  // An icon from the image manager wins over the control's custom icon, which is used only when
  // this lookup finds nothing.
  CXTPImageManagerIcon* pIcon = pImages ? pImages->GetImage((UINT)pControl->GetIconId(), wanted) : nullptr;
  HICON hCustom = pControl->GetCustomIcon();
  BOOL hasIcon = pIcon || hCustom;
  // The 16 by 16 fallback matches the size at which DrawIconEx draws custom icons below.
  int iconW = pIcon ? pIcon->GetWidth() : 16, iconH = pIcon ? pIcon->GetHeight() : 16;
  // Used for measuring only. DrawText hides the mnemonic mark, so "&File" must be measured as
  // "File", while the drawing below passes the full caption.
  CString caption = StripMnemonic(pControl->GetCaption());
  XTPButtonStyle style = pControl->GetStyle();
  BOOL showIcon, showCaption;
  // Automatic style: the menu bar shows captions only, a normal bar shows the icon or, without
  // one, the caption, and a pop-up shows both.
  if (style == xtpButtonAutomatic) {
    showIcon = hasIcon && type != xtpBarTypeMenuBar;
    showCaption = type != xtpBarTypeNormal || !hasIcon;
  } else {
    showIcon = (style == xtpButtonIcon || style == xtpButtonIconAndCaption) && hasIcon;
    // A control that has no icon falls back to its caption, whatever its style, so that it does
    // not come out blank.
    showCaption = style == xtpButtonCaption || style == xtpButtonIconAndCaption || !hasIcon;
  }
  if (type == xtpBarTypePopup) showCaption = TRUE;
  CDC* pMeasure = pDC;
  MeasureDC screen;
  // Without a DC the text is measured on the screen DC, so a size can be asked for before there is
  // anything to draw on.
  if (!pMeasure) pMeasure = screen.Get();
  CFont* pOldFont = pMeasure->SelectObject(&m_fontRegular);
  // Without a caption the height of "A" still counts, so the control's height does not collapse.
  CSize text = showCaption && !caption.IsEmpty() ? pMeasure->GetTextExtent(caption) : CSize(0, pMeasure->GetTextExtent("A").cy);
  CSize shortcut = type == xtpBarTypePopup && !pControl->GetShortcutText().IsEmpty()
                       ? pMeasure->GetTextExtent(pControl->GetShortcutText())
                       : CSize(0, 0);
  pMeasure->SelectObject(pOldFont);
  BOOL isPopup = pControl->GetType() == xtpControlPopup || pControl->GetType() == xtpControlButtonPopup;
  // Button pop-ups and split buttons have a drop-down arrow beside their image.
  const BOOL hasArrow = pControl->GetType() == xtpControlButtonPopup || pControl->GetType() == xtpControlSplitButtonPopup;

  CSize size;
  if (type == xtpBarTypePopup) {
    // Icon column, caption, gap, shortcut with its own gap, and room for the arrow. A caption of
    // 60 with a shortcut of 40 gives 28 + 60 + 16 + 64 + 12 = 180; without the shortcut it is 116.
    size.cx = 28 + text.cx + 16 + (shortcut.cx ? shortcut.cx + 24 : 0) + 12;
    size.cy = std::max<int>(22, text.cy + 8);
  } else if (type == xtpBarTypeMenuBar) {
    size.cx = (showIcon ? iconW + 4 : 0) + (showCaption ? text.cx + 12 : 4);
    size.cy = std::max<int>(20, text.cy + 6);
  } else {
    // A 16-pixel icon alone gives 23, which is also the minimum width; with a caption of 40 it
    // becomes 23 + 48 = 71. The arrow is added after the minimum, so it widens even the smallest
    // button.
    size.cx = (showIcon ? iconW + 7 : 0) + (showCaption && !caption.IsEmpty() ? text.cx + 8 : 0);
    if (size.cx < 23) size.cx = 23;
    if (hasArrow) size.cx += CXTPControlPopup::kDropDownWidth;
    size.cy = std::max<int>(22, std::max<int>(iconH + 6, text.cy + 6));
  }
  // Measuring ends here, before GetRect is read, so a control can be measured before it has been
  // placed.
  if (!bDraw || !pDC) return size;

  CRect rc = pControl->GetRect();
  BOOL selected = pControl->GetSelected(), pressed = pControl->GetPressed(), enabled = pControl->GetEnabled();
  BOOL checked = pControl->GetChecked(), popuped = pControl->GetPopuped();
  // A label never shows as hot or pressed, whatever state the control holds.
  if (pControl->GetType() == xtpControlLabel) selected = pressed = FALSE;
  CRect rcHighlight = rc;
  if (type == xtpBarTypePopup) rcHighlight.DeflateRect(1, 0);
  DrawRectangle(pDC, rcHighlight, selected, pressed, enabled, checked, popuped, type, pos);
  COLORREF textColor = GetRectangleTextColor(selected, pressed, enabled, checked, popuped, type, pos);
  // The text colour is left changed in the caller's DC. The background mode is not touched either,
  // so captions are drawn in whatever mode the caller selected.
  pDC->SetTextColor(textColor);
  CFont* pOld = pDC->SelectObject(&m_fontRegular);
  int x = rc.left;
  if (type == xtpBarTypePopup) {
    CRect iconBox(rc.left + 2, rc.top, rc.left + 26, rc.bottom);
    if (showIcon) {
      CPoint at(iconBox.CenterPoint().x - iconW / 2, iconBox.CenterPoint().y - iconH / 2);
      if (pIcon)
        pIcon->Draw(pDC, at, enabled);
      else
        ::DrawIconEx(pDC->m_hDC, at.x, at.y, hCustom, 16, 16, 0, nullptr, DI_NORMAL);
    } else if (checked) {
      // Three runs of three short columns form the check mark: the first goes down to the right,
      // the other two climb. It appears only when the row shows no icon, as both use the same box.
      CPoint c = iconBox.CenterPoint();
      for (int i = 0; i < 3; ++i) {
        pDC->FillSolidRect(c.x - 4 + i, c.y + i - 1, 1, 3, textColor);
        pDC->FillSolidRect(c.x - 1 + i, c.y + 1 - i, 1, 3, textColor);
        pDC->FillSolidRect(c.x + 2 + i, c.y - 1 - i, 1, 3, textColor);
      }
    }
    CRect rcText(rc.left + 30, rc.top, rc.right - 16, rc.bottom);
    pDC->DrawText(pControl->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Shares the caption's rectangle but is aligned right. At the width of 180 from the example
    // above, the rectangle is 134 wide, so 34 pixels remain between caption and shortcut.
    if (shortcut.cx) pDC->DrawText(pControl->GetShortcutText(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (isPopup) DrawTriangle(pDC, CRect(rc.right - 14, rc.top, rc.right - 4, rc.bottom), textColor, FALSE);
  } else {
    if (showIcon) {
      int iy = rc.top + (rc.Height() - iconH) / 2;
      // With a caption the icon sits at the left; alone it is centred in the part that the arrow
      // leaves free. In a 23-pixel button a 16-pixel icon starts at 3.
      int ix = showCaption && !caption.IsEmpty() ? rc.left + 4 : rc.left + (rc.Width() - iconW - (hasArrow ? CXTPControlPopup::kDropDownWidth : 0)) / 2;
      // One pixel right and down makes the button look pushed in.
      if (pressed) ++ix, ++iy;
      if (pIcon)
        pIcon->Draw(pDC, CPoint(ix, iy), enabled);
      else
        ::DrawIconEx(pDC->m_hDC, ix, iy, hCustom, 16, 16, 0, nullptr, DI_NORMAL);
      x = ix + iconW + 3;
    }
    if (showCaption && !caption.IsEmpty()) {
      CRect rcText = rc;
      if (showIcon) rcText.left = x;
      if (pressed) rcText.OffsetRect(1, 1);
      pDC->DrawText(pControl->GetCaption(), &rcText,
                    DT_SINGLELINE | DT_VCENTER | (showIcon ? DT_LEFT : DT_CENTER));
    }
    if (hasArrow) {
      const int arrow = rc.right - CXTPControlPopup::kDropDownWidth;
      // Only a split button gets a line between its two parts, and only while it is hot or
      // pressed.
      if (pControl->GetType() == xtpControlSplitButtonPopup && (selected || pressed))
        pDC->FillSolidRect(arrow, rc.top + 3, 1, rc.Height() - 6, GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER));
      DrawTriangle(pDC, CRect(arrow, rc.top, rc.right, rc.bottom), textColor, TRUE);
    }
  }
  pDC->SelectObject(pOld);
  return size;
}

// ---------------------------------------------------------------------------------------
// CXTPOfficeTheme.

IMPLEMENT_DYNAMIC(CXTPOfficeTheme, CXTPPaintManager)

CXTPOfficeTheme::CXTPOfficeTheme() { m_themeCurrent = xtpThemeOfficeXP; }
CXTPOfficeTheme::~CXTPOfficeTheme() = default;

// Keeps the table's own face colours, where the base class puts the system's 3D face in their
// place.
void CXTPOfficeTheme::RefreshMetrics() {
  std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_clrTable);
}

void CXTPOfficeTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  if (pBar->GetType() == xtpBarTypePopup) {
    pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_POPUP_BACK));
    // The column starts inside the one-pixel frame and covers x = 1 to 26, so the separators,
    // which begin at 28, stay clear of it.
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, 26, rc.Height() - 2, GetXtremeColor(XPCOLOR_POPUP_ICONCOLUMN));
    FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_POPUP_FRAME));
    // Must come after FrameRect, since it paints over a piece of the frame's top line. The cast
    // relies on every bar of type xtpBarTypePopup being a CXTPPopupBar.
    FillIntersectRect(pDC, static_cast<CXTPPopupBar*>(pBar), GetXtremeColor(XPCOLOR_POPUP_ICONCOLUMN));
    return;
  }
  COLORREF face = GetXtremeColor(pBar->GetType() == xtpBarTypeMenuBar ? XPCOLOR_MENUBAR_FACE : XPCOLOR_TOOLBAR_FACE);
  pDC->FillSolidRect(&rc, face);
  if (pBar->GetType() == xtpBarTypeNormal && pBar->GetPosition() != xtpBarFloating)
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetXtremeColor(XPCOLOR_SEPARATOR));
}

// The first state that applies decides the look: disabled, opened, pressed, checked, then
// selected. Being selected changes the fill of a checked control but not its border.
void CXTPOfficeTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                    BOOL bPopuped, XTPBarType barType, XTPBarPosition) {
  if (!bEnabled) {
    // A disabled row in a pop-up still shows where the selection is, by a frame without a fill.
    if (bSelected && barType == xtpBarTypePopup) FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_DISABLED_BORDER));
    return;
  }
  if (bPopuped && barType != xtpBarTypePopup) {
    // The same colour that FillIntersectRect paints on the pop-up's edge, so the open control and
    // its pop-up run together.
    pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_POPUP_ICONCOLUMN));
    FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_POPUP_FRAME));
    return;
  }
  // CLR_NONE stands for nothing to draw, so a control in no special state leaves the bar's
  // background as it is.
  COLORREF fill = CLR_NONE, border = CLR_NONE;
  if (bPressed) {
    fill = GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED);
    border = GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER);
  } else if (bChecked) {
    fill = GetXtremeColor(bSelected ? XPCOLOR_HIGHLIGHT_CHECKED_SELECTED : XPCOLOR_HIGHLIGHT_CHECKED);
    border = GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED_BORDER);
  } else if (bSelected) {
    fill = GetXtremeColor(XPCOLOR_HIGHLIGHT);
    border = GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER);
  }
  if (fill != CLR_NONE) pDC->FillSolidRect(&rc, fill);
  // The frame lies inside rc and has to follow the fill, which would otherwise cover it.
  if (border != CLR_NONE) FrameRect(pDC, rc, border);
}

#endif  // TOOLKITPRO_FRAME_PARTS

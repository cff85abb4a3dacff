// Tip, roll-over buttons and the image-only menu.
#include <algorithm>

#include "legacykit.h"
#include "widgetlegacy/buttons.h"

namespace widgetlegacy {

namespace {
// Names the timer that delays tip work: 2000 is its id, and the delay is the 200 ms passed to
// SetTimer. A mouse move in CXTTipButton::WindowProc restarts it, and once the pointer has been
// quiet OnTipTimer moves the one tooltip that the buttons share to the button under the cursor.
const UINT_PTR kTipTimer = 2000;
}

// ---- CXTTipButton ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTTipButton, CXTButton)
IMPLEMENT_DYNCREATE(CXTTipButton2, CXTTipButton)
IMPLEMENT_DYNCREATE(CXTRollOverButton, CXTTipButton)

CToolTipCtrl CXTTipButton::m_ToolTip;
// The button window that m_ToolTip was last built for. Both are static, so this handle is how a
// button tells whether the shared tooltip is its own or was made for another one.
HWND CXTTipButton::m_hOldHwnd = nullptr;

CXTTipButton::CXTTipButton() : m_bEnableTip(0) {}

CXTTipButton::~CXTTipButton() {
  // Only the button that the tooltip was built for may take it down. The null test matters because
  // a button without a window would otherwise match an m_hOldHwnd that is null as well.
  if (m_hOldHwnd == m_hWnd && m_hWnd != nullptr && ::IsWindow(m_ToolTip.m_hWnd)) {
    m_ToolTip.DestroyWindow();
    m_hOldHwnd = nullptr;
  }
}

COLORREF CXTTipButton::GetColorFace() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

COLORREF CXTTipButton2::GetColorFace() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace2; }

// Takes the tip from the string whose id is the control's own id, using the part between the first
// and second line break: "Save the file\nSave" gives "Save", and a string without a break gives an
// empty tip. Only the values 1 and 0 act; any other is just stored, and WindowProc then treats
// tips as off.
void CXTTipButton::SetEnableToolTip(BOOL bEnable) {
  m_bEnableTip = bEnable;
  if (bEnable == 1) {
    CString full;
    UINT id = m_hWnd ? (UINT)::GetDlgCtrlID(m_hWnd) : 0;
    // The kit's string table is the fallback when there is no control id or no string loads for
    // it.
    if (id == 0 || !full.LoadString(id)) full = LoadKitString(id);
    int lf = full.Find('\n');
    m_strTipText = lf >= 0 ? full.Mid(lf + 1) : CString();
    lf = m_strTipText.Find('\n');
    if (lf >= 0) m_strTipText = m_strTipText.Left(lf);
  } else if (bEnable == 0 && ::IsWindow(m_ToolTip.m_hWnd)) {
    // This takes down the shared tooltip whichever button it was built for; the next mouse move
    // over a button with tips enabled builds it again through MakeTip.
    m_ToolTip.SendMessage(TTM_POP);
    m_ToolTip.DestroyWindow();
  }
}

void CXTTipButton::SetEnableToolTip(BOOL bEnable, const char* lpszText) {
  m_bEnableTip = bEnable;
  if (bEnable == 1) {
    // A tooltip already built for this button keeps its old text until OnTipTimer next calls
    // UpdateTipText.
    m_strTipText = lpszText ? lpszText : "";
  } else if (bEnable == 0 && ::IsWindow(m_ToolTip.m_hWnd)) {
    m_ToolTip.SendMessage(TTM_POP);
    m_ToolTip.DestroyWindow();
  }
}

// Builds the tooltip window for this button and records the button as its owner. Callers must
// first make sure that m_ToolTip has no live window, as Create needs an unattached object.
void CXTTipButton::MakeTip() {
  m_hOldHwnd = m_hWnd;
  m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
  m_ToolTip.Activate(TRUE);
  CRect rc;
  GetClientRect(&rc);
  // The tool is registered under this window and id 0, and OnTipTimer updates its text under the
  // same pair, so the two calls must change together.
  m_ToolTip.AddTool(this, m_strTipText, &rc, 0);
}

// Passes a mouse message on to the tooltip, which learns of mouse movement through TTM_RELAYEVENT.
// Without a tooltip window it does nothing.
void CXTTipButton::Relay(UINT message, WPARAM wParam, LPARAM lParam, CPoint pt) {
  if (!::IsWindow(m_ToolTip.m_hWnd)) return;
  m_ToolTip.Activate(TRUE);
  MSG msg{};
  msg.hwnd = m_hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = 0;
  msg.pt = pt;
  m_ToolTip.SendMessage(TTM_RELAYEVENT, 0, (LPARAM)&msg);
}

// Runs when the pointer has rested for 200 ms. If the tooltip is already this button's, only the
// text is refreshed; if it was built for another button, it is destroyed and built anew here.
void CXTTipButton::OnTipTimer() {
  // Windows timers repeat, so this makes it a single shot; the next mouse move starts it again.
  KillTimer(kTipTimer);
  CPoint pt;
  ::GetCursorPos(&pt);
  // The pointer may have left during the delay, and the shared tooltip must not be taken over for
  // a button it is no longer on.
  if (::WindowFromPoint(pt) != m_hWnd) return;
  // MakeTip sets m_hOldHwnd to this window, so a tooltip created here goes straight into the
  // text-only branch below.
  if (!::IsWindow(m_ToolTip.m_hWnd)) MakeTip();
  if (m_hOldHwnd == m_hWnd) {
    m_ToolTip.UpdateTipText(m_strTipText, this, 0);
    return;
  }
  m_hOldHwnd = m_hWnd;
  m_ToolTip.SendMessage(TTM_POP);
  m_ToolTip.DestroyWindow();
  MakeTip();
  // One more round is started after the rebuild; it finds this button as the owner and ends in the
  // UpdateTipText branch.
  SetTimer(kTipTimer, 200, nullptr);
  Relay(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y), pt);
}

LRESULT CXTTipButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Each move restarts the delay, so OnTipTimer runs only after 200 ms without movement. The
  // message still goes on to CXTButton.
  if (message == WM_MOUSEMOVE && m_bEnableTip == 1) {
    KillTimer(kTipTimer);
    SetTimer(kTipTimer, 200, nullptr);
    if (!::IsWindow(m_ToolTip.m_hWnd)) MakeTip();
    // The casts to short keep coordinates negative when they lie left of or above the client area:
    // a low word of 0xFFFB becomes -5, not 65531.
    Relay(WM_MOUSEMOVE, wParam, lParam, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
  } else if (message == WM_TIMER && wParam == kTipTimer) {
    if (m_bEnableTip == 1) OnTipTimer();
    // The tip timer's tick ends here even with tips off and is not seen by CXTButton.
    return 0;
  }
  return CXTButton::WindowProc(message, wParam, lParam);
}

// ---- CXTRollOverButton -----------------------------------------------------------------

CXTRollOverButton::CXTRollOverButton()
    : m_crTransBack(legacykit::TIV_AFX_DATA::GetData().clrBtnFace),
      m_nBitmapID(-1),
      m_bAutoPos(1),
      m_ptImage(0, 0),
      m_ptText(0, 0),
      m_nImageOffset(4),
      m_nTextOffset(8),
      m_nImageCx(0),
      m_nImageCy(0),
      m_bColorTab(0),
      m_crColorTab(0),
      m_bFramed(0),
      m_nLastAction(0),
      m_nLastState(0),
      m_bHover(0),
      m_bTracking(0),
      m_bHasImage(0),
      m_bSelectCheck(0),
      m_bCheckBox(0),
      m_bNewCheck(0),
      m_bSemiFlat(0),
      m_bChangeColor(1),
      m_bOnlyImage(0),
      m_ptMask(-1, -1) {}

CXTRollOverButton::~CXTRollOverButton() = default;

void CXTRollOverButton::PreSubclassWindow() {
  DWORD style = GetStyle();
  // The style has to be read before ModifyStyle below replaces the button type. BS_OWNERDRAW
  // (0x0B) contains bit 2 as well, so a later test would take a plain push button for a check box.
  m_bCheckBox = (style & 2) != 0;
  CXTButton::PreSubclassWindow();
  // The old type bits are cleared first, because merging them with BS_OWNERDRAW would give another
  // type: 4 | 0x0B is 0x0F.
  ModifyStyle(0x0F, BS_OWNERDRAW);
}

// Only records the settings and always returns TRUE; DrawItem loads the bitmap at paint time. The
// bitmap is a strip of cx-wide images in the order normal, hover, disabled, and a ptMask of (-1,
// -1) means no mask colour.
BOOL CXTRollOverButton::SetBitmaps(UINT nBitmapID, int cx, int cy, CPoint ptMask) {
  m_nBitmapID = (int)nBitmapID;
  m_nImageCx = cx;
  m_nImageCy = cy;
  m_ptMask = ptMask;
  m_bHasImage = TRUE;
  Redraw();
  return TRUE;
}

namespace {

// An offset or position of the image or caption takes value, the placing becoming automatic
// (offsets) or fixed (positions); the button repaints; returns the old setting.
template <class T>
T Relayout(CXTRollOverButton* pButton, BOOL& bAutoFlag, T& setting, T value, BOOL bAuto) {
  T old = setting;
  setting = value;
  bAutoFlag = bAuto;
  pButton->Redraw();
  return old;
}

}  // namespace

int CXTRollOverButton::SetImageOffset(int nOffset) { return Relayout(this, m_bAutoPos, m_nImageOffset, nOffset, TRUE); }

int CXTRollOverButton::SetTextOffset(int nOffset) { return Relayout(this, m_bAutoPos, m_nTextOffset, nOffset, TRUE); }

// Image and caption share the one m_bAutoPos flag, so fixing the image also makes DrawItem place
// the caption at m_ptText, and setting either offset returns both to automatic placing.
CPoint CXTRollOverButton::SetImagePos(CPoint pt) { return Relayout(this, m_bAutoPos, m_ptImage, pt, FALSE); }

CPoint CXTRollOverButton::SetTextPos(CPoint pt) { return Relayout(this, m_bAutoPos, m_ptText, pt, FALSE); }

void CXTRollOverButton::SetColorTab(COLORREF clr) {
  m_crColorTab = clr;
  // A separate flag is needed because every colour value is usable, including 0, which is black.
  m_bColorTab = 1;
  Redraw();
}

void CXTRollOverButton::SetSelectCheck(BOOL b) {
  m_bSelectCheck = b;
  Redraw();
}

// The window test lets the setters be called before the button is created.
void CXTRollOverButton::Redraw() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) Invalidate(TRUE);
}

// Replaces a coordinate of -1 by the one that centres cx or cy in the client area, each axis on
// its own. With a client width of 100, a width of 16 gives 42 and a width of 120 gives -10, cut
// off on both sides.
void CXTRollOverButton::CheckPointForCentering(CPoint& pt, int cx, int cy) {
  CRect rc;
  GetClientRect(&rc);
  if (pt.x == -1) pt.x = (rc.Width() - cx) >> 1;
  if (pt.y == -1) pt.y = (rc.Height() - cy) >> 1;
}

LRESULT CXTRollOverButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // A tracking request lasts until the pointer leaves, so it is made once per visit. If
      // TrackMouseEvent fails, m_bTracking stays FALSE and the next move tries again.
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE | TME_HOVER, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&tme);
      }
      if (!m_bHover) {
        m_bHover = TRUE;
        Redraw();
      }
      // The move must still reach CXTTipButton::WindowProc, which runs the tip timer from it.
      break;
    case WM_MOUSEHOVER:
      m_bHover = TRUE;
      Invalidate(TRUE);
      return 1;
    case WM_MOUSELEAVE:
      m_bTracking = FALSE;
      m_bHover = FALSE;
      Redraw();
      CXTTipButton::WindowProc(message, wParam, lParam);
      return 0;
    default:
      break;
  }
  return CXTTipButton::WindowProc(message, wParam, lParam);
}

void CXTRollOverButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  BOOL pressed = (lpDIS->itemState & ODS_SELECTED) || m_bSelectCheck;
  int off = pressed ? 1 : 0;
  BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  // Index into the image strip; disabled wins over hover.
  int image = disabled ? 2 : (m_bHover ? 1 : 0);
  // A pure focus change alters nothing that is drawn here, so it is noted and painting is skipped.
  if (lpDIS->itemAction == ODA_FOCUS) {
    m_nLastAction = lpDIS->itemAction;
    m_nLastState = lpDIS->itemState;
    return;
  }
  CRect rc = lpDIS->rcItem;
  if (m_bFramed) {
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
    // Shrinking the rectangle keeps the fill and the 3D edges below from painting over the black
    // frame.
    rc.DeflateRect(1, 1);
  }
  pDC->FillSolidRect(&rc, m_bSelectCheck ? RGB(255, 225, 212) : m_crTransBack);
  if (m_bColorTab) {
    CPen pen(PS_SOLID, 1, m_crColorTab);
    CPen* pOld = pDC->SelectObject(&pen);
    // Draws a small triangle in the top left corner. LineTo leaves out its end point, so the rows
    // are 7, 6 and so on down to 0 pixels long.
    for (int i = 0; i < 8; i++) {
      pDC->MoveTo(rc.left + off + 1, rc.top + off + 1 + i);
      pDC->LineTo(rc.left + off + 8 - i, rc.top + off + 1 + i);
    }
    pDC->SelectObject(pOld);
  }
  CRect client;
  GetClientRect(&client);
  CString text;
  GetWindowText(text);
  if (m_bHasImage) {
    // In automatic placing an image without a caption is centred both ways; with a caption it
    // starts m_nImageOffset from the left and is centred only vertically.
    CPoint pt = m_bAutoPos ? (text.IsEmpty() ? CPoint(-1, -1) : CPoint(rc.left + m_nImageOffset, -1)) : m_ptImage;
    if (m_bCheckBox) {
      if (pt.y == -1) pt.y = (client.Height() - m_nImageCy) / 2;
      // Clears the 13-pixel check box drawn at the left edge. In this branch the image does not
      // shift when the button is pressed.
      pt.x += 18;
      CRect box(rc.left, rc.top + 2, rc.left + 13, rc.top + 15);
      UINT state = DFCS_BUTTONCHECK | (m_bNewCheck ? DFCS_CHECKED : 0) | (image == 2 ? DFCS_INACTIVE : 0);
      pDC->DrawFrameControl(&box, DFC_BUTTON, state);
    } else {
      CheckPointForCentering(pt, m_nImageCx, m_nImageCy);
      pt.Offset(off, off);
    }
    if (m_nBitmapID != 0) {
      HBITMAP hBmp = LoadKitBitmap((UINT)LOWORD(m_nBitmapID));
      if (hBmp != nullptr) {
        CImageList list;
        list.Create(m_nImageCx, m_nImageCy, ILC_COLORDDB | ILC_MASK, 3, 1);
        CBitmap* pBmp = CBitmap::FromHandle(hBmp);
        if (m_ptMask != CPoint(-1, -1))
          list.Add(pBmp, legacykit::GetMaskColor(hBmp, m_ptMask));
        else
          list.Add(pBmp, (CBitmap*)nullptr);
        // A strip with too few images simply shows nothing for the absent state: a 32-pixel strip
        // of 16-pixel images has no index 2 for disabled.
        if (image < list.GetImageCount()) list.Draw(pDC, image, pt, ILD_NORMAL);
        list.DeleteImageList();
        ::DeleteObject(hBmp);
      }
    }
  }
  if (!text.IsEmpty()) {
    CSize size = pDC->GetTextExtent(text);
    CPoint pt = m_ptText;
    if (m_bAutoPos) {
      // Centres the caption in the room right of the image. With client width 100, caption 30,
      // image 16 and the default offsets 4 and 8, this is 8 + 42 / 2 + 16 + 4 = 49; a caption too
      // wide for that room starts at 28.
      pt.x = m_bHasImage ? m_nTextOffset +
                               std::max(0, (int)client.Width() - (int)size.cx - m_nTextOffset - m_nImageCx - m_nImageOffset) / 2 +
                               m_nImageCx + m_nImageOffset
                         : -1;
      pt.y = -1;
    }
    // Must be noted before CheckPointForCentering overwrites the -1; a vertically centred caption
    // is then raised by one pixel.
    bool topWasAuto = pt.y == -1;
    CheckPointForCentering(pt, size.cx, size.cy);
    pt.x += off;
    pt.y += off - (topWasAuto ? 1 : 0);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawState(pt, size, (LPCSTR)text, DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL), TRUE, 0);
  }
  if (!m_bCheckBox && !m_bOnlyImage) {
    CXTAuxData& aux = CXTAuxData::GetData();
    if (m_bSemiFlat) pDC->Draw3dRect(&rc, aux.clr3DHilight, aux.clr3DShadow);
    // Shadow before highlight makes the edge look sunken, the reverse raised. This edge covers the
    // semi-flat one, as it uses the same rectangle.
    if (m_bSelectCheck)
      pDC->Draw3dRect(&rc, aux.clr3DShadow, aux.clr3DHilight);
    else if (m_bHover) {
      if (pressed)
        pDC->Draw3dRect(&rc, aux.clr3DShadow, aux.clr3DHilight);
      else
        pDC->Draw3dRect(&rc, aux.clr3DHilight, aux.clr3DShadow);
    }
  }
  m_nLastAction = lpDIS->itemAction;
  m_nLastState = lpDIS->itemState;
}

// ---- Menus -----------------------------------------------------------------------------

void CImageCoolMenu::DrawMenuText(CDC*, CRect, CString, COLORREF) {}

// Sizes an item by its image alone, after the base class has accepted it. For a 16 x 16 image this
// gives width 7 and height 20; in XP mode the height is 22, the first visible item gets 26, the
// last 18, and a sole item 22 again.
BOOL CImageCoolMenu::OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (CXTCoolMenu::OnMeasureItem(lpMIS) != 1) return 0;
  // Clamping before the cast keeps an image narrower than 9 from wrapping to a huge unsigned
  // width.
  lpMIS->itemWidth = (UINT)std::max(0, (int)GetImageSize().cx - 9);
  lpMIS->itemHeight = (UINT)(GetImageSize().cy + 4);
  if (CXTAuxData::GetData().bXPMode) {
    lpMIS->itemHeight += 2;
    if (IsFirstVisibleItem(lpMIS)) lpMIS->itemHeight += 4;
    if (IsLastVisibleItem(lpMIS)) lpMIS->itemHeight -= 4;
  }
  return 1;
}

}  // namespace widgetlegacy

// CToolBar: the tool-bar control as a control bar, its buttons from TOOLBAR resources,
// its layouts for each dock edge and for floating, and the buttons' command UI.
#include <algorithm>
#include <cstring>
#include <vector>

#include "afximpl.h"

// Drives the common toolbar control, which holds the buttons, while the bar keeps the sizes, the
// source bitmap and the image list. LoadToolBar reads a resource and passes through SetSizes,
// SetButtons and LoadBitmap in that order. Changes that affect geometry set
// m_bDelayedButtonLayout, and Layout runs later, before painting, a position change or an item
// rectangle query. CalcLayout does the real work: it sets the wrap bit on buttons for the dock
// edge or floating width, then asks the control for the resulting size. CToolCmdUI turns command
// updates into button styles.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// Pixels of exactly this light grey become transparent when the strip is added to the image list.
constexpr COLORREF kMaskColour = RGB(192, 192, 192);

#pragma pack(push, 1)
// Start of the TOOLBAR resource data, followed directly by count 16-bit command ids. The packing
// and the size check keep it at 8 bytes, because it is copied straight from the resource.
struct ToolbarResourceHeader {
  uint16_t version;
  uint16_t width;
  uint16_t height;
  uint16_t count;
};
#pragma pack(pop)
static_assert(sizeof(ToolbarResourceHeader) == 8);

// Returns a new screen-compatible bitmap that the caller must delete, or null when the source is
// null or not a bitmap.
HBITMAP CopyBitmap(HBITMAP src) {
  BITMAP bm{};
  if (!src || !::GetObject(src, sizeof bm, &bm)) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  HBITMAP copy = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  HGDIOBJ o1 = ::SelectObject(from, src), o2 = ::SelectObject(to, copy);
  ::BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
  ::SelectObject(from, o1);
  ::SelectObject(to, o2);
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::ReleaseDC(nullptr, screen);
  return copy;
}

}  // namespace

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SYSCOLORCHANGE()
  ON_MESSAGE(TB_SETBUTTONSIZE, &CToolBar::OnSetButtonSize)
  ON_MESSAGE(TB_SETBITMAPSIZE, &CToolBar::OnSetBitmapSize)
END_MESSAGE_MAP()

CToolBar::CToolBar() {
  m_cxLeftBorder = m_cxRightBorder = 1;
  m_cyTopBorder = m_cyBottomBorder = 1;
}

CToolBar::~CToolBar() {
  // The bar owns this bitmap because SetBitmap stores a copy.
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                  nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  if (!pParentWnd) return FALSE;
  // The rectangle is just a carrier for four border widths, not a position.
  m_cxLeftBorder = rcBorders.left;
  m_cyTopBorder = rcBorders.top;
  m_cxRightBorder = rcBorders.right;
  m_cyBottomBorder = rcBorders.bottom;
  m_dwStyle = dwStyle & CBRS_ALL;
  if (m_dwStyle & CBRS_TOOLTIPS) dwCtrlStyle |= TBSTYLE_TOOLTIPS;
  DWORD ws = WindowStyle(dwStyle) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
             CCS_NORESIZE;
  m_pDockSite = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pParentWnd : pParentWnd->GetParentFrame();
  SetOwner(pParentWnd);
  CRect rect(0, 0, 0, 0);
  if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, ws, rect, pParentWnd, nID)) return FALSE;
  // The control must know the TBBUTTON size before any buttons are added. The two size messages
  // that follow pass on sizes that SetSizes may have stored before the window existed.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_sizeButton.cx, m_sizeButton.cy));
  return TRUE;
}

// Catches sizes sent straight to the window as well as those from SetSizes, so the member and the
// control agree. Default then lets the control act on the message.
LRESULT CToolBar::OnSetButtonSize(WPARAM, LPARAM lParam) {
  m_sizeButton = CSize(LOWORD(lParam), HIWORD(lParam));
  m_bDelayedButtonLayout = TRUE;
  return Default();
}

LRESULT CToolBar::OnSetBitmapSize(WPARAM, LPARAM lParam) {
  m_sizeImage = CSize(LOWORD(lParam), HIWORD(lParam));
  m_bDelayedButtonLayout = TRUE;
  return Default();
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeImage = sizeImage;
  m_sizeButton = sizeButton;
  if (m_hWnd) {
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    // The strip is cut up by image width, so a new image size needs a new image list.
    RebuildImages();
    Invalidate();
  }
  m_bDelayedButtonLayout = TRUE;
}

// Centres the buttons in a bar of the given height by changing the top and bottom borders.
void CToolBar::SetHeight(int cyHeight) {
  CRect inside(0, 0, 0, 0);
  int top = m_cyTopBorder, bottom = m_cyBottomBorder;
  // The borders are zeroed before measuring so that the old values do not count towards the fixed
  // part.
  m_cyTopBorder = m_cyBottomBorder = 0;
  CalcInsideRect(inside, TRUE);
  int fixed = -inside.Height();
  int extra = std::max(0, cyHeight - fixed - (int)HIWORD(SendMessage(TB_GETBUTTONSIZE)));
  // An odd remainder goes to the bottom. For a height of 40, a fixed part of 4 and buttons 21
  // high, extra is 15, giving 7 above and 8 below. If the height is too small, both borders become
  // 0.
  m_cyTopBorder = extra / 2;
  m_cyBottomBorder = extra - m_cyTopBorder;
  // SWP_FRAMECHANGED makes Windows recompute the non-client area, where the borders lie; without
  // it the new values would not show.
  if (top != m_cyTopBorder || bottom != m_cyBottomBorder)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Invalidate();
}

// Stores a copy, so the caller still owns the bitmap it passes in. A null argument drops the old
// copy and returns FALSE.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
  m_hbmImageWell = CopyBitmap(hbmImageWell);
  RebuildImages();
  return m_hbmImageWell != nullptr;
}

void CToolBar::RebuildImages() {
  // Either part may come first: a bitmap set before the window exists is kept, and a later call
  // builds the list.
  if (!m_hWnd || !m_hbmImageWell) return;
  BITMAP bm{};
  ::GetObject(m_hbmImageWell, sizeof bm, &bm);
  // A strip 64 pixels wide with 16-pixel images holds 4. A width of 0 gives 0 rather than dividing
  // by it.
  int count = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
  // Detached rather than destroyed, because the control still uses the old list until
  // TB_SETIMAGELIST replaces it.
  HIMAGELIST old = m_images.Detach();
  m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, std::max(count, 1), 4);
  // Adding with a mask colour changes the bitmap: add a copy.
  HBITMAP copy = CopyBitmap(m_hbmImageWell);
  ImageList_AddMasked(m_images.m_hImageList, copy, kMaskColour);
  ::DeleteObject(copy);
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.m_hImageList));
  if (old) ImageList_Destroy(old);
  Invalidate();
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HBITMAP bmp = ::LoadBitmap(hInst, lpszResourceName);
  if (!bmp) return FALSE;
  m_hInstImageWell = hInst;
  BOOL ok = SetBitmap(bmp);
  ::DeleteObject(bmp);
  return ok;
}

// Needs an existing window, since SetButtons fails without one. A failure part way leaves the
// earlier steps in place: if the bitmap is missing, the buttons are already there and the result
// is FALSE.
BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC hRsrc = ::FindResource(hInst, lpszResourceName, RT_TOOLBAR);
  if (!hRsrc) return FALSE;
  const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hRsrc)));
  DWORD size = ::SizeofResource(hInst, hRsrc);
  ToolbarResourceHeader h{};
  if (!data || size < sizeof h) return FALSE;
  memcpy(&h, data, sizeof h);
  // The ids must fit inside the resource before they are read: 5 buttons need 8 + 10 = 18 bytes.
  if (h.version != 1 || h.width == 0 || h.height == 0 || size < sizeof h + 2u * h.count) return FALSE;
  std::vector<UINT> ids(h.count);
  for (int i = 0; i < h.count; ++i) {
    uint16_t id;
    memcpy(&id, data + sizeof h + 2 * i, sizeof id);
    ids[i] = id;
  }
  // Buttons are 7 pixels larger than their images each way, so a 16 by 15 image gets a 23 by 22
  // button.
  SetSizes(CSize(h.width + 7, h.height + 7), CSize(h.width, h.height));
  if (!SetButtons(ids.data(), h.count)) return FALSE;
  m_hRsrcImageWell = hRsrc;
  return LoadBitmap(lpszResourceName);
}

// Replaces all buttons. The old ones are removed first, so if adding fails the bar is left empty.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (!m_hWnd || nIDCount < 0) return FALSE;
  // Deleting from the end keeps the remaining indexes valid.
  for (int n = (int)SendMessage(TB_BUTTONCOUNT); n > 0; --n) SendMessage(TB_DELETEBUTTON, n - 1);
  std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
  int iImage = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON& b = buttons[i];
    b = TBBUTTON{};
    b.fsState = TBSTATE_ENABLED;
    b.iString = -1;
    if (!lpIDArray || lpIDArray[i] == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.idCommand = (int)lpIDArray[i];
      // Separators use up no image: for the ids 100, separator, 101 the images are 0 and 1.
      b.iBitmap = iImage++;
    }
  }
  if (nIDCount > 0 && !SendMessage(TB_ADDBUTTONS, nIDCount, reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
  m_bDelayedButtonLayout = TRUE;
  Layout();
  return TRUE;
}

// The structure is zeroed first, so an index the control rejects reads as command 0 with no style
// or state.
void CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const {
  *pButton = TBBUTTON{};
  ::SendMessage(m_hWnd, TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(pButton));
}

void CToolBar::SetButton(int nIndex, TBBUTTON* pButton) {
  TBBUTTON old;
  GetButton(nIndex, &old);
  // Equal buttons send nothing, which keeps idle command updates from repainting the bar.
  if (old.idCommand == pButton->idCommand && old.iBitmap == pButton->iBitmap && old.fsState == pButton->fsState &&
      old.fsStyle == pButton->fsStyle)
    return;
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STATE | TBIF_STYLE;
  info.idCommand = pButton->idCommand;
  info.iImage = pButton->iBitmap;
  info.fsState = pButton->fsState;
  info.fsStyle = pButton->fsStyle;
  // For a separator a positive iBitmap is its width in pixels, not an image, so it is also sent as
  // the size.
  if ((pButton->fsStyle & TBSTYLE_SEP) && pButton->iBitmap > 0) {
    info.dwMask |= TBIF_SIZE;
    info.cx = static_cast<WORD>(pButton->iBitmap);
  }
  SendMessage(TB_SETBUTTONINFO, nIndex, reinterpret_cast<LPARAM>(&info));
}

int CToolBar::CommandToIndex(UINT nIDFind) const { return (int)::SendMessage(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0); }

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b;
  GetButton(nIndex, &b);
  return (UINT)b.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  // Button positions depend on the wrap bits, so a pending layout has to run before the control is
  // asked.
  if (m_bDelayedButtonLayout) const_cast<CToolBar*>(this)->Layout();
  *lpRect = RECT{0, 0, 0, 0};
  ::SendMessage(m_hWnd, TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON b;
  GetButton(nIndex, &b);
  // Packs style into the low word and state into the high word, with the enabled bit inverted so
  // that a plain enabled button reads as 0 there. A checked, enabled button has state 5 and reads
  // as 1; SetButtonStyle flips the bit back.
  return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  TBBUTTON b;
  GetButton(nIndex, &b);
  BYTE state = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
  b.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  // The wrap bit belongs to the layout, so the button's current one is kept whatever the caller
  // passes.
  b.fsState = static_cast<BYTE>((state & ~TBSTATE_WRAP) | (b.fsState & TBSTATE_WRAP));
  SetButton(nIndex, &b);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON b;
  GetButton(nIndex, &b);
  nID = (UINT)b.idCommand;
  nStyle = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
  iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTON b;
  GetButton(nIndex, &b);
  BYTE state = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
  b.idCommand = (int)nID;
  b.iBitmap = iImage;
  b.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  b.fsState = static_cast<BYTE>((state & ~TBSTATE_WRAP) | (b.fsState & TBSTATE_WRAP));
  SetButton(nIndex, &b);
  // A new image, style or separator width can change the button's extent, so the rows have to be
  // computed again.
  m_bDelayedButtonLayout = TRUE;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = const_cast<LPSTR>(lpszText ? lpszText : "");
  m_bDelayedButtonLayout = TRUE;
  return (BOOL)SendMessage(TB_SETBUTTONINFO, nIndex, reinterpret_cast<LPARAM>(&info));
}

CString CToolBar::GetButtonText(int nIndex) const {
  char buf[512] = {0};
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buf;
  info.cchText = sizeof buf;
  ::SendMessage(m_hWnd, TB_GETBUTTONINFO, nIndex, reinterpret_cast<LPARAM>(&info));
  return CString(buf);
}

// Returns the command under the point, or 0 for a gap or separator. OnLButtonDown relies on that 0
// to tell the bar's background from its buttons.
UINT CToolBar::HitCommand(CPoint point) const {
  POINT pt = point;
  int i = (int)::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt));
  if (i < 0) return 0;
  TBBUTTON b;
  GetButton(i, &b);
  if (b.fsStyle & TBSTYLE_SEP) return 0;
  return (UINT)b.idCommand;
}

CSize CToolBar::CalcLayout(DWORD dwMode, int nLength) {
  if (!m_hWnd) return CSize(0, 0);
  // Cleared before any message goes out, so a handler that tests the flag during this work does
  // not start another layout.
  m_bDelayedButtonLayout = FALSE;
  int count = (int)SendMessage(TB_BUTTONCOUNT);
  std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) GetButton(i, &buttons[i]);
  bool vertDock = (dwMode & LM_VERTDOCK) != 0;
  bool horz = !vertDock && ((dwMode & LM_HORZ) || (dwMode & LM_HORZDOCK));
  // Neither dock bit in the mode means floating.
  bool floating = !(dwMode & (LM_HORZDOCK | LM_VERTDOCK));
  std::vector<BYTE> wrap(static_cast<size_t>(count), 0);
  if (!horz) {
    // A vertical bar is a column: each button ends its row.
    for (int i = 0; i < count; ++i) wrap[i] = 1;
  } else if (floating) {
    int width = (dwMode & LM_MRUWIDTH) ? m_nMRUWidth : nLength;
    if (dwMode & LM_LENGTHY) width = 32767;
    // A width of 0 or less, or 32767, computes no breaks, and the loop further down clears wrap
    // bits left from an earlier layout.
    if (width > 0 && width < 32767) {
      // Rows no wider than the width: the widths of the unwrapped layout decide.
      for (int i = 0; i < count; ++i)
        if (buttons[i].fsState & TBSTATE_WRAP) {
          // Old breaks must go first, because the item rectangles read below should describe a
          // single row.
          buttons[i].fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
          SetButton(i, &buttons[i]);
        }
      CRect inside(0, 0, 0, 0);
      CalcInsideRect(inside, TRUE);
      // The inside width is negative by the size of the borders, so adding it leaves the room for
      // buttons.
      int room = width + inside.Width();
      int x = 0;
      for (int i = 0; i < count; ++i) {
        RECT r{};
        ::SendMessage(m_hWnd, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        int w = r.right - r.left;
        // The break goes on the previous button, since the wrap bit marks the last one in a row.
        // With room for 60 and buttons of 23, the third would reach 69, so the second gets the
        // bit. The x > 0 test lets a button wider than the room stand alone.
        if (x > 0 && x + w > room && i > 0) {
          wrap[i - 1] = 1;
          x = 0;
          if (buttons[i].fsStyle & TBSTYLE_SEP) {
            // A separator does not start a row.
            wrap[i] = 0;
            continue;
          }
        }
        x += w;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    BYTE want = wrap[i] ? TBSTATE_WRAP : 0;
    // Only buttons whose wrap bit differs are sent, so repeating the same layout changes nothing.
    if ((buttons[i].fsState & TBSTATE_WRAP) != want) {
      buttons[i].fsState = static_cast<BYTE>((buttons[i].fsState & ~TBSTATE_WRAP) | want);
      SetButton(i, &buttons[i]);
    }
  }
  CSize size = CalcSize(buttons.data(), count);
  if (dwMode & LM_STRETCH) {
    if (horz) size.cx = 32767;
    else size.cy = 32767;
  }
  // Only a committed horizontal floating layout is remembered; trial sizes must not replace the
  // width that LM_MRUWIDTH recalls.
  if ((dwMode & LM_COMMIT) && floating && horz) m_nMRUWidth = size.cx;
  return size;
}

// Both arguments are unused: TB_GETMAXSIZE measures the buttons as the control now holds them, so
// the wrap bits have to be set beforehand.
CSize CToolBar::CalcSize(TBBUTTON*, int) {
  SIZE extent{0, 0};
  SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&extent));
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, IsHorizontal() || (m_dwStyle & CBRS_FLOATING));
  return CSize(extent.cx - inside.Width(), extent.cy - inside.Height());
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  DWORD dwMode = bStretch ? LM_STRETCH : 0;
  dwMode |= bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
  return CalcLayout(dwMode);
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  // A plain docked query without a length, a recalled width or a commit is answered by the fixed
  // layout; everything else goes to CalcLayout with its mode intact.
  if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
  return CalcLayout(dwMode, nLength);
}

// Applies the layout for the current style. Floating is tested first and uses the remembered
// width.
void CToolBar::Layout() {
  m_bDelayedButtonLayout = FALSE;
  if (m_dwStyle & CBRS_FLOATING)
    CalcLayout(LM_HORZ | LM_MRUWIDTH);
  else if (IsHorizontal())
    CalcLayout(LM_HORZ | LM_HORZDOCK);
  else
    CalcLayout(LM_VERTDOCK);
}

void CToolBar::SetBarStyle(DWORD dwStyle) {
  DWORD old = m_dwStyle;
  CControlBar::SetBarStyle(dwStyle);
  // XOR leaves the bits that changed; a new orientation or floating state calls for different
  // rows.
  if ((old ^ dwStyle) & (CBRS_ORIENT_ANY | CBRS_FLOATING)) m_bDelayedButtonLayout = TRUE;
}

void CToolBar::OnNcPaint() {
  if (m_bDelayedButtonLayout) Layout();
  CControlBar::OnNcPaint();
}

void CToolBar::OnPaint() {
  if (m_bDelayedButtonLayout) Layout();
  Default();
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // A click on a button goes to the control, as does any click when there is no dock context. A
  // click elsewhere goes to the base class.
  if (HitCommand(point) != 0 || !m_pDockContext) {
    Default();
    return;
  }
  CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) {
  if (m_bDelayedButtonLayout) Layout();
  CControlBar::OnWindowPosChanging(lpWndPos);
}

void CToolBar::OnSysColorChange() {
  // The list is rebuilt from the kept bitmap, which is unchanged because each build adds a copy.
  RebuildImages();
  Default();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = (UINT)SendMessage(TB_BUTTONCOUNT);
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    TBBUTTON b;
    GetButton((int)state.m_nIndex, &b);
    // Separators have no command, so no handler is asked about them.
    if (b.fsStyle & TBSTYLE_SEP) continue;
    state.m_nID = (UINT)b.idCommand;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
  // Controls the bar hosts.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------------------------------
// CToolCmdUI.

void CToolCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  auto* pBar = static_cast<CToolBar*>(m_pOther);
  UINT nNewStyle = pBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
  // A button disabled while held down also loses its pressed state, so it does not stay drawn as
  // pushed.
  if (!bOn) nNewStyle = (nNewStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
  pBar->SetButtonStyle((int)m_nIndex, nNewStyle);
}

void CToolCmdUI::SetCheck(int nCheck) {
  auto* pBar = static_cast<CToolBar*>(m_pOther);
  UINT nNewStyle = pBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
  // 1 is checked and 2 is indeterminate; any other value clears both marks.
  if (nCheck == 1) nNewStyle |= TBBS_CHECKED;
  else if (nCheck == 2) nNewStyle |= TBBS_INDETERMINATE;
  // The checkbox style is added even when unchecking, so the button toggles from then on.
  pBar->SetButtonStyle((int)m_nIndex, nNewStyle | TBBS_CHECKBOX);
}

// Text from command handlers is ignored; captions change through SetButtonText.
void CToolCmdUI::SetText(LPCSTR) {}

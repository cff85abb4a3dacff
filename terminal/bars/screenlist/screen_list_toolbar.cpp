// The screen-list toolbar: the bar, its window, the screen buttons and their layout.
#include "bars/screenlist/screen_list_toolbar.h"

#include <algorithm>
#include <cstring>

#include "bars/toolbar/main_toolbar.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/mousetracking.h"
#include "basekit/screenmsg.h"
#include "basekit/wndclass.h"
#include "core/protocol/window_messages.h"
#include "dock.h"
#include "navigator/shortnames.h"
#include "platform/detail/text.h"
#include "symboltable/symboltable.h"

namespace {

// Keeps one owner-drawn button per open screen in a window that a toolbar hosts. The bar forwards
// its calls to that window, which owns the buttons in m_buttons, filters them into m_listed and
// positions those with CalcScreenListLayout. RecalcButtons has to follow a change to the buttons
// or the filter, because it rebuilds m_listed before LayoutButtons reads it. Clicks travel from a
// button to its screen, the screen's frame or the main window, and a closing screen takes its
// button away through RemoveScreenButton. The buttons draw from one image set whose lifetime is
// counted in s_nShared.
constexpr char kWndClass[] = "ScreenToolbarWnd";
constexpr COLORREF kStripMask = RGB(51, 255, 0);
constexpr COLORREF kSmallButtonBack = RGB(220, 219, 219);
constexpr int kSmallButton = 15;
constexpr int kBackColumn = 2;
constexpr int kMenuResource = 636;
constexpr int kFrameMenuPopup = 1;
constexpr int kDockMenuPopup = 4;
constexpr int kTitleBuffer = 80;

// Gives null while there is no application object, no main window, or a main window whose handle
// is already gone, so callers need a single null test.
CWnd* MainWindow() {
  CWinThread* pThread = AfxGetApp();
  CWnd* pMain = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
  return pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
}

// Asks the main window on each call and caches nothing, so a mode switch takes effect at the next
// click. Without a main window, or with an answer other than 1, dock mode is assumed.
BOOL IsFrameMode() {
  CWnd* pMain = MainWindow();
  return pMain != nullptr && pMain->SendMessage(WM_TIV_GET_FRAME_VALUE_D, 0, 0) == 1;
}

// Reads the handle through pWnd, so the object itself must still be alive; the test only catches
// an object whose window is gone.
BOOL HasWindow(CWnd* pWnd) { return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()); }

// A live window of another class gives null as well, so callers handle it like a missing screen.
CScreenBase* AsScreen(CWnd* pWnd) { return HasWindow(pWnd) ? DYNAMIC_DOWNCAST(CScreenBase, pWnd) : nullptr; }

// The frame window around a screen in frame mode.
CWnd* FrameOf(CWnd* pScreen) {
  if (!HasWindow(pScreen)) return nullptr;
  CWnd* pFrame = pScreen->GetParentFrame();
  return HasWindow(pFrame) ? pFrame : nullptr;
}

// Reads the current placement first because SetWindowPlacement applies the whole structure; only
// the show command changes and the stored normal rectangle survives. A null or windowless pWnd is
// ignored, so results of FrameOf can be passed directly.
void SetShowCommand(CWnd* pWnd, UINT nShow) {
  if (!HasWindow(pWnd)) return;
  WINDOWPLACEMENT wp{};
  // Windows requires the structure's size here before the call.
  wp.length = sizeof(wp);
  if (!pWnd->GetWindowPlacement(&wp)) return;
  wp.showCmd = nShow;
  pWnd->SetWindowPlacement(&wp);
}

// Failure answers SW_HIDE, which MinimizeOrRestoreAll does not count as minimised.
UINT ShowCommandOf(CWnd* pWnd) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (!HasWindow(pWnd) || !pWnd->GetWindowPlacement(&wp)) return SW_HIDE;
  return wp.showCmd;
}

// The bytes of the character at p, at least one (an embedded NUL counts as one).
int CharBytes(const char* p, const char* end) {
  const int n = platform::AcpCharLength(p, end);
  // A length of zero would keep the loops in WindowTextCaption from ever advancing.
  return n > 0 ? n : 1;
}

// The images all screen buttons share.
struct SharedImages {
  CImageList faces;
  CBitmap back;
  // Stands in until a background bitmap has loaded; DrawItem uses it as the minimum size of its
  // canvas, so it must not be empty.
  CSize sizeBack{1, 25};
};

SharedImages& Shared() {
  // Allocated once and kept until the process ends, so no destructor of the set runs at exit. The
  // GDI handles inside are released by FreeSharedImages when the last button gives up its share.
  static SharedImages* pImages = new SharedImages;
  return *pImages;
}

void FreeSharedImages() {
  SharedImages& s = Shared();
  if (s.faces.GetSafeHandle()) s.faces.DeleteImageList();
  if (s.back.GetSafeHandle()) s.back.DeleteObject();
}

void LoadSharedImages() {
  // Create and LoadBitmap attach a new handle and need empty objects, so the old images must go
  // first. This is also what allows a reload while buttons exist.
  FreeSharedImages();
  SharedImages& s = Shared();
  CBitmap strip;
  // The strip is cut into faces of 95 by 19 pixels, which DrawItem picks by index 0 to 3; pixels
  // in the mask colour become transparent. If the strip does not load, the list stays without a
  // handle and DrawItem leaves the face out.
  if (strip.LoadBitmap(CScreenListFlatBtn::FaceBitmapID(TIV_AFX_DATA::GetData().nSkinIndex)) &&
      s.faces.Create(kScreenButtonWidth, kScreenButtonHeight, ILC_COLOR24 | ILC_MASK, 4, 0))
    s.faces.Add(&strip, kStripMask);
  if (s.back.LoadBitmap(CChangeMainImage::GetCurrentImageID(kBackColumn))) {
    BITMAP info{};
    s.back.GetBitmap(&info);
    s.sizeBack = CSize(info.bmWidth, info.bmHeight);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout and captions

void CalcScreenListLayout(const CRect& rcClient, int nListed, SCREEN_LIST_LAYOUT* pOut) {
  if (pOut == nullptr) return;
  const int L = rcClient.left, R = rcClient.right, H = rcClient.Height();
  // Centres the small buttons to within a pixel: a height of 24 gives top 4 and bottom 19.
  const int t = H / 2 - 8;
  // The three small buttons start 17 pixels apart and end at x0 + 49, which leaves 6 pixels to the
  // right edge.
  const int x0 = R - 55;
  pOut->nX0 = x0;
  pOut->rcSetup = CRect(CPoint(x0, t), CSize(kSmallButton, kSmallButton));
  pOut->rcList = CRect(CPoint(x0 + 17, t), CSize(kSmallButton, kSmallButton));
  pOut->rcCloseAll = CRect(CPoint(x0 + 34, t), CSize(kSmallButton, kSmallButton));
  // A negative count must become zero, since assign below would convert it to a huge unsigned
  // size.
  const int n = std::max(nListed, 0);
  int d = 0;
  for (int k = 0; k < n; ++k)
    if (L + 98 + 97 * k > x0) ++d;
  pOut->nOverflow = d;
  pOut->nLimit = x0 - 17;
  pOut->rcButtons.assign(n, CRect());
  pOut->bShown.assign(n, FALSE);
  int offset = 0;
  // Walks from the oldest button to the newest, so the newest ends up furthest right, and skips
  // the d oldest. Example: client 0 to 500, height 24, five buttons. x0 is 445 and nLimit 428;
  // only k = 4 exceeds x0 (98 + 388 = 486), so d is 1. Index 4 is skipped, index 3 starts at 5,
  // index 2 at 102, index 1 at 199 and index 0 at 296, ending at 391.
  for (int i = n - 1; i >= 0; --i) {
    if (L + 5 + offset + kScreenButtonWidth > pOut->nLimit || d >= n - i) continue;
    pOut->rcButtons[i] = CRect(CPoint(L + 5 + offset, H - 20), CSize(kScreenButtonWidth, kScreenButtonHeight));
    pOut->bShown[i] = TRUE;
    // Advances only for a button that was placed, so a skipped one leaves no gap.
    offset += 97;
  }
}

// "1234567ABCDEFGHIJ" gives "ABCDEFGH". Null and texts of up to 7 bytes give an empty string.
CString WindowTextCaption(LPCSTR lpszText) {
  if (lpszText == nullptr) return CString();
  const char* begin = lpszText;
  const char* end = begin + std::strlen(begin);
  const char* p = begin;
  // A character that straddles byte 7 goes with the dropped part.
  while (p < end && p - begin < 7) p += CharBytes(p, end);
  const char* first = p;
  while (p < end) {
    const int n = CharBytes(p, end);
    // Stops before a character that would pass the eighth byte: after 7 kept single bytes a
    // two-byte character is left out whole, and the result has 7 bytes.
    if (p + n - first > 8) break;
    p += n;
  }
  return CString(first, (int)(p - first));
}

// An id without a menu record falls back to the short name. With the title option set there is no
// such fallback: a screen without a window, or with a short window text, gives an empty caption,
// which AddScreenButton may replace by the frame's title.
CString ScreenButtonCaption(CWnd* pScreen, int nScreen, CShortScreenName& names) {
  MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID((LONG)nScreen, 0);
  if (pMenu != nullptr && CMainMenuMan::GetScreenOpt(pMenu, MENU_OPT_TITLE)) {
    CString text;
    if (HasWindow(pScreen)) pScreen->GetWindowText(text);
    return WindowTextCaption(text);
  }
  return GetShortString(names.GetShortName(nScreen), 8, 0);
}

// ---------------------------------------------------------------------------------------
// A screen button

int CScreenListFlatBtn::s_nShared = 0;

BEGIN_MESSAGE_MAP(CScreenListFlatBtn, CXTButton)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CScreenListFlatBtn::OnMouseHoverMsg)
  ON_MESSAGE(WM_MOUSELEAVE, &CScreenListFlatBtn::OnMouseLeaveMsg)
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CScreenListFlatBtn::CScreenListFlatBtn() {
  // The share is taken with the object, not with its window, so the images are loaded before the
  // first drawing request can arrive.
  if (s_nShared++ == 0) LoadSharedImages();
  // Marks that this button still holds its share. OnDestroy clears it, which keeps the destructor
  // from giving the same share back twice.
  m_bCounted = 1;
}

CScreenListFlatBtn::~CScreenListFlatBtn() {
  // A button whose window never existed gives its share back here.
  if (m_bCounted && --s_nShared == 0) FreeSharedImages();
}

// Skin 1 and unknown skin numbers share the default strip.
UINT CScreenListFlatBtn::FaceBitmapID(int nSkin) {
  switch (nSkin) {
    case 0: return 969;
    case 2: return 940;
    case 3: return 937;
    default: return 938;
  }
}

void CScreenListFlatBtn::ReloadSharedImages() {
  // Without buttons nothing needs loading; the next first button loads the images for the skin
  // then in force.
  if (s_nShared > 0) LoadSharedImages();
}

BOOL CScreenListFlatBtn::Create(CWnd* pParent) {
  // BS_OWNERDRAW is what makes Windows request the drawing that ends in DrawItem. The button
  // starts empty and gets its place from LayoutButtons. All screen buttons carry the same control
  // id, so the parent cannot tell them apart by it and each handles its own clicks.
  return CButton::Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                         pParent, kScreenButtonWndID);
}

int CScreenListFlatBtn::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTButton::OnCreate(lpCreateStruct) == -1) return -1;
  m_bCreated = 1;
  return 0;
}

void CScreenListFlatBtn::OnDestroy() {
  if (m_bCounted) {
    m_bCounted = 0;
    if (--s_nShared == 0) FreeSharedImages();
  }
  CXTButton::OnDestroy();
}

void CScreenListFlatBtn::OnSize(UINT nType, int cx, int cy) {
  CXTButton::OnSize(nType, cx, cy);
  // A width of 95 puts the close strip at 80 to 95. A button narrower than the strip is close area
  // throughout.
  m_rcClose = CRect(std::max(0, cx - kScreenButtonCloseStrip), 0, cx, cy);
}

// Reports the background as erased because DrawItem covers the whole button in one copy; erasing
// first would flicker.
BOOL CScreenListFlatBtn::OnEraseBkgnd(CDC*) { return TRUE; }

void CScreenListFlatBtn::OnMouseMove(UINT nFlags, CPoint point) {
  // Tracking is requested once per visit of the pointer, not on each move; OnMouseLeaveMsg clears
  // the flag for the next visit. If the request fails the flag stays 0 and the next move tries
  // again.
  if (!m_bTracking) {
    m_bTracking = TrackMouseLeaveHover(m_hWnd) ? 1 : 0;
    m_bHover = 1;
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(nFlags, point);
}

LRESULT CScreenListFlatBtn::OnMouseHoverMsg(WPARAM, LPARAM) {
  // DrawItem chooses the hot face from this flag, so that face appears once the pointer has rested
  // on the button, not on entry.
  m_bHot = 1;
  Invalidate(FALSE);
  return 0;
}

LRESULT CScreenListFlatBtn::OnMouseLeaveMsg(WPARAM, LPARAM) {
  m_bTracking = 0;
  m_bHover = 0;
  m_bHot = 0;
  Invalidate(FALSE);
  return 0;
}

void CScreenListFlatBtn::OnLButtonUp(UINT nFlags, CPoint point) {
  CButton::OnLButtonUp(nFlags, point);
  CRect rc;
  GetClientRect(rc);
  // A pressed button holds the mouse capture, so the release can arrive from outside; dragging off
  // the button cancels the click.
  if (!rc.PtInRect(point)) return;
  if (m_rcClose.PtInRect(point)) {
    // Posted, not sent, so this handler returns before the close runs; closing the screen can
    // delete this very button.
    PostMessage(WM_COMMAND, kScreenButtonCloseCmd, 0);
    return;
  }
  ClickAction();
}

// In frame mode a click toggles the screen's frame between minimised and restored. In dock mode it
// toggles the mini-frame of a floating screen that is already active, and for other screens asks
// the main window to activate them.
void CScreenListFlatBtn::ClickAction() {
  CScreenBase* pScreen = AsScreen(m_pScreen);
  CWnd* pMain = MainWindow();
  if (pScreen == nullptr || pMain == nullptr) return;
  if (IsFrameMode()) {
    CWnd* pFrame = FrameOf(pScreen);
    if (pFrame == nullptr) return;
    if (pFrame->IsIconic()) {
      if (auto* pFrameWnd = DYNAMIC_DOWNCAST(CFrameWnd, pFrame)) pFrameWnd->ActivateFrame(SW_RESTORE);
      else pFrame->ShowWindow(SW_RESTORE);
    } else {
      pFrame->ShowWindow(SW_MINIMIZE);
    }
    return;
  }
  auto* pStation = reinterpret_cast<CDockStation*>(pMain->SendMessage(WM_TIV_GET_DOCK_STATION, 0, 0));
  CDockTab* pTab = pScreen->GetDockTab();
  // All four conditions are needed for the toggle. A floating screen that is not the active one
  // goes on to the activation request, so its first click activates it and a later one hides it.
  if (pScreen->IsFloating() && pStation != nullptr && pStation->GetActiveScreenBase() == pScreen && pTab != nullptr) {
    CWnd* pMini = pTab->GetFloatingMiniFrame();
    if (HasWindow(pMini) && pMini->IsWindowVisible()) pMini->ShowWindow(SW_HIDE);
    else pTab->SendMessage(WM_TIV_SHOW_FLOATING_TAB, (WPARAM)pTab, 0);
    return;
  }
  // Both structures live on this stack frame and the request points to the detail, so the message
  // has to be sent; a posted one would arrive after they are gone.
  ACTIVATE_SCREEN_INFO detail{pScreen, -1, 1};
  MAINFRAME_REQUEST request{TIV_REQUEST_ACTIVATE_SCREEN, m_hWnd, &detail};
  pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CScreenListFlatBtn::OnRButtonDown(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
  CMenu menu;
  if (menu.LoadMenu(kMenuResource)) {
    CRect rc;
    GetWindowRect(rc);
    const BOOL bFrame = IsFrameMode();
    // Dock mode asks for a pop-up the menu does not hold: nothing shows there.
    CMenu* pSub = menu.GetSubMenu(bFrame ? kFrameMenuPopup : kDockMenuPopup);
    // The button is the menu's owner, so the choice comes back to its own OnCommand. The menu
    // opens a third of the width in from the right edge, which is 31 pixels for a width of 95.
    if (pSub != nullptr)
      pSub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rc.right - rc.Width() / 3, rc.top - (bFrame ? 90 : 45),
                           this);
  }
  Invalidate(FALSE);
  UpdateWindow();
}

// Takes the posted close as well as the menu choices. The known commands count as handled even
// when the screen is gone, so they do not travel on to the base class.
BOOL CScreenListFlatBtn::OnCommand(WPARAM wParam, LPARAM lParam) {
  CScreenBase* pScreen = AsScreen(m_pScreen);
  switch (LOWORD(wParam)) {
    case kScreenButtonCloseCmd:
      // The close may delete this button before it returns, so no member may be touched after it.
      if (pScreen != nullptr) pScreen->DestroyDockTabScreen();
      return TRUE;
    case kScreenButtonRestoreCmd:
      if (pScreen == nullptr) return TRUE;
      if (IsFrameMode()) {
        // FrameOf may give null here; SetShowCommand then does nothing.
        SetShowCommand(FrameOf(pScreen), SW_RESTORE);
      } else if (pScreen->IsFloating() && pScreen->GetDockTab() != nullptr) {
        CDockTab* pTab = pScreen->GetDockTab();
        pTab->SendMessage(WM_TIV_SHOW_FLOATING_TAB, (WPARAM)pTab, 0);
      }
      return TRUE;
    case kScreenButtonMinimizeCmd:
      if (pScreen != nullptr && IsFrameMode()) SetShowCommand(FrameOf(pScreen), SW_SHOWMINIMIZED);
      return TRUE;
    case kScreenButtonCloseAllCmd:
      // The button closes nothing itself here; it hands the command over to the main window.
      if (CWnd* pMain = MainWindow()) pMain->PostMessage(WM_COMMAND, kScreenListPlacementCmd, 0);
      return TRUE;
    default:
      return CXTButton::OnCommand(wParam, lParam);
  }
}

// Composes background, face and caption in a memory bitmap and copies the result to the screen
// once.
void CScreenListFlatBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc = lpDIS->rcItem;
  const SharedImages& s = Shared();
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap canvas;
  // Made compatible with pDC, not with mem: a new memory DC holds a monochrome bitmap, and a
  // canvas compatible with it would lose the colours.
  canvas.CreateCompatibleBitmap(pDC, std::max<int>(rc.Width(), s.sizeBack.cx), std::max<int>(rc.Height(), s.sizeBack.cy));
  CBitmap* pOldCanvas = mem.SelectObject(&canvas);

  const UINT state = lpDIS->itemState;
  // Disabled wins over pressed and pressed over hot, so a disabled button under the pointer still
  // shows face 3.
  const int nImage = (state & ODS_DISABLED) ? 3 : (state & ODS_SELECTED) ? 2 : m_bHot ? 1 : 0;
  if (s.back.GetSafeHandle()) {
    CDC src;
    src.CreateCompatibleDC(pDC);
    CBitmap* pOld = src.SelectObject(const_cast<CBitmap*>(&s.back));
    // Stretches across only. The source height equals the button's, so a height of 19 copies rows
    // 3 to 21 of the background unscaled.
    mem.StretchBlt(0, 0, rc.Width(), rc.Height(), &src, 0, 3, s.sizeBack.cx, rc.Height(), SRCCOPY);
    src.SelectObject(pOld);
  } else {
    mem.FillSolidRect(0, 0, rc.Width(), rc.Height(), kSmallButtonBack);
  }
  if (s.faces.GetSafeHandle())
    const_cast<CImageList&>(s.faces).Draw(&mem, nImage, CPoint(0, 0), ILD_TRANSPARENT);

  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CFont* pOldFont = mem.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
    const int nSkin = TIV_AFX_DATA::GetData().nSkinIndex;
    mem.SetTextColor(nSkin == 2 ? RGB(0, 0, 0) : RGB(202, 208, 219));
    mem.SetBkMode(TRANSPARENT);
    const CSize ext = mem.GetTextExtent(caption);
    // Centres the text vertically, one pixel low: height 19 with text 13 high gives 9 - 6 + 1 = 4.
    // A pressed button shifts it one pixel right and down.
    int x = 5, y = rc.Height() / 2 - ext.cy / 2 + 1;
    if (state & ODS_SELECTED) {
      ++x;
      ++y;
    }
    if (state & ODS_DISABLED) mem.DrawState(CPoint(x, y), ext, caption, DSS_DISABLED | DST_PREFIXTEXT, TRUE, 0, (HBRUSH) nullptr);
    else mem.TextOut(x, y, caption);
    mem.SelectObject(pOldFont);
  }
  // Must run while the canvas is still selected, because its pixels are reached through mem.
  pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The canvas is destroyed before mem, in reverse order of declaration, and GDI does not delete a
  // bitmap that is still selected.
  mem.SelectObject(pOldCanvas);
  m_rcClose = CRect(std::max<int>(rc.left, rc.right - kScreenButtonCloseStrip), rc.top, rc.right, rc.bottom);
}

// ---------------------------------------------------------------------------------------
// The window

CScreenListToolBarWnd::CScreenListToolBarWnd() : m_pNames(new CShortScreenName) {}

// After a normal window destruction OnDestroy has already emptied m_buttons, so the loop then
// finds nothing to free. The name table lives as long as the object.
CScreenListToolBarWnd::~CScreenListToolBarWnd() {
  for (CScreenListFlatBtn* p : m_buttons) delete p;
  delete m_pNames;
}

BOOL CScreenListToolBarWnd::Create(CWnd* pParent, const CRect& rect) {
  if (!RegisterPlainWndClass(kWndClass, LTGRAY_BRUSH)) return FALSE;
  // Has to precede CreateEx, since WM_CREATE is handled inside that call and OnCreate passes
  // m_sizeBack.cy to the small buttons.
  LoadBackground();
  return CreateEx(WS_EX_TOOLWINDOW, kWndClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.Width(), rect.Height(), pParent ? pParent->GetSafeHwnd() : nullptr,
                  (HMENU)(UINT_PTR)kScreenListWndID);
}

LRESULT CScreenListToolBarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
      return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
      // Runs before the base class sees the message, while the child buttons still have their
      // windows.
      OnDestroy();
      break;
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      RecalcButtons();
      return r;
    }
    case WM_ERASEBKGND:
      // Leaves the background alone because OnPaint stretches the bitmap over the whole client
      // area.
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_TIV_SKIN_CHANGED:
      OnSkinChanged();
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

int CScreenListToolBarWnd::OnCreate(LPCREATESTRUCT) {
  const DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  const UINT nBack = CChangeMainImage::GetCurrentImageID(kBackColumn);
  struct {
    CXTRollOverMainButton& button;
    UINT nID, nStrip;
  } const small[] = {{m_btnSetup, kScreenListSetupCmd, 623},
                     {m_btnList, kScreenListPopupCmd, 747},
                     {m_btnCloseAll, kScreenListCloseAllCmd, 749}};
  for (const auto& b : small) {
    b.button.Create("", kStyle, CRect(0, 0, kSmallButton, kSmallButton), this, b.nID);
    b.button.SetBitmaps(b.nStrip, kSmallButton, kSmallButton, kStripMask, 4, 1);
    b.button.SetBkColor(kSmallButtonBack);
    b.button.SetBackground(nBack, 1, m_sizeBack.cy);
  }
  m_tips.Create(this, 0);
  m_tips.Activate(TRUE);
  CString tips;
  tips.LoadString(kScreenListTipsString);
  // A tool is registered by its window, so the three buttons must have been created before this
  // point.
  m_tips.AddTool(&m_btnList, ConvertStringTable(tips, 0));
  m_tips.AddTool(&m_btnCloseAll, ConvertStringTable(tips, 2));
  m_tips.AddTool(&m_btnSetup, ConvertStringTable(tips, 3));
  LoadBackground();
  // The filter must be read before RecalcButtons, which decides by it what is listed.
  m_bFloatingOnly = ReadScreenListFloating();
  m_pNames->InitData();
  RecalcButtons();
  return 0;
}

CString CScreenListToolBarWnd::GetTipText(CWnd* pButton) {
  CString text;
  if (m_tips.GetSafeHwnd() && pButton != nullptr) m_tips.GetText(text, pButton);
  return text;
}

// If the new bitmap does not load, m_sizeBack keeps its last value and OnPaint draws nothing.
void CScreenListToolBarWnd::LoadBackground() {
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
  if (m_bmpBack.LoadBitmap(CChangeMainImage::GetCurrentImageID(kBackColumn))) {
    BITMAP info{};
    m_bmpBack.GetBitmap(&info);
    m_sizeBack = CSize(info.bmWidth, info.bmHeight);
  }
}

void CScreenListToolBarWnd::OnPaint() {
  // Constructed ahead of the early return below because it validates the update region; without
  // that Windows would send WM_PAINT again and again.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(rc);
  if (!m_bmpBack.GetSafeHandle()) return;
  CDC src;
  src.CreateCompatibleDC(&dc);
  CBitmap* pOld = src.SelectObject(&m_bmpBack);
  dc.StretchBlt(0, 0, rc.Width(), rc.Height(), &src, 0, 0, m_sizeBack.cx, m_sizeBack.cy, SRCCOPY);
  src.SelectObject(pOld);
}

void CScreenListToolBarWnd::OnSkinChanged() {
  LoadBackground();
  const UINT nBack = CChangeMainImage::GetCurrentImageID(kBackColumn);
  for (CXTRollOverMainButton* p : {&m_btnSetup, &m_btnList, &m_btnCloseAll}) p->SetBackground(nBack, 1, 25);
  // One call serves all buttons, since the images are shared; after it they only need repainting.
  CScreenListFlatBtn::ReloadSharedImages();
  for (CScreenListFlatBtn* p : m_buttons)
    if (p->GetSafeHwnd()) p->Invalidate(FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CScreenListToolBarWnd::OnDestroy() {
  std::vector<CScreenListFlatBtn*> buttons;
  // Emptied before any screen is destroyed. A screen that reports its end meanwhile reaches
  // RemoveScreenButton, which finds no buttons and returns, so the loop's pointers stay valid and
  // no button is deleted twice.
  buttons.swap(m_buttons);
  m_listed.clear();
  for (CScreenListFlatBtn* p : buttons) {
    // The screens go down with this window, unlike in RemoveAllButtons, which leaves them open.
    if (HasWindow(p->GetScreen())) p->GetScreen()->DestroyWindow();
    if (p->GetSafeHwnd()) p->DestroyWindow();
    delete p;
  }
  if (m_pPopup != nullptr && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
  m_pPopup = nullptr;
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
}

BOOL CScreenListToolBarWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE && m_tips.GetSafeHwnd()) m_tips.RelayEvent(pMsg);
  if (pMsg->message == WM_RBUTTONDOWN) {
    // The message carries the pointer in screen coordinates, the same system GetWindowRect uses.
    CPoint pt(pMsg->pt);
    auto over = [&](CWnd* pWnd) {
      // A hidden button keeps its last rectangle, so without the visibility test it would still
      // catch clicks at its old place.
      if (!HasWindow(pWnd) || !pWnd->IsWindowVisible()) return false;
      CRect rc;
      pWnd->GetWindowRect(rc);
      return rc.PtInRect(pt) != FALSE;
    };
    bool bOverButton = over(&m_btnCloseAll) || over(&m_btnSetup);
    for (CScreenListFlatBtn* p : m_listed) bOverButton = bOverButton || over(p);
    if (!bOverButton) {
      if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_RBUTTONDOWN, pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// Compares pointer values and never reads through pScreen, so it may be asked about a screen that
// no longer exists.
CScreenListFlatBtn* CScreenListToolBarWnd::FindButton(CWnd* pScreen) const {
  for (CScreenListFlatBtn* p : m_buttons)
    if (p->GetScreen() == pScreen) return p;
  return nullptr;
}

// Gives null also for a screen whose button exists but is filtered out.
CScreenListFlatBtn* CScreenListToolBarWnd::FindListedButton(CWnd* pScreen) const {
  for (CScreenListFlatBtn* p : m_listed)
    if (p->GetScreen() == pScreen) return p;
  return nullptr;
}

CString CScreenListToolBarWnd::CaptionOf(CScreenListFlatBtn* pButton, int nScreen) {
  return ScreenButtonCaption(pButton->GetScreen(), nScreen, *m_pNames);
}

int CScreenListToolBarWnd::AddScreenButton(CWnd* pScreen, int nScreen, int bFrameCaption) {
  // One button per screen: a second call for the same screen changes nothing and answers 0.
  if (!HasWindow(pScreen) || FindButton(pScreen) != nullptr) return 0;
  CString caption = ScreenButtonCaption(pScreen, nScreen, *m_pNames);
  if (caption.IsEmpty() && bFrameCaption == 1) {
    if (CWnd* pFrame = pScreen->GetParentFrame()) {
      char buffer[kTitleBuffer] = {};
      // The frame writes into this local buffer, so the message must be sent and finished before
      // the text is read.
      pFrame->SendMessage(WM_TIV_GET_SCREEN_TITLE, reinterpret_cast<WPARAM>(buffer), 0);
      // The frame fills 80 bytes and need not end them with a zero.
      caption = CString(buffer, (int)strnlen(buffer, sizeof(buffer)));
    }
  }
  auto* pButton = new CScreenListFlatBtn;
  if (!pButton->Create(this)) {
    delete pButton;
    return 0;
  }
  pButton->SetScreen(pScreen);
  pButton->SetWindowText(caption);
  // Inserting at the front keeps index 0 the newest, the order that CalcScreenListLayout relies
  // on.
  m_buttons.insert(m_buttons.begin(), pButton);
  // With automatic layout off the button exists but is missing from m_listed until RecalcButtons
  // runs next.
  if (m_bAutoLayout) RecalcButtons();
  return 1;
}

// A screen pointer from a message is compared with the buttons' before it is read.
int CScreenListToolBarWnd::RemoveScreenButton(CWnd* pScreen) {
  if (pScreen == nullptr || m_buttons.empty()) return 0;
  auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [&](CScreenListFlatBtn* p) { return p->GetScreen() == pScreen; });
  int nResult = 0;
  // The button is removed only while the screen still has its window, so the call must come before
  // that window is gone; otherwise the answer is 0.
  if (it != m_buttons.end() && HasWindow(pScreen)) {
    CScreenListFlatBtn* p = *it;
    m_buttons.erase(it);
    // Both vectors hold the same pointers, so the button has to leave m_listed too before it is
    // deleted.
    m_listed.erase(std::remove(m_listed.begin(), m_listed.end(), p), m_listed.end());
    if (p->GetSafeHwnd()) p->DestroyWindow();
    delete p;
    nResult = 1;
  }
  RecalcButtons();
  return nResult;
}

void CScreenListToolBarWnd::RemoveAllButtons() {
  std::vector<CScreenListFlatBtn*> buttons;
  buttons.swap(m_buttons);
  m_listed.clear();
  for (CScreenListFlatBtn* p : buttons) {
    if (p->GetSafeHwnd()) p->DestroyWindow();
    delete p;
  }
  RecalcButtons();
}

void CScreenListToolBarWnd::CloseScreen(CWnd* pScreen) {
  if (pScreen == nullptr || m_buttons.empty()) return;
  // The search comes first so that the pointer is read only when a button knows it. The button
  // itself is not deleted here; it goes when the screen reports its end.
  if (FindButton(pScreen) != nullptr)
    if (CScreenBase* p = AsScreen(pScreen)) p->DestroyDockTabScreen();
  RecalcButtons();
}

void CScreenListToolBarWnd::UpdateScreenTitle(CWnd* pScreen) {
  CScreenListFlatBtn* pButton = pScreen != nullptr ? FindButton(pScreen) : nullptr;
  if (pButton == nullptr || !HasWindow(pScreen)) return;
  auto* pBase = AsScreen(pScreen);
  pButton->SetWindowText(CaptionOf(pButton, pBase ? (int)pBase->GetScreenTR() : 0));
  pButton->Invalidate(FALSE);
}

void CScreenListToolBarWnd::RefreshShortNames() {
  // The table must be reset before the loop, because the captions are looked up in it again.
  m_pNames->ResetNameTable();
  for (CScreenListFlatBtn* p : m_buttons) {
    auto* pBase = AsScreen(p->GetScreen());
    p->SetWindowText(CaptionOf(p, pBase ? (int)pBase->GetScreenTR() : 0));
    p->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  LayoutButtons();
}

// Switching off leaves the buttons where they are. Switching on rebuilds the list, which picks up
// buttons added in between.
void CScreenListToolBarWnd::SetShowButtons(int bShow) {
  m_bAutoLayout = bShow;
  if (bShow) RecalcButtons();
}

// m_bListAll overrides the floating filter. With the filter in force, a button whose screen is
// gone or not a CScreenBase is left out.
BOOL CScreenListToolBarWnd::IsButtonListed(CScreenListFlatBtn* pButton) const {
  if (m_bListAll) return TRUE;
  if (!m_bFloatingOnly) return TRUE;
  CScreenBase* pScreen = AsScreen(pButton->GetScreen());
  return pScreen != nullptr && pScreen->IsFloating();
}

void CScreenListToolBarWnd::RecalcButtons() {
  m_listed.clear();
  for (CScreenListFlatBtn* p : m_buttons) {
    // Unlisted buttons must be hidden here, since LayoutButtons visits only m_listed.
    if (IsButtonListed(p)) m_listed.push_back(p);
    else if (p->GetSafeHwnd()) p->ShowWindow(SW_HIDE);
  }
  LayoutButtons();
}

void CScreenListToolBarWnd::LayoutButtons() {
  // Callers may come before the window exists; the list is then kept and placed at the first
  // WM_SIZE.
  if (GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(rc);
  SCREEN_LIST_LAYOUT layout;
  CalcScreenListLayout(rc, (int)m_listed.size(), &layout);
  auto place = [](CWnd& wnd, const CRect& r) {
    if (wnd.GetSafeHwnd()) wnd.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(m_btnSetup, layout.rcSetup);
  place(m_btnList, layout.rcList);
  place(m_btnCloseAll, layout.rcCloseAll);
  for (size_t i = 0; i < m_listed.size(); ++i) {
    CScreenListFlatBtn* p = m_listed[i];
    if (!p->GetSafeHwnd()) continue;
    if (layout.bShown[i]) {
      const CRect& r = layout.rcButtons[i];
      p->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
      // A button without room stays in m_listed, so the pop-up still offers its screen and a wider
      // window shows it again.
      p->ShowWindow(SW_HIDE);
    }
  }
}

INT_PTR CScreenListToolBarWnd::RunSetupDialog() {
  CScreenListTBSetupDlg dlg(this);
  return dlg.DoModal();
}

BOOL CScreenListToolBarWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A button click arrives with notification code 0; other notifications belong to the base class.
  if (HIWORD(wParam) != 0) return CWnd::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kScreenListSetupCmd:
      RunSetupDialog();
      // Read again whatever the dialog answered: after a cancel this simply yields the stored
      // value.
      m_bFloatingOnly = ReadScreenListFloating();
      RecalcButtons();
      return TRUE;
    case kScreenListHiddenCmd:
      TogglePopup(FALSE);
      return TRUE;
    case kScreenListMinRestoreCmd:
      MinimizeOrRestoreAll();
      return TRUE;
    case kScreenListCloseAllCmd:
      CloseAllScreens();
      return TRUE;
    case kScreenListPopupCmd:
      TogglePopup(TRUE);
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

void CScreenListToolBarWnd::TogglePopup(BOOL bListed) {
  if (m_pPopup != nullptr) {
    // The pop-up frees itself when its window goes, so it must not be deleted here as well.
    if (::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
    m_pPopup = nullptr;
    return;
  }
  m_scratch.RemoveAll();
  int nFirstHidden = -1;
  if (bListed) {
    for (CScreenListFlatBtn* p : m_buttons) {
      if (!IsButtonListed(p)) continue;
      // The size before the add is the row this screen will get. With five listed buttons of which
      // only the oldest is hidden, the result is 4 and the grid jumps to that row.
      if (nFirstHidden < 0 && !p->IsWindowVisible()) nFirstHidden = (int)m_scratch.GetSize();
      m_scratch.Add(p->GetScreen());
    }
  } else {
    // The filtered-out screens are collected oldest first, the reverse of the listed ones.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it)
      if (!IsButtonListed(*it)) m_scratch.Add((*it)->GetScreen());
  }
  CRect rcButton;
  m_btnCloseAll.GetWindowRect(rcButton);
  auto* pPopup = new CScreenListWnd(&m_pPopup, this);
  // A box 180 wide and 200 high whose bottom edge rests on the top of the close-all button, in
  // screen coordinates.
  const CRect rc(rcButton.right - 190, rcButton.top - 200, rcButton.right - 10, rcButton.top);
  if (!pPopup->Create(this, rc)) {
    delete pPopup;
    return;
  }
  m_pPopup = pPopup;
  pPopup->Fill(m_scratch);
  if (bListed && nFirstHidden != -1) pPopup->Grid().GotoRow(nFirstHidden);
}

// Decides for all listed screens together: with one of three minimised, all three are restored,
// and the next call minimises all three. Both passes are needed, as the choice depends on every
// screen before the first one changes.
void CScreenListToolBarWnd::MinimizeOrRestoreAll() {
  BOOL bAnyMinimized = FALSE;
  for (CScreenListFlatBtn* p : m_listed) {
    const UINT nShow = ShowCommandOf(p->GetScreen());
    if (HasWindow(p->GetScreen()) && (nShow == SW_MINIMIZE || nShow == SW_SHOWMINIMIZED)) bAnyMinimized = TRUE;
  }
  for (auto it = m_listed.rbegin(); it != m_listed.rend(); ++it)
    SetShowCommand((*it)->GetScreen(), bAnyMinimized ? SW_SHOWNORMAL : SW_SHOWMINIMIZED);
}

void CScreenListToolBarWnd::RestoreScreenPlacement() {
  for (auto it = m_listed.rbegin(); it != m_listed.rend(); ++it) SetShowCommand((*it)->GetScreen(), SW_SHOWNORMAL);
}

int CScreenListToolBarWnd::CloseAllScreens() {
  CWnd* pMain = MainWindow();
  // The main window can refuse by answering 0; nothing has been touched by then.
  if (pMain == nullptr || pMain->SendMessage(WM_TIV_CLOSE_ALL_SCREENS, 0, 0) == 0) return 0;
  for (CScreenListFlatBtn* p : m_buttons) SetShowCommand(p->GetScreen(), SW_HIDE);
  while (!m_buttons.empty()) {
    CScreenListFlatBtn* p = m_buttons.front();
    CWnd* pScreen = p->GetScreen();
    // A screen that goes removes its own button (4187 through the main window).
    if (HasWindow(pScreen)) pScreen->DestroyWindow();
    // If the screen has removed its own button, p is already deleted, so it is only compared,
    // never read. If it has not, the button is taken out here, which guarantees that the loop
    // ends.
    if (!m_buttons.empty() && m_buttons.front() == p) {
      m_buttons.erase(m_buttons.begin());
      m_listed.erase(std::remove(m_listed.begin(), m_listed.end(), p), m_listed.end());
      if (p->GetSafeHwnd()) p->DestroyWindow();
      delete p;
    }
  }
  RecalcButtons();
  return 1;
}

// ---------------------------------------------------------------------------------------
// The bar

IMPLEMENT_DYNCREATE(CSCreenListToolBar, CHostedWindowBar)

BEGIN_MESSAGE_MAP(CSCreenListToolBar, CHostedWindowBar)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSCreenListToolBar::CSCreenListToolBar() : CHostedWindowBar(kScreenListWndID) {}
CSCreenListToolBar::~CSCreenListToolBar() = default;

// The cast relies on CreateScreenListWnd being the place that hosts the window, always of this
// class. The result is null until then, so the forwarding methods test it.
CScreenListToolBarWnd* CSCreenListToolBar::GetScreenListWnd() const {
  return static_cast<CScreenListToolBarWnd*>(HostedWindow());
}

void CSCreenListToolBar::CreateScreenListWnd(CWnd* pParent, int left, int top, int right, int bottom) {
  (void)top;
  // A second call is ignored once a control is hosted, so the bar never holds two list windows.
  if (pParent == nullptr || HostControl() != nullptr) return;
  auto* pWnd = new CScreenListToolBarWnd;
  // The window starts at bottom, and top is not used: left 0, right 800, bottom 50 give a window
  // from 0, 50 to 790, 74.
  if (!pWnd->Create(pParent, CRect(left, bottom, right - 10, bottom + kScreenListWndHeight))) {
    delete pWnd;
    return;
  }
  HostWindow(pWnd, right - 10 - left, kScreenListWndHeight);
}

void CSCreenListToolBar::MoveScreenListWnd(int left, int top, int right, int bottom) {
  (void)left;
  (void)bottom;
  MoveHostedWindow(top, right - 10, kScreenListWndHeight);
}

// The list fits the application's main window while it has one.
CWnd* CSCreenListToolBar::FitFrame() { return MainWindow(); }

void CSCreenListToolBar::FitHostedWindow(const CRect& rc) { MoveScreenListWnd(rc.left, rc.top, rc.right, rc.bottom); }

void CSCreenListToolBar::NotifySkinChanged() {
  // Sent, so the new images are in place and drawn when the call returns.
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
}

// A screen offered before the window exists is not remembered; the answer 0 tells the caller that
// it has to be added again later.
int CSCreenListToolBar::AddScreenButton(CWnd* pScreen, int nScreen, int bFrameCaption) {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  return p != nullptr ? p->AddScreenButton(pScreen, nScreen, bFrameCaption) : 0;
}

int CSCreenListToolBar::RemoveScreenButton(CWnd* pScreen) {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  return p != nullptr ? p->RemoveScreenButton(pScreen) : 0;
}

void CSCreenListToolBar::RemoveAllButtons() {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->RemoveAllButtons();
}

void CSCreenListToolBar::CloseScreen(CWnd* pScreen, LPCSTR) {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->CloseScreen(pScreen);
}

void CSCreenListToolBar::UpdateScreenTitle(CWnd* pScreen, int) {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->UpdateScreenTitle(pScreen);
}

void CSCreenListToolBar::CloseAllScreens() {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->CloseAllScreens();
}

void CSCreenListToolBar::SetShowButtons(int bShow) {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->SetShowButtons(bShow);
}

// Before its window exists the bar shows its buttons as the window will start.
int CSCreenListToolBar::IsShowButtons() const {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  return p != nullptr ? p->IsShowButtons() : 1;
}

void CSCreenListToolBar::RefreshShortNames() {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  if (p == nullptr) return;
  p->RefreshShortNames();
  // The bar's own layout follows after the captions have changed.
  RecalcLayout();
}

void CSCreenListToolBar::CancelMode() {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->SendMessage(WM_CANCELMODE, 0, 0);
}

// Only stores the value; RecalcButtons has to be called for the listing to change.
void CSCreenListToolBar::SetDisplayValue(int nValue) {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->SetDisplayValue(nValue);
}

int CSCreenListToolBar::GetDisplayValue() const {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  return p != nullptr ? p->GetDisplayValue() : 0;
}

void CSCreenListToolBar::RecalcButtons() {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->RecalcButtons();
}

void CSCreenListToolBar::RestoreScreenPlacement() {
  if (CScreenListToolBarWnd* p = GetScreenListWnd()) p->RestoreScreenPlacement();
}

int CSCreenListToolBar::GetButtonCount() const {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  return p != nullptr ? p->GetButtonCount() : 0;
}

CWnd* CSCreenListToolBar::GetButtonScreen(int nIndex) const {
  CScreenListToolBarWnd* p = GetScreenListWnd();
  // The range test is needed because GetButton indexes the vector unchecked. Index 0 is the newest
  // screen, and filtered-out ones count too.
  return p != nullptr && nIndex >= 0 && nIndex < p->GetButtonCount() ? p->GetButton(nIndex)->GetScreen() : nullptr;
}

void CSCreenListToolBar::OnDestroy() {
  // The hosted window goes first, while the bar still has its own window.
  DestroyHostedWindow();
  CXTPToolBar::OnDestroy();
}

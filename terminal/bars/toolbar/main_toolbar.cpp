/*
 * Builds and runs a one-row or two-row trading toolbar: fixed controls on the left, screen buttons
 * from a saved list in the middle, optional buttons and group tabs on the right. A block of ints
 * sets rows and optional buttons; a pure function turns it into rectangles, and Layout applies
 * them to the child windows. List edits load the record, change it, save it and release it, and
 * then the buttons are rebuilt from what was saved. The bar owns the window and must give it the
 * block before creating it. Commands for the rest of the program are posted to the main window.
 */
#include "bars/toolbar/main_toolbar.h"

#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "basekit/wndclass.h"
#include "bars/settings/screen_colors.h"
#include "bars/settings/setting_files.h"
#include "bars/toolbar/screen_search_dialogs.h"
#include "bars/toolbar/toolbar_lists.h"
#include "bars/toolbar/workgroup_combo.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"
#include "navigator/screencombo.h"
#include "navigator/shortnames.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kToolbarClass[] = "MainToolbar";
constexpr char kWorkGroupClass[] = "WorkGroupComboWnd";
constexpr COLORREF kStripMask = RGB(51, 255, 0);
constexpr UINT kTipsString = 63004;
constexpr UINT kDropCursor = 925;
constexpr UINT kNoDropCursor = 926;
constexpr int kTabTipLimit = 1023;

// Theme bitmap index of each background column.
constexpr int kThemeIndex[3] = {1, 4, 2};
// Heights are looked up by column, not by theme index. ApplySkin uses column 0 for one row and
// column 1 for two rows.
constexpr int kColumnHeights[3] = {30, 37, 25};

// One optional button: the command it sends, the bitmap strip it draws from, and the field of the
// tips string that holds its tool tip.
struct OptionalSpec {
  UINT nCommand;
  UINT nStrip;
  int nTip;
};
// The position in this table is the button number stored in the layout block and the index into
// m_optional. Reordering entries would change the meaning of saved blocks, and ToggleColorPopup
// relies on command 7200 being at index 2.
constexpr OptionalSpec kOptional[kOptionalButtons] = {
    {32983, 745, 5}, {32985, 744, 6}, {7200, 927, 9}, {7202, 1021, 11}, {7203, 1022, 12}, {32987, 869, 7},
};

// Controls that were not created are skipped, so Layout can run even when a child window is
// missing.
void Place(CWnd& wnd, const CRect& rc, BOOL bShow) {
  if (!wnd.GetSafeHwnd()) return;
  wnd.MoveWindow(rc, TRUE);
  wnd.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CString ShortNameOf(int nScreen) {
  CShortScreenName names;
  names.InitData();
  return names.GetShortName(nScreen);
}

// Returns null unless the main window still has a live handle, so callers can test the result
// before posting to it during start-up or shutdown.
CWnd* MainWindow() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
}

// The current list of the record: by name, case ignored; else the last; null for none.
TOOLBAR_LIST* CurrentList(TOOLBAR_INFO& info, BOOL bLastWhenNone) {
  for (INT_PTR i = 0; i < info.arLists.GetSize(); ++i)
    if (info.arLists[i]->strListName.CompareNoCase(info.strCurrentList) == 0) return info.arLists[i];
  // BuildButtons allows this fallback so that something is shown. The editing methods pass FALSE,
  // so an edit never lands in a list the record does not name as current.
  if (bLastWhenNone && info.arLists.GetSize() > 0) return info.arLists[info.arLists.GetSize() - 1];
  return nullptr;
}

// Pairs with LoadToolbarInfo on every path that loads a record. List pointers taken from
// CurrentList point into the record and must not be used after this.
void ReleaseInfo(TOOLBAR_INFO& info) {
  DeleteToolbarLists(&info);
  FreeToolbarListInfo(&info);
}

// Writes the lists; the files of this save not written (strUnsaved and the lists' own)
// are told to the trader in one box.
void SaveToolbarTold(TOOLBAR_INFO& info, CString strUnsaved = CString()) {
  CString failed;
  // The file names that failed are added to those the caller already collected, so a rename that
  // also fails to save the short names still gives a single message.
  if (!SaveToolbarInfo(&info, &failed)) strUnsaved += failed + "\n";
  TellSettingsNotSaved(AfxGetMainWnd(), strUnsaved);
}

}  // namespace

// ---- Backgrounds --------------------------------------------------------------------------

UINT CChangeMainImage::GetImageID(int nColumn, int nTheme) {
  // A column outside 0 to 2 gives 0 instead of reading past kThemeIndex. A theme outside 1 to 3
  // falls back to theme 0, so column 1 with theme 7 asks for index 4, theme 0.
  if (nColumn < 0 || nColumn > 2) return 0;
  return CLeadingTheme::GetBitmapID(kThemeIndex[nColumn], nTheme >= 1 && nTheme <= 3 ? nTheme : 0);
}

int CChangeMainImage::GetImageHeight(int nColumn) { return nColumn >= 0 && nColumn <= 2 ? kColumnHeights[nColumn] : 0; }

UINT CChangeMainImage::GetCurrentImageID(int nColumn) {
  return GetImageID(nColumn, TIV_AFX_DATA::GetData().nSkinIndex);
}

// ---- Layout -------------------------------------------------------------------------------

void DefaultLayoutBlock(int* pBlock) {
  // Slot 1 is the two-row flag, slot 2 the number of optional entries, slots 3 to 8 the button
  // numbers in display order, and slots 9 to 14 their shown flags. The zero fill therefore means
  // one row; the loop then lists all six buttons in table order, all shown.
  std::memset(pBlock, 0, sizeof(int) * kLayoutBlockInts);
  pBlock[2] = kOptionalButtons;
  for (int k = 0; k < kOptionalButtons; ++k) {
    pBlock[3 + k] = k;
    pBlock[9 + k] = 1;
  }
}

// Works on numbers alone and touches no window. The left block has fixed positions, the right
// block is measured back from cx, and the screen buttons get what lies between nLeft and nX0.
// Parts of the right block that would start left of 225 are marked hidden instead of overlapping
// the left block.
void CalcMainToolbarLayout(const int* pBlock, BOOL bCollapsed, int cx, int cy, int nButtons, MAIN_TB_LAYOUT* pOut) {
  MAIN_TB_LAYOUT& o = *pOut;
  o = MAIN_TB_LAYOUT();
  const BOOL bTwo = pBlock[1] != 0;
  const int m = bTwo ? 8 : 3;
  const int L = 225;
  o.nLeft = L;
  o.rcCombo = CRect(CPoint(5, m + 2), CSize(84, 20));
  o.rcSearch = CRect(CPoint(91, m + 2), CSize(21, 20));
  o.rcWorkGroup = CRect(CPoint(116, m + 2), CSize(84, 20));
  o.rcSep1 = CRect(CPoint(203, 0), CSize(2, cy));
  o.rcPutCurrent = CRect(CPoint(207, m + 2), CSize(18, 20));
  // The count comes from the stored block, so it is clamped to the table size; otherwise the loops
  // below would read past the slots for numbers and flags.
  const int nCount = pBlock[2] < 0 ? 0 : (pBlock[2] > kOptionalButtons ? kOptionalButtons : pBlock[2]);
  int x;
  if (bCollapsed) {
    // The collapsed right block needs a fixed 88 pixels. With cx = 1000, nX0 is 912, x becomes 939
    // and the tabs start at 945.
    o.nX0 = cx - 88;
    o.rcOverflow = CRect(CPoint(o.nX0, m), CSize(11, 23));
    o.rcSep2 = CRect(CPoint(o.nX0 + 14, 0), CSize(2, cy));
    o.rcToggle = CRect(CPoint(o.nX0 + 18, m), CSize(9, 23));
    o.nToggleStrip = 702;
    o.bSep2Shown = o.bToggleShown = o.nX0 >= L;
    x = o.nX0 + 27;
  } else {
    int nShown = 0;
    for (int k = 0; k < nCount; ++k)
      if (pBlock[9 + k]) ++nShown;
    // Each shown optional button takes 31 pixels, 24 for itself and 7 for the gap. With cx = 1000
    // and six shown, P = 53 + 186 = 239 and nX0 = 1000 - 239 - 46 = 715.
    const int P = 53 + 31 * nShown;
    o.nX0 = cx - P - 46;
    o.rcOverflow = CRect(CPoint(o.nX0, m), CSize(11, 23));
    o.rcSep2 = CRect(CPoint(o.nX0 + 14, 0), CSize(2, cy));
    o.rcToggle = CRect(CPoint(o.nX0 + 18, m), CSize(9, 23));
    o.nToggleStrip = 703;
    o.bSep2Shown = o.rcSep2.left >= L;
    o.bToggleShown = o.rcToggle.left >= L;
    x = o.nX0 + 32;
    for (int k = 0; k < nCount; ++k) {
      const int nID = pBlock[3 + k];
      // A number outside the table is skipped, since it indexes rcOptional and bOptionalShown
      // directly.
      if (nID < 0 || nID >= kOptionalButtons) continue;
      if (!pBlock[9 + k]) {
        o.bOptionalShown[nID] = FALSE;
        continue;
      }
      o.rcOptional[nID] = CRect(CPoint(x, m), CSize(24, 23));
      const BOOL bLeft = x < L;
      x += 24;
      o.bOptionalShown[nID] = !bLeft;
      // The gap after the first entry is 5, after later ones 7. From nX0 = 715 the first button is
      // at 747, the second at 747 + 24 + 5 = 776 and the third at 776 + 24 + 7 = 807. A button
      // hidden for lack of room moves x by its width only.
      if (!bLeft) x += (k == 0) ? 5 : 7;
    }
    o.rcSep3 = CRect(CPoint(x + 5, 0), CSize(2, cy));
    o.bSep3Shown = o.rcSep3.left >= L;
    x += 7;
  }
  // Tabs fill a grid with three columns, 16 pixels apart across and 13 down. In the example with
  // cx = 1000 and six optional buttons, x ends at 938, so the columns start at 944, 960 and 976.
  const int s = x + 6;
  const int t = bTwo ? 8 : 3;
  o.bTabsShown = s >= L;
  for (int n = 0; n < kGroupTabs; ++n)
    o.rcTabs[n] = o.bTabsShown ? CRect(CPoint(s + 16 * (n % 3), t + 13 * (n / 3)), CSize(15, 11)) : CRect(0, 0, 0, 0);

  const int w = bTwo ? 35 : 58, h = bTwo ? 33 : 20, top = bTwo ? 4 : 5;
  BOOL bOverflow = FALSE;
  o.nLastRight = L;
  o.rcButtons.resize(nButtons);
  o.bButtonShown.resize(nButtons);
  for (int i = 0; i < nButtons; ++i) {
    // One-row buttons have a pitch of 60, two-row buttons 37. In one row, button i ends at 288 +
    // 60 * i, so with nX0 = 715 button 7 ends at 708 and is shown, while button 8 ends at 768 and
    // is hidden.
    const CRect rc(CPoint(L + 5 + i * (w + 2), top), CSize(w, h));
    o.rcButtons[i] = rc;
    if (rc.right > o.nX0) {
      o.bButtonShown[i] = FALSE;
      // A hidden button calls for the overflow arrow only when the arrow itself has room, that is
      // when nX0 is not left of nLeft.
      if (o.nX0 >= L) bOverflow = TRUE;
    } else {
      o.bButtonShown[i] = TRUE;
      // Right edge of the last shown button, which also bounds the drop area. It stays at nLeft
      // when no button is shown.
      o.nLastRight = rc.right;
    }
  }
  o.bOverflowShown = bOverflow;
}

// ---- Work-group host ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWorkGroupComboWnd, CWnd)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_WORKGROUP_REDRAW, &CWorkGroupComboWnd::OnRedraw)
END_MESSAGE_MAP()

CWorkGroupComboWnd::CWorkGroupComboWnd() = default;
CWorkGroupComboWnd::~CWorkGroupComboWnd() { delete m_pCombo; }

// Returns TRUE even if the inner combo box cannot be created. The host then stays as an empty
// window with m_pCombo null, so users of the combo must check for null.
BOOL CWorkGroupComboWnd::Create(CWnd* pParent, int left, int top, int right, int bottom, UINT nID) {
  if (!RegisterPlainWndClass(kWorkGroupClass, LTGRAY_BRUSH)) return FALSE;
  if (!CreateEx(WS_EX_TOOLWINDOW, kWorkGroupClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                left, top, right - left, bottom - top, pParent ? pParent->GetSafeHwnd() : nullptr, (HMENU)(UINT_PTR)nID))
    return FALSE;
  m_pCombo = new CWorkGroupCombo;
  CRect rc;
  GetClientRect(rc);
  // The height of a drop-down combo box includes its open list, so 100 pixels are added for the
  // list. OnSize adds the same amount; without it the list would have no room to open.
  rc.bottom += 100;
  if (!m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rc, this, kWorkGroupComboID)) {
    delete m_pCombo;
    m_pCombo = nullptr;
    return TRUE;
  }
  m_pCombo->SetDropBtnImage(870, 13, 14);
  m_pCombo->SetDroppedWidth(right - left);
  m_pCombo->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  return TRUE;
}

void CWorkGroupComboWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can arrive while the window is being created, before the combo exists.
  if (m_pCombo && m_pCombo->GetSafeHwnd()) {
    m_pCombo->MoveWindow(0, 0, cx, cy + 100);
    m_pCombo->SetDroppedWidth(cx);
  }
}

LRESULT CWorkGroupComboWnd::OnRedraw(WPARAM, LPARAM) {
  if (m_pCombo && m_pCombo->GetSafeHwnd())
    m_pCombo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return 0;
}

// Saves the selected work group name before the combo is destroyed, because the text can no longer
// be read afterwards. With no selection or no combo, an empty text is written. The pointer is
// cleared so that the destructor does not delete the combo again.
void CWorkGroupComboWnd::OnDestroy() {
  CString text;
  if (m_pCombo && m_pCombo->GetSafeHwnd()) {
    const int nSel = m_pCombo->GetCurSel();
    if (nSel >= 0) m_pCombo->GetLBText(nSel, text);
    m_pCombo->DestroyWindow();
  }
  ::WritePrivateProfileString("WorkGroup", "WorkGroup", text, ".\\SysFiles\\User\\launcher.ini");
  delete m_pCombo;
  m_pCombo = nullptr;
  CWnd::OnDestroy();
}

// ---- The toolbar window -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMainToolbarWnd, CWnd)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_COMMAND(kSearchButtonCmd, &CMainToolbarWnd::OnSearch)
  ON_COMMAND(kPutCurrentCmd, &CMainToolbarWnd::OnPutCurrent)
  ON_COMMAND(kCollapseCmd, &CMainToolbarWnd::OnCollapse)
  ON_COMMAND(kOverflowCmd, &CMainToolbarWnd::OnOverflow)
  ON_COMMAND_RANGE(kOverflowFirstCmd, kOverflowLastCmd, &CMainToolbarWnd::OnOverflowItem)
  ON_COMMAND_RANGE(kGroupTabFirstCmd, kGroupTabFirstCmd + kGroupTabs - 1, &CMainToolbarWnd::OnGroupTab)
  ON_MESSAGE(kTBButtonRenameCmd, &CMainToolbarWnd::OnRename)
  ON_MESSAGE(kTBButtonDeleteCmd, &CMainToolbarWnd::OnDelete)
  ON_MESSAGE(WM_TIV_FULLSCREEN_OFF, &CMainToolbarWnd::OnPopupClosed)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CMainToolbarWnd::OnSkinChanged)
  ON_MESSAGE(WM_TIV_TBDRAG_OUTSIDE, &CMainToolbarWnd::OnDragOutside)
  ON_MESSAGE(WM_TIV_TBDRAG_DONE, &CMainToolbarWnd::OnDragDone)
END_MESSAGE_MAP()

CMainToolbarWnd::CMainToolbarWnd() {
  // Gives the window a usable layout even if SetLayoutInfo is never called.
  DefaultLayoutBlock(m_block);
  for (auto& b : m_tabs) b.SetTabStyle(TRUE);
}

CMainToolbarWnd::~CMainToolbarWnd() {
  // Destroying the window here, while the object is still a CMainToolbarWnd, lets OnDestroy run
  // through this class's message map. In the base destructor that would be too late.
  if (GetSafeHwnd()) DestroyWindow();
  DestroyButtons();
  delete m_pWorkGroup;
  // The screen combo and the drop target are not freed by OnDestroy, so their objects live until
  // here.
  delete m_pCombo;
  delete m_pDropTarget;
}

BOOL CMainToolbarWnd::Create(CWnd* pParent, const CRect& rect) {
  if (!RegisterPlainWndClass(kToolbarClass, LTGRAY_BRUSH)) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW, kToolbarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect.left, rect.top,
                  rect.Width(), rect.Height(), pParent ? pParent->GetSafeHwnd() : nullptr,
                  (HMENU)(UINT_PTR)kToolbarWndID);
}

LRESULT CMainToolbarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // There is no message map entry for WM_CREATE. The base class handles the message first, and
  // OnCreate then builds the children; -1 from either one makes the window creation fail.
  if (message == WM_CREATE) {
    if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
    return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Creates the children with provisional rectangles; Layout gives them their real places. m_nRows
// must already be right, so SetLayoutInfo has to come before Create. A combo or work-group host
// that cannot be created is dropped and left null, and the toolbar works without it.
int CMainToolbarWnd::OnCreate(LPCREATESTRUCT) {
  const int m = m_nRows == 2 ? 8 : 3;
  const DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  auto button = [&](CXTRollOverMainButton& b, UINT nID, UINT nStrip, int cx, int cy, DWORD style) {
    b.Create("", style | BS_OWNERDRAW, CRect(0, 0, cx, cy), this, nID);
    if (nStrip) b.SetBitmaps(nStrip, cx, cy, kStripMask, 3, 1);
  };
  m_pCombo = new CScreenComboWnd;
  if (!m_pCombo->Create(this, CRect(CPoint(5, m + 2), CSize(84, 20)), kScreenComboID, MainWindow())) {
    delete m_pCombo;
    m_pCombo = nullptr;
  }
  button(m_btnSearch, kSearchButtonCmd, 868, 21, 20, kStyle);
  m_pWorkGroup = new CWorkGroupComboWnd;
  if (!m_pWorkGroup->Create(this, 116, m + 2, 200, m + 22, kWorkGroupHostID)) {
    delete m_pWorkGroup;
    m_pWorkGroup = nullptr;
  }
  m_sep1.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, CRect(0, 0, 2, 10), this);
  button(m_btnPutCurrent, kPutCurrentCmd, 921, 18, 20, kStyle);
  // Starts hidden, because only Layout knows whether some buttons do not fit.
  button(m_btnOverflow, kOverflowCmd, 701, 11, 23, kStyle & ~WS_VISIBLE);
  m_sep2.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, CRect(0, 0, 2, 10), this);
  button(m_btnToggle, kCollapseCmd, 702, 9, 23, kStyle);
  for (int i = 0; i < kOptionalButtons; ++i) button(m_optional[i], kOptional[i].nCommand, kOptional[i].nStrip, 24, 22, kStyle);
  CMainFrame* pFrame = TerminalMainFrame();
  for (int n = 0; n < kGroupTabs; ++n) {
    button(m_tabs[n], kGroupTabFirstCmd + n, 944 + n, 15, 11, WS_CHILD | WS_VISIBLE);
    if (pFrame) {
      // The list only serves to tell whether the group holds screens. UpdateGroupTab refreshes
      // this mark later, together with the tool tip.
      CPtrArray screens;
      pFrame->GetGroupScreens(n, screens);
      m_tabs[n].SetHoldsScreens(screens.GetSize() > 0);
    }
  }
  m_sep3.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, CRect(0, 0, 2, 10), this);

  BuildButtons();
  // Flips the initial value of m_bCollapsed, so the toolbar opens in the opposite state to the
  // member's starting value. The call also runs Layout with that state.
  ToggleCollapsed();

  m_tips.Create(this, 0);
  m_tips.Activate(TRUE);
  m_tips.SetMaxTipWidth(300);
  CString tips;
  tips.LoadString(kTipsString);
  // A negative field number registers the control with an empty text. The group tabs use this,
  // since UpdateGroupTab sets their tips, and a tool must be added before its text can be updated.
  auto tip = [&](CWnd* pWnd, int nField) {
    if (pWnd && pWnd->GetSafeHwnd()) m_tips.AddTool(pWnd, nField < 0 ? CString() : ConvertStringTable(tips, nField));
  };
  tip(m_pCombo, 0);
  tip(&m_btnSearch, 1);
  tip(m_pWorkGroup, 4);
  tip(&m_btnPutCurrent, 8);
  for (int i = 0; i < kOptionalButtons; ++i) tip(&m_optional[i], kOptional[i].nTip);
  for (auto& t : m_tabs) tip(&t, -1);

  ApplySkin();
  m_pDropTarget = new CTBOleDragDropTarget;
  m_pDropTarget->Register(this);
  return 0;
}

// The drop target is revoked first, while the window handle is still valid. The pointers are
// cleared because the destructor, or a late call, may still look at them.
void CMainToolbarWnd::OnDestroy() {
  if (m_pDropTarget) m_pDropTarget->Revoke();
  if (m_pWorkGroup) {
    m_pWorkGroup->DestroyWindow();
    delete m_pWorkGroup;
    m_pWorkGroup = nullptr;
  }
  DestroyButtons();
  m_bmpBack.DeleteObject();
  if (m_pColorPopup) m_pColorPopup->DestroyWindow();
  m_pColorPopup = nullptr;
  if (m_pSearchDlg) m_pSearchDlg->DestroyWindow();
  m_pSearchDlg = nullptr;
  CWnd::OnDestroy();
}

void CMainToolbarWnd::SetLayoutInfo(const int* pBlock) {
  // A null block keeps the stored one and only derives the row values from it again. The address
  // test avoids memcpy on overlapping memory when the caller passes this object's own block.
  if (pBlock && pBlock != m_block) std::memcpy(m_block, pBlock, sizeof(m_block));
  m_nRows = m_block[1] ? 2 : 1;
  m_nButtonHeight = m_nRows == 2 ? 33 : 20;
  // Only the images are refreshed here. Existing screen buttons keep the row mode given to them in
  // NewButton, so a change between one and two rows also needs BuildButtons, as
  // CMainToolbar::ApplyLayoutInfo does.
  if (GetSafeHwnd()) ApplySkin();
}

// Loads the background for the current skin and row count and hands its number to the child
// buttons, so that they match the toolbar behind them. Must run again after buttons are created,
// because new ones have no face bitmap yet.
void CMainToolbarWnd::ApplySkin() {
  const int nColumn = m_nRows == 2 ? 1 : 0;
  // The old bitmap has to be released before LoadBitmap can attach a new one to the same object.
  // If loading fails, the size stays 0 and OnPaint draws nothing.
  m_bmpBack.DeleteObject();
  m_sizeBack = CSize(0, 0);
  const UINT nBack = CChangeMainImage::GetCurrentImageID(nColumn);
  if (m_bmpBack.LoadBitmap(nBack)) {
    BITMAP info{};
    m_bmpBack.GetBitmap(&info);
    m_sizeBack = CSize(info.bmWidth, info.bmHeight);
  }
  const int nHeight = CChangeMainImage::GetImageHeight(nColumn);
  for (CXTRollOverMainButton* p : {&m_btnSearch, &m_btnPutCurrent, &m_btnOverflow, &m_btnToggle})
    p->SetBackground(nBack, 1, nHeight);
  for (auto& b : m_optional) b.SetBackground(nBack, 1, nHeight);
  for (auto& b : m_tabs) b.SetBackground(nBack, 1, nHeight);
  const int nTheme = TIV_AFX_DATA::GetData().nSkinIndex;
  UINT nFace;
  // Picks the button face by row count and skin. Skin 2, for example, gives 929 for two rows and
  // 928 for one; values other than 0, 2 and 3 take the last choice.
  if (m_nRows == 2) nFace = nTheme == 0 ? 935 : nTheme == 2 ? 929 : nTheme == 3 ? 933 : 931;
  else nFace = nTheme == 0 ? 934 : nTheme == 2 ? 928 : nTheme == 3 ? 932 : 930;
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    m_buttons[i]->SetBackground(nBack, 1, nHeight);
    if (m_nRows == 2) m_buttons[i]->SetBitmaps(nFace, 35, 33, kStripMask, 3, 1);
    else m_buttons[i]->SetBitmaps(nFace, 58, 20, kStripMask, 3, 1);
  }
}

// The array owns its buttons. It is left empty, so the repeated calls from OnDestroy, the
// destructor and BuildButtons do no harm.
void CMainToolbarWnd::DestroyButtons() {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    if (m_buttons[i]->GetSafeHwnd()) m_buttons[i]->DestroyWindow();
    delete m_buttons[i];
  }
  m_buttons.RemoveAll();
}

// Row mode and folder state are set before the window is created. Only a button whose window
// exists enters m_buttons; on failure the object is deleted and null returned, so the caller must
// not advance its position. All screen buttons share one control ID, so they cannot be told apart
// by it.
CMainToolBarCustomButton* CMainToolbarWnd::NewButton(const CRect& rc, LPCSTR lpszCaption, BOOL bFolder, int nFolder) {
  auto* pButton = new CMainToolBarCustomButton;
  pButton->SetRowMode(m_nRows);
  pButton->SetFolder(bFolder, nFolder);
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | (bFolder ? WS_CLIPSIBLINGS | WS_CLIPCHILDREN : 0);
  if (!pButton->Create(lpszCaption, dwStyle, rc, this, kScreenButtonID)) {
    delete pButton;
    return nullptr;
  }
  m_buttons.Add(pButton);
  return pButton;
}

// Rebuilds all screen buttons from the saved record, not from memory, so an edit must be saved
// before this is called. The x positions are provisional, as Layout at the end moves every button
// to its computed place.
void CMainToolbarWnd::BuildButtons() {
  DestroyButtons();
  if (GetSafeHwnd()) Invalidate(FALSE);
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  TOOLBAR_LIST* pList = CurrentList(info, TRUE);
  if (pList != nullptr && GetSafeHwnd()) {
    pList->nButtonCount = (int)pList->arLines.GetSize();
    const int w = m_nRows == 2 ? 35 : 58;
    int x = m_layout.nLeft + 6;
    BOOL bFolderOpen = FALSE;
    CShortScreenName names;
    names.InitData();
    for (INT_PTR i = 0; i < pList->arLines.GetSize(); ++i) {
      const CString line = pList->arLines[i];
      const char kind = line.IsEmpty() ? '\0' : line[0];
      // The last button created so far, or null at the start; entry lines that belong to an open
      // folder are attached to it.
      CMainToolBarCustomButton* pLast = m_buttons.GetSize() ? m_buttons[m_buttons.GetSize() - 1] : nullptr;
      if (kind == 'F') {
        const CString caption = GetShortString(GetLineField(line, 3), 8, 0);
        if (NewButton(CRect(CPoint(x, 3), CSize(w, m_nButtonHeight + 3)), caption, TRUE, atoi(GetLineField(line, 1))))
          x += w + 2;
        // The last two characters of a folder line are read as a number, and only a nonzero one
        // opens the folder. After a line ending in "00", following B lines become buttons of their
        // own unless a folder was already open.
        if (atoi(line.Right(2)) != 0) bFolderOpen = TRUE;
      } else if (kind == 'B' && bFolderOpen) {
        if (pLast) pLast->AddEntry(line);
      } else if (kind == 'B') {
        const CString caption = GetShortString(names.GetShortName(atoi(LineScreenKey(line))), 8, 0);
        if (CMainToolBarCustomButton* p = NewButton(CRect(x, 3, x + w, 23), caption, FALSE, 0)) {
          p->AddEntry(line);
          x += w + 2;
        }
      } else {
        // Any other line, even an empty one, goes to the last button and closes the folder. The
        // sequence F (nonzero), B, B, other, B thus gives two buttons: a folder that receives
        // three lines and a plain button with one.
        if (pLast) pLast->AddEntry(line);
        bFolderOpen = FALSE;
      }
    }
  }
  ReleaseInfo(info);
  if (GetSafeHwnd()) {
    ApplySkin();
    Layout();
  }
}

// Computes the layout for the current client size and applies it. It can be called at any time;
// without a window it does nothing. The button count passed in makes rcButtons and bButtonShown
// match m_buttons index by index.
void CMainToolbarWnd::Layout() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(rc);
  CalcMainToolbarLayout(m_block, m_bCollapsed, rc.Width(), rc.Height(), (int)m_buttons.GetSize(), &m_layout);
  const MAIN_TB_LAYOUT& o = m_layout;
  if (m_pCombo) Place(*m_pCombo, o.rcCombo, TRUE);
  Place(m_btnSearch, o.rcSearch, TRUE);
  if (m_pWorkGroup) Place(*m_pWorkGroup, o.rcWorkGroup, TRUE);
  Place(m_sep1, o.rcSep1, TRUE);
  Place(m_btnPutCurrent, o.rcPutCurrent, TRUE);
  Place(m_sep2, o.rcSep2, o.bSep2Shown);
  // The strip is changed only when the toggle really switches between 702 and 703, which spares
  // loading it on every resize.
  if (m_btnToggle.GetCurrentBitmapID() != (int)o.nToggleStrip) m_btnToggle.SetBitmaps(o.nToggleStrip, 9, 23, kStripMask, 3, 1);
  Place(m_btnToggle, o.rcToggle, o.bToggleShown);
  for (int i = 0; i < kOptionalButtons; ++i) {
    if (m_bCollapsed) m_optional[i].ShowWindow(SW_HIDE);
    else if (!o.bOptionalShown[i]) m_optional[i].ShowWindow(SW_HIDE);
    else Place(m_optional[i], o.rcOptional[i], TRUE);
  }
  if (m_bCollapsed) m_sep3.ShowWindow(SW_HIDE);
  else Place(m_sep3, o.rcSep3, o.bSep3Shown);
  for (int n = 0; n < kGroupTabs; ++n) Place(m_tabs[n], o.rcTabs[n], o.bTabsShown);
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    CMainToolBarCustomButton* p = m_buttons[i];
    // m_rcLast remembers the last applied place, so buttons that stay put are not moved again when
    // the toolbar is resized.
    if (p->m_rcLast != o.rcButtons[i]) {
      p->MoveWindow(o.rcButtons[i], TRUE);
      p->m_rcLast = o.rcButtons[i];
    }
    p->ShowWindow(o.bButtonShown[i] ? SW_SHOW : SW_HIDE);
    p->Invalidate(FALSE);
  }
  Place(m_btnOverflow, o.rcOverflow, o.bOverflowShown);
}

void CMainToolbarWnd::ToggleCollapsed() {
  m_bCollapsed = !m_bCollapsed;
  for (auto& b : m_optional)
    if (b.GetSafeHwnd()) b.ShowWindow(m_bCollapsed ? SW_HIDE : SW_SHOW);
  if (m_sep3.GetSafeHwnd()) m_sep3.ShowWindow(m_bCollapsed ? SW_HIDE : SW_SHOW);
  // The lines above show or hide the optional buttons without regard to width; Layout then hides
  // those that are switched off or do not fit.
  Layout();
}

void CMainToolbarWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

// No erasing is needed, because OnPaint stretches the background over the whole client area.
// Erasing first would only add flicker.
BOOL CMainToolbarWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CMainToolbarWnd::OnPaint() {
  // The paint DC is created before the early return on purpose: it validates the update region.
  // Without it Windows would keep sending WM_PAINT while no bitmap is loaded.
  CPaintDC dc(this);
  if (!m_bmpBack.GetSafeHandle()) return;
  CRect rc;
  GetClientRect(rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* pOld = mem.SelectObject(&m_bmpBack);
  dc.StretchBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, m_sizeBack.cx, m_sizeBack.cy, SRCCOPY);
  mem.SelectObject(pOld);
}

// Optional buttons are matched against kOptional here, before normal routing, so they need no
// message map entries. Other commands go on to the base class.
BOOL CMainToolbarWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  for (int i = 0; i < kOptionalButtons; ++i)
    if (nID == kOptional[i].nCommand && HIWORD(wParam) == BN_CLICKED) {
      OnOptional(nID);
      return TRUE;
    }
  return CWnd::OnCommand(wParam, lParam);
}

// Except for the colour popup, each choice is posted rather than sent, so the click handling ends
// before the main window acts. Without a main window the click does nothing.
void CMainToolbarWnd::OnOptional(UINT nID) {
  CWnd* pMain = MainWindow();
  switch (nID) {
    case 32983: if (pMain) pMain->PostMessage(WM_TIV_RUN_COMMAND_33034, 0, 0); break;
    case 32985: if (pMain) pMain->PostMessage(WM_TIV_SHOW_NOTICE_62606, 0, 0); break;
    case 7200: ToggleColorPopup(); break;
    case 7202: if (pMain) pMain->PostMessage(WM_COMMAND, 34009, 0); break;
    case 7203: if (pMain) pMain->PostMessage(WM_COMMAND, 57607, 0); break;
    case 32987: if (pMain) pMain->PostMessage(WM_TIV_OPEN_SETTINGS, 0, 0); break;
    default: break;
  }
}

// A second press closes the popup. The popup receives the address of m_pColorPopup, so that member
// must outlive it, and it is set before Create runs.
void CMainToolbarWnd::ToggleColorPopup() {
  if (m_pColorPopup) {
    m_pColorPopup->DestroyWindow();
    m_pColorPopup = nullptr;
    return;
  }
  CRect rcButton;
  m_optional[2].GetWindowRect(rcButton);
  // The popup hangs below the button, aligned to its right edge and 120 pixels wide, with 22
  // pixels per style plus 2. Ten styles give a height of 222.
  const CRect rc(rcButton.right - 120, rcButton.bottom, rcButton.right, rcButton.bottom + 22 * GetColorStyleCount() + 2);
  auto* pPopup = new CScreenColorGridWnd(&m_pColorPopup);
  m_pColorPopup = pPopup;
  if (!pPopup->Create(this, rc)) {
    m_pColorPopup = nullptr;
    delete pPopup;
    return;
  }
  pPopup->SetDlgCtrlID(4392);
}

void CMainToolbarWnd::OnSearch() { OpenSearchDialog(); }

// Only one search dialog exists at a time; a further request just moves the focus to it. The
// pointer is stored only after Create succeeds, so a failed attempt does not block the next one.
void CMainToolbarWnd::OpenSearchDialog() {
  if (m_pSearchDlg) {
    m_pSearchDlg->SetFocus();
    return;
  }
  auto* pDlg = new CScreenSearchDlg;
  if (!pDlg->Create(this)) {
    delete pDlg;
    return;
  }
  m_pSearchDlg = pDlg;
  CRect rcMe, rcDlg;
  GetWindowRect(rcMe);
  pDlg->GetWindowRect(rcDlg);
  pDlg->SetWindowPos(nullptr, rcMe.left - 10, rcMe.bottom + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  pDlg->ShowWindow(SW_SHOW);
}

LRESULT CMainToolbarWnd::OnPopupClosed(WPARAM, LPARAM) {
  // Only forgets the pointer, so that the next search request creates a new dialog. Nothing is
  // deleted here.
  m_pSearchDlg = nullptr;
  return 0;
}

void CMainToolbarWnd::OnPutCurrent() {
  if (CWnd* pMain = MainWindow()) pMain->PostMessage(WM_COMMAND, kPutCurrentCmd, 0);
}

void CMainToolbarWnd::OnCollapse() { ToggleCollapsed(); }

LRESULT CMainToolbarWnd::OnSkinChanged(WPARAM, LPARAM) {
  ApplySkin();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return 0;
}

// ---- Overflow -----------------------------------------------------------------------------

void CMainToolbarWnd::GetOverflowItems(CStringArray& texts, CUIntArray& commands) const {
  texts.RemoveAll();
  commands.RemoveAll();
  int c = 0;
  CShortScreenName names;
  names.InitData();
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    const CMainToolBarCustomButton* p = m_buttons[i];
    if (p->IsWindowVisible()) {
      ++c;
    } else if (p->IsFolder()) {
      for (int e = 0; e < p->GetEntryCount(); ++e) {
        texts.Add(GetLineField(p->GetEntry(e), 3));
        commands.Add(kOverflowFirstCmd + c++);
      }
    } else if (p->GetEntryCount() == 1) {
      texts.Add(names.GetShortName(atoi(LineScreenKey(p->GetEntry(0)))));
      commands.Add(kOverflowFirstCmd + c++);
    }
  }
}

// Finds the line for a menu offset by walking the buttons again. In the example of
// GetOverflowItems, 3 and 4 return the folder's entries and 5 the screen's line. Offsets of
// visible buttons, or past the end, give an empty string. Button visibility must not change
// between showing the menu and this lookup.
CString CMainToolbarWnd::OverflowLine(int j) const {
  int c = 0;
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    const CMainToolBarCustomButton* p = m_buttons[i];
    if (!p->IsWindowVisible() && p->IsFolder()) {
      for (int e = 0; e < p->GetEntryCount(); ++e, ++c)
        if (c == j) return p->GetEntry(e);
      continue;
    }
    if (c == j) return p->IsWindowVisible() || p->GetEntryCount() == 0 ? CString() : p->GetEntry(0);
    ++c;
  }
  return CString();
}

void CMainToolbarWnd::OnOverflow() {
  CStringArray texts;
  CUIntArray commands;
  GetOverflowItems(texts, commands);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) menu.AppendMenu(MF_STRING, commands[i], texts[i]);
  CRect rc;
  m_btnOverflow.GetWindowRect(rc);
  // The menu's owner is this window, so the choice comes back as a command in the overflow range
  // and reaches OnOverflowItem.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rc.left, rc.bottom, this);
}

void CMainToolbarWnd::OnOverflowItem(UINT nID) { OnOverflowPick(nID); }

void CMainToolbarWnd::OnOverflowPick(UINT nID) {
  const CString line = OverflowLine((int)(nID - kOverflowFirstCmd));
  if (line.IsEmpty()) return;
  const CString field = GetLineField(line, 1);
  // The screen is opened only if the menu knows the first four characters of the field, so a
  // stored line for an unknown screen is ignored.
  if (CMainMenuMan::GetMenuRecordbyID(field.Left(4)) == nullptr) return;
  if (CWnd* pMain = MainWindow()) pMain->PostMessage(WM_TIV_OPEN_SCREEN, (WPARAM)atoi(field), 0);
}

// ---- Group tabs ---------------------------------------------------------------------------

int CMainToolbarWnd::GetSelectedTab() const {
  for (int n = 0; n < kGroupTabs; ++n)
    if (m_tabs[n].GetSelectCheck()) return n;
  return -1;
}

void CMainToolbarWnd::OnGroupTab(UINT nID) { PressGroupTab((int)(nID - kGroupTabFirstCmd)); }

// Handles a press by the user. Pressing the selected tab again does nothing; otherwise the check
// marks are set and redrawn before the frame is told to switch, so the tab reacts even if the
// switch takes time.
void CMainToolbarWnd::PressGroupTab(int n) {
  if (n < 0 || n >= kGroupTabs || m_tabs[n].GetSelectCheck()) return;
  for (int k = 0; k < kGroupTabs; ++k) m_tabs[k].m_bSelectCheck = (k == n);
  for (auto& t : m_tabs)
    if (t.GetSafeHwnd()) t.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (CMainFrame* pFrame = TerminalMainFrame()) pFrame->SelectScreenGroup(n);
}

// Shows a selection without calling SelectScreenGroup, so the frame can use it without being
// called back. It also refreshes the mark and tip of every tab. The index is not checked here: one
// out of range would clear all tabs.
void CMainToolbarWnd::SelectGroupTab(int n) {
  for (int k = 0; k < kGroupTabs; ++k) m_tabs[k].m_bSelectCheck = (k == n);
  for (int k = 0; k < kGroupTabs; ++k) {
    if (m_tabs[k].GetSafeHwnd()) m_tabs[k].RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    UpdateGroupTab(k);
  }
}

// Joins the window titles with line breaks and stops before the first one that would pass the
// limit, so a title is never cut. At 1000 characters, a title of 30 would give 1000 + 1 + 30 =
// 1031, over 1023, and is left out with all after it.
CString CMainToolbarWnd::TabTipOf(CPtrArray& screens) {
  CString tip;
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    auto* pWnd = static_cast<CWnd*>(screens[i]);
    CString title;
    if (pWnd && ::IsWindow(pWnd->GetSafeHwnd())) pWnd->GetWindowText(title);
    const CString next = i == 0 ? title : tip + "\n" + title;
    if (next.GetLength() > kTabTipLimit) break;
    tip = next;
  }
  return tip;
}

// Asks the frame for the group's screens and refreshes the tab's mark and tip from them. Without a
// frame the list is empty, so the tab is shown as holding none.
void CMainToolbarWnd::UpdateGroupTab(int n) {
  if (n < 0 || n >= kGroupTabs) return;
  CPtrArray screens;
  if (CMainFrame* pFrame = TerminalMainFrame()) pFrame->GetGroupScreens(n, screens);
  m_tabs[n].SetHoldsScreens(screens.GetSize() > 0);
  m_tabTips[n] = TabTipOf(screens);
  if (m_tips.GetSafeHwnd() && m_tabs[n].GetSafeHwnd()) m_tips.UpdateTipText(m_tabTips[n], &m_tabs[n]);
  if (m_tabs[n].GetSafeHwnd()) m_tabs[n].Invalidate(FALSE);
}

// ---- Editing the lists --------------------------------------------------------------------

void CMainToolbarWnd::AddMenuToToolbar(MAINMENU* pMenu) {
  if (pMenu == nullptr) return;
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  // An edit needs the named list. If it is missing, the record is released and nothing is saved.
  TOOLBAR_LIST* pList = CurrentList(info, FALSE);
  if (pList == nullptr) {
    ReleaseInfo(info);
    return;
  }
  CString number(pMenu->screenNo, 4);
  const CString caption = ShortNameOf(atoi(number));
  const CString line = MakeButtonLine(pMenu, caption);
  // The line is inserted at the top only when PlaceToolbarButton returns 1. With another result no
  // line is inserted here, but the record is still saved and the buttons rebuilt.
  if (PlaceToolbarButton(pList, pMenu, 0, 1) == 1) InsertToolbarLine(line, pList, 0);
  SaveToolbarTold(info);
  ReleaseInfo(info);
  BuildButtons();
}

// Serves two forms of the message. With a menu record in wParam, lParam holds the new name of that
// screen's button. With a null record, the text holds two fields: the folder key and the new name.
// A null text is ignored.
LRESULT CMainToolbarWnd::OnRename(WPARAM wParam, LPARAM lParam) {
  auto* pMenu = reinterpret_cast<MAINMENU*>(wParam);
  const CString* pText = reinterpret_cast<const CString*>(lParam);
  if (pText == nullptr) return 0;
  CString key, name;
  if (pMenu == nullptr) {
    key = GetLineField(*pText, 0);
    name = GetLineField(*pText, 1);
  } else {
    name = *pText;
  }
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  TOOLBAR_LIST* pList = CurrentList(info, FALSE);
  BOOL bChanged = FALSE;
  if (pList) {
    if (pMenu) {
      bChanged = RenameToolbarButton(pList, pMenu, name, nullptr);
    } else {
      for (INT_PTR i = 0; i < pList->arLines.GetSize(); ++i) {
        const CString line = pList->arLines[i];
        if (IsFolderLine(line) && GetLineField(line, 1).CompareNoCase(key) == 0) {
          pList->arLines[i] = SetLineCaption(line, name);
          // Setting the same caption again does not count as a change, so nothing is written or
          // rebuilt.
          bChanged = pList->arLines[i] != line;
          break;
        }
      }
    }
  }
  if (bChanged) {
    CString unsaved;
    // BuildButtons takes a screen's caption from the short name table, not from the list line. The
    // table must therefore be changed and saved too, or the rebuilt button would show the old
    // name. Folder captions come from the line itself.
    if (pMenu) {
      CShortScreenName names;
      names.InitData();
      names.ChangeShortName(atoi(CString(pMenu->screenNo, 6)), name);
      if (!names.SaveUserShortTable(&unsaved)) unsaved += "\n";
    }
    SaveToolbarTold(info, unsaved);
  }
  ReleaseInfo(info);
  if (bChanged) BuildButtons();
  return 0;
}

// Accepts a menu record or, without one, a text with the key. Only the first line whose second
// field matches is removed, and the record is saved only if the removal succeeds.
LRESULT CMainToolbarWnd::OnDelete(WPARAM wParam, LPARAM lParam) {
  auto* pMenu = reinterpret_cast<MAINMENU*>(wParam);
  const CString* pText = reinterpret_cast<const CString*>(lParam);
  CString key = pMenu ? CString(pMenu->screenNo, 6) : (pText ? *pText : CString());
  // Trailing blanks are dropped on both sides, so a six-character "0101  " matches a stored
  // "0101". An empty key is refused, as it would match lines with an empty field.
  key.TrimRight();
  if (key.IsEmpty()) return 0;
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  BOOL bDone = FALSE;
  if (TOOLBAR_LIST* pList = CurrentList(info, FALSE)) {
    for (INT_PTR i = 0; i < pList->arLines.GetSize(); ++i) {
      CString field = GetLineField(pList->arLines[i], 1);
      field.TrimRight();
      if (field.CompareNoCase(key) == 0) {
        bDone = RemoveToolbarEntry(pList->arLines[i], pList, (int)i) != 0;
        break;
      }
    }
  }
  if (bDone) SaveToolbarTold(info);
  ReleaseInfo(info);
  if (bDone) BuildButtons();
  return 0;
}

LRESULT CMainToolbarWnd::OnDragOutside(WPARAM, LPARAM) {
  // A button dragged off the toolbar is never removed.
  m_bDroppedOutside = FALSE;
  return 0;
}

LRESULT CMainToolbarWnd::OnDragDone(WPARAM wParam, LPARAM lParam) {
  if (m_bDroppedOutside) OnDelete(wParam, lParam);
  m_bDroppedOutside = FALSE;
  return 0;
}

// ---- Reordering ---------------------------------------------------------------------------

BOOL CMainToolbarWnd::IsInDropArea(CPoint point) const {
  return point.x >= m_layout.nLeft && point.x <= m_layout.nLastRight && point.y >= 3 && point.y <= 23;
}

// Feedback comes from the cursor, not the returned effect: over a spot outside the drop area the
// result is still DROPEFFECT_MOVE, with the no-drop cursor. A payload that cannot be read or has
// no ID gives DROPEFFECT_NONE.
DROPEFFECT CMainToolbarWnd::OnTBDragOver(COleDataObject* pDataObject, DWORD, CPoint point) {
  TB_DRAGDROP_INFO info{};
  if (!ReadTBDragPayload(pDataObject, &info)) return DROPEFFECT_NONE;
  CWnd* pMain = MainWindow();
  auto cursor = [&](UINT nID) {
    if (pMain)
      if (HCURSOR h = (HCURSOR)pMain->SendMessage(WM_TIV_GET_SHARED_CURSOR, 0, nID)) ::SetCursor(h);
  };
  if (info.pSourceWnd != this) {
    cursor(kNoDropCursor);
    return DROPEFFECT_MOVE;
  }
  CString strID, strTitle;
  ReadTBDragTexts(pDataObject, strID, strTitle);
  if (strID.IsEmpty()) return DROPEFFECT_NONE;
  cursor(IsInDropArea(point) ? kDropCursor : kNoDropCursor);
  return DROPEFFECT_MOVE;
}

BOOL CMainToolbarWnd::OnTBDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point) {
  TB_DRAGDROP_INFO info{};
  if (!ReadTBDragPayload(pDataObject, &info) || info.pRecord == nullptr) return FALSE;
  return DropButtonAt(info.pRecord->strID, info.pRecord->pMenu != nullptr, point);
}

BOOL CMainToolbarWnd::DropButtonAt(const CString& strID, BOOL bButton, CPoint point) {
  // A drop outside the area counts as handled and changes nothing.
  if (!IsInDropArea(point)) return TRUE;
  const int w = m_nRows == 2 ? 35 : 58;
  // Turns the drop point into a list position. In one row, x = 350 gives (350 - 225) / 58 = 2.
  const int nPos = (point.x - m_layout.nLeft) / w;
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  TOOLBAR_LIST* pList = CurrentList(info, FALSE);
  const BOOL bMoved = pList != nullptr && MoveToolbarEntry(pList, nPos, bButton, strID) != 0;
  if (bMoved) SaveToolbarTold(info);
  ReleaseInfo(info);
  if (!bMoved) return FALSE;
  BuildButtons();
  return TRUE;
}

// ---- Right button and tool tips -----------------------------------------------------------

BOOL CMainToolbarWnd::PreTranslateMessage(MSG* pMsg) {
  // Also true for a child of the control, such as a window inside one of the combo hosts, which
  // receives the mouse messages in place of its parent.
  auto isOver = [&](CWnd* pWnd) { return pWnd && pWnd->GetSafeHwnd() && (pMsg->hwnd == pWnd->GetSafeHwnd() || ::IsChild(pWnd->GetSafeHwnd(), pMsg->hwnd)); };
  auto overControl = [&](BOOL bTabs) {
    if (isOver(m_pCombo) || isOver(&m_btnSearch) || isOver(m_pWorkGroup) || isOver(&m_btnPutCurrent) ||
        isOver(&m_btnToggle))
      return TRUE;
    for (auto& b : m_optional)
      if (isOver(&b)) return TRUE;
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
      if (isOver(m_buttons[i])) return TRUE;
    if (bTabs)
      for (auto& t : m_tabs)
        if (isOver(&t)) return TRUE;
    return FALSE;
  };
  // A right click that is not on one of the listed controls belongs to the bar. Group tabs are
  // left out by passing FALSE, so a right click on a tab goes to the parent as well.
  if (pMsg->message == WM_RBUTTONDOWN && !overControl(FALSE)) {
    if (CWnd* pBar = GetParent()) {
      // The coordinates are relative to the window that was hit, which may be a child. They go
      // through screen coordinates to become relative to the parent.
      CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      ::ClientToScreen(pMsg->hwnd, &pt);
      pBar->ScreenToClient(&pt);
      pBar->SendMessage(WM_RBUTTONDOWN, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
    }
    return TRUE;
  }
  const BOOL bDone = CWnd::PreTranslateMessage(pMsg);
  // The tool tip control sees mouse moves only if they are relayed to it. Here the tabs count as
  // controls, since they have tips too.
  if (pMsg->message == WM_MOUSEMOVE && m_tips.GetSafeHwnd() && overControl(TRUE)) m_tips.RelayEvent(pMsg);
  return bDone;
}

// ---- The bar ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMainToolbar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CMainToolbar, CXTPToolBar)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMainToolbar::CMainToolbar() { DefaultLayoutBlock(m_block); }

// OnDestroy clears m_pWnd, so the window object is deleted here only if that handler did not run.
CMainToolbar::~CMainToolbar() { delete m_pWnd; }

// Returns null once the handle is gone, even while the object still exists. Methods that use the
// result must check it.
CMainToolbarWnd* CMainToolbar::GetToolbarWnd() const {
  return m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd()) ? m_pWnd : nullptr;
}

void CMainToolbar::CreateToolbarWnd(CWnd* pFrame, int left, int top, int right, int bottom) {
  (void)top;
  // The window is created only once; later calls leave the existing one alone.
  if (pFrame == nullptr || m_pWnd != nullptr) return;
  auto* pWnd = new CMainToolbarWnd;
  // Must come before Create, because OnCreate and BuildButtons read the row count taken from the
  // block.
  pWnd->SetLayoutInfo(m_block);
  if (!pWnd->Create(pFrame, CRect(left, bottom, right - 10, bottom + m_nBarHeight))) {
    delete pWnd;
    return;
  }
  // Stored only after Create succeeds, so a failed attempt can be repeated. The window is then
  // wrapped in a custom control, which lets the bar's own layout place it.
  m_pWnd = pWnd;
  CXTPControlCustom* pControl = CXTPControlCustom::CreateControlCustom(pWnd);
  pControl->SetFlags(8);
  GetControls()->Add(pControl, kToolbarWndID);
  pControl->SetSize(right - 10 - left, m_nBarHeight);
  RecalcLayout();
  pWnd->ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
}

void CMainToolbar::MoveToolbarWnd(int left, int top, int right, int bottom) {
  (void)left;
  (void)bottom;
  CMainToolbarWnd* pWnd = GetToolbarWnd();
  if (pWnd == nullptr) return;
  // The bar's layout places the window over its control.
  if (auto* pControl = DYNAMIC_DOWNCAST(CXTPControlCustom, GetControls()->FindControl(kToolbarWndID)))
    pControl->SetSize(right - 10, m_nBarHeight);
  (void)top;
  RecalcLayout();
}

void CMainToolbar::NotifySkinChanged() {
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) pWnd->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
}

void CMainToolbar::SetWorkGroupName(const char* lpszName) {
  CMainToolbarWnd* pWnd = GetToolbarWnd();
  CWorkGroupComboWnd* pHost = pWnd ? pWnd->GetWorkGroupHost() : nullptr;
  if (pHost == nullptr || pHost->GetCombo() == nullptr) return;
  // The groups are scanned before the list is filled. A null name is passed on as an empty string.
  pHost->GetCombo()->ScanWorkGroups();
  pHost->GetCombo()->FillWorkGroups(lpszName ? lpszName : "");
}

void CMainToolbar::AddScreenListByMain(CString strScreenNumber) {
  if (!m_bReady) return;
  CMainToolbarWnd* pWnd = GetToolbarWnd();
  if (pWnd && pWnd->GetScreenCombo()) pWnd->GetScreenCombo()->AddScreenListByMain(strScreenNumber);
}

// Each screen button gets its own WM_CANCELMODE, because the message sent to the toolbar window is
// not passed on to its children.
void CMainToolbar::CancelMode() {
  if (!m_bReady) return;
  CMainToolbarWnd* pWnd = GetToolbarWnd();
  if (pWnd == nullptr) return;
  pWnd->SendMessage(WM_CANCELMODE, 0, 0);
  for (int i = 0; i < pWnd->GetButtonCount(); ++i)
    if (pWnd->GetButton(i)->GetSafeHwnd()) pWnd->GetButton(i)->SendMessage(WM_CANCELMODE, 0, 0);
}

void CMainToolbar::AddMenuToToolbar(MAINMENU* pMenu) {
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) pWnd->AddMenuToToolbar(pMenu);
}

void CMainToolbar::SelectGroupTab(int nGroup) {
  if (nGroup < 0 || nGroup >= kGroupTabs) return;
  // The group is remembered even when there is no window to show it.
  m_nSelectedGroup = nGroup;
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) pWnd->SelectGroupTab(nGroup);
}

void CMainToolbar::UpdateGroupTab(int nGroup) {
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) pWnd->UpdateGroupTab(nGroup);
}

void CMainToolbar::SetFocusToWnd() {
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) pWnd->SetFocus();
}

// Stores the block and derives the bar height from it: 40 for two rows, 30 for one. A null block
// leaves these values as they are. The window is updated too, but neither its buttons nor the bar
// are laid out again; ApplyLayoutInfo does that.
void CMainToolbar::SetLayoutInfo(const int* pBlock) {
  if (pBlock) {
    if (pBlock != m_block) std::memcpy(m_block, pBlock, sizeof(m_block));
    m_nRows = m_block[1] ? 2 : 1;
    m_nBarHeight = m_nRows == 2 ? 40 : 30;
  }
  if (m_pWnd) m_pWnd->SetLayoutInfo(pBlock);
}

void CMainToolbar::ApplyLayoutInfo(const int* pBlock) {
  SetLayoutInfo(pBlock);
  CMainToolbarWnd* pWnd = GetToolbarWnd();
  if (pWnd == nullptr) return;
  // The row mode has to be set before this, since new buttons take their size and faces from it.
  pWnd->BuildButtons();
  CRect rc;
  pWnd->GetClientRect(rc);
  // The width stays as it is and only the height follows the new row count. Without the new size,
  // RecalcLayout would keep the old height.
  if (auto* pControl = DYNAMIC_DOWNCAST(CXTPControlCustom, GetControls()->FindControl(kToolbarWndID)))
    pControl->SetSize(rc.Width(), m_nBarHeight);
  RecalcLayout();
}

BOOL CMainToolbar::SetVisible(BOOL bVisible) {
  const BOOL bResult = CXTPToolBar::SetVisible(bVisible);
  if (CMainToolbarWnd* pWnd = GetToolbarWnd()) {
    pWnd->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    if (bVisible) {
      if (CWnd* pMain = MainWindow()) {
        // The main window may have been resized while the bar was hidden, so the width is taken
        // from its client area again when the bar is shown.
        CRect rc;
        pMain->GetClientRect(rc);
        MoveToolbarWnd(rc.left, rc.top, rc.right, rc.bottom);
      }
    }
  }
  return bResult;
}

void CMainToolbar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive) {
  CXTPToolBar::Copy(pCommandBar, bRecursive);
  if (auto* pOther = DYNAMIC_DOWNCAST(CMainToolbar, pCommandBar)) {
    // Only settings are copied. m_pWnd is left out because each bar deletes its own window; a
    // shared pointer would be deleted twice.
    std::memcpy(m_block, pOther->m_block, sizeof(m_block));
    m_nRows = pOther->m_nRows;
    m_nBarHeight = pOther->m_nBarHeight;
    m_bReady = pOther->m_bReady;
  }
}

void CMainToolbar::OnDestroy() {
  if (m_pWnd) {
    // Destroying the window first lets its OnDestroy release the children while the object still
    // exists. The pointer is then cleared, so the destructor deletes nothing, and the control that
    // wrapped the window is removed before the base class cleans up.
    if (m_pWnd->GetSafeHwnd()) m_pWnd->DestroyWindow();
    delete m_pWnd;
    m_pWnd = nullptr;
  }
  if (CXTPControl* pControl = GetControls()->FindControl(kToolbarWndID)) GetControls()->Remove(pControl);
  CXTPToolBar::OnDestroy();
}

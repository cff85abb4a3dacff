// The station: its window and layout, making screens, floating frames, activation, the
// lists the terminal asks for, closing, linking, and the user's drags of heads and gaps.
#include <algorithm>
#include <vector>

#include "dock_internal.h"

using namespace dock;

namespace {

// Keeps a station's screens in docked tabs, floating frames and the tabs of frames' views, and
// moves screens between them. AddNewFloat runs MakeScreen, which reports to OnScreenAdded, and
// then inserts the screen into a tab. A drag runs through BeginUserDrag, TrackUserDrag and
// EndUserDrag: ScreenDockTest picks the target and ApplyDockTest carries it out. m_tabs is the
// shared list behind the lookups of screens. Emptied tabs are removed later, through a posted
// message, so a tab is not destroyed in the middle of its own call. Floating frames report
// activation and destruction back to their station.
constexpr UINT kCleanupMessage = WM_APP + 0x3E1;
// Width in pixels of the border inside the root's rectangle where a drop docks at the edge of the
// whole layout rather than beside one tab.
constexpr int kEdgeBand = 10;

// The list is allocated once and not freed, so a station destroyed late in the process can still
// take itself out of it.
CPtrList& Stations() {
  static CPtrList* list = new CPtrList;
  return *list;
}

// Copies the list so that a loop may destroy tabs, and so change m_tabs, while it runs. The copy
// does not keep the tabs alive.
std::vector<CDockTab*> TabsOf(const CPtrList& tabs) {
  std::vector<CDockTab*> out;
  for (POSITION pos = tabs.GetHeadPosition(); pos;) out.push_back((CDockTab*)tabs.GetNext(pos));
  return out;
}

// The frame moved up and left as far as needed to lie inside the area, and cut to the
// area when it is larger.
CRect KeepInside(CRect frame, const CRect& area) {
  // With no area to fit into, the frame stays as asked.
  if (area.IsRectEmpty()) return frame;
  if (frame.Width() > area.Width()) frame.right = frame.left + area.Width();
  if (frame.Height() > area.Height()) frame.bottom = frame.top + area.Height();
  // The size was cut first, so a shift can make the frame fit. In an area from 0 to 800 a frame
  // from 700 to 1100 moves by -300 to 400 to 800.
  if (frame.right > area.right) frame.OffsetRect(area.right - frame.right, 0);
  if (frame.bottom > area.bottom) frame.OffsetRect(0, area.bottom - frame.bottom);
  if (frame.left < area.left) frame.OffsetRect(area.left - frame.left, 0);
  if (frame.top < area.top) frame.OffsetRect(0, area.top - frame.top);
  return frame;
}

CRect ScreenRect(CWnd* pWnd) {
  CRect r;
  pWnd->GetWindowRect(&r);
  return r;
}

}  // namespace

// Group of the station shown last; hiding a station leaves it unchanged.
int CDockStation::s_nShownGroup = 0;

IMPLEMENT_DYNAMIC(CDockStation, CWnd)

BEGIN_MESSAGE_MAP(CDockStation, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(kCleanupMessage, &CDockStation::OnDeferredCleanup)
END_MESSAGE_MAP()

CDockStation::CDockStation()
    : m_pActiveScreen(nullptr),
      m_bChanged(0),
      m_nBtnCount(0),
      m_nExtArgumentKind(0),
      m_bMDIMode(0),
      m_bNonTitlePane(0),
      m_pRoot(nullptr),
      m_pGapCraft(nullptr),
      m_nGapChild(-1),
      m_pDragScreen(nullptr),
      m_dragTest{},
      m_rectDragLast(0, 0, 0, 0),
      m_bCleanupPosted(FALSE) {
  // The root exists before the window does, and RemoveLeaf empties a root instead of deleting it,
  // so the methods here use m_pRoot without a null check.
  m_pRoot = new CDockCraft(this, nullptr);
  Stations().AddTail(this);
}

CDockStation::~CDockStation() {
  if (POSITION pos = Stations().Find(this)) Stations().RemoveAt(pos);
  // Tabs still listed lose their way back to the station before it goes. Deleting the tree then
  // clears their m_pCraft; the tabs themselves are not deleted here.
  for (CDockTab* t : TabsOf(m_tabs)) t->m_pStation = nullptr;
  delete m_pRoot;
}

BOOL CDockStation::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, WindowClass(), "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParentWnd, nID);
}

void CDockStation::SetMDIModeFlag(int bMDIMode) { m_bMDIMode = bMDIMode != 0; }

int CDockStation::GetGroup() const {
  int id = m_hWnd ? GetDlgCtrlID() : 0;
  // The group is the control id counted from DOCK_STATION_FIRST_ID. No window or an id outside the
  // range gives 0, which is also the number of the first group.
  int group = id - DOCK_STATION_FIRST_ID;
  return group >= 0 && group < DOCK_STATION_COUNT ? group : 0;
}

// Shows or hides the station with its floating frames; in MDI mode the frames of its
// screens instead of its own window.
void CDockStation::ShowDockStation(int nCmdShow) {
  BOOL show = nCmdShow != SW_HIDE;
  if (show) s_nShownGroup = GetGroup();
  if (!m_bMDIMode && m_hWnd) ShowWindow(nCmdShow);
  for (POSITION pos = m_floatFrames.GetHeadPosition(); pos;) {
    CDockFloatFrame* f = (CDockFloatFrame*)m_floatFrames.GetNext(pos);
    if (!f->m_hWnd) continue;
    // Hiding does not touch m_bWantVisible, so a frame that was opened hidden stays hidden when
    // the station is shown again.
    if (show && f->m_bWantVisible)
      f->ShowWindow(SW_SHOWNOACTIVATE);
    else if (!show)
      f->ShowWindow(SW_HIDE);
  }
  if (m_bMDIMode) {
    for (POSITION pos = m_mdiChildren.GetHeadPosition(); pos;) {
      CIFTivFrame* f = (CIFTivFrame*)m_mdiChildren.GetNext(pos);
      CWnd* w = f->GetWndPtr();
      if (w && w->m_hWnd) w->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
  }
  if (show && !m_bMDIMode) OnRecalcLayout();
}

void CDockStation::ShowDockStation2(int nCmdShow, CScreenBase* pScreen) {
  ShowDockStation(nCmdShow);
  // Comes after the showing, because SetActiveScreenBase raises a floating frame outside MDI mode
  // only if the station is visible.
  if (pScreen) SetActiveScreenBase(pScreen);
}

void CDockStation::OnRecalcLayout(int, int) {
  // Before the window exists there is no client area to share out; OnSize brings the layout up to
  // date later.
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  m_pRoot->RecalcLayout(rc);
  Invalidate(FALSE);
}

void CDockStation::SetNonTitlePane(int bNonTitle) {
  m_bNonTitlePane = bNonTitle != 0;
  // Floating tabs and those in frames' views have no m_pCraft and keep their heads. Docked tabs
  // made later get the same setting in NewDockedTab.
  for (CDockTab* t : TabsOf(m_tabs))
    if (t->m_pCraft && t->m_hWnd) t->SetHeadVisible(!m_bNonTitlePane);
}

int CDockStation::OnEscape() {
  // Returns 1 when a drag was cancelled and 0 when there was none to cancel.
  if (m_pDragScreen) {
    EndUserDrag(CPoint(0, 0), FALSE);
    return 1;
  }
  return 0;
}

void PASCAL CDockStation::ReloadTabThemeBitmap() {
  for (POSITION pos = Stations().GetHeadPosition(); pos;) {
    CDockStation* s = (CDockStation*)Stations().GetNext(pos);
    for (CDockTab* t : TabsOf(s->m_tabs))
      if (t->m_hWnd) t->Invalidate(FALSE);
  }
}

void CDockStation::SendMsgToScreenBaseNDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
  CPtrArray screens;
  GetScreenList(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    CScreenBase* p = (CScreenBase*)screens[i];
    if (!p->m_hWnd) continue;
    // The handler may destroy the screen, so the handle is saved beforehand and checked before the
    // message goes on to the child windows.
    HWND h = p->m_hWnd;
    p->SendMessage(message, wParam, lParam);
    if (::IsWindow(h)) CWnd::SendMessageToDescendants(h, message, wParam, lParam, TRUE, FALSE);
  }
}

// ---------------------------------------------------------------------------------------
// Screens.

CScreenBase* CDockStation::MakeScreen(CRuntimeClass* pClass, int nScreenNo, CWnd* pParent, const CRect& rect) {
  // A null class, or one not derived from CScreenBase, is refused before anything is created.
  if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CScreenBase))) return nullptr;
  CObject* pObject = pClass->CreateObject();
  if (!pObject) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CScreenBase))) {
    delete pObject;
    return nullptr;
  }
  CScreenBase* p = static_cast<CScreenBase*>(pObject);
  p->m_nScreenNo = nScreenNo;
  p->m_nScreenTR = (UINT)nScreenNo;
  // The argument set for the next screen is used once: it is handed over here and cleared at once,
  // so it is gone even if CreateScreen fails below.
  p->m_nChartKind = m_nExtArgumentKind;
  p->m_strExtArgument = m_strExtArgument;
  m_nExtArgumentKind = 0;
  m_strExtArgument.Empty();
  // Set before CreateScreen, so code that runs during window creation can already reach the
  // station.
  p->m_pDockStation = this;
  if (!p->CreateScreen(pParent ? pParent : this, rect)) {
    delete p;
    return nullptr;
  }
  // The screen is in no tab yet at this point; the caller inserts it afterwards, and until then
  // HoldsScreen is false for it.
  OnScreenAdded(p);
  return p;
}

CScreenBase* CDockStation::CreateScreen(CRuntimeClass* pClass, int nScreenNo) {
  // The screen starts as a child of the station with a provisional size and is put into no tab
  // here.
  CRect rect(0, 0, 400, 300);
  return MakeScreen(pClass, nScreenNo, this, rect);
}

CScreenBase* CDockStation::AddNewFloat(CRuntimeClass* pClass, int nScreenNo, int cx, int cy, int nFlag) {
  if (!m_hWnd) return nullptr;
  CRect rc;
  GetWindowRect(&rc);
  // Cascades new frames in ten steps: with 3 frames open the offset is 30 + 24 * 3 = 102 pixels
  // both ways, and the 11th frame starts again at 30.
  int n = (int)m_floatFrames.GetCount() % 10;
  CPoint at = rc.TopLeft() + CPoint(30 + 24 * n, 30 + 24 * n);
  // Both sizes must be positive to count; otherwise 400 by 300 serves until the screen can be
  // asked for its own size.
  BOOL sized = cx > 0 && cy > 0;
  int w = sized ? cx : 400, h = sized ? cy : 300;
  // Bit 0 of nFlag opens the frame hidden, and in MDI mode it is hidden in any case.
  BOOL visible = !m_bMDIMode && !(nFlag & 1);
  // A new screen opens inside the station's area, never over the bars around it.
  const CRect frame =
      KeepInside(CDockFloatFrame::CalcFrameRect(at, w, h + CTivTab::kHeadHeight + CTivTab::kStatusHeight), rc);
  CDockFloatFrame* f = NewFloatFrame(frame, visible);
  if (!f) return nullptr;
  CScreenBase* p = MakeScreen(pClass, nScreenNo, f->GetTab(), f->GetTab()->GetPageRect());
  if (!p) {
    // The frame was made for this screen alone; its OnDestroy also takes it out of m_floatFrames.
    f->DestroyWindow();
    return nullptr;
  }
  if (sized) {
    p->m_nWidth = cx;
    p->m_nHeight = cy;
  }
  f->GetTab()->InsertScreen(p, -1);
  // The default size comes from the screen object, so it can be asked for and applied only after
  // the frame and the screen exist.
  if (!sized) {
    CRect def;
    p->CalcDefaultScreenSize(def);
    p->ResizeFrame(def.Width(), def.Height());
  }
  return p;
}

CScreenBase* CDockStation::AddNewFloat(CRuntimeClass* pClass, int nScreenNo, const RECT& rectFrame, int nFlag) {
  if (!m_hWnd) return nullptr;
  BOOL visible = !m_bMDIMode && !(nFlag & 1);
  CDockFloatFrame* f = NewFloatFrame(rectFrame, visible);
  if (!f) return nullptr;
  // The caller gives the outer frame here, so the screen's size is read back from the page that
  // the tab leaves for it.
  CRect page = f->GetTab()->GetPageRect();
  CScreenBase* p = MakeScreen(pClass, nScreenNo, f->GetTab(), page);
  if (!p) {
    f->DestroyWindow();
    return nullptr;
  }
  p->m_nWidth = page.Width();
  p->m_nHeight = page.Height();
  f->GetTab()->InsertScreen(p, -1);
  return p;
}

BOOL CDockStation::FloatScreen(CScreenBase* pScreen, CPoint ptTopLeft) {
  if (!pScreen || !pScreen->m_hWnd) return FALSE;
  CRect rc;
  pScreen->GetClientRect(&rc);
  // A screen without a client size falls back to its stored size with a floor: a client width of 0
  // and m_nWidth 120 give 200.
  int w = rc.Width() > 0 ? rc.Width() : std::max(pScreen->m_nWidth, 200);
  int h = rc.Height() > 0 ? rc.Height() : std::max(pScreen->m_nHeight, 150);
  // The tab takes a head and a status line from the height, so both are added to keep the screen's
  // own size.
  CDockFloatFrame* f =
      NewFloatFrame(CDockFloatFrame::CalcFrameRect(ptTopLeft, w, h + CTivTab::kHeadHeight + CTivTab::kStatusHeight),
                    !m_bMDIMode);
  if (!f) return FALSE;
  f->GetTab()->InsertScreen(pScreen, -1);
  SetActiveScreenBase(pScreen);
  OnRecalcLayout();
  return TRUE;
}

void CDockStation::SetActiveScreenBase(CScreenBase* pScreen) {
  // Null and screens held by no tab of this station are ignored, so callers may pass an empty
  // selection.
  if (!pScreen || !HoldsScreen(pScreen)) return;
  CScreenBase* pOld = m_pActiveScreen;
  // Set before the selection and window changes below, so a nested call for the same screen finds
  // it already active and does not notify it twice.
  m_pActiveScreen = pScreen;
  CDockTab* t = pScreen->m_pDockTab;
  if (t) {
    int i = t->GetScreenIndex(pScreen);
    if (i != t->GetCurSel()) t->SetCurSel(i);
    if (CDockFloatFrame* f = t->GetFloatingMiniFrame()) {
      // SWP_SHOWWINDOW would reveal a hidden frame, so a frame that is not wanted, or whose
      // station is hidden outside MDI mode, is left alone.
      if (f->m_hWnd && f->m_bWantVisible && (m_bMDIMode || IsWindowVisible()))
        f->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (t->IsFrameTab() && t->m_hWnd) {
      CFrameWnd* pFrame = t->GetParentFrame();
      if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && pFrame->IsWindowVisible())
        static_cast<CMDIChildWnd*>(pFrame)->MDIActivate();
    }
  }
  if (pOld != pScreen) {
    // The old screen is told first, and just while a tab still holds it.
    if (pOld && HoldsScreen(pOld) && pOld->m_hWnd) pOld->OnScreenActivate(0);
    pScreen->OnScreenActivate(1);
  }
}

void CDockStation::SetScreenExtArgument(LPCSTR lpszArgument, int nLength) {
  if (!lpszArgument || nLength <= 0) {
    m_strExtArgument.Empty();
    return;
  }
  // Stops at a zero byte or at nLength, whichever comes first, so the text need not be terminated:
  // 'AB', a zero and 'CD' with length 5 give 'AB'.
  int n = 0;
  while (n < nLength && lpszArgument[n]) ++n;
  m_strExtArgument = CString(lpszArgument, n);
}

// ---------------------------------------------------------------------------------------
// Tabs and floating frames.

void CDockStation::RegisterTab(CDockTab* pTab) {
  if (!m_tabs.Find(pTab)) m_tabs.AddTail(pTab);
}

void CDockStation::UnregisterTab(CDockTab* pTab) {
  if (POSITION pos = m_tabs.Find(pTab)) m_tabs.RemoveAt(pos);
}

CDockTab* CDockStation::NewDockedTab() {
  // The tab starts at zero size and outside the tree; the caller links it to a node, and the next
  // layout gives it its rectangle.
  CDockTab* t = new CDockTab(this, nullptr, 0);
  if (!t->Create(CRect(0, 0, 0, 0), this, 0)) {
    delete t;
    return nullptr;
  }
  t->SetHeadVisible(!m_bNonTitlePane);
  return t;
}

CDockFloatFrame* CDockStation::NewFloatFrame(const RECT& rectFrame, BOOL bVisible) {
  CDockFloatFrame* f = new CDockFloatFrame(this);
  if (!f->CreateFloat(rectFrame, bVisible)) return nullptr;  // a failed frame deletes itself
  // Listed after success, so m_floatFrames holds no frame whose creation failed. The frame removes
  // itself in its OnDestroy.
  m_floatFrames.AddTail(f);
  return f;
}

void CDockStation::OnScreenAdded(CScreenBase* pScreen) {
  // A screen that already has a positive index keeps it; others get the next number, starting at
  // 1.
  if (pScreen->m_nBtnIndex <= 0) pScreen->SetBtnIndex(++m_nBtnCount);
  m_bChanged = 1;
  SendMain(WM_TIV_ADD_SCREEN_BUTTON, (WPARAM)pScreen, (LPARAM)pScreen->m_nScreenNo);
}

void CDockStation::OnScreenGone(CScreenBase* pScreen) {
  // Ends the drag and drops the active pointer while the screen is going, so neither member is
  // left pointing at it.
  if (m_pDragScreen == pScreen) EndUserDrag(CPoint(0, 0), FALSE);
  if (m_pActiveScreen == pScreen) m_pActiveScreen = nullptr;
  if (pScreen->m_pDockStation == this) pScreen->m_pDockStation = nullptr;
  m_bChanged = 1;
  SendMain(WM_TIV_REMOVE_SCREEN_BUTTON, (WPARAM)pScreen, 0);
}

void CDockStation::OnTabEmptied(CDockTab*) {
  // The flag folds several emptied tabs into one posted message. Without a window there is nothing
  // to post to.
  if (m_bCleanupPosted || !m_hWnd) return;
  m_bCleanupPosted = TRUE;
  PostMessage(kCleanupMessage);
}

LRESULT CDockStation::OnDeferredCleanup(WPARAM, LPARAM) {
  // Cleared before the cleanup, so a tab emptied during it can post another message.
  m_bCleanupPosted = FALSE;
  CleanupEmptyTabs();
  return 0;
}

// Docked and floating tabs that hold no screen go; the tabs of frames' views stay.
void CDockStation::CleanupEmptyTabs() {
  BOOL relayout = FALSE;
  for (CDockTab* t : TabsOf(m_tabs)) {
    if (t->IsFrameTab() || t->GetScreenCount() > 0) continue;
    // A floating tab goes with its frame, since its window is a child of the frame's.
    if (CDockFloatFrame* f = t->m_pFloatFrame) {
      if (f->m_hWnd) f->DestroyWindow();
      continue;
    }
    if (t->m_pCraft) {
      // RemoveLeaf clears the tab's m_pCraft and deletes the node, so the tree no longer refers to
      // the tab when its window is destroyed below.
      m_pRoot->RemoveLeaf(t->m_pCraft);
      relayout = TRUE;
    }
    if (t->m_hWnd) t->DestroyWindow();
  }
  if (relayout) OnRecalcLayout();
}

// ---------------------------------------------------------------------------------------
// Lists.

// nFlag 0 all screens, 1 docked, 2 floating, 3 those in frames' views.
int CDockStation::GetScreenList(CPtrArray& list, int nFlag) {
  // Screens are appended: the array keeps what it held, and the result counts just the ones added
  // here.
  int added = 0;
  for (CDockTab* t : TabsOf(m_tabs)) {
    if (nFlag == 1 && !t->m_pCraft) continue;
    if (nFlag == 2 && !t->m_pFloatFrame) continue;
    if (nFlag == 3 && !t->IsFrameTab()) continue;
    for (int i = 0; i < t->GetScreenCount(); ++i) {
      list.Add(t->GetScreenAt(i));
      ++added;
    }
  }
  return added;
}

int CDockStation::GetScreenList(CPtrList& list, int nFlag) {
  CPtrArray a;
  int n = GetScreenList(a, nFlag);
  for (INT_PTR i = 0; i < a.GetSize(); ++i) list.AddTail(a[i]);
  return n;
}

// The screens by button index (index 1 first); indexes without a screen hold null.
CPtrArray* CDockStation::GetBtnScreenList() {
  // The array is a member that the next call refills, so a caller must not keep the pointer as a
  // lasting snapshot.
  m_btnScreens.RemoveAll();
  CPtrArray all;
  GetScreenList(all, 0);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    CScreenBase* p = (CScreenBase*)all[i];
    // An index below 1 has no slot, and the upper bound keeps a stray value from growing the array
    // without limit.
    if (p->m_nBtnIndex <= 0 || p->m_nBtnIndex > 100000) continue;
    // SetSize fills new slots with null: screens with indexes 1 and 4 give four slots, of which
    // the second and third are null. If two screens share an index, the later one stays.
    if (m_btnScreens.GetSize() < p->m_nBtnIndex) m_btnScreens.SetSize(p->m_nBtnIndex);
    m_btnScreens[p->m_nBtnIndex - 1] = p;
  }
  return &m_btnScreens;
}

BOOL CDockStation::HoldsScreen(const CScreenBase* pScreen) const {
  for (POSITION pos = m_tabs.GetHeadPosition(); pos;) {
    const CDockTab* t = (const CDockTab*)m_tabs.GetNext(pos);
    if (t->GetScreenIndex(pScreen) >= 0) return TRUE;
  }
  return FALSE;
}

// Closes every screen without asking; frames of MDI mode go with their screens.
void CDockStation::TerminateAllScreen() {
  if (m_pDragScreen) EndUserDrag(CPoint(0, 0), FALSE);
  // Destroying a frame can change m_mdiChildren, so the loop walks a copy and checks that a frame
  // is still listed before using it.
  std::vector<CIFTivFrame*> frames;
  for (POSITION pos = m_mdiChildren.GetHeadPosition(); pos;) frames.push_back((CIFTivFrame*)m_mdiChildren.GetNext(pos));
  for (CIFTivFrame* f : frames) {
    if (!m_mdiChildren.Find(f)) continue;
    CWnd* w = f->GetWndPtr();
    if (w && w->m_hWnd) w->DestroyWindow();
  }
  m_mdiChildren.RemoveAll();
  CPtrArray screens;
  GetScreenList(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    CScreenBase* p = (CScreenBase*)screens[i];
    if (HoldsScreen(p) && p->m_hWnd) p->DestroyWindow();
  }
  // Cleans up at once instead of waiting for the posted message, so the layout below is made
  // without the empty tabs.
  CleanupEmptyTabs();
  m_pActiveScreen = nullptr;
  // Button numbers start again at 1 for the next screen.
  m_nBtnCount = 0;
  OnRecalcLayout();
}

int CDockStation::CheckCloseWorkSpace(int, int, int) {
  CPtrArray screens;
  GetScreenList(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    int flag = 0;
    // The first refusal ends the questions with 0; 1 means that all agreed. This call itself
    // closes nothing.
    if (!((CScreenBase*)screens[i])->IsCloseScreenBase(flag, 0, 0)) return 0;
  }
  return 1;
}

void CDockStation::SetModifyAllFALSE() {
  CPtrArray screens;
  GetScreenList(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) ((CScreenBase*)screens[i])->m_bModified = FALSE;
  m_bChanged = 0;
}

void CDockStation::AddMDIChild(CIFTivFrame* pFrame) {
  if (pFrame && !m_mdiChildren.Find(pFrame)) m_mdiChildren.AddTail(pFrame);
}

void CDockStation::RemoveMDIChild(CIFTivFrame* pFrame) {
  if (POSITION pos = m_mdiChildren.Find(pFrame)) m_mdiChildren.RemoveAt(pos);
}

// ---------------------------------------------------------------------------------------
// Linking.

int CDockStation::GetScreenInterlockingGroupValue(CScreenBase* pScreen, int& nValue) {
  if (!pScreen || !HoldsScreen(pScreen)) return 0;
  // The default when no frame holds the screen: linked to all outside MDI mode, to none inside it.
  // A matching frame's own group replaces it below.
  nValue = m_bMDIMode ? kLinkGroupNone : kLinkGroupAll;
  for (POSITION pos = m_mdiChildren.GetHeadPosition(); pos;) {
    CIFTivFrame* f = (CIFTivFrame*)m_mdiChildren.GetNext(pos);
    if (f->GetTab() == pScreen->m_pDockTab || f->GetScreenBase() == pScreen) {
      nValue = f->m_nInterLockGroup;
      break;
    }
  }
  return 1;
}

// The screens of frames whose link group meets the value get the data.
void CDockStation::StartMDIInterlocking(CScreenBase* pScreen, void* pData, int nGroupValue) {
  if (nGroupValue == kLinkGroupNone) return;
  // Targets are gathered first, because OnInterLocking may open or close screens and so change the
  // lists being walked.
  std::vector<CScreenBase*> targets;
  for (POSITION pos = m_mdiChildren.GetHeadPosition(); pos;) {
    CIFTivFrame* f = (CIFTivFrame*)m_mdiChildren.GetNext(pos);
    int g = f->m_nInterLockGroup;
    if (g == kLinkGroupNone) continue;
    // Value 2 reaches frames of group 2 and of kLinkGroupAll but not those of group 3;
    // kLinkGroupAll as the value reaches any frame that has a group.
    if (g != nGroupValue && g != kLinkGroupAll && nGroupValue != kLinkGroupAll) continue;
    CDockTab* t = (CDockTab*)f->GetTab();
    // The frame's tab counts only if it is registered with this station.
    if (!t || !m_tabs.Find(t)) continue;
    for (int i = 0; i < t->GetScreenCount(); ++i) targets.push_back(t->GetScreenAt(i));
  }
  for (CScreenBase* p : targets)
    if (p != pScreen && p->m_bUseInterLock && HoldsScreen(p)) p->OnInterLocking((WPARAM)pData, 0);
}

void CDockStation::StartTabInterlocking(CScreenBase* pScreen, void* pData) {
  // Unlike StartMDIInterlocking this looks at no group: the station's other screens qualify if
  // they use linking.
  CPtrArray screens;
  GetScreenList(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    CScreenBase* p = (CScreenBase*)screens[i];
    if (p != pScreen && p->m_bUseInterLock && HoldsScreen(p)) p->OnInterLocking((WPARAM)pData, 0);
  }
}

// ---------------------------------------------------------------------------------------
// Drop tests and the user's drag of a head.

int CDockStation::ScreenDockTest(int, CPoint ptScreen, DOCK_TEST* pTest, CScreenBase* pDragged) {
  // The order of the tests decides: floating frames lie above the station and come first, then
  // places outside it, the empty layout, the outer edge, a tab's head and finally its body.
  DOCK_TEST test{};
  test.nIndex = -1;
  // Floating tabs of the station take a screen among their heads.
  for (POSITION pos = m_floatFrames.GetHeadPosition(); pos;) {
    CDockFloatFrame* f = (CDockFloatFrame*)m_floatFrames.GetNext(pos);
    if (!f->m_hWnd || !f->IsWindowVisible() || !f->GetTab()) continue;
    // The dragged screen's own frame is passed over, so the point is tested against what lies
    // beneath it.
    if (pDragged && pDragged->m_pDockTab == f->GetTab()) continue;
    if (ScreenRect(f).PtInRect(ptScreen)) {
      test.nKind = DOCK_TEST_APPEND_TAB;
      test.pTarget = f->GetTab();
      test.rect = ScreenRect(f->GetTab());
      if (pTest) *pTest = test;
      return test.nKind;
    }
  }
  CRect station = m_hWnd ? ScreenRect(this) : CRect(0, 0, 0, 0);
  // Outside the visible station, and anywhere in MDI mode, a drop that hit no floating frame means
  // a new one, sized after the dragged screen but at least 100 by 80.
  if (m_bMDIMode || !m_hWnd || !IsWindowVisible() || !station.PtInRect(ptScreen)) {
    CSize size(400, 300);
    if (pDragged && pDragged->m_hWnd) {
      CRect r;
      pDragged->GetClientRect(&r);
      size = CSize(std::max<int>(r.Width(), 100), std::max<int>(r.Height(), 80));
    }
    test.nKind = DOCK_TEST_FLOAT;
    test.rect = CDockFloatFrame::CalcFrameRect(ptScreen, size.cx, size.cy + CTivTab::kHeadHeight +
                                                                       CTivTab::kStatusHeight);
    if (pTest) *pTest = test;
    return test.nKind;
  }
  // The tree's rectangles count from the station's corner, while the result's rectangles are in
  // screen coordinates.
  CPoint pt = ptScreen - station.TopLeft();
  if (m_pRoot->GetKind() == CDockCraft::kEmpty) {
    test.nKind = DOCK_TEST_INTO_CRAFT;
    test.pTarget = m_pRoot;
    test.rect = station;
    if (pTest) *pTest = test;
    return test.nKind;
  }
  CRect root = m_pRoot->GetRect();
  CRect inner = root;
  // With a root of 800 by 600 the inner part runs from 10 to 790 across, so a point at x = 5 means
  // the left edge of the layout.
  inner.DeflateRect(kEdgeBand, kEdgeBand);
  if (!inner.PtInRect(pt)) {
    test.nKind = DOCK_TEST_CRAFT_EDGE;
    test.pTarget = m_pRoot;
    test.rect = root + station.TopLeft();
    if (pTest) *pTest = test;
    return test.nKind;
  }
  CDockCraft* leaf = m_pRoot->LeafFromPoint(pt);
  CDockTab* t = leaf ? leaf->GetTab() : nullptr;
  // A point on a gap has no leaf and so no target.
  if (!t || !t->m_hWnd) {
    if (pTest) *pTest = test;
    return DOCK_TEST_NONE;
  }
  CRect tabRect = ScreenRect(t);
  CPoint ptTab = ptScreen - tabRect.TopLeft();
  // Dropping the sole screen of a tab onto that same tab would change nothing, so both the head
  // and the body refuse it.
  BOOL alone = pDragged && pDragged->m_pDockTab == t && t->GetScreenCount() == 1;
  if (t->IsHeadVisible() && ptTab.y < t->GetTabHeadHeight()) {
    if (alone) {
      if (pTest) *pTest = test;
      return DOCK_TEST_NONE;
    }
    int i = t->HitTestHead(ptTab);
    // A hit on a head inserts at its index; the free part of the head row appends.
    test.nKind = i >= 0 ? DOCK_TEST_INSERT_TAB : DOCK_TEST_APPEND_TAB;
    test.nIndex = i;
    test.pTarget = t;
    test.rect = CRect(tabRect.left, tabRect.top, tabRect.right, tabRect.top + t->GetTabHeadHeight());
    if (pTest) *pTest = test;
    return test.nKind;
  }
  if (alone) {
    if (pTest) *pTest = test;
    return DOCK_TEST_NONE;
  }
  // The side is not settled here: TrackUserDrag and ApplyDockTest pass this rectangle and the
  // point to SplitSide.
  test.nKind = DOCK_TEST_SPLIT_TAB;
  test.pTarget = t;
  test.rect = tabRect;
  if (pTest) *pTest = test;
  return test.nKind;
}

namespace {

// The side of a split drop and the frame it shows.
int SplitSide(const CRect& r, CPoint pt, int headHeight, CRect* pFrame) {
  CRect f = r;
  int side = DOCK_DIRECT_CENTER;
  // The upper band starts below the head, since a point on a visible head was handled earlier. For
  // a tab from 100 to 400 with a head of 20, y below 130 means top, and the frame shown ends at
  // 250. Top and bottom are tested first and so win the corners.
  if (pt.y < r.top + headHeight + 10) {
    side = DOCK_DIRECT_TOP;
    f.bottom = r.top + r.Height() / 2;
  } else if (pt.y > r.bottom - 10) {
    side = DOCK_DIRECT_BOTTOM;
    f.top = r.top + r.Height() / 2;
  } else if (pt.x < r.left + 10) {
    side = DOCK_DIRECT_LEFT;
    f.right = r.left + r.Width() / 2;
  } else if (pt.x > r.right - 10) {
    side = DOCK_DIRECT_RIGHT;
    f.left = r.left + r.Width() / 2;
  }
  if (pFrame) *pFrame = f;
  return side;
}

int EdgeSide(const CRect& r, CPoint pt, CRect* pFrame) {
  CRect f = r;
  int side = DOCK_DIRECT_CENTER;
  int dt = pt.y - r.top, db = r.bottom - pt.y, dl = pt.x - r.left, dr = r.right - pt.x;
  // The nearest edge wins, and ties go to top, bottom, then left. In 900 by 600 the point (5, 300)
  // is 5 from the left, so the frame shown is the left 300 pixels, close to the third that
  // DockScreen gives a new pane.
  int m = std::min({dt, db, dl, dr});
  if (m == dt) {
    side = DOCK_DIRECT_TOP;
    f.bottom = r.top + r.Height() / 3;
  } else if (m == db) {
    side = DOCK_DIRECT_BOTTOM;
    f.top = r.top + 2 * r.Height() / 3;
  } else if (m == dl) {
    side = DOCK_DIRECT_LEFT;
    f.right = r.left + r.Width() / 3;
  } else {
    side = DOCK_DIRECT_RIGHT;
    f.left = r.left + 2 * r.Width() / 3;
  }
  if (pFrame) *pFrame = f;
  return side;
}

}  // namespace

BOOL CDockStation::ApplyDockTest(CScreenBase* pScreen, const DOCK_TEST& test, CPoint ptScreen) {
  if (!pScreen || !HoldsScreen(pScreen)) return FALSE;
  BOOL done = FALSE;
  switch (test.nKind) {
    case DOCK_TEST_INSERT_TAB:
    case DOCK_TEST_APPEND_TAB:
      done = ((CDockTab*)test.pTarget)->InsertScreen(pScreen, test.nKind == DOCK_TEST_INSERT_TAB ? test.nIndex : -1);
      break;
    case DOCK_TEST_SPLIT_TAB: {
      CDockTab* t = (CDockTab*)test.pTarget;
      int side = SplitSide(CRect(test.rect), ptScreen, t->GetTabHeadHeight(), nullptr);
      done = t->DockScreen(pScreen, side, -1);
      break;
    }
    case DOCK_TEST_INTO_CRAFT:
      // ScreenDockTest reports this kind for an empty root, where DockScreen ignores the
      // direction.
      done = ((CDockCraft*)test.pTarget)->DockScreen(pScreen, DOCK_DIRECT_TOP);
      break;
    case DOCK_TEST_CRAFT_EDGE:
      done = ((CDockCraft*)test.pTarget)->DockScreen(pScreen, EdgeSide(CRect(test.rect), ptScreen, nullptr));
      break;
    case DOCK_TEST_FLOAT:
      // The rectangle was built at the drop point, so the new frame's corner lands under the
      // pointer.
      done = FloatScreen(pScreen, CRect(test.rect).TopLeft());
      break;
    default:
      break;
  }
  if (done) {
    SetActiveScreenBase(pScreen);
    OnRecalcLayout();
    // Asked after the move, so the screen hears about its new place.
    if (pScreen->m_hWnd) pScreen->FloatingScreen(pScreen->IsFloating());
  }
  return done;
}

void CDockStation::DrawDragFrame(const CRect& rect, BOOL bErase) {
  HDC hdc = ::GetDC(nullptr);
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);
  CSize thick(3, 3), none(0, 0);
  if (bErase) {
    // DrawDragRect inverts pixels, so drawing the last frame again removes it. m_rectDragLast must
    // therefore match exactly what is on the screen.
    if (!m_rectDragLast.IsRectEmpty()) pDC->DrawDragRect(&m_rectDragLast, none, &m_rectDragLast, thick);
    m_rectDragLast.SetRectEmpty();
  } else {
    pDC->DrawDragRect(&rect, thick, m_rectDragLast.IsRectEmpty() ? nullptr : &m_rectDragLast, thick);
    m_rectDragLast = rect;
  }
  ::ReleaseDC(nullptr, hdc);
}

void CDockStation::BeginUserDrag(CScreenBase* pScreen) {
  m_pDragScreen = pScreen;
  m_dragTest = DOCK_TEST{};
  m_rectDragLast.SetRectEmpty();
}

void CDockStation::TrackUserDrag(CPoint ptScreen) {
  if (!m_pDragScreen) return;
  ScreenDockTest(0, ptScreen, &m_dragTest, m_pDragScreen);
  CRect frame = m_dragTest.rect;
  if (m_dragTest.nKind == DOCK_TEST_SPLIT_TAB)
    SplitSide(CRect(m_dragTest.rect), ptScreen, ((CDockTab*)m_dragTest.pTarget)->GetTabHeadHeight(), &frame);
  else if (m_dragTest.nKind == DOCK_TEST_CRAFT_EDGE)
    EdgeSide(CRect(m_dragTest.rect), ptScreen, &frame);
  // Over a place that takes no drop, the old frame is removed and no new one is drawn.
  if (m_dragTest.nKind == DOCK_TEST_NONE)
    DrawDragFrame(CRect(0, 0, 0, 0), TRUE);
  else
    DrawDragFrame(frame, FALSE);
}

void CDockStation::EndUserDrag(CPoint ptScreen, BOOL bDrop) {
  CScreenBase* pScreen = m_pDragScreen;
  // The inverted frame must go before windows move and repaint beneath it, or traces of it would
  // stay.
  DrawDragFrame(CRect(0, 0, 0, 0), TRUE);
  // Cleared before the drop, so a screen that goes away during it does not end the drag a second
  // time.
  m_pDragScreen = nullptr;
  if (!bDrop || !pScreen) return;
  DOCK_TEST test{};
  // Tested again at the drop point, since the target stored by the last mouse move may have
  // changed meanwhile.
  ScreenDockTest(0, ptScreen, &test, pScreen);
  ApplyDockTest(pScreen, test, ptScreen);
}

// ---------------------------------------------------------------------------------------
// Window.

void CDockStation::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // WS_CLIPCHILDREN keeps this fill off the tabs, so it shows in the gaps and in an empty station.
  dc.FillSolidRect(&rc, kStationBack);
}

// OnPaint fills the whole area, so erasing first would just add flicker.
BOOL CDockStation::OnEraseBkgnd(CDC*) { return TRUE; }

void CDockStation::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) OnRecalcLayout();
}

void CDockStation::OnDestroy() {
  if (m_pDragScreen) EndUserDrag(CPoint(0, 0), FALSE);
  // Floating frames are owned by the main window, not children of the station, and would outlive
  // it. The copy is needed because a frame leaves m_floatFrames in its own OnDestroy.
  std::vector<CDockFloatFrame*> frames;
  for (POSITION pos = m_floatFrames.GetHeadPosition(); pos;) frames.push_back((CDockFloatFrame*)m_floatFrames.GetNext(pos));
  for (CDockFloatFrame* f : frames)
    if (f->m_hWnd) f->DestroyWindow();
  m_floatFrames.RemoveAll();
  CWnd::OnDestroy();
}

void CDockStation::OnLButtonDown(UINT nFlags, CPoint point) {
  int child = -1;
  if (CDockCraft* c = m_pRoot->GapFromPoint(point, child)) {
    m_pGapCraft = c;
    m_nGapChild = child;
    // Capture keeps the mouse messages coming when the pointer moves off the narrow gap onto a
    // tab.
    SetCapture();
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CDockStation::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_pGapCraft && GetCapture() == this) {
    m_pGapCraft->MoveGap(m_nGapChild, m_pGapCraft->GetKind() == CDockCraft::kSplitHorz ? point.x : point.y);
    Invalidate(FALSE);
    return;
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CDockStation::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pGapCraft) {
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    m_pGapCraft = nullptr;
    if (GetCapture() == this) ReleaseCapture();
    m_bChanged = 1;
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CDockStation::OnCaptureChanged(CWnd* pWnd) {
  // Losing the capture for another reason ends the gap drag as well; the weights moved so far
  // stay.
  m_pGapCraft = nullptr;
  CWnd::OnCaptureChanged(pWnd);
}

BOOL CDockStation::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (pWnd == this && nHitTest == HTCLIENT) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int child = -1;
    if (CDockCraft* c = m_pRoot->GapFromPoint(pt, child)) {
      ::SetCursor(::LoadCursor(nullptr, c->GetKind() == CDockCraft::kSplitHorz ? IDC_SIZEWE : IDC_SIZENS));
      // TRUE stops the default handling, which would set the class cursor again.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---------------------------------------------------------------------------------------
// CDockFloatFrame.

IMPLEMENT_DYNAMIC(CDockFloatFrame, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CDockFloatFrame, CMiniFrameWnd)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {
// CalcFrameRect and CreateFloat share these styles, so the computed borders match those of the
// real window.
constexpr DWORD kFloatStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kFloatExStyle = WS_EX_TOOLWINDOW;
}  // namespace

CDockFloatFrame::CDockFloatFrame(CDockStation* pStation) : m_bWantVisible(TRUE), m_pStation(pStation), m_pTab(nullptr) {}
CDockFloatFrame::~CDockFloatFrame() = default;

CRect CDockFloatFrame::CalcFrameRect(CPoint ptTopLeft, int cx, int cy) {
  CRect r(0, 0, std::max(cx, 0), std::max(cy, 0));
  ::AdjustWindowRectEx(&r, kFloatStyle, FALSE, kFloatExStyle);
  // The adjustment moves the corner to negative values, so the frame is shifted back. If borders
  // add 8 pixels at the sides and bottom and 31 on top, 400 by 300 becomes 416 by 339 with its
  // outer corner at the point asked for.
  r.OffsetRect(ptTopLeft - r.TopLeft());
  return r;
}

BOOL CDockFloatFrame::CreateFloat(const RECT& rect, BOOL bVisible) {
  m_bWantVisible = bVisible;
  CWnd* pOwner = MainWnd();
  if (!CreateEx(kFloatExStyle, nullptr, "", kFloatStyle, rect, pOwner, 0)) return FALSE;
  m_pTab = new CDockTab(m_pStation, nullptr, 0);
  // Set before Create, so the tab counts as floating from its first message on.
  m_pTab->m_pFloatFrame = this;
  CRect rc;
  GetClientRect(&rc);
  // The pane id lets the frame's RecalcLayout fit the tab to the client area, here and on later
  // size changes.
  if (!m_pTab->Create(rc, this, AFX_IDW_PANE_FIRST)) {
    delete m_pTab;
    m_pTab = nullptr;
    // The frame deletes itself as its window goes, so no member may be used after this.
    DestroyWindow();
    return FALSE;
  }
  RecalcLayout();
  if (bVisible) ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

void CDockFloatFrame::PostNcDestroy() { CMiniFrameWnd::PostNcDestroy(); }

void CDockFloatFrame::OnSize(UINT nType, int cx, int cy) { CMiniFrameWnd::OnSize(nType, cx, cy); }

// Closing the frame closes its screens, each of which may refuse.
void CDockFloatFrame::OnClose() {
  if (!m_pTab) {
    DestroyWindow();
    return;
  }
  // The questions come before any closing, so one refusal leaves the frame and its screens as they
  // were.
  for (int i = 0; i < m_pTab->GetScreenCount(); ++i) {
    int flag = 0;
    if (!m_pTab->GetScreenAt(i)->IsCloseScreenBase(flag, 0, 1)) return;
  }
  DestroyWindow();
}

void CDockFloatFrame::OnDestroy() {
  if (m_pStation) {
    // Leaves the station's list while the object is still alive, so the list does not keep a
    // pointer to a deleted frame.
    if (POSITION pos = m_pStation->m_floatFrames.Find(this)) m_pStation->m_floatFrames.RemoveAt(pos);
  }
  CMiniFrameWnd::OnDestroy();
}

BOOL CDockFloatFrame::OnEraseBkgnd(CDC*) { return TRUE; }

int CDockFloatFrame::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CMiniFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // A click anywhere in the frame makes its selected screen the active one; SetActiveScreenBase
  // ignores a null selection.
  if (m_pStation && m_pTab) m_pStation->SetActiveScreenBase(m_pTab->GetCurSelScreenBase());
  return result;
}

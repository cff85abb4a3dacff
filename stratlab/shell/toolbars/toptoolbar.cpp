/*
 * Builds the chart's top tool bar by laying child controls over the slots of a tool-bar resource,
 * and keeps them aligned, coloured and in step with the chart. CreateBar loads the resource, then
 * CreateControls makes each control, and PlaceControl turns its slot into a separator as wide as
 * the control and centres the control there. Later width or visibility changes go through
 * RepositionControls, which measures the controls and places them again. Clicks reach OnCommand,
 * which sends the bare command id to the command target; state comes back at idle time through
 * OnUpdateCmdUI and ShowChartProperty. The pictures and request record shown last are remembered,
 * so unchanged state causes no redraw.
 */
#include "stratlab/shell/toolbars/toptoolbar.h"

#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/chartview.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/common.h"

IMPLEMENT_DYNAMIC(CSystemChartTopToolBar, CXTToolBar)

namespace {

constexpr UINT kToolBarResource = 6058;
constexpr UINT kToolBarResourceUsage1 = 694;
constexpr UINT kBarDataMenu = 6002;
constexpr UINT kMaximisedMessage = 62648;
// The row is made 4 pixels higher than this, so a control of 20 in a slot of 24 gets 2 pixels
// above and 2 below.
constexpr int kControlHeight = 20;
// Mask points of the pictures: the top-left pixel's colour is transparent, or none is.
const CPoint kTopLeftMask(0, 0);
// A point outside the picture, passed where no colour is to be transparent.
const CPoint kNoMask(-1, -1);

// The plain buttons in bar order, with their size, picture and mask point.
struct ButtonSpec {
  // Serves both as the child window id and as the command of the resource slot the button covers,
  // so the two must stay equal.
  UINT id;
  int cx, cy;
  UINT bitmap;
  int bx, by;
  // True picks kTopLeftMask, false kNoMask.
  bool masked;
};
// Entry i describes m_Buttons[i], and ButtonOf finds a button by that shared index. The new-chart
// button has its own class and member, hence the size of kButtonCount - 1. A dropped entry would
// leave a zero-filled one at the end, and a button with id 0.
constexpr ButtonSpec kButtonSpecs[CSystemChartTopToolBar::kButtonCount - 1] = {
    {ID_TB_SHORTCUT, 14, 20, 9193, 10, 15, false},
    {ID_TB_OTHERSYMBOL, 20, 20, 9162, 15, 15, true},
    {ID_TB_DAY, 20, 20, 9143, 15, 15, false},
    {ID_TB_WEEK, 20, 20, 9145, 15, 15, false},
    {ID_TB_MONTH, 20, 20, 9147, 15, 15, false},
    {ID_TB_MINUTE, 20, 20, 9149, 15, 15, false},
    {ID_TB_TICK, 20, 20, 9151, 15, 15, false},
    {ID_TB_LINK, 29, 20, 703, 27, 15, true},
    {33041, 22, 20, 708, 16, 15, true},
    {33042, 22, 20, 709, 16, 15, true},
    {33043, 22, 20, 710, 16, 15, true},
    {33044, 22, 20, 711, 16, 15, true},
    {8107, 22, 20, 712, 16, 15, true},
    {8251, 22, 20, 713, 16, 15, true},
    {ID_TB_SPLITFORM, 22, 20, 772, 16, 15, true},
};
// The index into this array is shared with kPeriodBitmaps, m_bPressed and the pressed array in
// SetPeriodButtons; a new order must be made in each of them.
constexpr UINT kPeriodIds[5] = {ID_TB_DAY, ID_TB_WEEK, ID_TB_MONTH, ID_TB_MINUTE, ID_TB_TICK};
constexpr UINT kPeriodBitmaps[5] = {9143, 9145, 9147, 9149, 9151};

constexpr const char* kMinuteItems[] = {"1", "2", "3", "5", "10", "15", "20", "30",
                                        "60", "90", "120", "180", "240", "300", "360", "400"};
constexpr const char* kTickItems[] = {"1", "3", "5", "10", "20", "30", "60", "90", "120", "300"};

// What the host answers to the item-list question: whether it offers one.
struct KindListAnswer {
  // Starts at 0, so a host that writes nothing counts as having no list.
  int present = 0;
  CPtrArray entries;  // left to the host
};

// The tip is the part after the first line break of the command's string: "Daily chart\nDay"
// breaks at index 11 and gives "Day" from index 12. A string without a break is used whole.
CString TipOf(UINT nID) {
  const CString text = legacykit::LoadResString(nID);
  const int nl = text.Find('\n');
  return nl < 0 ? text : text.Mid(nl + 1);
}

// The state a frame's update handler gives one control of the bar.
class ControlCmdUI : public CCmdUI {
 public:
  // Collects the handler's answers instead of applying them at once, so the caller can act after
  // the routing has ended. Without a call to Enable the control counts as enabled.
  explicit ControlCmdUI(CWnd* pControl) : m_pControl(pControl) {}
  BOOL enabled = TRUE;
  // Stays -1 when the handler never calls SetCheck, which tells "no answer" from "unchecked" (0).
  int checked = -1;
  void Enable(BOOL bOn) override { enabled = bOn; }
  void SetCheck(int nCheck) override { checked = nCheck; }
  void Apply() {
    if (!m_pControl || !m_pControl->GetSafeHwnd()) return;
    // Both sides are reduced to true or false first, since a BOOL may hold other non-zero values.
    // Calling EnableWindow just on a change avoids repaints at each idle pass.
    if ((m_pControl->IsWindowEnabled() != FALSE) != (enabled != FALSE)) m_pControl->EnableWindow(enabled);
  }

 private:
  CWnd* m_pControl;
};

// atoi stops at the first character that is no digit, so "1,200" would read as 1; with the comma
// removed it reads 1200. An empty box gives 0.
int NumberWithoutCommas(const CWnd& combo) {
  CString text;
  combo.GetWindowText(text);
  text.Remove(',');
  return std::atoi(text);
}

}  // namespace

// ---- New-chart button ---------------------------------------------------------------------

LRESULT CXTToolBarDragBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The press is handled whole here and does not reach the base class, so the base sees no
  // button-down to build a click from. A disabled button falls through to the base.
  if (message == WM_LBUTTONDOWN && IsWindowEnabled()) {
    if (m_pChart && m_pChart->IsViewMaximised()) {
      legacykit::ScreenMsgBox(5, 0, this, MB_ICONINFORMATION, widgetlegacy::LoadKitString(kMaximisedMessage),
                              nullptr);
      return 0;
    }
    // A drag of a new view; a press that drags nowhere is a click.
    if (m_pChart && m_pChart->GetSplitter()->GetSafeHwnd()) {
      // Going through short keeps the sign of negative coordinates. The point arrives relative to
      // this button, while the drag is given screen coordinates.
      CPoint press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      ClientToScreen(&press);
      m_pChart->StartNewViewDrag(&press);
      return 0;
    }
    // Without a chart or a splitter window the press becomes an ordinary click notification. The
    // parent is the bar, whose OnCommand turns it into the command.
    if (CWnd* pParent = GetParent())
      pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
  }
  return CXTRollOverButton::WindowProc(message, wParam, lParam);
}

// ---- The bar ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemChartTopToolBar, CXTToolBar)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemChartTopToolBar::CSystemChartTopToolBar()
    : m_hHostControl(nullptr), m_pChart(nullptr), m_bPressed{}, m_LastRequest{}, m_bRequestShown(FALSE),
      m_nRowHeight(kControlHeight + 4) {}

CSystemChartTopToolBar::~CSystemChartTopToolBar() = default;

// The chart must already have a window. Order matters: the bar window comes first, then its
// resource slots, then the controls that cover them. After a FALSE the members set so far,
// m_pChart among them, keep their values.
BOOL CSystemChartTopToolBar::CreateBar(CStratlabChart* pChart, int nChartMode) {
  if (!pChart || !pChart->GetSafeHwnd()) return FALSE;
  m_pChart = pChart;
  if (!CreateEx(pChart, TBSTYLE_FLAT, kStyle, CRect(0, 0, 0, 0), ID_CHART_TOOL_BAR)) return FALSE;
  const UINT nResource =
      legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 1 ? kToolBarResourceUsage1 : kToolBarResource;
  if (!LoadToolBar(nResource)) return FALSE;
  // MFC wants a button at least 7 wider and 6 higher than its image: 16 + 7 = 23 is met exactly,
  // and 15 + 6 = 21 fits in the row height of 24.
  SetSizes(CSize(23, m_nRowHeight), CSize(16, 15));
  if (!CreateControls(nChartMode)) return FALSE;
  // A host without the item list has no short-cut bar to switch.
  if (CIFSystemChart* pHost = pChart->GetHost()) {
    KindListAnswer answer;
    pHost->TivGetKindList(&answer, 0);
    // HideSlot hides the slot and its button together, so the button must exist by now.
    if (!answer.present) HideSlot(ID_TB_SHORTCUT, TRUE);
  }
  RepositionControls();
  return TRUE;
}

// Stops with FALSE at the first control that cannot be created. A host control that is absent is
// no failure.
BOOL CSystemChartTopToolBar::CreateControls(int nChartMode) {
  // Plain push style: the roll-over button makes itself owner-drawn (a style with bit 2
  // would make it a check box).
  const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  const COLORREF clrBack = stratlab::process::ChartMainBackColor();
  for (int i = 0; i < kButtonCount - 1; ++i) {
    const ButtonSpec& spec = kButtonSpecs[i];
    widgetlegacy::CXTRollOverButton& button = m_Buttons[i];
    if (!button.Create("", buttonStyle, CRect(0, 0, spec.cx, spec.cy), this, spec.id)) return FALSE;
    button.SetTransBackColor(clrBack);
    button.SetBitmaps(spec.bitmap, spec.bx, spec.by, spec.masked ? kTopLeftMask : kNoMask);
    button.SetEnableToolTip(TRUE, TipOf(spec.id));
    // Needs the button's window, because placing it ends in SetWindowPos.
    PlaceControl(spec.id, button, spec.cx, spec.cy);
  }
  if (!m_NewChartButton.Create("", buttonStyle, CRect(0, 0, 22, 20), this, ID_TB_NEWCHART)) return FALSE;
  m_NewChartButton.SetChart(m_pChart);
  m_NewChartButton.SetTransBackColor(clrBack);
  m_NewChartButton.SetBitmaps(760, 16, 15, kTopLeftMask);
  m_NewChartButton.SetEnableToolTip(TRUE, TipOf(ID_TB_NEWCHART));
  PlaceControl(ID_TB_NEWCHART, m_NewChartButton, 22, 20);
  // This repositions the bar while the boxes, the request control and the drop-down have no window
  // yet; RepositionControls skips those.
  HideSlot(ID_TB_LINK, TRUE);  // shown when the frame has more than one view

  CFont* pFont = &XT_AUX_DATA::GetData().font;
  // The two boxes differ just in these values, so one loop sets up both. The box member is a
  // reference to the bar's own control, not a copy.
  struct Combo {
    widgetlegacy::CPeriodInputCombo& box;
    UINT id;
    UINT max;
    const char* const* items;
    int count;
    const char* initial;
  } combos[] = {{m_MinuteCombo, ID_TB_MINUTEPERIOD, 400, kMinuteItems, 16, "5"},
                {m_TickCombo, ID_TB_TICKPERIOD, 300, kTickItems, 10, "1"}};
  for (Combo& c : combos) {
    // The 180 includes the drop-down list, as is usual for a combo box; the slot is given a height
    // of 20 below.
    if (!c.box.Create(this, CRect(0, 0, 50, 180), c.id)) return FALSE;
    c.box.SetFont(pFont, FALSE);
    c.box.SetMinMaxValue(1, c.max);
    for (int i = 0; i < c.count; ++i) c.box.AddString(c.items[i]);
    // Three characters are enough for either maximum, 400 or 300.
    c.box.LimitText(3);
    c.box.SetWindowText(c.initial);
    c.box.GetEdit().SetWindowText(c.initial);
    PlaceControl(c.id, c.box, 50, kControlHeight);
  }

  if (!m_PeriodControl.Create(this, ID_TB_REQUESTPERIOD, pFont, nChartMode)) return FALSE;
  m_PeriodControl.SetChart(m_pChart);
  // The width comes from the control itself, and RepositionControls asks for it again later.
  PlaceControl(ID_TB_REQUESTPERIOD, m_PeriodControl, m_PeriodControl.GetControlWidth(), kControlHeight);

  if (!m_DropDown.Create(0, "", CRect(0, 0, 10, 20), CRect(0, 0, 0, 0), m_pChart, this, ID_TB_BARDATA)) return FALSE;
  m_DropDown.SetSubMenu(kBarDataMenu, 0);
  m_DropDown.SetUseArrow(FALSE);
  m_DropDown.m_btnMain.SetTransBackColor(clrBack);
  m_DropDown.m_btnArrow.SetTransBackColor(clrBack);
  m_DropDown.SetBitmapMain(9159, 10, 20, kTopLeftMask);
  m_DropDown.SetBitmapArrow(9161, 9, 15, kTopLeftMask);
  PlaceControl(ID_TB_BARDATA, m_DropDown, 10, 20);

  // The host's symbol control, outside library usage type 1.
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != 1 && m_pChart->GetHost()) {
    HWND hControl = m_pChart->GetHost()->TivGetToolBarControl(m_hWnd, ID_TB_HOSTCONTROL);
    if (hControl && ::IsWindow(hControl)) {
      // The handle is stored rather than a CWnd pointer, because FromHandle may return a temporary
      // object that MFC deletes at idle time.
      m_hHostControl = hControl;
      ::SendMessage(hControl, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), FALSE);
      CRect rc;
      ::GetWindowRect(hControl, &rc);
      PlaceControl(ID_TB_HOSTCONTROL, *CWnd::FromHandle(hControl), rc.Width(), rc.Height());
    }
  }
  // Passing the bar itself tells PlaceControl to set the slot's width to 0 and move nothing.
  // GetControl then returns null for this id, so later repositioning leaves the slot alone.
  if (!m_hHostControl) PlaceControl(ID_TB_HOSTCONTROL, *this, 0, 0);  // the place stays empty
  return TRUE;
}

// An id that is not in the loaded resource is ignored, and its control stays where it is. The
// command id survives the change to a separator, so CommandToIndex still finds the slot next time.
void CSystemChartTopToolBar::PlaceControl(UINT nID, CWnd& control, int cx, int cy) {
  const int nIndex = CommandToIndex(nID);
  if (nIndex < 0) return;
  // The slot keeps its hidden state while it takes the control's width.
  const BOOL bHidden = GetToolBarCtrl().IsButtonHidden(static_cast<int>(nID));
  SetButtonInfo(nIndex, nID, TBBS_SEPARATOR, cx);
  if (bHidden) GetToolBarCtrl().HideButton(static_cast<int>(nID), TRUE);
  if (&control == this) return;
  CRect rc;
  // Fetched after the width has changed, so it holds the slot's new place.
  GetItemRect(nIndex, &rc);
  // A control of 20 in a slot of 24 starts (24 - 20) / 2 = 2 pixels down. One of 30 is cut to 24
  // for this sum and starts at the slot's top, not above it.
  const int top = rc.top + (rc.Height() - std::min(cy, rc.Height())) / 2;
  control.SetWindowPos(nullptr, rc.left, top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Slot and control are separate windows' worth of state, so both must change together. The slots
// after this one shift, hence the repositioning. SW_SHOWNA shows the control without activating
// it.
void CSystemChartTopToolBar::HideSlot(UINT nID, BOOL bHide) {
  GetToolBarCtrl().HideButton(nID, bHide);
  if (CWnd* pControl = GetControl(nID)) pControl->ShowWindow(bHide ? SW_HIDE : SW_SHOWNA);
  RepositionControls();
}

// Null for ids that are not roll-over buttons, such as the boxes and the drop-down.
widgetlegacy::CXTRollOverButton* CSystemChartTopToolBar::ButtonOf(UINT nID) {
  if (nID == ID_TB_NEWCHART) return &m_NewChartButton;
  for (int i = 0; i < kButtonCount - 1; ++i)
    if (kButtonSpecs[i].id == nID) return &m_Buttons[i];
  return nullptr;
}

CWnd* CSystemChartTopToolBar::GetControl(UINT nID) {
  if (widgetlegacy::CXTRollOverButton* pButton = ButtonOf(nID)) return pButton;
  switch (nID) {
    case ID_TB_MINUTEPERIOD: return &m_MinuteCombo;
    case ID_TB_TICKPERIOD: return &m_TickCombo;
    case ID_TB_REQUESTPERIOD: return &m_PeriodControl;
    case ID_TB_BARDATA: return &m_DropDown;
    case ID_TB_HOSTCONTROL: return GetHostControl();
    default: return nullptr;
  }
}

// May run before the bar is complete, for instance from a WM_SIZE during creation, so a missing
// bar window, control or slot is skipped.
void CSystemChartTopToolBar::RepositionControls() {
  if (!m_hWnd) return;
  static constexpr UINT kControls[] = {ID_TB_SHORTCUT, ID_TB_HOSTCONTROL, ID_TB_OTHERSYMBOL, ID_TB_DAY, ID_TB_WEEK,
                                       ID_TB_MONTH, ID_TB_MINUTE, ID_TB_MINUTEPERIOD, ID_TB_TICK, ID_TB_TICKPERIOD,
                                       ID_TB_REQUESTPERIOD, 33041, 33042, 33043, 33044, 8107, 8251, ID_TB_NEWCHART,
                                       ID_TB_SPLITFORM, ID_TB_BARDATA, ID_TB_LINK};
  for (UINT nID : kControls) {
    CWnd* pControl = GetControl(nID);
    const int nIndex = CommandToIndex(nID);
    if (!pControl || !pControl->GetSafeHwnd() || nIndex < 0) continue;
    CRect now;
    pControl->GetWindowRect(&now);
    // Controls keep their present size, apart from the request control's width and the two period
    // boxes' height.
    int cx = now.Width();
    if (nID == ID_TB_REQUESTPERIOD) cx = m_PeriodControl.GetControlWidth();
    const int cy = nID == ID_TB_MINUTEPERIOD || nID == ID_TB_TICKPERIOD ? kControlHeight : now.Height();
    PlaceControl(nID, *pControl, cx, cy);
  }
  Invalidate();
}

// ---- What the frame sets --------------------------------------------------------------------

int CSystemChartTopToolBar::GetMinutePeriod() const { return NumberWithoutCommas(m_MinuteCombo); }
int CSystemChartTopToolBar::GetTickPeriod() const { return NumberWithoutCommas(m_TickCombo); }

void CSystemChartTopToolBar::SetMinutePeriod(int nPeriod) {
  CString text;
  text.Format("%d", nPeriod);
  m_MinuteCombo.SetWindowText(text);
}

void CSystemChartTopToolBar::SetTickPeriod(int nPeriod) {
  CString text;
  text.Format("%d", nPeriod);
  m_TickCombo.SetWindowText(text);
}

// Kinds 4, 3, 2 and 0 press day, week, month and tick. Kind 1 presses the minute button from a
// bongjugi of 60 up: with 60 it is pressed, with 30 none of the five is.
void CSystemChartTopToolBar::SetPeriodButtons(const CHART_PROPERTY& property, BOOL bEnable) {
  const int kind = property.request.bongjugi_kind;
  const BOOL pressed[5] = {kind == 4, kind == 3, kind == 2, kind == 1 && property.request.bongjugi >= 60, kind == 0};
  for (int i = 0; i < 5; ++i) {
    widgetlegacy::CXTRollOverButton* pButton = ButtonOf(kPeriodIds[i]);
    if (pButton->GetSafeHwnd() && (pButton->IsWindowEnabled() != FALSE) != (bEnable != FALSE))
      pButton->EnableWindow(bEnable);
    // m_bPressed starts all FALSE, matching the unpressed pictures set in CreateControls, so the
    // first call changes just the button that becomes pressed.
    if (m_bPressed[i] == pressed[i]) continue;
    m_bPressed[i] = pressed[i];
    // The pressed picture's number follows the plain one: 9143 becomes 9144 for the day button.
    pButton->SetBitmaps(kPeriodBitmaps[i] + (pressed[i] ? 1 : 0), 15, 15, kNoMask);
    if (pButton->GetSafeHwnd()) pButton->Redraw();
  }
}

BOOL CSystemChartTopToolBar::IsPeriodPressed(UINT nID) const {
  for (int i = 0; i < 5; ++i)
    if (kPeriodIds[i] == nID) return m_bPressed[i];
  return FALSE;
}

// Does not update m_LastRequest, so a later ShowChartProperty with the same request as before
// leaves this period standing.
void CSystemChartTopToolBar::SetRequestPeriod(const CHART_PROPERTY& property) {
  m_PeriodControl.SetChartProperty(property);
}

void CSystemChartTopToolBar::ShowChartProperty(const CHART_PROPERTY& property) {
  SetPeriodButtons(property, TRUE);
  // The flag makes the first call go through even if its request equals the initial m_LastRequest.
  if (m_bRequestShown && std::memcmp(&m_LastRequest, &property.request, sizeof m_LastRequest) == 0) return;
  m_LastRequest = property.request;
  m_bRequestShown = TRUE;
  SetRequestPeriod(property);
}

void CSystemChartTopToolBar::EnableRequestPeriod(BOOL bEnable) { m_PeriodControl.EnableControl(bEnable); }

void CSystemChartTopToolBar::SetChartMode(int nChartMode) { m_PeriodControl.SetChartMode(nChartMode); }

void CSystemChartTopToolBar::ShowLinkSwitch(BOOL bShow) {
  // Returns when the slot is already as asked: hidden and to be hidden is 1 == 1. This spares the
  // repositioning and repaint of HideSlot.
  if (IsButtonHiddenByBar(ID_TB_LINK) == !bShow) return;
  HideSlot(ID_TB_LINK, !bShow);
}

void CSystemChartTopToolBar::SetLinkState(BOOL bOn) {
  widgetlegacy::CXTRollOverButton* pButton = ButtonOf(ID_TB_LINK);
  const UINT nBitmap = bOn ? 701 : 703;
  // The picture number doubles as the remembered state, so no separate flag is kept.
  if (pButton->GetCurrentBitmapID() == nBitmap) return;
  pButton->SetBitmaps(nBitmap, 27, 15, kTopLeftMask);
  if (pButton->GetSafeHwnd()) pButton->Redraw();
}

void CSystemChartTopToolBar::SetShortCutPicture(BOOL bShown) {
  widgetlegacy::CXTRollOverButton* pButton = ButtonOf(ID_TB_SHORTCUT);
  const UINT nBitmap = bShown ? 9193 : 9192;
  if (pButton->HasImage() && pButton->GetCurrentBitmapID() == nBitmap) return;
  pButton->SetBitmaps(nBitmap, 10, 15, kNoMask);
  if (pButton->GetSafeHwnd()) pButton->Redraw();
}

BOOL CSystemChartTopToolBar::IsShortCutSwitchHidden() const { return IsButtonHiddenByBar(ID_TB_SHORTCUT); }

void CSystemChartTopToolBar::ShowDropDown(BOOL bShow) {
  if (IsButtonHiddenByBar(ID_TB_BARDATA) == !bShow) return;
  HideSlot(ID_TB_BARDATA, !bShow);
}

void CSystemChartTopToolBar::EnableDropDown(BOOL bEnable) { m_DropDown.EnableWindow(bEnable); }

void CSystemChartTopToolBar::EnableHostControl(BOOL bEnable) {
  // Tested at each call, since the host owns this window and may have destroyed it.
  if (m_hHostControl && ::IsWindow(m_hHostControl)) ::EnableWindow(m_hHostControl, bEnable);
}

BOOL CSystemChartTopToolBar::GetCommandRect(UINT nID, CRect& rect) const {
  const int nIndex = CommandToIndex(nID);
  if (nIndex < 0) return FALSE;
  GetItemRect(nIndex, &rect);
  ClientToScreen(&rect);
  return TRUE;
}

// ---- Messages ---------------------------------------------------------------------------------

void CSystemChartTopToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // The controls' slots are separators, which MFC's own tool-bar update passes over, so the loop
  // below does their updating.
  CXTToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  CWnd* pTargetWnd = pTarget ? static_cast<CWnd*>(pTarget) : CommandTarget();
  if (!pTargetWnd) return;
  // Each control takes the state the frame's handler of its command gives it.
  static constexpr UINT kUpdated[] = {ID_TB_OTHERSYMBOL, ID_TB_DAY, ID_TB_WEEK, ID_TB_MONTH, ID_TB_MINUTE,
                                      ID_TB_TICK, ID_TB_LINK, 33041, 33042, 33043, 33044, 8107, 8251,
                                      ID_TB_NEWCHART, ID_TB_SPLITFORM, ID_TB_BARDATA, ID_TB_REQUESTPERIOD};
  for (UINT nID : kUpdated) {
    CWnd* pControl = GetControl(nID);
    if (!pControl || !pControl->GetSafeHwnd()) continue;
    ControlCmdUI state(pControl);
    state.m_nID = nID;
    // When no handler takes the command the control keeps its present state; it is not disabled.
    if (!pTargetWnd->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.Apply();
    if (nID == ID_TB_LINK && state.checked >= 0) SetLinkState(state.checked != 0);
  }
  // The short-cut switch is always enabled.
  if (CWnd* pSwitch = GetControl(ID_TB_SHORTCUT); pSwitch && pSwitch->GetSafeHwnd() && !pSwitch->IsWindowEnabled())
    pSwitch->EnableWindow(TRUE);
}

BOOL CSystemChartTopToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND hFrom = reinterpret_cast<HWND>(lParam);
  // Other notifications, such as a box's selection change, have a non-zero code and go to the base
  // class.
  if (hFrom && hFrom != m_hWnd && HIWORD(wParam) == BN_CLICKED) {
    // A click on a control of the bar is the command of its id.
    CWnd* target = CommandTarget();
    // The zero lParam makes it look like a menu command, with no control window behind it: a click
    // on the day button arrives as plain 8214.
    if (target && target->GetSafeHwnd()) target->SendMessage(WM_COMMAND, LOWORD(wParam), 0);
    return TRUE;
  }
  return CXTToolBar::OnCommand(wParam, lParam);
}

LRESULT CSystemChartTopToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Passed up unchanged, and the parent's answer is handed back to the sender.
  if (message == WM_CHART_4124) {
    CWnd* pParent = GetParent();
    return pParent ? pParent->SendMessage(message, wParam, lParam) : 0;
  }
  // The control's slot must take the new width, which also moves the slots after it.
  if (message == WM_PERIOD_CONTROL_RESIZED) {
    RepositionControls();
    return 0;
  }
  return CXTToolBar::WindowProc(message, wParam, lParam);
}

BOOL CSystemChartTopToolBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, stratlab::process::ChartMainBackColor());
  // TRUE tells Windows the background is done, so it is not erased again in another colour.
  return TRUE;
}

void CSystemChartTopToolBar::OnSize(UINT nType, int cx, int cy) {
  // Calls CWnd directly, so the tool-bar base classes' own size handling is not run.
  CWnd::OnSize(nType, cx, cy);
  RepositionControls();
}

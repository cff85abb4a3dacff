// The chart toolbar's window: creation of the controls by the flag words, the layout, the
// current-price grid below the line, painting and the messages it routes.
#include "plotwindows/charttoolbar.h"

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "plotwindows/chartbuttons.h"
#include "plotwindows/charthost.h"
#include "plotwindows/currentgrids.h"
#include "plotwindows/module.h"
#include "plotwindows/periodcombos.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"
#include "widgetplus/statics.h"

namespace {

constexpr int kTop = 1;
constexpr int kBottom = 25;
constexpr int kButtonWidth = 24;
constexpr int kGap = 2;
// One pixel for the bar itself and five of space behind it.
constexpr int kSeparatorAdvance = 1 + 5;
// For a combo the height given at creation includes the dropped list, hence far more than the 24
// pixels of the line.
constexpr int kListHeight = 180;
constexpr COLORREF kTransparent = RGB(0x33, 0xFF, 0x00);
// These ids name texts whose parts are separated by '|'; GetExtractSubString picks one part by its
// index.
constexpr UINT kTips = 63286;
constexpr UINT kOrderCaptions = 60310;
constexpr UINT kOrderTips = 60794;
constexpr UINT kQueryKinds = 6049;

// Bitmaps of the buttons.
enum : UINT {
  kBmpShortcutShown = 861, kBmpShortcutHidden = 862, kBmpGridShown = 959, kBmpGridHidden = 960,
  kBmpAddSymbol = 752, kBmpDay = 9246, kBmpWeek = 727, kBmpMonth = 725, kBmpMinute = 9244, kBmpTick = 726,
  kBmpIndicator = 9245, kBmpShowMe = 763, kBmpPaintBar = 762, kBmpStrategy = 742, kBmpDataView = 753,
  kBmpPerformance = 754, kBmpOptimisation = 761, kBmpPortfolio = 759, kBmpDisplayMenu = 750, kBmpNewChart = 743,
  kBmpSplit = 757, kBmpSaveSim = 758, kBmpLoadSim = 760, kBmpRestore = 850, kBmpApply = 916, kBmpConfig = 746,
};

// Returns null while the shared font has no handle, and callers then leave the control with the
// font it has.
CFont* SharedFont() {
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  return font.GetSafeHandle() != nullptr ? &font : nullptr;
}

void GiveFont(CWnd* pWnd) {
  if (CFont* font = SharedFont()) pWnd->SetFont(font, FALSE);
}

}  // namespace

IMPLEMENT_DYNCREATE(CTivChartControlToolBar, CWnd)

BEGIN_MESSAGE_MAP(CTivChartControlToolBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTivChartControlToolBar::OnBroadCastChangeColor)
  ON_MESSAGE(WM_CODE_SELECTED, &CTivChartControlToolBar::OnComboJongMokChange)
  ON_MESSAGE(WM_TIV_CHART_CLICK_COMMAND, &CTivChartControlToolBar::OnClickCommand)
  ON_CBN_SELCHANGE(kChartCmdQueryKind, &CTivChartControlToolBar::OnChangeRefKind)
  ON_NOTIFY(DTN_DROPDOWN, kChartCmdStartDate, &CTivChartControlToolBar::OnStartDateDropDown)
  ON_NOTIFY(DTN_DROPDOWN, kChartCmdEndDate, &CTivChartControlToolBar::OnEndDateDropDown)
  ON_NOTIFY(DTN_CLOSEUP, kChartCmdStartDate, &CTivChartControlToolBar::OnCloseUpStartDateTime)
  ON_NOTIFY(DTN_CLOSEUP, kChartCmdEndDate, &CTivChartControlToolBar::OnCloseUpEndDateTime)
END_MESSAGE_MAP()

CTivChartControlToolBar::CTivChartControlToolBar() = default;

void CTivChartControlToolBar::LoadButtonBitmap(CXTRollOverButton* pButton, UINT nBitmap, int nWidth) {
  // The bitmaps are looked up in the current module's resources, so this module's state is set for
  // the load and the former one put back afterwards.
  AFX_MODULE_STATE* saved = AfxSetModuleState(PlotwindowsModuleState());
  pButton->SetBitmaps(nBitmap, nWidth, 24, kTransparent, 3, 1);
  AfxSetModuleState(saved);
}

CTivChartControlToolBar::~CTivChartControlToolBar() {
  // The window has to go while this object is still a complete toolbar, so that OnDestroy runs and
  // frees the grid; the CWnd destructor would come too late for that.
  if (m_hWnd != nullptr) DestroyWindow();
  // m_arOwned holds each control once, including those whose creation failed. m_arMovingControls
  // points to some of the same objects and must not be deleted from.
  for (INT_PTR i = 0; i < m_arOwned.GetSize(); ++i) delete static_cast<CWnd*>(m_arOwned[i]);
  delete m_pTips;
}

// Returns 1 when the window stands and 0 otherwise. A grid that cannot be created does not count
// as a failure.
int CTivChartControlToolBar::CreateToolBar(CWnd* pParent, int nFlagsA, int nFlagsB, int nFlagsC, CWnd* pSelectorMsgWnd,
                                           int nInitialQueryMode, int nGridOption, int nGridAtStart,
                                           int nAlwaysSystemSelect) {
  if (pParent == nullptr || !::IsWindow(pParent->GetSafeHwnd())) return 0;
  // These members must be set before CreateEx, which sends WM_CREATE before it returns; OnCreate
  // then builds the controls from them.
  m_nFlagsA = nFlagsA;
  m_nFlagsB = nFlagsB;
  m_nFlagsC = nFlagsC;
  m_pSelectorMsgWnd = pSelectorMsgWnd;
  m_nInitialQueryMode = nInitialQueryMode;
  m_nGridOption = nGridOption;
  m_nGridAtStart = nGridAtStart;
  m_nAlwaysSystemSelect = nAlwaysSystemSelect;
  const bool bGrid = nGridOption == 1 && nGridAtStart == 1;
  CRect client;
  pParent->GetClientRect(&client);
  const CRect rect(0, 0, client.Width(), GetToolBarHeight() + (bGrid ? GetSiseGridHeight() : 0));
  if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "",
                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, static_cast<UINT>(-1)))
    return 0;
  // The grid comes after the window because it needs m_nLastPos, which InitToolBar has worked out
  // by now.
  if (bGrid) {
    CreateCurrentGrid();
    // InitToolBar chose the "shown" image from the option alone; if the grid could not be created,
    // this changes it to the "hidden" one.
    CheckSiseGridState();
  }
  return 1;
}

// Call this before CreateToolBar: the symbol selector takes the second text while it is being
// created, and the grid's class is chosen from nOverseas whenever a grid is made.
void CTivChartControlToolBar::SetGTSMode(int nOverseas, const char* pszText1, const char* pszText2) {
  m_nOverseas = nOverseas;
  m_strOverseasText1 = pszText1 != nullptr ? pszText1 : "";
  m_strOverseasText2 = pszText2 != nullptr ? pszText2 : "";
}

int CTivChartControlToolBar::GetGTSMode(CString& strText1, CString& strText2) const {
  strText1 = m_strOverseasText1;
  strText2 = m_strOverseasText2;
  return m_nOverseas;
}

int CTivChartControlToolBar::CommandToScreenRect(UINT nID, RECT* pRect) {
  // Finds a hidden control too, as long as its window exists. On a 0 result the caller's rectangle
  // is untouched.
  CWnd* pChild = GetDlgItem(static_cast<int>(nID));
  if (pChild == nullptr || pRect == nullptr) return 0;
  pChild->GetWindowRect(pRect);
  return 1;
}

// ---- Creation of the controls ----------------------------------------------------------------

int CTivChartControlToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The tooltip window must exist before InitToolBar, since AddTip does nothing without it and the
  // controls would stay without tips.
  m_pTips = new CToolTipCtrl;
  if (m_pTips->Create(CWnd::GetDesktopWindow(), TTS_ALWAYSTIP)) m_pTips->Activate(TRUE);
  InitToolBar();
  return 0;
}

void CTivChartControlToolBar::AddTip(CWnd* pControl, int nTip) {
  if (m_pTips == nullptr || m_pTips->GetSafeHwnd() == nullptr || pControl == nullptr) return;
  m_pTips->AddTool(pControl, GetExtractSubString(kTips, nTip, '|'));
}

// The object is recorded before its window is created, so the destructor frees it even if Create
// fails. Callers then only set their own member to null.
template <class Control>
Control* CTivChartControlToolBar::NewOwned() {
  auto* pControl = new Control;
  m_arOwned.Add(pControl);
  return pControl;
}

// Takes the member by reference so that a failed creation turns it into null, which later code
// tests for. The object itself stays in m_arOwned.
template <class Control>
void CTivChartControlToolBar::KeepQueryControl(Control*& pControl, BOOL bMade, int nTip) {
  if (!bMade) {
    pControl = nullptr;
    return;
  }
  GiveFont(pControl);
  if (nTip != kNoTip) AddTip(pControl, nTip);
}

// Places the button at m_nX and moves m_nX on by the width and the gap: a 24-pixel button at 1
// ends at 25 and the next starts at 27. On failure m_nX stays, so the next control takes the place
// and no hole is left.
CXTRollOverButton* CTivChartControlToolBar::AddBitmapButton(UINT nID, int nWidth, UINT nBitmap, int nTip,
                                                            BOOL bClickCommand) {
  CXTRollOverButton* pButton = bClickCommand ? new CClickCommandButton : new CXTRollOverButton;
  m_arOwned.Add(pButton);
  if (!pButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(m_nX, kTop, m_nX + nWidth, kBottom), this, nID))
    return nullptr;
  LoadButtonBitmap(pButton, nBitmap, nWidth);
  GiveFont(pButton);
  AddTip(pButton, nTip);
  m_nX += nWidth + kGap;
  m_bAnyControl = 1;
  return pButton;
}

void CTivChartControlToolBar::AddSeparator() {
  // No bar is drawn before the first control, so the line does not begin with one.
  if (!m_bAnyControl) return;
  auto* pBar = NewOwned<CToolBarGroupBar>();
  // Moves on only if the bar was made: from 27 the next control starts at 33.
  if (pBar->Create("", WS_CHILD | WS_VISIBLE, CRect(m_nX, kTop, m_nX + 1, kBottom), this, static_cast<UINT>(-1)))
    m_nX += kSeparatorAdvance;
}

// The caption and the tip use the same index in two different texts, which is why the tip is not
// added through AddTip.
COrderButton* CTivChartControlToolBar::AddOrderButton(UINT nID, int nCaption, COLORREF clrFace) {
  auto* pButton = NewOwned<COrderButton>();
  if (!pButton->Create(GetExtractSubString(kOrderCaptions, nCaption, '|'), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                       CRect(m_nX, kTop, m_nX + 38, kBottom), this, nID))
    return nullptr;
  pButton->SetColorFace(clrFace);
  GiveFont(pButton);
  if (m_pTips != nullptr && m_pTips->GetSafeHwnd() != nullptr)
    m_pTips->AddTool(pButton, GetExtractSubString(kOrderTips, nCaption, '|'));
  m_nX += 38 + kGap;
  m_bAnyControl = 1;
  return pButton;
}

void CTivChartControlToolBar::InitToolBar() {
  // The order of the statements below is the order on screen, from left to right, because each
  // control is placed at m_nX and pushes it on.
  const int a = m_nFlagsA, b = m_nFlagsB;
  m_nX = 1;
  m_bAnyControl = 0;
  if (b & CHARTBAR_B_SHORTCUT) m_pShortcutBtn = AddBitmapButton(kChartCmdShortcutBar, 10, kBmpShortcutShown, 0);
  // This button depends on the grid option, not on a flag word, and its first image follows the
  // start option.
  if (m_nGridOption == 1)
    m_pGridBtn = AddBitmapButton(kChartCmdPriceGrid, 10, m_nGridAtStart == 1 ? kBmpGridShown : kBmpGridHidden, 1);
  // Each group tests all its flags at once, so it gets one separator however many of its controls
  // are wanted.
  if (a & (CHARTBAR_A_SELECTOR | CHARTBAR_A_ADDSYMBOL)) AddSeparator();
  if (a & CHARTBAR_A_SELECTOR) {
    m_pSelector = NewOwned<CJongCodeSelect>();
    if (m_pSelector->Create(this, CRect(m_nX, kTop, m_nX + 175, kBottom), kChartCmdSymbol, m_pSelectorMsgWnd, nullptr,
                            0)) {
      // Puts the selector at the top of the sibling order without moving or resizing it.
      m_pSelector->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      m_pSelector->SetCodeSelectType(m_nCodeSelectType);
      if (CFont* font = SharedFont()) {
        m_pSelector->SetFont(font, FALSE);
        m_pSelector->GetEdit()->SetFont(font, FALSE);
      }
      m_pSelector->SetDesignArea(2);
      m_pSelector->SetGtsMode(m_strOverseasText2);
      AddTip(m_pSelector, 2);
      m_nX += 175 + kGap;
      m_bAnyControl = 1;
    } else {
      // With a null selector OnComboJongMokChange passes symbols on unfiltered, and the next
      // control takes this place.
      m_pSelector = nullptr;
    }
  }
  if (a & CHARTBAR_A_ADDSYMBOL) m_pAddSymbolBtn = AddBitmapButton(kChartCmdAddSymbol, kButtonWidth, kBmpAddSymbol, 3);
  if (a & (CHARTBAR_A_MINUTE | CHARTBAR_A_DAY | CHARTBAR_A_WEEK | CHARTBAR_A_MONTH | CHARTBAR_A_TICK)) AddSeparator();
  if (a & CHARTBAR_A_DAY) m_pDayBtn = AddBitmapButton(kChartCmdDay, kButtonWidth, kBmpDay, 4);
  if (a & CHARTBAR_A_WEEK) m_pWeekBtn = AddBitmapButton(kChartCmdWeek, kButtonWidth, kBmpWeek, 5);
  if (a & CHARTBAR_A_MONTH) m_pMonthBtn = AddBitmapButton(kChartCmdMonth, kButtonWidth, kBmpMonth, 6);
  // Shared by both period combos. It records ownership first, so on false the caller sets its
  // member to null and must not delete the combo.
  auto addCombo = [&](CChartPeriodCombo* pCombo, UINT nID, int nWidth, const char* pszFirst, int nTip) {
    m_arOwned.Add(pCombo);
    if (!pCombo->Create(this, CRect(m_nX, kTop, m_nX + nWidth, kTop + kListHeight), nID)) return false;
    if (CFont* font = SharedFont()) pCombo->SetFont(font, FALSE);
    // The index -1 addresses the selection field of the combo, not the items of the list.
    pCombo->SetItemHeight(-1, 18);
    pCombo->SetRateCxCy(1.0f, 1.0f);
    // The list was already filled during WM_CREATE, so a period can be selected here; if the
    // wanted one is missing, the first is taken.
    pCombo->SelectPeriodItem(pszFirst);
    AddTip(pCombo, nTip);
    m_nX += nWidth + kGap;
    return true;
  };
  if (a & CHARTBAR_A_MINUTE) {
    m_pMinuteBtn = AddBitmapButton(kChartCmdMinute, kButtonWidth, kBmpMinute, 7);
    m_pMinCombo = new CChartMinPeriodCombo;
    if (!addCombo(m_pMinCombo, kChartCmdMinutePeriod, 45, "5", 8)) m_pMinCombo = nullptr;
  }
  if (a & CHARTBAR_A_TICK) {
    m_pTickBtn = AddBitmapButton(kChartCmdTick, kButtonWidth, kBmpTick, 9);
    m_pTickCombo = new CChartTickPeriodCombo;
    if (!addCombo(m_pTickCombo, kChartCmdTickPeriod, 55, "10", 10)) m_pTickCombo = nullptr;
  }
  if (a & CHARTBAR_A_QUERY) {
    AddSeparator();
    // The block's width depends on the query mode, so all controls created after it must shift
    // when the mode changes.
    CreateQueryControls();
  }

  // Everything from here on moves with the query mode.
  const INT_PTR nFirstMoving = m_arOwned.GetSize();
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (b & (CHARTBAR_B_BUY | CHARTBAR_B_SELL)) AddSeparator();
  // The face colours are read once here; OnBroadCastChangeColor does not set them again.
  if (b & CHARTBAR_B_BUY) m_pBuyBtn = AddOrderButton(kChartCmdBuy, 0, kit.clrOrderFaceRed);
  if (b & CHARTBAR_B_SELL) m_pSellBtn = AddOrderButton(kChartCmdSell, 1, kit.clrOrderFaceBlue);
  if ((a & (CHARTBAR_A_INDICATOR | CHARTBAR_A_STRATEGY)) || (b & (CHARTBAR_B_SHOWME | CHARTBAR_B_PAINTBAR))) AddSeparator();
  if (a & CHARTBAR_A_INDICATOR) AddBitmapButton(kChartCmdIndicator, kButtonWidth, kBmpIndicator, 15);
  if (b & CHARTBAR_B_SHOWME) AddBitmapButton(kChartCmdShowMe, kButtonWidth, kBmpShowMe, 16);
  if (b & CHARTBAR_B_PAINTBAR) AddBitmapButton(kChartCmdPaintBar, kButtonWidth, kBmpPaintBar, 17);
  if (a & CHARTBAR_A_STRATEGY) AddBitmapButton(kChartCmdStrategy, kButtonWidth, kBmpStrategy, 18);
  if ((a & (CHARTBAR_A_DATAVIEW | CHARTBAR_A_PERFORMANCE)) || (b & (CHARTBAR_B_OPTIMISATION | CHARTBAR_B_PORTFOLIO)))
    AddSeparator();
  if (a & CHARTBAR_A_DATAVIEW) AddBitmapButton(kChartCmdDataView, kButtonWidth, kBmpDataView, 19);
  if (a & CHARTBAR_A_PERFORMANCE) AddBitmapButton(kChartCmdPerformance, kButtonWidth, kBmpPerformance, 20);
  if (b & CHARTBAR_B_OPTIMISATION) AddBitmapButton(kChartCmdOptimisation, kButtonWidth, kBmpOptimisation, 21);
  if (b & CHARTBAR_B_PORTFOLIO) AddBitmapButton(kChartCmdPortfolio, kButtonWidth, kBmpPortfolio, 22);
  if (b & CHARTBAR_B_DISPLAYMENU) AddBitmapButton(kChartCmdDisplayMenu, 35, kBmpDisplayMenu, 30);
  if (a & (CHARTBAR_A_NEWCHART | CHARTBAR_A_SPLIT)) AddSeparator();
  if (a & CHARTBAR_A_NEWCHART) AddBitmapButton(kChartCmdNewChart, kButtonWidth, kBmpNewChart, 23, TRUE);
  if (a & CHARTBAR_A_SPLIT) AddBitmapButton(kChartCmdSplit, kButtonWidth, kBmpSplit, 24);
  if (b & (CHARTBAR_B_SAVESIM | CHARTBAR_B_LOADSIM)) AddSeparator();
  if (b & CHARTBAR_B_SAVESIM) AddBitmapButton(kChartCmdSaveSimulation, kButtonWidth, kBmpSaveSim, 25);
  if (b & CHARTBAR_B_LOADSIM) AddBitmapButton(kChartCmdLoadSimulation, kButtonWidth, kBmpLoadSim, 26);
  if (b & CHARTBAR_B_RESTORE) {
    AddSeparator();
    AddBitmapButton(kChartCmdRestoreDefault, kButtonWidth, kBmpRestore, 27);
  }
  if (a & CHARTBAR_A_NEWCHART) {
    // Created hidden but with its 37 pixels reserved, so that SetPropertyApplyImageChange can show
    // it later without moving anything.
    m_pApplyBtn = AddBitmapButton(kChartCmdApplyProperties, 37, kBmpApply, 28);
    if (m_pApplyBtn != nullptr) m_pApplyBtn->ShowWindow(SW_HIDE);
  }
  // Whatever was added to m_arOwned since the query block moves with the mode, separators
  // included. Controls without a window are left out because MoveModeChangeControl calls window
  // functions on each entry without a test.
  for (INT_PTR i = nFirstMoving; i < m_arOwned.GetSize(); ++i)
    if (static_cast<CWnd*>(m_arOwned[i])->GetSafeHwnd() != nullptr) m_arMovingControls.Add(m_arOwned[i]);
  // The first free position behind the left-aligned controls. The settings button must not go left
  // of it, and the grid uses it as its minimum width.
  m_nLastPos = m_nX;
  if (m_nFlagsC == 1) {
    m_pConfigBtn = AddBitmapButton(kChartCmdScreenSettings, kButtonWidth, kBmpConfig, 29);
    // AddBitmapButton has moved m_nX on, but this button belongs to the right edge and takes no
    // room in the row, so the position is put back.
    m_nX = m_nLastPos;
    MoveConfigButton();
  }
}

void CTivChartControlToolBar::CreateQueryControls() {
  // The controls of both modes are created over the same stretch and without WS_VISIBLE; at the
  // end only the set of the current mode is shown.
  const int x = m_nX;
  m_pQueryKind = NewOwned<CColorBaseComboBox>();
  if (!m_pQueryKind->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(x, kTop, x + 55, kTop + kListHeight),
                            this, kChartCmdQueryKind)) {
    m_pQueryKind = nullptr;
    // Without the mode combo none of the other query controls are made, and their members keep the
    // values they had.
    return;
  }
  if (CFont* font = SharedFont()) m_pQueryKind->SetFont(font, FALSE);
  // The item data equals the index and is the mode itself: 0 for the date range, 1 for the count.
  for (int i = 0; i < 2; ++i) m_pQueryKind->SetItemData(m_pQueryKind->AddString(GetExtractSubString(kQueryKinds, i, '|')), i);
  // An initial mode other than 1 counts as date mode.
  m_nQueryMode = m_nInitialQueryMode == 1 ? 1 : 0;
  m_pQueryKind->SetCurSel(m_nQueryMode);
  AddTip(m_pQueryKind, 11);
  const int comboEnd = x + 55;

  // Count mode: the count and its unit.
  m_pCountEdit = NewOwned<CVCRangeNumEdit>();
  const CRect editRect(comboEnd + 1, kTop, comboEnd + 1 + 65, kBottom);
  const BOOL editMade =
      m_pCountEdit->Create(WS_CHILD | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL, editRect, this, kChartCmdQueryCount);
  if (editMade) {
    // The upper limit follows the initial mode: 999999999 when it is 0, otherwise 5000.
    if (m_nInitialQueryMode != 0)
      m_pCountEdit->SetMinMaxValue(1, 5000);
    else
      m_pCountEdit->SetMinMaxValue(1, 999999999);
    m_pCountEdit->SetWindowTextA("300");
  }
  KeepQueryControl(m_pCountEdit, editMade, 12);
  m_pCountUnit = NewOwned<CColorStatic>();
  const CRect unitRect(editRect.right + 2, kTop + 4, editRect.right + 2 + 15, kBottom - 4);
  KeepQueryControl(m_pCountUnit, m_pCountUnit->Create("", WS_CHILD, unitRect, this, kChartCmdCountUnit), 31);

  // Date mode: the range.
  const CTime today = CTime::GetCurrentTime();
  // The range starts 366 days before the current time.
  const CTime start = today - CTimeSpan(366, 0, 0, 0);
  m_pStartDate = NewOwned<CColorBaseDateTime>();
  const CRect startRect(comboEnd + 1, kTop, comboEnd + 1 + 110, kBottom);
  const BOOL startMade =
      m_pStartDate->Create(WS_CHILD | WS_TABSTOP | DTS_SHORTDATEFORMAT, startRect, this, kChartCmdStartDate);
  if (startMade) m_pStartDate->SetTime(&start);
  KeepQueryControl(m_pStartDate, startMade, 13);
  m_pTilde = NewOwned<CColorStatic>();
  const CRect tildeRect(startRect.right + 1, kTop + 4, startRect.right + 1 + 10, kBottom - 4);
  KeepQueryControl(m_pTilde, m_pTilde->Create("~", WS_CHILD | SS_CENTER, tildeRect, this, kChartCmdDateTilde), kNoTip);
  m_pEndDate = NewOwned<CColorBaseDateTime>();
  const CRect endRect(tildeRect.right + 1, kTop, tildeRect.right + 1 + 110, kBottom);
  KeepQueryControl(m_pEndDate,
                   m_pEndDate->Create(WS_CHILD | WS_TABSTOP | DTS_SHORTDATEFORMAT, endRect, this, kChartCmdEndDate), 14);

  // How much wider date mode is. For a block at x the end date ends at x + 288 and the count unit
  // at x + 138, which gives 150 pixels.
  m_nModeWidthDiff = endRect.right - unitRect.right;
  const int show = m_nQueryMode == 1 ? SW_SHOW : SW_HIDE, hide = m_nQueryMode == 1 ? SW_HIDE : SW_SHOW;
  // A control whose creation failed is null by now, so each one is tested before it is shown or
  // hidden.
  for (CWnd* w : {static_cast<CWnd*>(m_pCountEdit), static_cast<CWnd*>(m_pCountUnit)})
    if (w != nullptr) w->ShowWindow(show);
  for (CWnd* w : {static_cast<CWnd*>(m_pStartDate), static_cast<CWnd*>(m_pTilde), static_cast<CWnd*>(m_pEndDate)})
    if (w != nullptr) w->ShowWindow(hide);
  // Only the width of the visible mode is used up, so the controls that follow sit directly behind
  // it.
  m_nX = m_nQueryMode == 1 ? unitRect.right + 1 : endRect.right + 2;
  m_bAnyControl = 1;
}

// ---- Layout ------------------------------------------------------------------------------------

void CTivChartControlToolBar::MoveConfigButton() {
  if (m_pConfigBtn == nullptr || m_pConfigBtn->GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The button is 24 pixels wide and keeps one pixel to the edge: at a client width of 800 it
  // starts at 775. If the row already reaches to 790, it starts at 790 and the window edge cuts it
  // off.
  int left = client.Width() - 25;
  if (left <= m_nLastPos) left = m_nLastPos;
  CRect now;
  m_pConfigBtn->GetWindowRect(&now);
  ScreenToClient(&now);
  // Skips the move when nothing would change, which saves a repaint on each size message and mode
  // change.
  if (now.left == left && now.top == kTop && now.Width() == 24 && now.Height() == 24) return;
  m_pConfigBtn->MoveWindow(left, kTop, 24, 24);
}

// The shift is relative to where the controls stand now, so call this once per real change of
// mode; a second call with the same mode would shift them again. m_nQueryMode is not updated here.
void CTivChartControlToolBar::MoveModeChangeControl(LONG nMode, LONG nDelta) {
  const int show = nMode == 1 ? SW_SHOW : SW_HIDE, hide = nMode == 1 ? SW_HIDE : SW_SHOW;
  for (CWnd* w : {static_cast<CWnd*>(m_pCountEdit), static_cast<CWnd*>(m_pCountUnit)})
    if (w != nullptr) w->ShowWindow(show);
  for (CWnd* w : {static_cast<CWnd*>(m_pStartDate), static_cast<CWnd*>(m_pTilde), static_cast<CWnd*>(m_pEndDate)})
    if (w != nullptr) w->ShowWindow(hide);
  // Count mode is the narrower one, so the controls move left for it and right for dates: a
  // difference of 150 becomes -150 for mode 1 and +150 for mode 0.
  const int delta = nMode == 1 ? -static_cast<int>(nDelta) : static_cast<int>(nDelta);
  for (INT_PTR i = 0; i < m_arMovingControls.GetSize(); ++i) {
    auto* w = static_cast<CWnd*>(m_arMovingControls[i]);
    CRect rc;
    w->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while MoveWindow expects a child's position in its
    // parent's client area.
    ScreenToClient(&rc);
    rc.OffsetRect(delta, 0);
    w->MoveWindow(&rc);
  }
  // Must change before the next two calls, as both the settings button and the grid's minimum
  // width depend on it.
  m_nLastPos += delta;
  MoveConfigButton();
  if (m_pGrid != nullptr) m_pGrid->SetMinWidth(m_nLastPos);
  Invalidate();
}

void CTivChartControlToolBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Returns only when both sides are zero or less; a size with a single zero side is still laid
  // out.
  if (cx <= 0 && cy <= 0) return;
  MoveConfigButton();
  // The grid takes the full width and all the height below the control line, and height 0 if the
  // window is not taller than that line.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->MoveWindow(0, GetToolBarHeight(), cx, cy > GetToolBarHeight() ? cy - GetToolBarHeight() : 0);
}

// Reports the background as done because OnPaint fills the whole client area; erasing it first
// would only add flicker.
BOOL CTivChartControlToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CTivChartControlToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
  // The closing black line is drawn only without a grid; with one, the bottom of the window
  // belongs to the grid.
  if (m_pGrid == nullptr) dc.FillSolidRect(0, client.bottom - 1, client.Width(), 1, RGB(0, 0, 0));
}

LRESULT CTivChartControlToolBar::OnBroadCastChangeColor(WPARAM, LPARAM) {
  // OnPaint fetches the background colour each time, so a repaint is enough to take over the new
  // one.
  Invalidate();
  return 0;
}

void CTivChartControlToolBar::OnDestroy() {
  // The grid is not in m_arOwned, so it is deleted here; the null keeps later handlers from using
  // it.
  if (m_pGrid != nullptr) {
    m_pGrid->DestroyWindow();
    delete m_pGrid;
    m_pGrid = nullptr;
  }
  for (CColorBaseDateTime* p : {m_pStartDate, m_pEndDate})
    if (p != nullptr && p->GetSafeHwnd() != nullptr) p->DestroyWindow();
  // The tooltip was created with the desktop as its parent, so it does not disappear with the
  // toolbar's children. Its object is deleted in the destructor.
  if (m_pTips != nullptr && m_pTips->GetSafeHwnd() != nullptr) m_pTips->DestroyWindow();
  CWnd::OnDestroy();
}

// ---- Current-price grid ---------------------------------------------------------------------------

CWnd* CTivChartControlToolBar::CreateCurrentGrid() {
  // The width comes from the parent's client area, or from the toolbar's own if there is no
  // parent.
  CWnd* pParent = GetParent();
  CRect client;
  if (pParent != nullptr)
    pParent->GetClientRect(&client);
  else
    GetClientRect(&client);
  const CRect rect(0, GetToolBarHeight(), client.Width(), GetToolBarHeight() + GetSiseGridHeight());
  // The class is chosen at each creation, so a changed nOverseas shows only in the next grid.
  CChartCurrentGrid* pGrid = m_nOverseas == 1 ? static_cast<CChartCurrentGrid*>(new CChartCurrentGridGTS(m_nLastPos))
                                              : new CChartCurrentGridHTS(m_nLastPos);
  if (!pGrid->Create(this, rect, static_cast<UINT>(-1))) {
    delete pGrid;
    return nullptr;
  }
  // Set only after a successful creation, so a non-null m_pGrid means that the grid's window was
  // made.
  m_pGrid = pGrid;
  return pGrid;
}

// Switches the grid on or off and changes the window height by the grid's height. The button image
// is not touched here; CheckSiseGridState brings it into line.
void CTivChartControlToolBar::SetToggleSiseGrid() {
  CRect rc;
  GetWindowRect(&rc);
  if (m_pGrid != nullptr) {
    m_pGrid->DestroyWindow();
    delete m_pGrid;
    // Must be null before SetWindowPos, because the size change leads to OnSize, which would
    // otherwise use the deleted grid.
    m_pGrid = nullptr;
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() - GetSiseGridHeight(), SWP_NOMOVE | SWP_NOZORDER);
  } else {
    // The grid is made before the window grows, so OnSize can fit it into the new height. If it
    // cannot be made, the window keeps its size.
    if (CreateCurrentGrid() == nullptr) return;
    // Each grid is a new object, so the code table kept by the toolbar has to be handed over
    // again.
    if (m_pCodeTable != nullptr) m_pGrid->SetCodeTable(m_pCodeTable);
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() + GetSiseGridHeight(), SWP_NOMOVE | SWP_NOZORDER);
  }
  Invalidate();
}

void CTivChartControlToolBar::CheckSiseGridState() {
  if (m_pGridBtn == nullptr) return;
  const UINT want = m_pGrid != nullptr ? kBmpGridShown : kBmpGridHidden;
  // The bitmap is loaded again only if the button shows a different one.
  if (static_cast<UINT>(m_pGridBtn->GetCurrentBitmapID()) != want) LoadButtonBitmap(m_pGridBtn, want, 10);
}

void CTivChartControlToolBar::SetToolBoxImageChange(int bShown) {
  if (m_pShortcutBtn == nullptr) return;
  const UINT want = bShown ? kBmpShortcutShown : kBmpShortcutHidden;
  if (static_cast<UINT>(m_pShortcutBtn->GetCurrentBitmapID()) != want)
    LoadButtonBitmap(m_pShortcutBtn, want, 10);
}

void CTivChartControlToolBar::SetPropertyApplyImageChange(LONG nCanvasCount, int nState) {
  if (m_pApplyBtn == nullptr) return;
  // The button appears only with more than one canvas. A nonzero nState selects the bitmap after
  // kBmpApply, 917 instead of 916.
  if (nCanvasCount > 1) {
    LoadButtonBitmap(m_pApplyBtn, nState ? kBmpApply + 1 : kBmpApply, 37);
    m_pApplyBtn->ShowWindow(SW_SHOW);
  } else {
    m_pApplyBtn->ShowWindow(SW_HIDE);
  }
}

// ---- Routing ------------------------------------------------------------------------------------------

BOOL CTivChartControlToolBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The toolbar's own handlers come first, and a command they do not take goes on to the parent.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWnd* pParent = GetParent();
  // With pHandlerInfo set, MFC is only asking who would handle the command, and such a query is
  // not passed on.
  if (pHandlerInfo != nullptr || pParent == nullptr) return FALSE;
  return pParent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CTivChartControlToolBar::OnClickCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_TIV_CHART_CLICK_COMMAND, wParam, lParam);
  // The answer is 1 whether or not there is a parent, and the parent's own result is dropped.
  return 1;
}

BOOL CTivChartControlToolBar::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control sees mouse messages only if they are relayed to it, and this is done here
  // before they are dispatched.
  if (m_pTips != nullptr && m_pTips->GetSafeHwnd() != nullptr) {
    m_pTips->Activate(TRUE);
    m_pTips->RelayEvent(pMsg);
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (CWnd* w : {static_cast<CWnd*>(m_pStartDate), static_cast<CWnd*>(m_pEndDate), static_cast<CWnd*>(m_pCountEdit)}) {
      // The focus may be in a window inside the control, so its children count as well.
      if (w != nullptr && w->GetSafeHwnd() != nullptr && (pMsg->hwnd == w->GetSafeHwnd() || ::IsChild(w->GetSafeHwnd(), pMsg->hwnd))) {
        SetReqChartData();
        // TRUE marks the Enter key as handled, so it is not dispatched to the control.
        return TRUE;
      }
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- Symbol filter ------------------------------------------------------------------------------------

BOOL CTivChartControlToolBar::IsKindAllowed(UINT nTabStyle, char chKind, const char* pszMarket9) {
  switch (chKind) {
    case '1': case '2': case '8': case '9': return (nTabStyle & 0x01) != 0;
    case '4': return (nTabStyle & 0x02) != 0;
    case '6': return (nTabStyle & 0x04) != 0;
    case 'G': return (nTabStyle & 0x10) != 0;
    // One of the two bits is enough here: with 0x20 alone 'W' passes while 'G' does not.
    case 'W': return (nTabStyle & (0x10 | 0x20)) != 0;
    case 'L': return (nTabStyle & 0x40) != 0;
    case 'E': return (nTabStyle & 0x80) != 0;
    case 'S': return (nTabStyle & 0x200) != 0;
    case 'Z': return (nTabStyle & 0x400) != 0;
    case 'D': return (nTabStyle & 0x1000) != 0;
    case '5': {
      bool blank = true;
      // Reads at most nine characters and stops at a terminator. A null pointer or an empty text
      // counts as blank.
      for (int i = 0; i < 9 && pszMarket9 != nullptr && pszMarket9[i] != '\0'; ++i) blank = blank && pszMarket9[i] == ' ';
      // A text that is not blank passes whatever the tabs are. A blank one needs both bits of
      // 0x28: a style of 0x38 passes, 0x08 alone does not.
      return !blank || (nTabStyle & 0x28) == 0x28;
    }
    default: return FALSE;
  }
}

LRESULT CTivChartControlToolBar::OnComboJongMokChange(WPARAM wParam, LPARAM lParam) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return 0;
  // The filter takes its tab style from the selector, so without a selector the message goes to
  // the parent unchecked.
  if (m_pSelector != nullptr) {
    const auto* pRecord = reinterpret_cast<const CODE_TABLE*>(wParam);
    if (pRecord == nullptr) return 0;
    // A refused symbol returns 0 and the parent never hears of it; otherwise the parent's own
    // answer is returned.
    if (!IsKindAllowed(m_pSelector->GetTabStyle(), pRecord->cInstKind, pRecord->szExchangeId)) return 0;
  }
  return pParent->SendMessage(WM_CODE_SELECTED, wParam, lParam);
}

// The ticker control, its lines and their cells.
#include "bars/ticker/dock_ticker.h"

#include <new>

#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/ticker_settings.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "widgetplus/buttons.h"

namespace {

// WS_CLIPCHILDREN matters here: the owners fill their whole client area when they paint, and
// without it they would paint over their cells and bars.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr COLORREF kMaskColor = RGB(51, 255, 0);
// Rows follow the Button enum, where relogin comes before automatic trading, hence 3452 ahead of
// 3442. The column is the variant. The same numbers appear in the command ranges of CDockTicker's
// message map and must stay in step with them.
constexpr UINT kButtonIDs[4][2] = {{3422, 3423}, {3432, 3433}, {3452, 3453}, {3442, 3443}};
// Buttons are 24 pixels wide and 26 apart, which leaves 2 pixels between them and 4 after the last
// one.
constexpr int kButtonLeft[4] = {106, 80, 54, 28};  // distance from the right edge

// Shared by every ticker control in the process and written only by CountTickerLines. Heights,
// button variants and bitmap sizes are derived from it, so it has to be refreshed before any of
// them after the settings change.
int g_nLineCount = -1;

int SkinIndex() {
  const int n = TIV_AFX_DATA::GetData().nSkinIndex;
  return (n >= 0 && n < 4) ? n : 0;
}
COLORREF BackColor() { return ticker::TickerBackColor(SkinIndex()); }

// May return null, and the window it returns may have no handle yet, so callers test both.
CWnd* MainWindow() {
  CWinThread* pThread = AfxGetApp();
  return pThread != nullptr ? pThread->m_pMainWnd : nullptr;
}

// A missing key counts as 1, so both lines show when nothing is stored. Callers compare with 1
// exactly; any other value turns the line off.
int LineCheck(const CString& strFile, int nLine) {
  CProfile profile(strFile, ticker::LineSection(nLine));
  return profile.GetProfileIntA("Line_Check", 1);
}

// With bClip the fill covers just the clip box of the DC passed in for erasing; otherwise it
// covers the client area, and the paint DC itself limits drawing to the invalid part.
void FillBack(CWnd* pWnd, CDC* pDC, bool bClip) {
  CRect rc;
  if (bClip) pDC->GetClipBox(&rc);
  else pWnd->GetClientRect(&rc);
  pDC->FillSolidRect(&rc, BackColor());
}

}  // namespace

namespace ticker {

int CountTickerLines() {
  const CString strFile = ReadableFilePath(kBaseFile);
  int n = 0;
  for (int i = 0; i < 2; ++i)
    if (LineCheck(strFile, i) == 1) ++n;
  g_nLineCount = n;
  return n;
}

int GetTickerLineCount() { return g_nLineCount; }

int GetTickerHeight() {
  if (g_nLineCount == -1) CountTickerLines();
  // Two lines need 2 + 18 + 2 + 18 + 2 = 42 pixels and one needs 2 + 18 + 2 = 22, matching the
  // offsets in LayOut. A count of 0 also gives 22, which leaves room for the buttons.
  return g_nLineCount == 2 ? 42 : 22;
}

UINT ButtonBitmap(int nColumn, int nSkin, int nVariant) {
  static const UINT kTable[7][8] = {
      {9215, 1051, 1065, 1038, 724, 1057, 1069, 1042},
      {771, 1204, 1205, 1206, 772, 1207, 1208, 1209},
      {722, 1052, 1066, 1041, 723, 1058, 1070, 1043},
      {953, 1053, 1067, 1040, 955, 1059, 1071, 1044},
      {952, 1056, 1068, 1039, 954, 1060, 1072, 1045},
      {1028, 1093, 1098, 1086, 1029, 1090, 1096, 1084},
      {1024, 1092, 1099, 1087, 1054, 1091, 1097, 1085},
  };
  if (nColumn < 0 || nColumn > 6) return 0;
  if (nSkin < 0 || nSkin > 3) nSkin = 0;
  // Each row holds four skins for the one-line variant, then four for the two-line one. Column 2
  // with skin 1 and variant 1 reads index 1 + 4 = 5, bitmap 1058. An unknown column gives 0, while
  // an unknown skin uses the first.
  return kTable[nColumn][nSkin + 4 * (nVariant ? 1 : 0)];
}

COLORREF TickerBackColor(int nSkin) {
  // COLORREF stores blue in the high byte, so 0x2F1C11 is red 0x11, green 0x1C, blue 0x2F.
  static const COLORREF kBack[4] = {0x515151, 0x2F1C11, 0xC8D0D4, 0x2C2828};
  return kBack[(nSkin >= 0 && nSkin < 4) ? nSkin : 0];
}

}  // namespace ticker

// ---------------------------------------------------------------------------------------
// Cell and line

BEGIN_MESSAGE_MAP(CTickerOwnerWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CTickerOwnerWnd::OnEraseBkgnd(CDC* pDC) {
  FillBack(this, pDC, true);
  return FALSE;
}

void CTickerOwnerWnd::OnPaint() {
  CPaintDC dc(this);
  FillBack(this, &dc, false);
}

// Windows sends WM_DESTROY to a parent before its children, so the child handles are still valid
// here. A child whose window was never made is still deleted. Destroying a line cascades this way
// through its cells to their bars.
void CTickerOwnerWnd::OnDestroy() {
  for (int i = 0; i < GetChildCount(); ++i) {
    CWnd* p = GetChild(i);
    if (p->GetSafeHwnd() != nullptr) p->DestroyWindow();
    delete p;
  }
  m_arChildren.RemoveAll();
  CWnd::OnDestroy();
}

void CTickerOwnerWnd::SendToChildren(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetSafeHwnd() != nullptr) GetChild(i)->SendMessage(nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Cell

BEGIN_MESSAGE_MAP(CChildDockTickerWnd, CTickerOwnerWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CChildDockTickerWnd::OnBroadcast2524)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CChildDockTickerWnd::OnSkinChanged)
END_MESSAGE_MAP()

CChildDockTickerWnd::CChildDockTickerWnd(int nKind, int nNumber) : m_nNumber(nNumber), m_nKind(nKind) {}

// Destroying the window here, while the object is still a cell, lets WM_DESTROY reach OnDestroy
// and free the bar. In the CWnd destructor the message map of this class would no longer apply.
CChildDockTickerWnd::~CChildDockTickerWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The cast holds because OnCreate adds nothing but bars. It is defined here since the header only
// forward-declares the bar class, and static_cast needs the full type.
CTickerBarParent* CChildDockTickerWnd::GetBar(int nIndex) const { return static_cast<CTickerBarParent*>(GetChild(nIndex)); }

// Kind 0 gets the interest bar and any other value the plain one. Returning -1 makes the cell's
// Create fail, after which the line deletes the cell.
int CChildDockTickerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CTickerBarParent* pBar = nullptr;
  if (m_nKind == 0)
    pBar = new (std::nothrow) CInterestBarParent(m_nNumber);
  else
    pBar = new (std::nothrow) CTickerBarParent(m_nNumber);
  if (pBar == nullptr) return -1;
  // The bar draws its outline from the flags, so they are in place before it is created.
  pBar->m_nBorderFlags = m_nBorderFlags;
  pBar->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kTickerSlotCtrlID, nullptr);
  if (pBar->GetSafeHwnd() != nullptr) pBar->BringWindowToTop();
  // Added even if its window could not be made, so that OnDestroy still deletes the object.
  AddChild(pBar);
  return 0;
}

void CChildDockTickerWnd::OnSize(UINT, int cx, int cy) {
  for (int i = 0; i < GetBarCount(); ++i)
    if (GetBar(i)->GetSafeHwnd() != nullptr) GetBar(i)->MoveWindow(0, 0, cx, cy, TRUE);
}

void CChildDockTickerWnd::ReloadBars() {
  for (int i = 0; i < GetBarCount(); ++i) {
    CTickerBarParent* pBar = GetBar(i);
    pBar->SetTitles(m_strTitle1, m_strTitle2);
    pBar->InvokeLoadSetting();
  }
}

// A cell answers 1 to both messages.
LRESULT CChildDockTickerWnd::OnBroadcast2524(WPARAM wParam, LPARAM lParam) {
  SendToChildren(WM_TIV_BROADCAST_2524, wParam, lParam);
  return 1;
}

LRESULT CChildDockTickerWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  SendToChildren(WM_TIV_SKIN_CHANGED, wParam, lParam);
  return 1;
}

// ---------------------------------------------------------------------------------------
// Line

BEGIN_MESSAGE_MAP(CDockTickerSubWnd, CTickerOwnerWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CDockTickerSubWnd::OnBroadcast2524)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CDockTickerSubWnd::OnSkinChanged)
END_MESSAGE_MAP()

CDockTickerSubWnd::CDockTickerSubWnd(int nLine, int nOrdinal, int nLineCount)
    : m_nLine(nLine), m_nOrdinal(nOrdinal), m_nLineCount(nLineCount) {}

CDockTickerSubWnd::~CDockTickerSubWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int CDockTickerSubWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CString strFile = ticker::ReadableFilePath(ticker::kBaseFile);
  CProfile line(strFile, ticker::LineSection(m_nLine));
  // A line that is switched off still gets a window, but no cells.
  if (line.GetProfileIntA("Line_Check", 1) != 1) return 0;
  const int n = ticker::ClampCellCount(line.GetProfileIntA("Line_ShowBtn", 4));
  for (int i = 0; i < n; ++i) {
    // Cell numbers pack line and position: the third cell of the second line is 1 * 10 + 2 = 12.
    // This picks the settings section and is unique only while a line has at most ten cells.
    const int nCell = m_nLine * 10 + i;
    CProfile cell(strFile, ticker::CellSection(nCell));
    auto* pCell = new CChildDockTickerWnd(cell.GetProfileIntA("TICKER_ShowGubun", 1), nCell);
    pCell->m_nBorderFlags = 2 | (i == n - 1 ? 1 : 0);
    if (!pCell->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kTickerSlotCtrlID, nullptr)) {
      delete pCell;  // a cell whose bar cannot be made; the line keeps the others
      continue;
    }
    pCell->BringWindowToTop();
    AddChild(pCell);
  }
  return 0;
}

void CDockTickerSubWnd::OnSize(UINT, int cx, int cy) {
  const int n = GetCellCount();
  // Sizing can happen before there are cells or when the line has none; the return avoids a
  // division by zero.
  if (n == 0) return;
  const int w = cx / n;
  for (int i = 0; i < n; ++i) {
    const int left = w * i;
    // The last cell takes the rounding remainder. With cx 500 and three cells, the widths are 166,
    // 166 and 168.
    const int width = (i == n - 1) ? cx - left : w;
    if (GetCell(i)->GetSafeHwnd() != nullptr) GetCell(i)->MoveWindow(left, 0, width, cy, TRUE);
  }
}

void CDockTickerSubWnd::ReloadCells() {
  for (int i = 0; i < GetCellCount(); ++i) GetCell(i)->ReloadBars();
}

// A line answers 0 to the broadcast and 1 to the skin change.
LRESULT CDockTickerSubWnd::OnBroadcast2524(WPARAM wParam, LPARAM lParam) {
  SendToChildren(WM_TIV_BROADCAST_2524, wParam, lParam);
  return 0;
}

LRESULT CDockTickerSubWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  SendToChildren(WM_TIV_SKIN_CHANGED, wParam, lParam);
  return 1;
}

// ---------------------------------------------------------------------------------------
// Control

BEGIN_MESSAGE_MAP(CDockTicker, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CDockTicker::OnIdleUpdateCmdUI)
  ON_COMMAND_RANGE(3422, 3423, &CDockTicker::OnSettingsButton)
  ON_COMMAND_RANGE(3432, 3433, &CDockTicker::OnNoticeButton)
  ON_COMMAND_RANGE(3442, 3443, &CDockTicker::OnAutoTradeButton)
  ON_COMMAND_RANGE(3452, 3453, &CDockTicker::OnReloginButton)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CDockTicker::OnSkinChanged)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CDockTicker::OnBroadcast2524)
END_MESSAGE_MAP()

CDockTicker::CDockTicker() = default;

CDockTicker::~CDockTicker() {
  // The window goes first, so OnDestroy can stop the timers and delete the lines while the object
  // is whole. The button objects are deleted afterwards, once their windows have gone with the
  // parent.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  for (auto& set : m_pButtons)
    for (CXTRollOverButton*& p : set) {
      delete p;
      p = nullptr;
    }
}

BOOL CDockTicker::Create(CWnd* pParent, const RECT& rect) {
  // The class is registered once per process; after a failed attempt the next Create tries again.
  static bool registered = false;
  if (!registered) registered = ticker::RegisterPlainClass("TickerControl", LTGRAY_BRUSH);
  return CreateEx(WS_EX_TOOLWINDOW, "TickerControl", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                  pParent, 0, nullptr);
}

// Two lines give 1; one, none or a count not yet taken (-1) give 0.
int CDockTicker::Variant() const {
  const int n = ticker::GetTickerLineCount() - 1;
  return n > 0 ? 1 : 0;
}

int CDockTicker::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Counting comes first because the images and the layout depend on the count. The buttons must
  // also exist before BuildLines, whose layout step places them.
  ticker::CountTickerLines();
  for (int b = 0; b < 4; ++b)
    for (int v = 0; v < 2; ++v) {
      // Both variants are created up front. Switching between one and two lines then only resizes
      // buttons.
      auto* p = new CXTRollOverButton;
      p->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kButtonIDs[b][v]);
      m_pButtons[b][v] = p;
    }
  ApplyImages();
  BuildLines();
  return 0;
}

void CDockTicker::ApplyImage(int nButton) {
  const int v = Variant();
  CXTRollOverButton* p = m_pButtons[nButton][v];
  int nColumn = 0;
  switch (nButton) {
    case kSettings: nColumn = 0; break;
    case kNotice: nColumn = m_bNoticeLit ? 1 : 2; break;
    case kAutoTrade: nColumn = m_bAutoTradeLit ? 3 : 4; break;
    case kRelogin: nColumn = m_bReloginLit ? 5 : 6; break;
  }
  const UINT nID = ticker::ButtonBitmap(nColumn, TIV_AFX_DATA::GetData().nSkinIndex, v);
  // Recorded even when the button has no window, so GetButtonImage reports the chosen bitmap
  // either way.
  m_nShownImage[nButton] = nID;
  if (p != nullptr && p->GetSafeHwnd() != nullptr) {
    // The height has to agree with the one LayOut gives the button.
    p->SetBitmaps(nID, 24, ticker::GetTickerLineCount() == 2 ? 38 : 18, kMaskColor, 3, 1);
    p->Invalidate();
  }
}

void CDockTicker::ApplyImages() {
  for (int b = 0; b < 4; ++b) ApplyImage(b);
}

void CDockTicker::ClearLines() {
  for (int i = 0; i < GetLineCount(); ++i) {
    CDockTickerSubWnd* p = GetLine(i);
    if (p->GetSafeHwnd() != nullptr) p->DestroyWindow();
    delete p;
  }
  m_arLines.RemoveAll();
}

void CDockTicker::BuildLines() {
  ClearLines();
  m_bBuilt = 1;
  const CString strFile = ticker::ReadableFilePath(ticker::kBaseFile, TRUE);
  const int nCount = ticker::GetTickerLineCount();
  for (int i = 0; i < 2; ++i) {
    if (LineCheck(strFile, i) != 1) continue;
    // The ordinal counts the lines actually made, while i names the settings section. With just
    // the second line on, i is 1, the ordinal is 1 and the window ID is 9024.
    auto* p = new CDockTickerSubWnd(i, GetLineCount() + 1, nCount);
    if (!p->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, ticker::kFirstLineID + i, nullptr)) {
      delete p;
      continue;
    }
    m_arLines.Add(p);
  }
  // New lines start with an empty rectangle and the control itself is not resized, so no WM_SIZE
  // would place them.
  CRect rc;
  GetClientRect(&rc);
  LayOut(rc.Width());
}

// For w = 600 a line runs from 5 to 491 and the settings button starts at 494. Lines are stacked
// by their position in the array, so a lone second line sits at the top.
void CDockTicker::LayOut(int w) {
  for (int k = 0; k < GetLineCount(); ++k)
    if (GetLine(k)->GetSafeHwnd() != nullptr) GetLine(k)->MoveWindow(5, 2 + 20 * k, w - 114, 18, TRUE);
  const int v = Variant();
  const int h = ticker::GetTickerLineCount() == 2 ? 38 : 18;
  for (int b = 0; b < 4; ++b) {
    if (CXTRollOverButton* p = m_pButtons[b][v]; p != nullptr && p->GetSafeHwnd() != nullptr)
      p->MoveWindow(w - kButtonLeft[b], 2, 24, h, TRUE);
    // The unused variant is shrunk to nothing instead of being hidden or destroyed.
    if (CXTRollOverButton* p = m_pButtons[b][1 - v]; p != nullptr && p->GetSafeHwnd() != nullptr)
      p->MoveWindow(0, 0, 0, 0, TRUE);
  }
}

void CDockTicker::OnSize(UINT, int cx, int) { LayOut(cx); }

void CDockTicker::OnDestroy() {
  KillTimer(ticker::kNoticeBlinkTimer);
  KillTimer(ticker::kAutoTradeBlinkTimer);
  KillTimer(ticker::kReloginBlinkTimer);
  ClearLines();
  CWnd::OnDestroy();
}

void CDockTicker::ReloadTickerLayout() {
  // The new count must be in place before the images and lines are rebuilt, since both read it.
  ticker::CountTickerLines();
  ApplyImages();
  BuildLines();
}

void CDockTicker::RestartBars() {
  for (int i = 0; i < GetLineCount(); ++i) GetLine(i)->ReloadCells();
  CWnd* pMain = MainWindow();
  // An answer of 1 starts the relogin blink; any other answer leaves the button as it is.
  if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr &&
      pMain->SendMessage(WM_TIV_IS_RECONNECT_START, 0, 0) == 1)
    SetReloginBlink(400, 1);
}

// Restarting clears the step count and the old timer, so a blink already running begins again in
// full. Switching off leaves the plain image.
void CDockTicker::SetNoticeBlink(int nPeriod, int bOn) {
  m_nNoticeSteps = 0;
  KillTimer(ticker::kNoticeBlinkTimer);
  if (bOn) SetTimer(ticker::kNoticeBlinkTimer, static_cast<UINT>(nPeriod), nullptr);
  m_bNoticeLit = bOn ? 1 : 0;
  ApplyImage(kNotice);
}

void CDockTicker::SetAutoTradeBlink(int nPeriod, int bOn) {
  KillTimer(ticker::kAutoTradeBlinkTimer);
  if (bOn) SetTimer(ticker::kAutoTradeBlinkTimer, static_cast<UINT>(nPeriod), nullptr);
  m_bAutoTradeLit = bOn ? 1 : 0;
  ApplyImage(kAutoTrade);
}

void CDockTicker::SetReloginBlink(int nPeriod, int bOn) {
  KillTimer(ticker::kReloginBlinkTimer);
  if (bOn) SetTimer(ticker::kReloginBlinkTimer, static_cast<UINT>(nPeriod), nullptr);
  m_bReloginLit = bOn ? 1 : 0;
  ApplyImage(kRelogin);
}

void CDockTicker::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case ticker::kNoticeBlinkTimer:
      m_bNoticeLit = !m_bNoticeLit;
      ApplyImage(kNotice);
      // The notice blink ends by itself. Started with a period of 250, it toggles 16 times over
      // about four seconds; the 16th tick leaves it lit, and this call then turns it plain and
      // kills the timer. The other two blinks run until they are switched off.
      if (++m_nNoticeSteps > ticker::kNoticeBlinkSteps - 1) SetNoticeBlink(250, 0);
      break;
    case ticker::kAutoTradeBlinkTimer:
      m_bAutoTradeLit = !m_bAutoTradeLit;
      ApplyImage(kAutoTrade);
      break;
    case ticker::kReloginBlinkTimer:
      m_bReloginLit = !m_bReloginLit;
      ApplyImage(kRelogin);
      break;
    default:
      CWnd::OnTimer(nIDEvent);
  }
}

BOOL CDockTicker::OnEraseBkgnd(CDC* pDC) {
  FillBack(this, pDC, true);
  return FALSE;
}

void CDockTicker::OnPaint() {
  CPaintDC dc(this);
  FillBack(this, &dc, false);
}

LRESULT CDockTicker::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (!m_bBuilt) BuildLines();
  return 0;
}

void CDockTicker::OnSettingsButton(UINT) {
  // Posted, so the button's click handling finishes before the main window acts. The notice button
  // sends instead and waits.
  if (CWnd* pMain = MainWindow(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    pMain->PostMessage(WM_TIV_OPEN_SETTINGS_PAGE5, 0, 0);
}

void CDockTicker::OnNoticeButton(UINT) {
  if (CWnd* pMain = MainWindow(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    pMain->SendMessage(WM_TIV_SHOW_TRADE_NOTIFY_VIEW, 0, 0);
}

void CDockTicker::SendMonitorRequest(int nSelector) {
  CWnd* pMain = MainWindow();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return;
#pragma pack(push, 1)
  // Packing makes this 1 + 4 = 5 bytes; with default alignment the int would start at offset 4 and
  // the size would be 8.
  struct {
    char cLead;
    int nSelector;
  } detail{1, nSelector};
#pragma pack(pop)
  static_assert(sizeof(detail) == 5);
  MAINFRAME_REQUEST request{static_cast<int>(ticker::kRequestMonitor), GetSafeHwnd(), &detail};
  // Both structures live on this stack frame, so the message has to be sent, not posted: the
  // pointers are valid only until this method returns.
  pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CDockTicker::OnAutoTradeButton(UINT) { SendMonitorRequest(0); }

void CDockTicker::OnReloginButton(UINT) {
  // Acknowledges the blink before the request goes out. The period is not used when switching off.
  SetReloginBlink(0, 0);
  SendMonitorRequest(1);
}

LRESULT CDockTicker::OnSkinChanged(WPARAM, LPARAM) {
  ApplyImages();
  for (int i = 0; i < GetLineCount(); ++i)
    if (GetLine(i)->GetSafeHwnd() != nullptr) GetLine(i)->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  CRect rc;
  GetClientRect(&rc);
  LayOut(rc.Width());
  // RDW_UPDATENOW repaints before the handler returns, so the sender finds the new skin already
  // drawn.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return 1;
}

LRESULT CDockTicker::OnBroadcast2524(WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < GetLineCount(); ++i)
    if (GetLine(i)->GetSafeHwnd() != nullptr) GetLine(i)->SendMessage(WM_TIV_BROADCAST_2524, wParam, lParam);
  return 0;
}

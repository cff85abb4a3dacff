// The option total board's tab window and its chart tab.
#include "basekit/ownedwindow.h"
#include "basekit/resizing.h"
#include "optiontotal_internal.h"
#include "plotwindows/jusikboardviewschartwnd.h"
#include "trade.h"

using namespace boardviews::optiontotal;

namespace {

// Keeps a tab control with one body window below it. The chart window is made once and only
// hidden, while script panels and trade lists are built by ChangeTab when their tab is chosen,
// held in m_pTabWnd, and destroyed at the next change. m_nSelectTab holds a single bit and tells
// which type m_pTabWnd really is, so the casts depend on the two changing together. Symbols and
// account notices travel both ways, and lParam tells the direction: 1 comes from the screen and is
// carried out, other values come from a child and are reported upwards.
constexpr UINT kChartType = 32772;
constexpr UINT kRedrawFlags = 0x701;
constexpr int kCodeFlagOffset = 489;
constexpr int kKindOffset = 420;

// Neither this nor Flag tests for null, so callers have to do it first.
char Kind(const CODE_TABLE* pCode) { return reinterpret_cast<const char*>(pCode)[kKindOffset]; }
char Flag(const CODE_TABLE* pCode) { return reinterpret_cast<const char*>(pCode)[kCodeFlagOffset]; }

}  // namespace

// ---- Chart tab ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptTotalSubChartWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_CODE_SELECTED, &COptTotalSubChartWnd::OnChangeMsgJong)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &COptTotalSubChartWnd::OnIsOwnResizingWnd)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptTotalSubChartWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_CHART_DATA_NOTIFY, &COptTotalSubChartWnd::OnChartDataNotify)
END_MESSAGE_MAP()

COptTotalSubChartWnd::COptTotalSubChartWnd() = default;

COptTotalSubChartWnd::~COptTotalSubChartWnd() {
  delete m_pChart;
  delete m_pResize;
}

int COptTotalSubChartWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateChartControls();
  return 0;
}

// The symbol type and the owner screen are set before CreateEx, so they are in place while the
// chart's window is being created. If that fails the pointer goes back to null, which the other
// methods treat as having no chart.
void COptTotalSubChartWnd::CreateChartControls() {
  CScreenBase* screen = FindOwnerScreen(this);
  m_pChart = new CJusikBoardviewsChartWnd;
  m_pChart->SetCodeSelectType(m_nCodeSelectType);
  m_pChart->SetScreenBase(screen);
  if (!m_pChart->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, m_rcDefault, this, 1000)) {
    delete m_pChart;
    m_pChart = nullptr;
    return;
  }
  m_pChart->SetLinkWindow(GetSafeHwnd());
  m_pChart->BringWindowToTop();
  // The resizer exists only if the screen answers 1. OnSize then scales through it; otherwise the
  // chart simply fills the client area.
  if (screen != nullptr && screen->SendMessage(WM_TIV_GET_RESIZE_MODE, 0, 0) == 1) {
    if (m_pResize == nullptr) m_pResize = new CResizingMan;
    m_pResize->CreateDefInfo(this, m_rcDefault.Width(), m_rcDefault.Height());
  }
}

void COptTotalSubChartWnd::OnDestroy() {
  DestroyOwnedWindow(m_pChart);
  delete m_pResize;
  m_pResize = nullptr;
  CWnd::OnDestroy();
}

void COptTotalSubChartWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pResize != nullptr) {
    m_pResize->ChangeSize(cx, cy, 0);
  } else if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) {
    m_pChart->MoveWindow(0, 0, cx, cy);
  }
}

BOOL COptTotalSubChartWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptTotalSubChartWnd::ShowChart(int nCmdShow) {
  if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) m_pChart->ShowWindow(nCmdShow);
  if (GetSafeHwnd() != nullptr) ShowWindow(nCmdShow);
}

void COptTotalSubChartWnd::SetActive(int bActive) {
  if (m_pChart != nullptr && bActive && m_pChart->GetSafeHwnd() != nullptr) m_pChart->SetActiveATLChart2();
}

// Null makes the chart fall back on its own default symbol. The record last queried is skipped by
// comparing pointers, and the result is then 0. A record is remembered only if there was a chart
// window to send it to, so a query that came too early can be repeated.
int COptTotalSubChartWnd::InquiryData(CODE_TABLE* pCode) {
  if (pCode == nullptr) {
    if (m_pChart != nullptr) m_pChart->OnDefaultJongmok();
    return 0;
  }
  if (pCode == m_pCode) return 0;
  if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) {
    m_pChart->SendMessage(WM_TIV_FORWARD_JUMUN, reinterpret_cast<WPARAM>(pCode), 0);
    m_pCode = pCode;
  }
  return 1;
}

// Stores without a query; a later InquiryData with the same record then does nothing.
int COptTotalSubChartWnd::SetIFCodeSelect(CODE_TABLE* pCode) {
  m_pCode = pCode;
  return 1;
}

CODE_TABLE* COptTotalSubChartWnd::GetIFCodeSelect() { return m_pCode; }

// The chart's own symbol box chose a symbol: the kinds this tab takes go to the tab window.
LRESULT COptTotalSubChartWnd::OnChangeMsgJong(WPARAM wParam, LPARAM lParam) {
  auto* pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  if (pCode == nullptr || Flag(pCode) != '1') return 0;
  const char kind = Kind(pCode);
  bool taken;
  // With m_bFuopt set, kinds '4' and '6' are reported, of which the tab window passes only '6' on
  // to the screen.
  if (m_bFuopt)
    taken = kind == '4' || kind == '6';
  else if (m_cCategory == 'L' && m_bCategory)
    taken = kind == 'L';
  else
    taken = kind == '1' || kind == '2' || kind == '8' || kind == '9';
  if (!taken || pCode == m_pCode) return 0;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CODE_SELECTED, wParam, lParam);
  m_pCode = pCode;
  return 1;
}

LRESULT COptTotalSubChartWnd::OnIsOwnResizingWnd(WPARAM, LPARAM) { return 1; }

LRESULT COptTotalSubChartWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) {
    m_pChart->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    m_pChart->BringWindowToTop();
  }
  return 0;
}

// The chart's data arrived: a line for the road's watch.
LRESULT COptTotalSubChartWnd::OnChartDataNotify(WPARAM wParam, LPARAM lParam) {
  if (m_pChart == nullptr || m_pChart->GetSafeHwnd() == nullptr) return 0;
  CString line;
  line.Format("option-total chart data %d %d code %s", static_cast<int>(wParam), static_cast<int>(lParam),
              (LPCSTR)m_pChart->GetFinishJongMokFullCode2());
  boardviews::ReportScreenLine(line);
  return 0;
}

void COptTotalSubChartWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1;
  } else {
    int version = 0;
    ar >> version;  // every version reads the same
  }
  // The chart's state has no length or mark of its own, so a state stored with a chart must be
  // loaded with one.
  if (m_pChart != nullptr) m_pChart->Serialize(ar);
}

// ---- Tab window ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptTotalSubBottomTabWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &COptTotalSubBottomTabWnd::OnTabChange)
  ON_MESSAGE(WM_CODE_SELECTED, &COptTotalSubBottomTabWnd::OnCodeChange)
  ON_MESSAGE(WM_BOARD_CHILD_CODE_CLICK, &COptTotalSubBottomTabWnd::OnGridClickByChild)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptTotalSubBottomTabWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_BOARD_OPEN_SELECT_TAB, &COptTotalSubBottomTabWnd::OnOpenSelectTab)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COptTotalSubBottomTabWnd::OnInitScreenMsg)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &COptTotalSubBottomTabWnd::OnIsOwnResizingWnd)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &COptTotalSubBottomTabWnd::OnInterLocking)
END_MESSAGE_MAP()

COptTotalSubBottomTabWnd::COptTotalSubBottomTabWnd() = default;

COptTotalSubBottomTabWnd::~COptTotalSubBottomTabWnd() {
  delete m_pTabWnd;
  delete m_pChartTab;
  delete m_pResize;
}

int COptTotalSubBottomTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_RAGGEDRIGHT, m_rcDefault, this, IDC_OPTTOTAL_TAB);
  m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()), TRUE);
  m_tab.SetBoxDrawMode(1);
  // Looked up before anything is laid out, because DrawGridPos and ChangeTab ask IsProportional,
  // which reads it.
  m_pScreen = FindOwnerScreen(this);
  CString titles;
  titles.LoadString(IDS_OPTTOTAL_TAB_TITLES);
  if (m_pChartTab == nullptr) {
    m_pChartTab = new COptTotalSubChartWnd;
    // Type and size are set before Create, because the chart itself is built inside the child's
    // OnCreate and takes them from there.
    m_pChartTab->SetCodeSelectType(kChartType);
    m_pChartTab->IsFuopt(1);
    m_pChartTab->SetDefaultSize(m_rcDefault.Width(), m_rcDefault.Height());
    if (m_pChartTab->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_rcDefault, this,
                            static_cast<UINT>(-1)))
      m_pChartTab->BringWindowToTop();
  }
  // 63 sets bits 0 to 5, so all six titles get a tab.
  InitTab(63, 6, titles);
  SetSelectTab(OPTTOTAL_TAB_CHART, 0);
  EnableToolTips(TRUE);
  return 0;
}

// Bit i of the mask decides whether title i gets a tab, and the tabs stand without gaps. Mask 5
// with a count of 3 puts titles 0 and 2 at positions 0 and 1. The count must not go beyond 32, the
// number of bits that can be shifted.
void COptTotalSubBottomTabWnd::InitTab(UINT nMask, int nCount, CString strTitles) {
  m_tab.SetMinTabWidth(45);
  m_nTabMask = nMask;
  m_nTabCount = nCount;
  int position = 0;
  for (int i = 0; i < nCount; ++i)
    if (nMask & (1u << i)) m_tab.InsertItem(position++, ConvertStringTable(strTitles, i));
}

// Turns a one-bit tab value into its index in the tab control by counting the mask bits below it.
// With mask 5, value 4 gives position 1, and value 2 gives -1 because its bit is off. A value of 0
// or with several bits matches nothing and gives -1 too.
int COptTotalSubBottomTabWnd::TabPosition(int nValue) const {
  int position = 0;
  for (int i = 0; i < m_nTabCount && i < 32; ++i) {
    const UINT bit = 1u << i;
    if (static_cast<UINT>(nValue) == bit) return (m_nTabMask & bit) ? position : -1;
    if (m_nTabMask & bit) ++position;
  }
  return -1;
}

// Rebuilds the body window even if the value is the current one, unlike OnTabChange. With
// bNoRequest set the window is built without a symbol query, as loading a saved state needs.
void COptTotalSubBottomTabWnd::SetSelectTab(int nValue, int bNoRequest) {
  m_nSelectTab = nValue;
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.SetCurSel(TabPosition(nValue));
  ChangeTab(bNoRequest);
}

LRESULT COptTotalSubBottomTabWnd::OnTabChange(WPARAM, LPARAM) {
  const int position = m_tab.GetCurSel();
  int value = 0;
  // Reverses TabPosition by trying each value. The test for position >= 0 matters because a value
  // switched off by the mask also gives -1, the same as no selection.
  for (int i = 0; i < m_nTabCount && i < 32; ++i)
    if (TabPosition(1 << i) == position && position >= 0) value = 1 << i;
  if (value == m_nSelectTab) return 0;
  m_nSelectTab = value;
  ChangeTab(0);
  return 1;
}

// When true, children are placed in the default rectangle and scaled from there; when false, they
// are placed in the real client area. Without a screen it is false.
BOOL COptTotalSubBottomTabWnd::IsProportional() const { return m_pScreen != nullptr && m_pScreen->m_bResizingMode; }

// Names the same three values for which NewTradeWnd makes a window, so it is the test to make
// before casting m_pTabWnd to CKejaInfoBaseWnd.
bool COptTotalSubBottomTabWnd::IsTradeTab() const {
  return m_nSelectTab == OPTTOTAL_TAB_UNFILLED || m_nSelectTab == OPTTOTAL_TAB_FILLS ||
         m_nSelectTab == OPTTOTAL_TAB_POSITIONS;
}

// Leaves room for the tab heads and a thin margin. An area of 600 by 300 gives left 1, top 24,
// right 599 and bottom 298, with top 26 for the chart.
CRect COptTotalSubBottomTabWnd::DrawGridPos(int nValue) {
  CRect rect = m_rcDefault;
  if (!IsProportional() && GetSafeHwnd() != nullptr) GetClientRect(&rect);
  rect.top = nValue == OPTTOTAL_TAB_CHART ? 26 : 24;
  rect.right -= 1;
  rect.bottom -= 2;
  rect.left = 1;
  return rect;
}

void COptTotalSubBottomTabWnd::DestroyTabWnd() {
  DestroyOwnedWindow(m_pTabWnd);
}

CKejaInfoBaseWnd* COptTotalSubBottomTabWnd::NewTradeWnd(int nValue) {
  switch (nValue) {
    case OPTTOTAL_TAB_UNFILLED:
      return new CKejaInfoSubMiChegWnd(1, 1);
    case OPTTOTAL_TAB_FILLS:
      return new CKejaInfoSubChegWnd(1, 1);
    case OPTTOTAL_TAB_POSITIONS:
      return new CKejaInfoSubJangoWnd(1, 1);
    default:
      return nullptr;
  }
}

// Swaps the body window for the one that m_nSelectTab names. Painting is off meanwhile so that
// half-built layouts do not show, and each way out after that point has to turn it on again. A
// call before the window exists does nothing, so the value set by SetSelectTab is merely kept.
void COptTotalSubBottomTabWnd::ChangeTab(int bNoRequest) {
  if (GetSafeHwnd() == nullptr) return;
  SetRedraw(FALSE);
  DestroyTabWnd();
  const CRect rect = DrawGridPos(m_nSelectTab);
  if (m_nSelectTab == OPTTOTAL_TAB_TIME || m_nSelectTab == OPTTOTAL_TAB_DAILY) {
    auto* panel = new CScriptTmpWnd;
    // Set before the window is made and kept if that fails, which is why other code tests the
    // handle as well as the pointer.
    m_pTabWnd = panel;
    if (panel->CreateWnd(this, CRect(0, 0, 0, 0), m_nSelectTab == OPTTOTAL_TAB_TIME ? "840100" : "840110",
                         static_cast<UINT>(-1), 2)) {
      panel->MoveWindow(&rect);
      panel->InitScreen(bNoRequest);
    }
  } else if (IsTradeTab()) {
    CKejaInfoBaseWnd* list = NewTradeWnd(m_nSelectTab);
    if (list == nullptr || !list->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                                         this, static_cast<UINT>(-1))) {
      // Deleting null does nothing, so an unknown tab value and a failed Create share this path.
      // m_pTabWnd is not set and no query follows.
      delete list;
      if (m_pChartTab != nullptr) m_pChartTab->ShowChart(SW_HIDE);
      SetRedraw(TRUE);
      Invalidate();
      return;
    }
    m_pTabWnd = list;
    if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr) {
      // A new trade list has no account yet. The screen supplies the number, the main window turns
      // it into an account record, and the list receives that record as an account notice. Without
      // a record the list is left as created.
      TIV_DRAG_RECORD info;
      InitLinkInfo(info);
      m_pScreen->GetScreenLinkInfo(&info, m_pScreen->GetSafeHwnd());
      // The record began as zeros and the screen writes at most 15 characters of account, so this
      // copy ends in zero.
      char account[16] = {};
      std::memcpy(account, info.szAccount, sizeof info.szAccount);
      CWnd* main = GetLiveMainWnd();
      void* record = main != nullptr ? reinterpret_cast<void*>(main->SendMessage(
                                           WM_TIV_CHECK_ACCOUNT, reinterpret_cast<WPARAM>(account), 0))
                                     : nullptr;
      if (record != nullptr) {
        TIV_CLICK_LINK notice = MakeNotice(kLinkAccount, list, record);
        list->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&notice), 0);
      }
      ::operator delete(info.pOwned);
    }
  }
  // The chart window survives tab changes. It is placed and shown before it is made active, and
  // hidden for the other tabs.
  if (m_pChartTab != nullptr && m_pChartTab->GetSafeHwnd() != nullptr) {
    if (m_nSelectTab == OPTTOTAL_TAB_CHART) {
      m_pChartTab->MoveWindow(&rect);
      m_pChartTab->ShowChart(SW_SHOW);
      m_pChartTab->SetActive(1);
    } else {
      m_pChartTab->ShowChart(SW_HIDE);
    }
  }
  if (IsProportional()) {
    // The tab control goes back to the default rectangle, where DrawGridPos has put the body,
    // before CreateDefInfo is given that size. This is repeated at each change because the body
    // window is a new one.
    m_tab.MoveWindow(&m_rcDefault);
    if (m_pResize == nullptr) m_pResize = new CResizingMan;
    m_pResize->CreateDefInfo(this, m_rcDefault.Width(), m_rcDefault.Height());
  }
  // Redrawing comes back in both layouts: left off, the window would never paint again.
  SetRedraw(TRUE);
  CResizingMan::RedrawChildWindows(this, 1, kRedrawFlags);
  if (m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr) {
    m_pTabWnd->BringWindowToTop();
    m_tab.Invalidate();  // its heads, uncovered by the window that came to the top
  }
  // Comes last, when the window that is to receive the symbol exists and has its place.
  if (!bNoRequest) InquiryData(GetIFCodeSelect());
}

int COptTotalSubBottomTabWnd::InquiryData(CODE_TABLE* pCode) { return InquiryDataFromParent(pCode, 0); }

// Sends the symbol to the script panel as a message or to the chart by a call. Trade lists are not
// queried and give 0, but the symbol is stored all the same, so the next ChangeTab queries with
// it. Null is ignored and the former symbol stays.
int COptTotalSubBottomTabWnd::InquiryDataFromParent(CODE_TABLE* pCode, int) {
  if (pCode == nullptr) return 0;
  int result = 0;
  if (m_nSelectTab == OPTTOTAL_TAB_TIME || m_nSelectTab == OPTTOTAL_TAB_DAILY) {
    if (m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr)
      result = static_cast<int>(m_pTabWnd->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, reinterpret_cast<WPARAM>(pCode), 0));
  } else if (m_nSelectTab == OPTTOTAL_TAB_CHART) {
    if (m_pChartTab != nullptr) result = m_pChartTab->InquiryData(pCode);
  }
  SetIFCodeSelect(pCode);
  return result;
}

int COptTotalSubBottomTabWnd::SetIFCodeSelect(CODE_TABLE* pCode) {
  m_pCode = pCode;
  return 1;
}

CODE_TABLE* COptTotalSubBottomTabWnd::GetIFCodeSelect() { return m_pCode; }

// An lParam of 1 means the symbol comes from the left window and is queried here. Any other value
// means the chart below chose it, and it goes up to the screen if it is of kind '6'.
LRESULT COptTotalSubBottomTabWnd::OnCodeChange(WPARAM wParam, LPARAM lParam) {
  auto* pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  if (lParam == 1) {
    InquiryDataFromParent(pCode, 1);
  } else if (pCode != nullptr && Kind(pCode) == '6') {
    // Stored before it is reported: the screen sends the symbol down again, and the left window
    // drops it on finding that this window already holds it.
    SetIFCodeSelect(pCode);
    ChangeJongmokByBottom(pCode);
  }
  return 1;
}

LRESULT COptTotalSubBottomTabWnd::OnGridClickByChild(WPARAM, LPARAM lParam) {
  // The record comes in lParam here, not in wParam as in OnCodeChange.
  auto* pCode = reinterpret_cast<CODE_TABLE*>(lParam);
  if (pCode != nullptr && Kind(pCode) == '6') {
    SetIFCodeSelect(pCode);
    ChangeJongmokByBottom(pCode);
  }
  return 1;
}

// Reports the symbol as a link notice in the screen's own name, so it reaches ChangeCodeTable by
// the same way as a link from elsewhere. The notice is on the stack, which holds because
// SendMessage waits for the handler.
void COptTotalSubBottomTabWnd::ChangeJongmokByBottom(void* pCode) {
  if (m_pScreen == nullptr || m_pScreen->GetSafeHwnd() == nullptr) return;
  TIV_CLICK_LINK notice = MakeNotice(kLinkSymbol, m_pScreen, pCode);
  m_pScreen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&notice), 0);
}

// An account chosen in a child arrives with lParam 0 and goes to the screen. The screen sets it in
// the panel and passes it to the left window, which sends it here again with lParam 1, and only
// then does it go down to the trade list. Sending the second one upwards would make it circle.
LRESULT COptTotalSubBottomTabWnd::OnInterLocking(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TIV_CLICK_LINK*>(wParam);
  if (notice == nullptr) return 1;
  if (!(notice->bFlags[0] & 1) || !(notice->bFlags[1] & kLinkAccount)) return 0;
  if (lParam == 0) {
    if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr)
      m_pScreen->SendMessage(WM_TIV_INTERLOCKING, wParam, 0);
  } else if (lParam == 1 && IsTradeTab() && m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr) {
    m_pTabWnd->SendMessage(WM_TIV_INTERLOCKING, wParam, 1);
  }
  return 0;
}

LRESULT COptTotalSubBottomTabWnd::OnInitScreenMsg(WPARAM wParam, LPARAM lParam) {
  // Only trade lists receive the init request; script panels and the chart are passed over.
  if (IsTradeTab() && m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr)
    m_pTabWnd->SendMessage(WM_TIV_INIT_SCREEN, wParam, lParam);
  return 0;
}

LRESULT COptTotalSubBottomTabWnd::OnOpenSelectTab(WPARAM wParam, LPARAM lParam) {
  // wParam is the tab's bit value, not its position, and a non-zero lParam suppresses the query.
  SetSelectTab(static_cast<int>(wParam), static_cast<int>(lParam));
  return 1;
}

LRESULT COptTotalSubBottomTabWnd::OnIsOwnResizingWnd(WPARAM, LPARAM) { return 1; }

LRESULT COptTotalSubBottomTabWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  for (CWnd* wnd : {static_cast<CWnd*>(this), m_pTabWnd, static_cast<CWnd*>(m_pChartTab)})
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr)
      wnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return 0;
}

int COptTotalSubBottomTabWnd::GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) {
  if (pLinkInfo == nullptr || m_pTabWnd == nullptr || hWnd == nullptr) return 0;
  // Must stand before the cast: on the two script tabs m_pTabWnd is a CScriptTmpWnd.
  if (!IsTradeTab()) return 0;
  return static_cast<CKejaInfoBaseWnd*>(m_pTabWnd)->GetScreenLinkInfo(pLinkInfo, hWnd);
}

// While the screen answers that it is resizing, the resizer scales the children; otherwise they
// are placed here. At 600 by 300 the tab control gets 600 by 299, the chart 598 by 274 at top 24,
// and another body window 598 by 276 at top 22.
void COptTotalSubBottomTabWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx < 1 && cy < 1) return;
  if (m_pResize != nullptr && m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr &&
      m_pScreen->SendMessage(WM_TIV_IS_RESIZING_NOW, 0, 0) == 1) {
    m_pResize->ChangeSize(cx, cy, 0);
    return;
  }
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.MoveWindow(0, 0, cx, cy - 1);
  const bool chart = m_nSelectTab == OPTTOTAL_TAB_CHART;
  const int top = chart ? 24 : 22;
  if (m_pChartTab != nullptr && m_pChartTab->GetSafeHwnd() != nullptr) {
    m_pChartTab->MoveWindow(1, top, cx - 2, cy - top - 2);
    m_pChartTab->ShowChart(chart ? SW_SHOW : SW_HIDE);
    if (chart) m_pChartTab->SetActive(1);
  }
  if (m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr) m_pTabWnd->MoveWindow(1, top, cx - 2, cy - top - 2);
}

// Leaves the tab control's rectangle out of the fill, so its heads are not wiped before they are
// drawn again. GetWindowRect gives screen coordinates, hence the conversion before clipping.
BOOL COptTotalSubBottomTabWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (m_tab.GetSafeHwnd() != nullptr) {
    CRect tab;
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
    pDC->ExcludeClipRect(&tab);
  }
  pDC->FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

void COptTotalSubBottomTabWnd::OnDestroy() {
  // Goes first and is set to null, so a size message during the teardown cannot reach the children
  // through it.
  delete m_pResize;
  m_pResize = nullptr;
  DestroyTabWnd();
  DestroyOwnedWindow(m_pChartTab);
  CWnd::OnDestroy();
}

// The order is version, tab value, 31 bytes of code, a mark for the body window, that window's
// state if there is one, and the chart's state. Loading has to follow it exactly, since no field
// carries a name or length.
void COptTotalSubBottomTabWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    char code[31];
    std::memset(code, ' ', sizeof code);
    if (m_pCode != nullptr) std::memcpy(code, reinterpret_cast<const char*>(m_pCode) + 31, sizeof code);
    ar << 0 << m_nSelectTab;
    ar.Write(code, sizeof code);
    ar << (m_pTabWnd != nullptr ? 1 : 0);
    if (m_pTabWnd != nullptr) {
      if (m_nSelectTab == OPTTOTAL_TAB_TIME || m_nSelectTab == OPTTOTAL_TAB_DAILY)
        static_cast<CScriptTmpWnd*>(m_pTabWnd)->Serialize(ar, 0);
      else if (IsTradeTab())
        static_cast<CKejaInfoBaseWnd*>(m_pTabWnd)->Serialize(ar);
    }
    if (m_pChartTab != nullptr) m_pChartTab->Serialize(ar);
    return;
  }
  int version = 0;
  ar >> version;
  // Another version's fields are not known: the archive would be read out of step.
  if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
  int value = 0, hasWnd = 1;
  char code[31];
  ar >> value;
  // Read only to keep the archive in step. The symbol itself comes later, when the screen applies
  // the code from its own state.
  if (ar.Read(code, sizeof code) != sizeof code) AfxThrowArchiveException(CArchiveException::endOfFile);
  ar >> hasWnd;
  // Builds the body window that is about to read its state, without a query because the symbol is
  // still to come.
  SetSelectTab(value, 1);
  // The stored state of the body window could not be read without one, and the chart would then
  // start at the wrong byte.
  if (hasWnd == 1 && m_pTabWnd == nullptr) AfxThrowArchiveException(CArchiveException::badSchema);
  if (hasWnd == 1) {
    if (value == OPTTOTAL_TAB_TIME || value == OPTTOTAL_TAB_DAILY)
      static_cast<CScriptTmpWnd*>(m_pTabWnd)->Serialize(ar, 0);
    else if (IsTradeTab())
      static_cast<CKejaInfoBaseWnd*>(m_pTabWnd)->Serialize(ar);
  }
  if (m_pChartTab != nullptr) m_pChartTab->Serialize(ar);
}

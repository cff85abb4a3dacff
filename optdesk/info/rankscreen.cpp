// The option rank analysis screen and its main window: the tab of the two views, the series
// selector, the series' option list, its snapshot request and greeks registration, the
// receiver thread's batches, the settings of each tab and the saved layout.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/resourcestring.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "info/boardsteps.h"
#include "optdesk/rankanalysis.h"
#include "symboltable/symboltable.h"

namespace rankscreen {

constexpr int kTrCurrentPrice = 1110;
constexpr UINT kStrTabs = 63060;
constexpr char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";
constexpr char kGroup[] = "OPT_RANK_ANALYSIS_SCREEN_GROUP";

using optinfo::MainWindow;

// Copies up to the first NUL or the shorter of the two sizes and writes no terminator. A
// 6-character code put into a 12-byte field changes 6 bytes and leaves the other 6 as they were,
// so the caller must have padded the target beforehand.
void CopyField(char* to, size_t size, const char* from, size_t fromSize) {
  std::memcpy(to, from, std::min(size, ::strnlen(from, fromSize)));
}

}  // namespace rankscreen

// ---- The views' base ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptRankAnalysisBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(COptRankAnalysisBaseWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

COptRankAnalysisBaseWnd::COptRankAnalysisBaseWnd() = default;
COptRankAnalysisBaseWnd::~COptRankAnalysisBaseWnd() = default;

void COptRankAnalysisBaseWnd::SetUseUnderlyingInfo(CString exchange, CString underlying, CString month) {
  m_strExchange = exchange;
  m_strUnderlying = underlying;
  m_strMonth = month;
}

// Reporting the background as erased stops Windows from clearing it first; OnPaint fills the whole
// client area itself, which avoids a flash between the two.
BOOL COptRankAnalysisBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COptRankAnalysisBaseWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

// Can run while the window is still being created, so a view's ResizeControls must cope with child
// controls that have no handle yet.
void COptRankAnalysisBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  ResizeControls();
}

// ---- The main window ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptRankAnalysisWnd, CWnd)

BEGIN_MESSAGE_MAP(COptRankAnalysisWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &COptRankAnalysisWnd::OnTabChange)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COptRankAnalysisWnd::OnRcvGreeksUpdateData)
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptRankAnalysisWnd::OnNotifyDataLoad)
END_MESSAGE_MAP()

COptRankAnalysisWnd::COptRankAnalysisWnd() = default;

COptRankAnalysisWnd::~COptRankAnalysisWnd() { delete m_pView; }

// The receiver thread is started first because the view built at the end may register with it. The
// tab index is set before ChgContentWnd, which picks the view class from it. No data is requested
// here, since m_bInitialized is not set until InitialWnd.
int COptRankAnalysisWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CreateAutoThread();
  m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_RAGGEDRIGHT, CRect(0, 1, lpcs->cx, 25), this,
               IDC_RANK_TAB);
  m_tab.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_tab.SendMessage(TCM_SETMINTABWIDTH, 0, 170);
  const CString tabs = basekit::ResourceString(rankscreen::kStrTabs);
  m_tab.InsertItem(0, ConvertStringTable(tabs, 0));
  m_tab.InsertItem(1, ConvertStringTable(tabs, 1));
  // The index goes through SetTabIdx and is read back from m_nTab, so the tab control shows the
  // value the window really holds.
  SetTabIdx(m_nTab);
  m_tab.SetCurSel(m_nTab);
  m_selector.SetViewMode(0, 1, 1, 1);
  if (!m_selector.CreateWnd(CRect(2, 26, 372, 50), this, this, IDC_RANK_SELECTOR)) return -1;
  // A series is handed to the selector only when all three parts are known; a partial one is left
  // out.
  if (!m_strExchange.IsEmpty() && !m_strUnderlying.IsEmpty() && !m_strMonth.IsEmpty())
    m_selector.SetSelectedInfo(m_strExchange, m_strUnderlying, m_strMonth);
  ChgContentWnd();
  return 0;
}

void COptRankAnalysisWnd::CreateAutoThread() {
  // The null test keeps a repeated call from starting a second receiver.
  if (m_pThread == nullptr) m_pThread = optinfo::StartGreeksReceiver(this);
}

void COptRankAnalysisWnd::DestroyAutoThread() {
  // The stop order unregisters, switches delivery off and drops what is buffered.
  optinfo::StopGreeksReceiver(m_pThread);
}

// Stacks three bands: the tab from 1 to 25, the selector from 26 to 50 and the view from 51 down.
// With a client height of 400 the view gets 349. Each window is tested because a size message can
// come before it is created or after it is gone.
void COptRankAnalysisWnd::ResizeControls() {
  CRect rc;
  GetClientRect(&rc);
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.MoveWindow(0, 1, rc.Width(), 24);
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.MoveWindow(2, 26, 370, 24);
  if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
    m_pView->MoveWindow(0, 51, rc.Width(), std::max(0, rc.Height() - 51));
}

void COptRankAnalysisWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  ResizeControls();
}

BOOL COptRankAnalysisWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COptRankAnalysisWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // Only the strip behind the tab and the selector is filled, down to 72 at most; the view starts
  // at 51 and paints the rest itself.
  rc.bottom = std::min<LONG>(rc.bottom, 72);
  dc.FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

// Replaces the view by the one for m_nTab. The old view goes first, as both use the same control
// id and the same member. The result is 1 when a new view stands and 0 for an unknown tab or a
// failed creation.
int COptRankAnalysisWnd::ChgContentWnd() {
  DestroyOwnedWindow(m_pView);
  if (m_nTab == 0)
    m_pView = new COptRankAnalysisTableWnd;
  else if (m_nTab == 1)
    m_pView = new COptRankAnalysisGraphWnd;
  else
    return 0;
  MAINMENU menu;
  std::memset(&menu, 0, sizeof menu);
  // The mode letter follows the tab: tab 0 asks for 'A' and tab 1 for 'B'. The screen's OnCreate
  // does the reverse when it turns groupMode into a tab index.
  if (!CMainMenuMan::GetScreenIDNamebyGroupMode(rankscreen::kGroup, static_cast<char>('A' + m_nTab), menu).IsEmpty()) {
    CString title = CMainMenuMan::GetMenuTitle(&menu, 0);
    // The title is a local string passed by address. SendMessage returns only after the parent has
    // handled it, so the pointer stays valid; a posted message would arrive too late.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TIV_CHANGE_SCREEN_TITLE, 0, reinterpret_cast<LPARAM>(&title));
  }
  if (!m_strExchange.IsEmpty() && !m_strUnderlying.IsEmpty() && !m_strMonth.IsEmpty())
    m_pView->SetUseUnderlyingInfo(m_strExchange, m_strUnderlying, m_strMonth);
  // Given before Create so that the view knows its measure by the time its controls are set up.
  m_pView->SetRadioIdx(m_nRadioIdx);
  CRect rc;
  GetClientRect(&rc);
  // The limits keep the view at least 1 by 1 even when the parent is still empty: a bottom of 0
  // becomes 52, one below the top at 51.
  if (!m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                       CRect(0, 51, std::max<LONG>(rc.right, 1), std::max<LONG>(rc.bottom, 52)), this, IDC_RANK_VIEW)) {
    delete m_pView;
    m_pView = nullptr;
    return 0;
  }
  ResizeControls();
  // Before the first InitialWnd the view is only built. Later, as on a tab change, it must be
  // initialised and supplied with data here because no one else does it.
  if (m_bInitialized) {
    m_pView->InitialWnd();
    ReqAllData();
  }
  return 1;
}

// Collects the options of one series. The month is compared with the last four characters of the
// trimmed series text, so "202406" matches "2406". The table is walked from its end, which
// reverses its order in the result. The entries are pointers into the code table and are not owned
// by the array.
int COptRankAnalysisWnd::GetUseCodeArray(CPtrArray* out, const CString& exchange, const CString& underlying,
                                         const CString& month) {
  if (out == nullptr) return 0;
  CPtrArray* all = CCodeTableMan::GetOptCodeArrayByUnderlying(underlying, exchange);
  if (all == nullptr) return 0;
  out->RemoveAll();
  for (INT_PTR i = all->GetSize() - 1; i >= 0; --i) {
    auto* p = static_cast<CODE_TABLE*>(all->GetAt(i));
    if (p == nullptr) continue;
    CString series(p->szMonth, static_cast<int>(::strnlen(p->szMonth, sizeof p->szMonth)));
    series.TrimRight();
    if (series.Right(4) == month) out->Add(p);
  }
  return out->GetSize() > 0 ? 1 : 0;
}

// Loads the current series into the view. The code array must be filled first, as the view builds
// its rows from it in ResetWnd; requests follow once the rows exist to receive the answers. The
// wait timer starts last and bounds the time the rows stay held. With no matching option nothing
// is changed in the view.
void COptRankAnalysisWnd::ReqAllData() {
  if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr) return;
  if (!GetUseCodeArray(&m_arrCodes, m_strExchange, m_strUnderlying, m_strMonth)) return;
  m_pView->SetUseCodeArray(&m_arrCodes);
  m_pView->ResetWnd();
  m_pView->SetUnderlyingCode(m_strUnderlying);
  ReqSiseData();
  ReqGreeksUpdate(1);
  m_pView->SetWaitTimer();
}

// Asks for a snapshot of the listed options in one request. The reply comes back to this window as
// WM_TIV_RCV_DATA and is handled by OnNotifyDataLoad.
void COptRankAnalysisWnd::ReqSiseData() {
  if (m_arrCodes.GetSize() == 0) return;
  CWnd* main = rankscreen::MainWindow();
  if (main == nullptr) return;
  // The cap keeps the count within the four digits written below: 37 options give "0037".
  const INT_PTR count = std::min<INT_PTR>(m_arrCodes.GetSize(), 9999);
  std::vector<QuoteRequestItem> items(static_cast<size_t>(count));
  // The records are fixed-width text without terminators, so they start as blanks and CopyField
  // overwrites just the used part of each field.
  std::memset(items.data(), ' ', items.size() * sizeof(QuoteRequestItem));
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* p = static_cast<const CODE_TABLE*>(m_arrCodes[i]);
    QuoteRequestItem& item = items[static_cast<size_t>(i)];
    rankscreen::CopyField(item.szExchange, sizeof item.szExchange, p->szExchangeId, sizeof p->szExchangeId);
    rankscreen::CopyField(item.szCode, sizeof item.szCode, p->szCode, sizeof p->szCode);
  }
  TR1110_INPUT body;
  std::snprintf(body.szCount, sizeof body.szCount, "%04d", static_cast<int>(count));
  // The body points into the local vector, which lives only until this method returns.
  body.pRows = reinterpret_cast<const char*>(items.data());
  gateway::SendDataRequest(main->GetSafeHwnd(), GetSafeHwnd(), rankscreen::kTrCurrentPrice, &body);
}

// Registers the current codes with 1 and withdraws them with any other value. The codes are needed
// for the withdrawal, so they are cleared only after it; a second withdrawal then finds an empty
// array and ends at once.
void COptRankAnalysisWnd::ReqGreeksUpdate(int on) {
  if (m_arrCodes.GetSize() == 0) return;
  // The kind is remembered at registration, so the withdrawal names the same kind even if the tab
  // index has changed in between.
  if (on == 1) m_nRegisterKind = m_nTab == 1 ? RANK_REGISTER_GRAPH : RANK_REGISTER_TABLE;
  if (m_nRegisterKind != 0) optinfo::SendGreeksRegistration(m_pThread, m_arrCodes, m_nRegisterKind, on == 1 ? 1 : 0);
  optinfo::SetGreeksDelivery(m_pThread, on == 1 ? 1 : 0);
  if (on != 1) m_arrCodes.RemoveAll();
}

// The steps use m_pView without a test of their own; the flag passed along tells the batch server
// whether there is a live view to draw into. The closing step redraws the grids once for the batch
// instead of once per record.
LRESULT COptRankAnalysisWnd::OnRcvGreeksUpdateData(WPARAM, LPARAM) {
  optinfo::GreeksBatchSteps steps;
  steps.greeks = [this](GREEKS_DATA* g) { m_pView->DrawGreeksData(g); };
  steps.tick = [this](RT_TICK* t) { m_pView->DrawSiseData(t); };
  steps.hoka = [this](RT_HOKA* h) { m_pView->DrawHokaData(h); };
  steps.end = [this] { m_pView->ReDrawGridAll(); };
  return optinfo::ServeGreeksBatch(m_pThread, m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr, m_bBusy, steps);
}

LRESULT COptRankAnalysisWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  // Replies to other requests and failed ones are ignored. The body follows directly after the
  // header, and wParam is passed on as its length.
  if (head == nullptr || head->nTrCode != rankscreen::kTrCurrentPrice || head->nResult != 0) return 0;
  if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr) return 0;
  m_pView->InsertRefSiseData(reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER), static_cast<long>(wParam));
  return 1;
}

LRESULT COptRankAnalysisWnd::OnTabChange(WPARAM, LPARAM) {
  if (m_tab.GetSafeHwnd() == nullptr) return 0;
  // Withdrawn while the old tab and its codes are still in place; ChgContentWnd then registers
  // anew for the new view.
  ReqGreeksUpdate(0);
  SetTabIdx(m_tab.GetCurSel());
  ChgContentWnd();
  return 1;
}

// Takes over the series chosen in the selector. The old registration is withdrawn before the names
// change. Until InitialWnd has run, the choice is only stored and handed to the view, without a
// request.
int COptRankAnalysisWnd::SelChangeMonthCombo(CString exchange, CString underlying, CString, CString month) {
  ReqGreeksUpdate(0);
  m_strExchange = exchange.Trim();
  m_strUnderlying = underlying.Trim();
  m_strMonth = month.Trim();
  if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
    m_pView->SetUseUnderlyingInfo(m_strExchange, m_strUnderlying, m_strMonth);
  if (m_bInitialized && m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr) ReqAllData();
  return 1;
}

// Starts the screen's data. When restored is 0 the series and the measure come from the settings
// file; otherwise the values read by Serialize are kept. m_bInitialized is raised after the
// selector has been set, so a selection reported during that call does not request data that the
// end of this method requests anyway.
void COptRankAnalysisWnd::InitialWnd(int restored) {
  ReqGreeksUpdate(0);
  if (restored == 0) {
    CProfile profile(rankscreen::kSettingsFile, Section());
    CString exchange = profile.GetProfileStringA("ExchangeCode", "");
    CString underlying = profile.GetProfileStringA("Underlying", "");
    CString month = profile.GetProfileStringA("ExpireMonth", "");
    exchange.Trim();
    underlying.Trim();
    month.Trim();
    const int radio = profile.GetProfileIntA("RadioIdx", 0);
    // The stored radio index is taken only together with a complete series; otherwise the present
    // one stays.
    if (!exchange.IsEmpty() && !underlying.IsEmpty() && !month.IsEmpty() && m_selector.GetSafeHwnd() != nullptr) {
      m_selector.SetSelectedInfo(exchange, underlying, month);
      m_nRadioIdx = radio;
    }
  }
  m_bInitialized = 1;
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.SetCurSel(m_nTab);
  if (m_pView != nullptr) m_pView->SetRadioIdx(m_nRadioIdx);
  if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr) {
    m_pView->InitialWnd();
    ReqAllData();
  }
}

// Written to the section of the current tab, so the tabs keep separate settings. The measure is
// read from the view, hence this must run while the view exists.
void COptRankAnalysisWnd::SaveSettings() {
  if (m_pView == nullptr) return;
  CProfile profile(rankscreen::kSettingsFile, Section());
  profile.WriteProfileStringA("ExchangeCode", m_strExchange);
  profile.WriteProfileStringA("Underlying", m_strUnderlying);
  profile.WriteProfileStringA("ExpireMonth", m_strMonth);
  profile.WriteProfileInt("RadioIdx", m_pView->GetRadioIdx());
}

// The order matters: the registration is withdrawn while the thread can still take the order, and
// the settings are saved before the view that holds the measure is destroyed.
void COptRankAnalysisWnd::OnDestroy() {
  ReqGreeksUpdate(0);
  DestroyAutoThread();
  SaveSettings();
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.DestroyWindow();
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.DestroyWindow();
  DestroyOwnedWindow(m_pView);
  CWnd::OnDestroy();
}

// The layout is a version, the tab, the series, the measure and then the view's own part. Loading
// must build the view of the stored tab before the last part is read, because each view class
// reads its own format.
void COptRankAnalysisWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(m_nTab) << m_strExchange << m_strUnderlying << m_strMonth
       << static_cast<int32_t>(m_pView != nullptr ? m_pView->GetRadioIdx() : m_nRadioIdx);
    if (m_pView != nullptr) m_pView->Serialize(ar);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // A later layout cannot be read in step with what follows it.
  if (version > 1) AfxThrowArchiveException(CArchiveException::badSchema, nullptr);
  if (version == 1) {
    int32_t tab = 0, radio = 0;
    CString exchange, underlying, month;
    ar >> tab >> exchange >> underlying >> month >> radio;
    SetTabIdx(tab);
    if (m_tab.GetSafeHwnd() != nullptr) m_tab.SetCurSel(m_nTab);
    // An incomplete stored series leaves the present one untouched, though its strings have been
    // read to keep the archive in step.
    if (!exchange.IsEmpty() && !underlying.IsEmpty() && !month.IsEmpty()) {
      m_strExchange = exchange;
      m_strUnderlying = underlying;
      m_strMonth = month;
      if (m_selector.GetSafeHwnd() != nullptr) m_selector.SetSelectedInfo(exchange, underlying, month);
    }
    m_nRadioIdx = radio;
  }
  ChgContentWnd();
  if (version == 1 && m_pView != nullptr) m_pView->Serialize(ar);
}

// ---- The screen ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptRankAnalysisScreen, CScreenBase)

BEGIN_MESSAGE_MAP(COptRankAnalysisScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_CHANGE_SCREEN_TITLE, &COptRankAnalysisScreen::OnChangeScreenTitle)
END_MESSAGE_MAP()

COptRankAnalysisScreen::COptRankAnalysisScreen()
    : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_OPT_RANK_ANALYSIS")) {}

COptRankAnalysisScreen::~COptRankAnalysisScreen() = default;

int COptRankAnalysisScreen::OnCreate(LPCREATESTRUCT lpcs) {
  if (CScreenBase::OnCreate(lpcs) == -1) return -1;
  // The menu entry that opened the screen decides the tab: groupMode 'B' gives 1. It is set before
  // m_main is created because the window builds its first view during creation.
  if (MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(m_nScreenNo), 0))
    m_main.SetTabIdx(menu->groupMode - 'A');
  CRect rc;
  GetClientRect(&rc);
  if (!m_main.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, this, IDC_RANK_MAIN)) return -1;
  return 0;
}

void COptRankAnalysisScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (m_main.GetSafeHwnd() != nullptr) m_main.MoveWindow(0, 0, cx, cy);
}

void COptRankAnalysisScreen::OnDestroy() {
  if (m_main.GetSafeHwnd() != nullptr) m_main.DestroyWindow();
  CScreenBase::OnDestroy();
}

void COptRankAnalysisScreen::OnInitialScreenBase(int bRestored) {
  CScreenBase::OnInitialScreenBase(bRestored);
  // A restored screen passes a nonzero flag, which keeps the settings file from replacing the
  // loaded layout.
  if (m_main.GetSafeHwnd() != nullptr) m_main.InitialWnd(bRestored);
}

LRESULT COptRankAnalysisScreen::OnChangeScreenTitle(WPARAM, LPARAM lParam) {
  if (const auto* title = reinterpret_cast<const CString*>(lParam)) SetTitle(*title);
  return 1;
}

// The main window's part comes before the base class's, in both directions; changing the order
// would make saved layouts unreadable.
void COptRankAnalysisScreen::Serialize(CArchive& ar) {
  m_main.Serialize(ar);
  CScreenBase::Serialize(ar);
}

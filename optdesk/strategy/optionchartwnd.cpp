// The chart tab window: the expiration chart and the valuation chart under two tabs, the
// page of the selected tab alone alive, the other page's state kept here, in the user
// settings and in the screen's archive.
#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/profilebounds.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "optdesk/analysis.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "strategy/ownersection.h"
#include "symboltable/symboltable.h"
#include "widgetplus/layout.h"

namespace {
// SaveLastSetting and LoadLastSetting both open this file, so a change of path must serve both or
// saved settings are no longer found.
constexpr const char* kLauncherIni = ".\\SysFiles\\User\\launcher.ini";
// The page starts one pixel below the tab strip, at 1 + 23 = 24. OnSize writes that 24 as a
// literal, so the two must change together.
constexpr int kTabHeight = 23;
}  // namespace

// One page object exists at a time, and m_nPage records which class m_pPage really has. The
// forwarders ask Expiration() and Valuation(), of which at most one is non-null, so a call reaches
// the live page or nothing. What must outlast a page passes through m_pState and m_selection:
// SavePageState fills them and CreateChildPage hands them to the next page.
IMPLEMENT_DYNCREATE(COptionChartWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionChartWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &COptionChartWnd::OnSelchangeTab)
END_MESSAGE_MAP()

COptionChartWnd::COptionChartWnd() : m_pState(new PNL_CHART_STATE) {}

// The tab object outlives its window, which OnDestroy has already destroyed. The page is not freed
// here because OnDestroy passes it to DestroyOwnedWindow.
COptionChartWnd::~COptionChartWnd() {
  delete m_pState;
  delete m_pTab;
}

// The object frees itself with its window, so it must be created with new, and no pointer to it
// may be used after the window is destroyed.
void COptionChartWnd::PostNcDestroy() { delete this; }

// The static_cast is valid only because CreateChildPage sets m_nPage together with m_pPage.
// Callers get null while the other page is up and must test for it.
COptExpirationPnLChart* COptionChartWnd::Expiration() const {
  return m_nPage == 0 && m_pPage != nullptr ? static_cast<COptExpirationPnLChart*>(m_pPage) : nullptr;
}

CValuationChartWnd* COptionChartWnd::Valuation() const {
  return m_nPage == 1 && m_pPage != nullptr ? static_cast<CValuationChartWnd*>(m_pPage) : nullptr;
}

int COptionChartWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The tab comes first because CreateChildPage reads the selected index from it to choose the
  // page class.
  CreateTabCtrl();
  CreateChildPage();
  return 0;
}

void COptionChartWnd::CreateTabCtrl() {
  m_pTab = new CXTFlatManyColorTab;
  // The empty rectangle is enough here, since OnSize stretches the tab over the whole client area.
  m_pTab->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId);
  m_pTab->SetTopTabHeightGap(2);
  m_pTab->SendMessage(TCM_SETMINTABWIDTH, 0, 85);
  m_pTab->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_pTab->SetBoxDrawMode(1);
  m_pTab->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  CString tabs;
  tabs.LoadString(IDS_OPT_CHART_TABS);
  // Only the first line of the resource holds the tab titles. The rest is cut off before titles 0
  // and 1 are picked out.
  const int line = tabs.Find('\n');
  if (line >= 0) tabs = tabs.Left(line);
  m_pTab->InsertItem(0, ConvertStringTable(tabs, 0));
  m_pTab->InsertItem(1, ConvertStringTable(tabs, 1));
  m_pTab->SetCurSel(0);
}

// Returns null without a live main window or with an empty code. Callers then leave the valuation
// page's underlying as it is.
CODE_TABLE* COptionChartWnd::MainUnderlying() {
  if (m_pMain == nullptr || m_pMain->GetSafeHwnd() == nullptr) return nullptr;
  const CString code = m_pMain->GetCurrentULFullCode();
  return code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
}

// While a page is alive, m_pState and m_selection may lag behind what the user sees. This pulls
// the current values out before the page is destroyed or the state is written. A page without a
// window is not asked, and the earlier values stay.
void COptionChartWnd::SavePageState() {
  if (m_pPage == nullptr || m_pPage->GetSafeHwnd() == nullptr) return;
  if (COptExpirationPnLChart* chart = Expiration()) chart->GetRangeState(*m_pState);
  if (CValuationChartWnd* chart = Valuation()) chart->GetSelection(m_selection);
}

void COptionChartWnd::CreateChildPage() {
  if (m_pPage != nullptr) {
    // The save must come before the window is destroyed and before m_nPage changes below, as it
    // picks the page through both. DropPage exists for callers who must not have this save.
    SavePageState();
    if (m_pPage->GetSafeHwnd() != nullptr) m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
  }
  CRect rc;
  GetClientRect(&rc);
  // For a client area of 400 by 300 the page gets left 1, top 24, right 399 and bottom 299.
  rc.DeflateRect(1, 1);
  rc.top += kTabHeight;
  const int tab = m_pTab != nullptr ? m_pTab->GetCurSel() : 0;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Index 0 is the expiration chart; a nonzero index gives the valuation chart.
  if (tab != 0) {
    auto* chart = new CValuationChartWnd;
    chart->Create(nullptr, "", style, rc, this, static_cast<UINT>(-1));
    chart->SetCondition(m_pCondition);
    if (CODE_TABLE* code = MainUnderlying()) chart->SetUnderlying(code);
    chart->SetSelection(m_selection);
    m_pPage = chart;
    m_nPage = 1;
  } else {
    auto* chart = new COptExpirationPnLChart;
    chart->SetOptScreenMode(m_nScreenMode);
    chart->Create(nullptr, "", style, rc, this, static_cast<UINT>(-1));
    chart->SetRangeState(*m_pState);
    m_pPage = chart;
    m_nPage = 0;
    // SetGridWnd reaches only a page alive at the time, so a page built later has to be connected
    // again, and the main window is called for that. It may not be set yet when OnCreate builds
    // the first page.
    if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr) m_pMain->ResetGridWndToChartWnd();
  }
  // The tab control covers the whole client area and is a sibling of the page, so the page has to
  // lie above it to be visible.
  if (m_pPage->GetSafeHwnd() != nullptr) m_pPage->BringWindowToTop();
}

// CreateChildPage adds no legs to the new page. The main window is therefore told to reload the
// chart, and only after the page exists.
LRESULT COptionChartWnd::OnSelchangeTab(WPARAM, LPARAM) {
  CreateChildPage();
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr) m_pMain->SendMessage(WM_OPT_RELOAD_CHART);
  return 1;
}

void COptionChartWnd::SelectTab(int nTab) {
  if (m_pTab == nullptr) return;
  m_pTab->SetCurSel(nTab);
  // Sending the tab's own message takes a selection made in code through the same handler as one
  // reported by the tab control.
  SendMessage(WM_TIV_TAB_SELCHANGED, kTabId, reinterpret_cast<LPARAM>(m_pTab));
}

void COptionChartWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a size of zero. The children then keep their last size.
  if (cx == 0 || cy == 0) return;
  if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr) m_pTab->MoveWindow(0, 0, cx, cy);
  // The top of 24 and the height of cy - 25 leave a one-pixel edge at the bottom, as in
  // CreateChildPage.
  if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->MoveWindow(1, 24, cx - 1, cy - 25);
}

// TRUE tells Windows that the background is done, which avoids flicker behind the tab and page
// that cover it.
BOOL COptionChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COptionChartWnd::OnDestroy() {
  // Settings go first, while the page and tab windows still exist; the range, the selection and
  // the tab index are read from them.
  SaveLastSetting();
  DestroyOwnedWindow(m_pPage);
  if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr) m_pTab->DestroyWindow();
  CWnd::OnDestroy();
}

// ---- Forwarders --------------------------------------------------------------------------

void COptionChartWnd::SetOptScreenMode(int nMode) {
  // The mode is kept even when the valuation page is up, because CreateChildPage gives it to the
  // next expiration chart.
  m_nScreenMode = nMode;
  if (COptExpirationPnLChart* chart = Expiration()) chart->SetOptScreenMode(nMode);
}

void COptionChartWnd::SetGridWnd(COptionBaseGrid* pGrid) {
  m_pGrid = pGrid;
  if (COptExpirationPnLChart* chart = Expiration()) chart->SetGridWnd(pGrid);
}

void COptionChartWnd::SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition) {
  m_pMain = pMain;
  // The record is borrowed, not copied: a valuation page built later receives this same pointer,
  // so it must stay alive as long as this window uses it.
  m_pCondition = pCondition;
  if (CValuationChartWnd* chart = Valuation()) chart->OnUpdateCondition(m_pCondition);
  if (COptExpirationPnLChart* chart = Expiration()) chart->SetCondition(m_pCondition);
}

void COptionChartWnd::LockChart(int bLock) {
  // The sense is inverted: a lock of 1 becomes SetDraw(0). The valuation page takes no notice.
  if (COptExpirationPnLChart* chart = Expiration()) chart->SetDraw(bLock == 0 ? 1 : 0);
}

// The result 1 says only that a page exists. With the valuation page up, the legs are not passed
// on and 1 is still returned.
int COptionChartWnd::CheckedCheckAddItem(CPtrArray* pLegs) {
  if (m_pPage == nullptr) return 0;
  if (COptExpirationPnLChart* chart = Expiration()) chart->AddLegs(pLegs);
  return 1;
}

int COptionChartWnd::CheckedAddItem(void* pLeg, double dPrice) {
  if (m_pPage == nullptr) return 0;
  // The valuation page is not handed the leg; it starts over and requests its data again.
  if (CValuationChartWnd* chart = Valuation()) chart->ResetAndRequest();
  if (COptExpirationPnLChart* chart = Expiration()) chart->AddLeg(static_cast<OPT_JONGINFO*>(pLeg), dPrice);
  return 1;
}

int COptionChartWnd::CheckedRemveItem(void* pLeg) {
  if (m_pPage == nullptr) return 0;
  if (CValuationChartWnd* chart = Valuation()) chart->RemoveItem(pLeg);
  if (COptExpirationPnLChart* chart = Expiration()) chart->RemoveLeg(static_cast<OPT_JONGINFO*>(pLeg));
  return 1;
}

int COptionChartWnd::CheckedModifyItem(void* pLeg, double dPrice) {
  if (m_pPage == nullptr) return 0;
  if (CValuationChartWnd* chart = Valuation()) chart->ResetAndRequest();
  if (COptExpirationPnLChart* chart = Expiration()) chart->ModifyLeg(static_cast<OPT_JONGINFO*>(pLeg), dPrice);
  return 1;
}

void COptionChartWnd::AddSiseData(CPtrArray* pRecords, int nKind) {
  COptExpirationPnLChart* chart = Expiration();
  if (chart == nullptr || pRecords == nullptr || pRecords->GetSize() == 0) return;
  // Kinds 0 to 2 are passed on and other values are dropped.
  if (nKind >= 0 && nKind <= 2) chart->SetSiseData(nullptr, pRecords, nKind);
}

int COptionChartWnd::RemoveProfitChartItem() {
  if (CValuationChartWnd* chart = Valuation()) chart->RemoveAll();
  if (COptExpirationPnLChart* chart = Expiration()) chart->RemoveAllLegs();
  return 0;
}

// Unlike RemoveProfitChartItem, which returns 0 in every case, this passes on the page's own
// result.
int COptionChartWnd::RemoveAllItem() {
  if (m_pPage == nullptr) return 0;
  if (CValuationChartWnd* chart = Valuation()) return chart->RemoveAll();
  if (COptExpirationPnLChart* chart = Expiration()) return chart->RemoveAllLegs();
  return 0;
}

void COptionChartWnd::DrawFocusedChart(void* pLeg) {
  if (COptExpirationPnLChart* chart = Expiration()) chart->SetFocusedLeg(static_cast<OPT_JONGINFO*>(pLeg));
}

void COptionChartWnd::CheckJong(void* pLeg, int nFlag) {
  if (COptExpirationPnLChart* chart = Expiration()) chart->CheckUnderlying(static_cast<OPT_JONGINFO*>(pLeg), nFlag);
  // The expiration chart hears of both checking and unchecking, the valuation chart only of a
  // nonzero flag. Its underlying is set before the item is added.
  if (CValuationChartWnd* chart = Valuation(); chart != nullptr && nFlag != 0) {
    if (CODE_TABLE* code = MainUnderlying()) chart->SetUnderlying(code);
    chart->AddItem(pLeg);
  }
}

int COptionChartWnd::GetNoDrawChart() {
  COptExpirationPnLChart* chart = Expiration();
  return chart != nullptr ? chart->GetNoDrawChart() : 0;
}

void COptionChartWnd::OnUpdateCondition(OPT_PROPERTY* pCondition, int bVolatilityOnly) {
  if (CValuationChartWnd* chart = Valuation()) chart->OnUpdateCondition(pCondition);
  if (COptExpirationPnLChart* chart = Expiration()) chart->OnUpdateCondition(pCondition, bVolatilityOnly);
}

int COptionChartWnd::SetDraw(int bDraw) {
  if (m_pPage == nullptr) return 0;
  if (COptExpirationPnLChart* chart = Expiration()) return chart->SetDraw(bDraw);
  if (CValuationChartWnd* chart = Valuation()) chart->SetDraw(bDraw);
  return 0;
}

int COptionChartWnd::AddItem(void* pLeg, double dPrice) {
  if (m_pPage == nullptr) return 0;
  if (COptExpirationPnLChart* chart = Expiration()) return chart->AddLeg(static_cast<OPT_JONGINFO*>(pLeg), dPrice);
  if (CValuationChartWnd* chart = Valuation()) {
    if (CODE_TABLE* code = MainUnderlying()) chart->SetUnderlying(code);
    return chart->AddItem(pLeg);
  }
  return 0;
}

void COptionChartWnd::Initialize(int bNew) {
  // A new screen keeps the state it was built with; only an existing one reads the user settings.
  if (bNew == 0) LoadLastSetting();
}

// ---- Settings and archive ---------------------------------------------------------------------

CString COptionChartWnd::SettingsSection() { return optstrategy::OwnerScreenSection(this); }

void COptionChartWnd::SaveLastSetting() {
  SavePageState();
  const CString section = SettingsSection();
  // Without a section name there is no place to store under, so nothing is written.
  if (section.IsEmpty()) return;
  CProfile file(kLauncherIni, section);
  file.WriteProfileInt("TabIndex", m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr ? m_pTab->GetCurSel() : 0);
  for (int i = 0; i < 5; ++i) {
    CString key;
    key.Format("Check_%d", i);
    file.WriteProfileInt(key, m_pState->nCheck[i]);
  }
  // Three entries give VChartIdx_Count=3 and keys VChartIdx_0 to VChartIdx_2. Keys left from a
  // longer list do no harm, as the reader stops at the count.
  file.WriteProfileInt("VChartIdx_Count", static_cast<int>(m_selection.GetSize()));
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
    CString key;
    key.Format("VChartIdx_%d", static_cast<int>(i));
    file.WriteProfileInt(key, static_cast<int>(m_selection[i]));
  }
}

void COptionChartWnd::LoadLastSetting() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CProfile file(kLauncherIni, section);
  const int tab = file.GetProfileInt("TabIndex", 0);
  for (int i = 0; i < 5; ++i) {
    CString key;
    key.Format("Check_%d", i);
    m_pState->nCheck[i] = file.GetProfileInt(key, 0);
  }
  m_selection.RemoveAll();
  // A damaged count reads no entries: no more than the section holds, and as many as a layout stores.
  const int count = std::max(0, ProfileListCount(kLauncherIni, section, "VChartIdx_Count", 64));
  for (int i = 0; i < count; ++i) {
    CString key;
    key.Format("VChartIdx_%d", i);
    m_selection.Add(static_cast<UINT>(file.GetProfileInt(key, 0)));
  }
  // The index is set before the page is rebuilt, because CreateChildPage reads it back. A stored
  // value other than 1 selects tab 0.
  if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr) m_pTab->SetCurSel(tab == 1 ? 1 : 0);
  DropPage();
  CreateChildPage();
}

// The page goes without giving its state: what was just read replaces it.
void COptionChartWnd::DropPage() {
  CWnd* old = m_pPage;
  // The pointer is cleared before the window is destroyed, so a forwarder called during the
  // destruction finds no page.
  m_pPage = nullptr;
  if (old == nullptr) return;
  if (old->GetSafeHwnd() != nullptr) old->DestroyWindow();
  delete old;
}

void COptionChartWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SavePageState();
    // The reader depends on this order: version, range and flags, the checks, the counted
    // selection, the tab index, then the page's own data. The integers are cast to int32_t to fix
    // their width in the archive.
    ar << static_cast<int32_t>(2);
    ar << m_pState->dLow << m_pState->dHigh << static_cast<int32_t>(m_pState->bOwnerRange)
       << static_cast<int32_t>(m_pState->bEditRange);
    for (int c : m_pState->nCheck) ar << static_cast<int32_t>(c);
    ar << static_cast<int32_t>(m_selection.GetSize());
    for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) ar << static_cast<int32_t>(m_selection[i]);
    ar << static_cast<int32_t>(m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr ? m_pTab->GetCurSel() : 0);
    if (m_pPage != nullptr) m_pPage->Serialize(ar);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // A version 1 archive has no state block; the page's data follows the number directly, and the
  // page already open reads it.
  if (version != 1) {
    int32_t owner = 0, edit = 0, count = 0, tab = 0;
    ar >> m_pState->dLow >> m_pState->dHigh >> owner >> edit;
    m_pState->bOwnerRange = owner;
    m_pState->bEditRange = edit;
    for (int& c : m_pState->nCheck) {
      int32_t v = 0;
      ar >> v;
      c = v;
    }
    ar >> count;
    // The count is tested before the loop trusts it: 64 is accepted, while 65 or a negative number
    // throws and ends the load.
    if (count < 0 || count > 64) AfxThrowArchiveException(CArchiveException::badIndex);
    m_selection.RemoveAll();
    for (int i = 0; i < count; ++i) {
      int32_t kind = 0;
      ar >> kind;
      m_selection.Add(static_cast<UINT>(kind));
    }
    ar >> tab;
    // The tab index precedes the page data so that a page of the class that wrote the data exists
    // before the last line reads it.
    if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr) m_pTab->SetCurSel(tab == 1 ? 1 : 0);
    DropPage();
    CreateChildPage();
  }
  if (m_pPage != nullptr) m_pPage->Serialize(ar);
}

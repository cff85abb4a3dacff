// The analysis main window: the splitter with the leg grid window over the chart tab
// window, the leg and quote lists, the selection and the condition.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "optdesk/analysis.h"
#include "symboltable/symboltable.h"

namespace {

// The settings file is shared with the option selection pane, which keeps its own keys in it.
constexpr char kLauncherIni[] = ".\\SysFiles\\User\\launcher.ini";
constexpr char kPaneHeightKey[] = "nPaneHeight";
// Serves two ends: the least top pane height OnSize aims for, and the height InitialScreen falls
// back to when the launcher settings hold none.
constexpr int kMinTopHeight = 160;
constexpr UINT kUnderlyingChangeText = 63320;
// Serialize writes this number first. Archives below version 2 carry no chart data, so loading
// tests it before handing the stream to the chart.
constexpr int kArchiveVersion = 2;

// The number is not padded: screen 410 gives the section "410", and a null screen gives "0".
CString ScreenSection(const CScreenBase* pScreen) {
  CString section;
  section.Format("%d", pScreen != nullptr ? pScreen->GetScreenNo() : 0);
  return section;
}

// The 31-character code of a record, trailing blanks removed.
CString CodeOf(const CODE_TABLE* pCode) {
  // strnlen bounds the read to the field, so a code that fills all of szCode and has no
  // terminating zero is still read correctly.
  CString code(pCode->szCode, static_cast<int>(::strnlen(pCode->szCode, sizeof pCode->szCode)));
  code.TrimRight();
  return code;
}

// The arrays hold void pointers, so T must be the type the entries were allocated as, or delete
// would run the wrong destructor. The closing RemoveAll lets the same list be freed again later,
// as OnDestroy and the destructor both do, without a second delete.
template <class T>
void FreeAll(CPtrArray& list) {
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) delete static_cast<T*>(list.GetAt(i));
  list.RemoveAll();
}

}  // namespace

IMPLEMENT_DYNCREATE(COptionMainWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionMainWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPT_RELOAD_CHART, &COptionMainWnd::OnReloadChart)
END_MESSAGE_MAP()

COptionMainWnd::COptionMainWnd()
    : m_pGridClass(RUNTIME_CLASS(COptionGridWnd)), m_pChartClass(RUNTIME_CLASS(COptionChartWnd)) {}

// If OnDestroy ran, it has already emptied the quote and leg lists, and freeing them again does
// nothing. The auto quote list is not touched there, so its remaining records go here.
COptionMainWnd::~COptionMainWnd() {
  FreeAll<OPT_SISE_DATA>(m_arrSise);
  FreeAll<OPT_SISE_DATA>(m_arrAutoSise);
  FreeAll<OPT_JONGINFO>(m_arrLegs);
}

const char* COptionMainWnd::GetConfigFilePath(int nMode) { return optdesk::ConfigFilePath(nMode); }

// Has to run before the window is created, because CreateControls passes the mode on to the chart.
// The condition is loaded per mode, so the two screens can start with different settings.
void COptionMainWnd::SetOptScreenMode(int nMode) {
  m_nScreenMode = nMode;
  m_condition = optdesk::LoadCondition(nMode);
}

CScreenBase* COptionMainWnd::ParentScreen() const {
  CWnd* parent = GetParent();
  return parent != nullptr ? DYNAMIC_DOWNCAST(CScreenBase, parent) : nullptr;
}

int COptionMainWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  return CreateControls() ? 0 : -1;
}

// Builds the grid first, then the chart, and wires them together once both exist, since the chart
// needs the grid window's leg grid. Both panes receive the address of m_condition, so later
// changes must be made in that member and not in a replacement object.
BOOL COptionMainWnd::CreateControls() {
  if (!m_splitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, AFX_IDW_PANE_FIRST))
    return FALSE;
  m_splitter.SetSplitterStyle(2);
  BOOL ok = m_splitter.CreateView(0, 0, m_pGridClass, CSize(0, 0), nullptr);
  if (ok) {
    m_pGridWnd = DYNAMIC_DOWNCAST(COptionGridWnd, m_splitter.GetPane(0, 0));
    ok = m_pGridWnd != nullptr;
  }
  if (ok) {
    m_pGridWnd->SetMainWnd(this, &m_condition);
    ok = m_splitter.CreateView(1, 0, m_pChartClass, CSize(0, 0), nullptr);
  }
  if (ok) {
    m_pChartWnd = DYNAMIC_DOWNCAST(COptionChartWnd, m_splitter.GetPane(1, 0));
    ok = m_pChartWnd != nullptr;
  }
  // The pane pointers are cleared as well as the splitter destroyed, because the other methods
  // take a non-null pointer to mean a usable pane. The FALSE result makes OnCreate return -1,
  // which aborts the creation of this window.
  if (!ok) {
    m_pGridWnd = nullptr;
    m_pChartWnd = nullptr;
    m_splitter.DestroyWindow();
    return FALSE;
  }
  m_pChartWnd->SetOptScreenMode(m_nScreenMode);
  m_pChartWnd->SetMainWnd(this, &m_condition);
  m_pChartWnd->SetGridWnd(m_pGridWnd->GetLegGrid());
  return TRUE;
}

// Gives the top pane half of the change in height. With a splitter 400 high, a top pane of 200 and
// a new height of 500, the top becomes 200 + (500 - 400) / 2 = 250.
void COptionMainWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if ((cx == 0 && cy == 0) || m_splitter.GetSafeHwnd() == nullptr) return;
  CRect old;
  // The old size has to be read before MoveWindow below, otherwise the difference in height would
  // be zero.
  m_splitter.GetWindowRect(&old);
  int top = 0, topMin = 0, bottom = 0, bottomMin = 0;
  m_splitter.GetRowInfo(0, top, topMin);
  m_splitter.GetRowInfo(1, bottom, bottomMin);
  if (bottom < 0) bottom = 0;
  int height = top + (cy - old.Height()) / 2;
  if (height <= kMinTopHeight) height = kMinTopHeight;
  // The cap comes after the minimum so that it wins in a small window: at a height of 100, the top
  // pane is first raised to 160 and then cut to 100.
  if (height > cy) height = cy;
  m_splitter.SetRowInfo(0, height, bottomMin);
  m_splitter.SetRowInfo(1, bottom, bottomMin);
  m_splitter.MoveWindow(0, 0, cx, cy);
  m_splitter.RecalcLayout();
}

// Sets the first layout, then starts both panes. A new screen uses the height in m_nTopPaneHeight;
// an existing one takes it from the launcher settings, where OnDestroy stores it.
void COptionMainWnd::InitialScreen(int bNew) {
  if (bNew) {
    CRect client;
    GetClientRect(&client);
    // A pane taller than the window would leave no room for the chart, so it falls back to two
    // thirds: a client height of 300 with a wanted 400 gives 200.
    if (client.Height() < m_nTopPaneHeight) m_nTopPaneHeight = client.Height() * 2 / 3;
    if (m_splitter.GetSafeHwnd() != nullptr) {
      m_splitter.SetRowInfo(0, m_nTopPaneHeight, 0);
      m_splitter.SetRowInfo(1, std::max(0, client.Height() - m_nTopPaneHeight), 0);
      m_splitter.MoveWindow(client);
      m_splitter.RecalcLayout();
    }
  } else {
    CScreenBase* screen = ParentScreen();
    CProfile profile(kLauncherIni, ScreenSection(screen));
    int height = profile.GetProfileIntA(kPaneHeightKey, kMinTopHeight);
    if (screen != nullptr && m_splitter.GetSafeHwnd() != nullptr) {
      // This window's own area: the screen less the left pane beside it, as the screen has
      // placed it (its recorded size while it has none yet).
      CRect client;
      GetClientRect(&client);
      auto* analysis = DYNAMIC_DOWNCAST(COptAnalysisScreen, screen);
      const int left = analysis != nullptr && analysis->IsShowLeftWnd() ? analysis->GetLeftWidth() : 0;
      const bool placed = client.Width() > 0 && client.Height() > 0;
      const int cx = placed ? client.Width() : std::max(0, screen->m_nWidth - left);
      const int cy = placed ? client.Height() : screen->m_nHeight;
      m_splitter.MoveWindow(0, 0, cx, cy);
      // A height saved from a larger window is cut to the present one, which leaves the chart row
      // at zero rather than negative.
      if (height > cy) height = cy;
      m_nTopPaneHeight = height;
      m_splitter.SetRowInfo(0, std::max(0, height), 0);
      m_splitter.SetRowInfo(1, std::max(0, cy - height), 0);
      m_splitter.RecalcLayout();
    }
  }
  if (m_pGridWnd != nullptr) m_pGridWnd->InitialLoad(bNew);
  if (m_pChartWnd != nullptr) m_pChartWnd->Initialize(bNew);
  // Set only after both panes have started. Until then SelChangeMonthCombo neither asks about an
  // underlying change nor deletes legs, so a pick made during start-up leaves the legs in place.
  m_bInitialised = 1;
}

void COptionMainWnd::InitScreenMsg(void* pData) {
  if (m_pGridWnd != nullptr) m_pGridWnd->InitScreenMsg(pData);
}

// The order in the stream is version, top height, grid, chart, and loading must follow it exactly.
// A pane that does not exist writes and reads nothing, so the same panes have to be present when
// storing and when loading.
void COptionMainWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    int top = 0, topMin = 0;
    if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.GetRowInfo(0, top, topMin);
    ar << kArchiveVersion << top;
    if (m_pGridWnd != nullptr) m_pGridWnd->Serialize(ar);
    if (m_pChartWnd != nullptr) m_pChartWnd->Serialize(ar);
    return;
  }
  int version = 0;
  ar >> version;
  m_nTopPaneHeight = 0;
  ar >> m_nTopPaneHeight;
  if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.SetRowInfo(0, std::max(0, m_nTopPaneHeight), 0);
  if (m_pGridWnd != nullptr) m_pGridWnd->Serialize(ar);
  // Version 1 data ends after the grid; reading a chart from it would consume what follows in the
  // archive.
  if (version >= 2 && m_pChartWnd != nullptr) m_pChartWnd->Serialize(ar);
  UpdateData(FALSE);
}

// One string resource holds three parts: the first two become the two lines of the message, the
// third its caption.
int COptionMainWnd::AskUnderlyingChange() {
  CString texts;
  texts.LoadString(kUnderlyingChangeText);
  const CString text = ConvertStringTable(texts, 0) + "\n" + ConvertStringTable(texts, 1);
  const CString caption = ConvertStringTable(texts, 2);
  return ScreenMsgBox(0, kUnderlyingChangeText, this, MB_OKCANCEL | MB_ICONINFORMATION, text, caption);
}

// Takes over a new choice of underlying, futures and month. Returns 0 when the user declines the
// change, in which case the stored names, the legs and the grid are all left as they were;
// otherwise 1.
int COptionMainWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strFutures,
                                        CString strMonth) {
  if (m_bInitialised && m_arrLegs.GetSize() > 0) {
    CODE_TABLE* current = m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingCode() : nullptr;
    // Without a current record the new futures code stands in for it, so the comparison below
    // finds no difference and no question is asked.
    const CString shown = current != nullptr ? CodeOf(current) : strFutures;
    if (shown != strFutures && !m_strUnderlying.IsEmpty() && m_strUnderlying != strUnderlying) {
      if (AskUnderlyingChange() != IDOK) return 0;
      if (m_pGridWnd != nullptr) m_pGridWnd->DeleteAllLegs();
    }
  }
  m_strExchange = strExchange;
  m_strUnderlying = strUnderlying;
  m_strFutures = strFutures;
  m_strMonth = strMonth;
  if (m_pGridWnd != nullptr) {
    CODE_TABLE* had = m_pGridWnd->GetUnderlyingCode();
    CODE_TABLE* futures = CCodeTableMan::GetCodeRecord(strFutures, 1);
    CODE_TABLE* reference = CCodeTableMan::GetCodeRecord(strUnderlying, 1);
    // Records are compared by address, not by code. Picking the futures already in use therefore
    // skips the reset and keeps the legs.
    if (had == nullptr || had != futures) {
      // The question above depends on the underlying's name, this deletion on the futures record.
      // Another futures of the same underlying thus clears the legs without asking.
      if (had != nullptr && m_bInitialised) m_pGridWnd->DeleteAllLegs();
      m_pGridWnd->SetUnderlying(futures, reference);
      m_pGridWnd->Refresh();
    }
  }
  return 1;
}

CODE_TABLE* COptionMainWnd::GetUICodeInfo() { return m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingCode() : nullptr; }

// Travels upwards: the parent screen passes the code to its left pane. With any other kind of
// parent the call does nothing.
void COptionMainWnd::ChangeUnderlyingCode(CODE_TABLE* pCode) {
  if (auto* screen = DYNAMIC_DOWNCAST(COptAnalysisScreen, GetParent())) screen->ChangeUnderlyingCode(pCode);
}

void COptionMainWnd::AddFromStrategy(CPtrArray* pLegs, int bAppend) {
  if (m_pGridWnd != nullptr) m_pGridWnd->AddLegsFromStrategy(pLegs, bAppend);
}

// The chart was given pointers to these legs by AddProfitChartItem, so it drops its items before
// the legs are freed.
void COptionMainWnd::RemoveOPBItems() {
  RemoveProfitChartItem();
  FreeAll<OPT_JONGINFO>(m_arrLegs);
}

// Rebuilds the chart items from the leg list. The chart is cleared before the list is tested, so
// an empty list leaves an empty chart. Unchecked legs, legs without a code record and those of
// kind '5' are left out.
int COptionMainWnd::AddProfitChartItem() {
  if (m_pGridWnd == nullptr || m_pGridWnd->GetLegGrid() == nullptr || m_pChartWnd == nullptr) return 0;
  m_pChartWnd->RemoveAllItem();
  if (m_arrLegs.GetSize() == 0) return 0;
  // Drawing is switched off while the items are added and on again after the loop; a return added
  // in between would leave it off.
  m_pChartWnd->SetDraw(0);
  for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) {
    auto* leg = static_cast<OPT_JONGINFO*>(m_arrLegs.GetAt(i));
    if (leg == nullptr || leg->pCode == nullptr || leg->pCode->cInstKind == '5' || leg->bCheck == 0) continue;
    // The price is scaled by the decimals of the code: with '2', a dPrice of 12550 is passed on as
    // 125.5. A character that is not a digit counts as zero decimals, so the price passes
    // unchanged.
    const int digits = leg->pCode->cTickDecimals >= '0' && leg->pCode->cTickDecimals <= '9' ? leg->pCode->cTickDecimals - '0' : 0;
    m_pChartWnd->AddItem(leg, leg->dPrice / std::pow(10.0, digits));
  }
  m_pChartWnd->SetDraw(1);
  return 0;
}

LRESULT COptionMainWnd::OnReloadChart(WPARAM, LPARAM) {
  AddProfitChartItem();
  return 1;
}

void COptionMainWnd::ResetGridWndToChartWnd() {
  if (m_pChartWnd == nullptr || m_pGridWnd == nullptr) return;
  m_pChartWnd->SetGridWnd(m_pGridWnd->GetLegGrid());
  m_pChartWnd->SetOptScreenMode(m_nScreenMode);
  m_pChartWnd->SetMainWnd(this, &m_condition);
}

// On 1 the list owns the record and will delete it; on 0 the record was not stored and still
// belongs to the caller. The same holds for AddAutoSiseData.
int COptionMainWnd::AddSiseData(OPT_SISE_DATA* pRecord) {
  try {
    m_arrSise.Add(pRecord);
  } catch (...) {
    return 0;
  }
  return 1;
}

int COptionMainWnd::AddAutoSiseData(OPT_SISE_DATA* pRecord) {
  try {
    m_arrAutoSise.Add(pRecord);
  } catch (...) {
    return 0;
  }
  return 1;
}

void COptionMainWnd::AddSiseData(CPtrArray* pRecords, int nKind) {
  if (m_pChartWnd == nullptr) return;
  m_pChartWnd->AddSiseData(pRecords, nKind);
  // The auto records are freed only after the chart call has returned, so it can still read them
  // if pRecords refers to them.
  if (nKind == 1 || nKind == 2) RemoveAutoSiseItemAll();
}

void COptionMainWnd::RemoveAutoSiseItemAll() { FreeAll<OPT_SISE_DATA>(m_arrAutoSise); }

INT_PTR COptionMainWnd::RunConditionDialog(COptConditionSettingDlg& dlg) { return dlg.DoModal(); }

// The dialog edits a copy, so cancelling, or confirming without a change, leaves the condition,
// the saved settings and both panes untouched.
void COptionMainWnd::SetCondition() {
  if (m_pGridWnd == nullptr || m_pChartWnd == nullptr) return;
  COptConditionSettingDlg dlg(this);
  dlg.m_property = m_condition;
  if (RunConditionDialog(dlg) != IDOK || !IsConditionChanged(dlg.m_property, m_condition)) return;
  // Assigned in place, which keeps the address given to the panes valid. The grid recalculates its
  // volatility before the chart is told of the new condition.
  m_condition = dlg.m_property;
  const OPT_PROPERTY& p = m_condition;
  dlg.SaveConditionSetting(p.ConChange, p.ConDay, p.ConPer, p.SurDay, p.Expire, p.Refresh, m_nScreenMode);
  m_pGridWnd->SetMainWnd(this, &m_condition);
  m_pGridWnd->RecalcHistoricalVolatility();
  m_pChartWnd->OnUpdateCondition(&m_condition, dlg.m_bVolatilityOnly);
}

// Returns the new state from ChangeMode, nonzero when the left pane is now shown, or 0 when the
// parent is not an analysis screen.
int COptionMainWnd::ToggleWindowMode() {
  auto* screen = DYNAMIC_DOWNCAST(COptAnalysisScreen, GetParent());
  return screen != nullptr ? screen->ChangeMode() : 0;
}

int COptionMainWnd::IsShowLeftWnd() {
  auto* screen = DYNAMIC_DOWNCAST(COptAnalysisScreen, GetParent());
  return screen != nullptr ? screen->IsShowLeftWnd() : 0;
}

void COptionMainWnd::SetStatusBarText(CString strText) {
  if (CScreenBase* screen = ParentScreen()) screen->SetStatusBarText(strText);
}

// The result is 1 even without a chart, so it does not tell whether anything was changed. The next
// three methods work alike.
int COptionMainWnd::CheckedCheckAddItem(CPtrArray* pLegs) {
  if (m_pChartWnd != nullptr) m_pChartWnd->CheckedCheckAddItem(pLegs);
  return 1;
}

int COptionMainWnd::CheckedAddItem(void* pLeg, double dPrice) {
  if (m_pChartWnd != nullptr) m_pChartWnd->CheckedAddItem(pLeg, dPrice);
  return 1;
}

int COptionMainWnd::CheckedRemveItem(void* pLeg) {
  if (m_pChartWnd != nullptr) m_pChartWnd->CheckedRemveItem(pLeg);
  return 1;
}

int COptionMainWnd::CheckedModifyItem(void* pLeg, double dPrice) {
  if (m_pChartWnd != nullptr) m_pChartWnd->CheckedModifyItem(pLeg, dPrice);
  return 1;
}

int COptionMainWnd::RemoveProfitChartItem() {
  if (m_pChartWnd == nullptr) return 0;
  m_pChartWnd->RemoveProfitChartItem();
  return 1;
}

void COptionMainWnd::DrawFocusedChart(void* pLeg) {
  if (m_pChartWnd != nullptr) m_pChartWnd->DrawFocusedChart(pLeg);
}

void COptionMainWnd::CheckJong(void* pLeg, int nFlag) {
  if (m_pChartWnd != nullptr) m_pChartWnd->CheckJong(pLeg, nFlag);
}

int COptionMainWnd::GetNoDrawChart() { return m_pChartWnd != nullptr ? m_pChartWnd->GetNoDrawChart() : 0; }

void COptionMainWnd::LockChart(int bLock) {
  if (m_pChartWnd != nullptr) m_pChartWnd->LockChart(bLock);
}

// Runs while the child windows still exist, since a parent gets WM_DESTROY before its children;
// the row height can still be read and the chart still cleared. The height is saved only for a
// floating screen.
void COptionMainWnd::OnDestroy() {
  CScreenBase* screen = ParentScreen();
  if (screen != nullptr && screen->IsFloating() && m_splitter.GetSafeHwnd() != nullptr) {
    int top = 0, topMin = 0;
    m_splitter.GetRowInfo(0, top, topMin);
    CProfile(kLauncherIni, ScreenSection(screen)).WriteProfileInt(kPaneHeightKey, top);
  }
  FreeAll<OPT_SISE_DATA>(m_arrSise);
  RemoveOPBItems();
  CWnd::OnDestroy();
}

// The position book's main window: the splitter with the grid window and the chart pane, the
// book's items and conditions, the item queries and what goes on to the chart.
#include <algorithm>
#include <cstdint>

#include "autopanel/positionbook.h"
#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "positionbook/expirationchart.h"
#include "positionbook/gridwnd.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace autopanel {

namespace {

// AddProfitChartItem leaves items of this kind off the chart even when they are checked.
constexpr char kSpreadKind = '5';
// No screen is this wide: a saved left width beyond it, or below zero, is a damaged record.
constexpr int32_t kMaxSavedWidth = 1 << 20;

// The main window owns its items; the grid's rows borrow them as plain pointers. Emptying the list
// after the deletes makes a second call harmless, which matters because both OnDestroy and the
// destructor come through here.
void FreeItems(CPtrArray& items) {
  for (INT_PTR i = items.GetSize() - 1; i >= 0; --i) delete static_cast<OPB_ITEM*>(items.GetAt(i));
  items.RemoveAll();
}

// Missing entries fall back to 0, 1 and 0. It fills just the three volatility fields, so
// UpdateProperties can reread them without touching SurDay, Expire or Refresh.
void ReadVolatilityConditions(OPB_PROPERTY& property) {
  CProfile profile(kBookConfigFile, kConditionSection);
  property.ConChange = profile.GetProfileIntA("ConChange", 0);
  property.ConDay = profile.GetProfileIntA("ConDay", 1);
  property.ConPer = static_cast<float>(profile.GetProfileLong("ConPer", 0));
}

}  // namespace

// The period grows by 30 days up to index 2 and by 90 from there: 0 gives 30, 2 gives 90, 3 gives
// 90 * 2 = 180 and 5 gives 360. A negative index counts as 0, and there is no upper limit.
int HistoricalPeriodDays(int nIndex) {
  if (nIndex < 0) nIndex = 0;
  return nIndex <= 2 ? 30 * (nIndex + 1) : 90 * (nIndex - 1);
}

OPB_PROPERTY LoadConditionProperty() {
  OPB_PROPERTY property;
  ReadVolatilityConditions(property);
  CProfile profile(kBookConfigFile, kConditionSection);
  property.SurDay = profile.GetProfileIntA("SurDay", 0);
  property.Expire = profile.GetProfileIntA("Expire", 0);
  property.Refresh = profile.GetProfileIntA("Refresh", 0);
  return property;
}

// The pane pointers are set in CreateControls and cleared again in OnDestroy. Calls can arrive
// before or after that span, so the other methods test the pointers for null before they use them.
IMPLEMENT_DYNAMIC(COPBMainWnd, CWnd)

BEGIN_MESSAGE_MAP(COPBMainWnd, CWnd)
  ON_WM_DESTROY()
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

COPBMainWnd::COPBMainWnd()
    : m_property(LoadConditionProperty()),
      m_pGridClass(RUNTIME_CLASS(COPBGridWnd)),
      m_pRightClass(RUNTIME_CLASS(COPBRightWnd)) {}

// After a normal OnDestroy the list is already empty. The call matters for a window object that
// held items but never went through its destruction.
COPBMainWnd::~COPBMainWnd() { FreeItems(m_arrItems); }

// The constructor has filled the conditions from the profile. When the main frame names an option
// window, that window's current settings replace them here, before the panes are created. A result
// of -1 makes the window creation fail.
int COPBMainWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) < 0) return -1;
  CWnd* frame = AfxGetMainWnd();
  auto* option =
      frame != nullptr ? reinterpret_cast<COptionSiseWnd*>(frame->SendMessage(WM_TIV_GET_OPTION_SISE_WND)) : nullptr;
  if (option != nullptr) {
    const OPTION_SETTINGS_BLOCK* settings = option->GetOpSettings();
    m_property.ConChange = settings->nValue;
    m_property.ConDay = settings->nPeriodSelector;
    m_property.ConPer = static_cast<float>(settings->dValue);
    m_property.SurDay = 0;
  }
  return CreateControls(static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)) ? 0 : -1;
}

// The left pane must come first, because the right pane is given the left pane's position grid. On
// failure the splitter is destroyed and the pane pointers end up null, so no half-built pair of
// panes stays behind.
BOOL COPBMainWnd::CreateControls(CCreateContext* pContext) {
  if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, AFX_IDW_PANE_FIRST))
    return FALSE;
  // The toolkit's full-window drag is always off; its style 2 would lock the bar, which the
  // book drags between its limits.
  m_splitter.SetSplitterStyle(0);
  if (!m_splitter.CreateView(0, 0, m_pGridClass, CSize(0, 0), pContext) ||
      (m_pGridWnd = DYNAMIC_DOWNCAST(COPBGridWnd, m_splitter.GetPane(0, 0))) == nullptr) {
    m_splitter.DestroyWindow();
    return FALSE;
  }
  m_pGridWnd->SetMainWnd(this, &m_property);
  if (!m_splitter.CreateView(0, 1, m_pRightClass, CSize(0, 0), pContext) ||
      (m_pRightWnd = DYNAMIC_DOWNCAST(COPBRightWnd, m_splitter.GetPane(0, 1))) == nullptr) {
    // The grid pane goes with the splitter's window in the next step, so the pointer to it is
    // dropped first.
    m_pGridWnd = nullptr;
    m_splitter.DestroyWindow();
    return FALSE;
  }
  m_pRightWnd->SetProperty(&m_property);
  m_pRightWnd->SetGridWnd(m_pGridWnd->GetPositionGrid());
  return TRUE;
}

// Gives 0 while there is no splitter, so OnDestroy and Serialize can ask for a width at any time.
int COPBMainWnd::ColumnWidth(int nCol) const {
  if (m_splitter.GetSafeHwnd() == nullptr) return 0;
  int cur = 0, min = 0;
  m_splitter.GetColumnInfo(nCol, cur, min);
  return cur;
}

// Both minimum widths are 0, which is what lets ChangeStatusMode shrink the chart column to
// nothing. The new widths take effect on screen with the caller's RecalcLayout.
void COPBMainWnd::SetColumns(int nLeft, int nRight) {
  m_splitter.SetColumnInfo(0, std::max(0, nLeft), 0);
  m_splitter.SetColumnInfo(1, std::max(0, nRight), 0);
}

// Keeps the left column at least kTrackMargin wide and leaves the chart its minimum width beside
// the splitter gap. A window too narrow for both limits would give std::clamp a lower bound above
// its upper one, so there the width is just held between 0 and the window's own.
int COPBMainWnd::FitLeftWidth(int nWidth, int nLeft) const {
  const int most = nWidth - m_splitter.m_cxSplitterGap - kMinChartPaneWidth;
  if (most < COPBSplitterWnd::kTrackMargin) return std::clamp(nLeft, 0, std::max(0, nWidth));
  return std::clamp(nLeft, static_cast<int>(COPBSplitterWnd::kTrackMargin), most);
}

// With 0 the sizes come from the screen object and the width kept in the settings; otherwise they
// come from the client area and the width that Serialize read. The columns are laid out before
// StartScreen.
void COPBMainWnd::InitialScreen(int bRestored) {
  if (m_splitter.GetSafeHwnd() != nullptr) {
    if (bRestored == 0) {
      auto* screen = DYNAMIC_DOWNCAST(CScreenBase, GetParent());
      if (screen != nullptr) {
        const int w = std::max(0, screen->m_nWidth), h = std::max(0, screen->m_nHeight);
        m_splitter.MoveWindow(0, 0, w, h);
        // Where the trader last left the bar, else the grid's whole columns.
        const int saved = m_pGridWnd != nullptr ? m_pGridWnd->LoadLeftPaneWidth() : 0;
        const int left = FitLeftWidth(w, std::min(w, saved > 0 ? saved : kNewLeftPaneWidth));
        SetColumns(left, w - left);
        m_splitter.RecalcLayout();
      }
    } else {
      CRect client;
      GetClientRect(&client);
      const int w = client.Width();
      // A restored width that is wider than the present window is replaced by two thirds of it:
      // 1200 read into a window 900 wide becomes 600.
      if (w < m_nLeftWidth || m_nLeftWidth < 0) m_nLeftWidth = std::max(0, w) * 2 / 3;
      m_nLeftWidth = FitLeftWidth(w, m_nLeftWidth);
      SetColumns(m_nLeftWidth, w - m_nLeftWidth);
      m_splitter.MoveWindow(&client);
      m_splitter.RecalcLayout();
    }
  }
  if (m_pGridWnd != nullptr) m_pGridWnd->StartScreen(bRestored);
}

// The left column takes up the whole change while the chart keeps its width: at 1000 wide with 700
// on the left, shrinking to 900 leaves 600. The old width has to be measured before MoveWindow
// changes it. A size of 0 by 0 is ignored, so the columns are not lost.
void COPBMainWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if ((cx == 0 && cy == 0) || m_splitter.GetSafeHwnd() == nullptr) return;
  CRect old;
  m_splitter.GetWindowRect(&old);
  const int right = std::max(0, ColumnWidth(1));
  const int left = std::clamp(ColumnWidth(0) + cx - old.Width(), 0, std::max(0, cx));
  SetColumns(left, right);
  m_splitter.MoveWindow(0, 0, cx, cy);
  m_splitter.RecalcLayout();
}

// Switches the chart column off or on and returns 1 when it is visible afterwards. At a width of
// 1000 the chart comes back with 500; at 800 it gets 440 and the grid drops from 800 to 360 less
// the splitter gap.
int COPBMainWnd::ChangeStatusMode() {
  if (m_splitter.GetSafeHwnd() == nullptr) return 0;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  if (ColumnWidth(1) > 0) {
    SetColumns(w, 0);
    m_splitter.RecalcLayout();
    return 0;
  }
  int right = 440;
  if (w > 880) right = w / 2;
  if (w > 150 && w < 300) right = 70;
  const int left = ColumnWidth(0);
  if (left <= 0) return 0;
  // The hidden chart left the whole width to the grid: the grid gives up what the chart
  // needs, or the chart would stay at nothing.
  SetColumns(std::min(left, w - m_splitter.m_cxSplitterGap - right), right);
  m_splitter.RecalcLayout();
  return 1;
}

void COPBMainWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // A window without its grid pane writes the version that carries no grid state.
    ar << static_cast<int32_t>(m_pGridWnd != nullptr ? kArchiveVersion : 1);
    // The reading side expects this order: version, left width, then the grid window's state from
    // version 2 on.
    ar << static_cast<int32_t>(ColumnWidth(0));
    if (m_pGridWnd != nullptr) m_pGridWnd->SerializeState(ar);
    return;
  }
  int32_t version = 0;
  ar >> version;
  if (version > 0) {
    int32_t width = 0;
    ar >> width;
    // The width is checked before it is stored. A bad one ends the load with an archive exception,
    // and m_nLeftWidth keeps its old value.
    if (width < 0 || width > kMaxSavedWidth) AfxThrowArchiveException(CArchiveException::badIndex);
    // The value is just remembered here; InitialScreen fits it to the window and applies it to the
    // columns.
    m_nLeftWidth = width;
    if (version >= 2 && m_pGridWnd != nullptr) m_pGridWnd->SerializeState(ar);
  }
  UpdateData(FALSE);
}

// A null setting means that the profile has changed and is read again, with SurDay left alone.
// With a setting block the values come from it and SurDay goes back to 0.
void COPBMainWnd::UpdateProperties(void* pSetting) {
  if (pSetting == nullptr) {
    ReadVolatilityConditions(m_property);
    return;
  }
  const auto* setting = static_cast<const OP_MAIN_SETTING*>(pSetting);
  m_property.ConChange = setting->nValue;
  m_property.ConDay = setting->nPeriodSelector;
  m_property.ConPer = static_cast<float>(setting->dValue);
  m_property.SurDay = 0;
}

// ---- Item queries -------------------------------------------------------------------------------

void COPBMainWnd::GetItemArrayByUnderlying(CPtrArray& arItems, CODE_TABLE* pUnderlying) {
  // Matching items are appended in reverse list order to whatever arItems already holds, so
  // callers that want a fresh list empty it first.
  if (m_pGridWnd == nullptr) return;
  OPB_UNDERLYING* current = m_pGridWnd->GetUnderlyingRecord();
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    auto* item = static_cast<OPB_ITEM*>(m_arrItems.GetAt(i));
    if (item->pCode == nullptr || item->pUnderlying == nullptr || item->pUnderlying->pCode != pUnderlying) continue;
    // Items are matched by the underlying's code, and may carry a different record for it. They
    // are pointed at the grid window's current record so that they all share one.
    item->pUnderlying = current;
    arItems.Add(item);
  }
}

void COPBMainWnd::GetOPBItemArrayByCurrentUnderlying(CPtrArray& arItems) {
  arItems.RemoveAll();
  if (m_pGridWnd != nullptr) GetItemArrayByUnderlying(arItems, m_pGridWnd->GetUnderlyingCode());
}

// Lists each instrument once, however many items refer to it: a long and a short position in the
// same contract give one entry. Codes are compared by pointer.
void COPBMainWnd::GetCodeTableArrayByCurrentUnderlying(CPtrArray& arCodes) {
  arCodes.RemoveAll();
  CODE_TABLE* underlying = m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingCode() : nullptr;
  if (underlying == nullptr) return;
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    const auto* item = static_cast<const OPB_ITEM*>(m_arrItems.GetAt(i));
    if (item->pCode == nullptr || item->pUnderlying == nullptr || item->pUnderlying->pCode != underlying) continue;
    bool listed = false;
    for (INT_PTR j = 0; j < arCodes.GetSize() && !listed; ++j) listed = arCodes.GetAt(j) == item->pCode;
    if (!listed) arCodes.Add(item->pCode);
  }
}

CODE_TABLE* COPBMainWnd::GetCurrentSelectedUICode() {
  return m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingCode() : nullptr;
}

// The chart is cleared before the items are freed, so it is not left working with items that no
// longer exist.
void COPBMainWnd::RemoveOPBItems() {
  if (COPBExpirationPnLChart* chart = Chart()) chart->ClearItems();
  FreeItems(m_arrItems);
}

// ---- To the chart -------------------------------------------------------------------------------

COPBExpirationPnLChart* COPBMainWnd::Chart() const {
  return m_pRightWnd != nullptr ? m_pRightWnd->GetChart() : nullptr;
}

// Kind 0 applies the quotes and leaves the list alone. Kinds 1 and 2 also make the owning screen
// free its automatic quote list. That may be the very list passed in, so neither pList nor its
// records may be used after such a call.
void COPBMainWnd::AddSiseData(CPtrArray* pList, int nKind) {
  COPBExpirationPnLChart* chart = Chart();
  if (chart == nullptr || pList == nullptr || pList->GetSize() == 0) return;
  if (nKind == 0) {
    chart->ApplyQuotes(pList, 0);
    return;
  }
  if (nKind != 1 && nKind != 2) return;
  chart->ApplyQuotes(pList, nKind);
  CWnd* frame = AfxGetMainWnd();
  auto* screen = frame != nullptr ? reinterpret_cast<CScreenBase*>(
                                        frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)))
                                  : nullptr;
  if (auto* book = DYNAMIC_DOWNCAST(COptPosBook, screen)) book->RemoveAutoSiseItemAll();
}

int COPBMainWnd::CheckedCheckAddItem(CPtrArray* pItems) {
  if (COPBExpirationPnLChart* chart = Chart()) chart->SetItems(pItems);
  return 1;
}

// Gives 1 without a chart too. COPBBaseGrid::NotifyCheckChange passes this result on, and there 0
// would mean that the item could not be drawn.
int COPBMainWnd::CheckedAddItem(OPB_ITEM* pItem, double dPrice) {
  if (COPBExpirationPnLChart* chart = Chart()) chart->AddItem(pItem, dPrice);
  return 1;
}

int COPBMainWnd::CheckedRemveItem(OPB_ITEM* pItem) {
  if (COPBExpirationPnLChart* chart = Chart()) chart->RemoveItem(pItem);
  return 1;
}

int COPBMainWnd::CheckedModifyItem(OPB_ITEM* pItem, double dPrice) {
  if (COPBExpirationPnLChart* chart = Chart()) chart->ModifyItem(pItem, dPrice);
  return 1;
}

// Rebuilds the chart from the checked items of the current underlying. The chart is cleared before
// the item test, so an underlying without positions leaves it empty. The items are added between
// SetActive(0) and SetActive(1), as one group.
int COPBMainWnd::AddProfitChartItem() {
  COPBExpirationPnLChart* chart = Chart();
  if (m_pGridWnd == nullptr || chart == nullptr || m_pGridWnd->GetPositionGrid() == nullptr) return 0;
  chart->ClearItems();
  CPtrArray items;
  GetOPBItemArrayByCurrentUnderlying(items);
  if (items.GetSize() == 0) return 0;
  chart->SetActive(0);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* item = static_cast<OPB_ITEM*>(items.GetAt(i));
    if (item->bChecked != 0 && item->pCode->cInstKind != kSpreadKind) chart->AddItem(item, item->dAvgPrice);
  }
  chart->SetActive(1);
  return 0;
}

int COPBMainWnd::RemoveProfitChartItem() {
  COPBExpirationPnLChart* chart = Chart();
  if (chart == nullptr) return 0;
  chart->ClearItems();
  return 1;
}

// The grid passes the row's item when the mouse button goes down and null when it is released or a
// drag starts.
int COPBMainWnd::DrawFocusedChart(OPB_ITEM* pItem) {
  COPBExpirationPnLChart* chart = Chart();
  return chart != nullptr ? chart->SetFocusedItem(pItem) : 0;
}

void COPBMainWnd::CheckJong(OPB_ITEM* pItem, int bSelected) {
  if (COPBExpirationPnLChart* chart = Chart()) chart->CheckUnderlying(pItem, bSelected);
}

// Without a chart the answer is 0, which the grid's check handling reads as no objection.
int COPBMainWnd::GetNoDrawChart() {
  COPBExpirationPnLChart* chart = Chart();
  return chart != nullptr ? chart->GetNoDrawFlag() : 0;
}

void COPBMainWnd::UpdateVolatilityValue() {
  if (COPBExpirationPnLChart* chart = Chart()) chart->UpdateVolatilityValue();
}

// The width is kept only while the chart is visible, since with a hidden chart the left column
// spans the whole window. It must be read while the splitter still exists. The items go before the
// base class handles the message.
void COPBMainWnd::OnDestroy() {
  if (m_pGridWnd != nullptr && ColumnWidth(1) > 0) m_pGridWnd->SaveLeftPaneWidth(ColumnWidth(0));
  RemoveOPBItems();
  CWnd::OnDestroy();
  // The panes free themselves when their windows go, after this one's.
  m_pGridWnd = nullptr;
  m_pRightWnd = nullptr;
}

}  // namespace autopanel

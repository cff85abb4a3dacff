// The chart pane of an option information screen: its controls, settings and archive, the
// symbols and their series, which boxes show which series and in what order.
#include <cstdio>
#include <cstring>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/screenback.h"
#include "dock.h"
#include "greeks/pricing.h"
#include "info/boardsteps.h"
#include "miniplot/miniplot.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"
#include "widgetplus/combos.h"

namespace {

constexpr UINT kMinuteItems = 63011;   // 1|2|3|5|10|15|20|30|60
constexpr UINT kLineItems = 63023;     // 拆分显示|重叠显示
constexpr UINT kToggleShown = 657;
constexpr UINT kToggleHidden = 656;
constexpr UINT kDayOn = 803, kDayOff = 9246, kMinuteOn = 799, kMinuteOff = 9244;
constexpr COLORREF kMask = RGB(51, 255, 0);
// Written to both the profile and the archive. SerializeBody reads the line option from version 2
// on and the series order from version 3 on, so a new field needs a higher number and its own
// test.
constexpr int kSettingsVersion = 3;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kComboStyle = kChild | WS_VSCROLL | CBS_DROPDOWNLIST;

CString Piece(const CString& text, int index) {
  CString out;
  AfxExtractSubString(out, text, index, '|');
  return out;
}

// Counts separators plus one: "1|2|3" gives 3, an empty text gives 0.
int PieceCount(const CString& text) {
  if (text.IsEmpty()) return 0;
  int n = 1;
  for (int i = 0; i < text.GetLength(); ++i) n += text[i] == '|' ? 1 : 0;
  return n;
}

// Record fields may fill their whole width without a terminator, so the length is bounded by n
// before blanks are cut.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// Gives null unless the main window exists with a live handle, which lets OnCreate skip its
// questions to it.
CWnd* MainFrame() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                    : nullptr;
}

using optinfo::ReadInt;
using optinfo::WriteInt;

bool IsOption(const CODE_TABLE* p) { return p != nullptr && p->cInstKind == '6'; }

}  // namespace

// ---- Items ------------------------------------------------------------------------------------

ChartItem::ChartItem() { std::memset(szCode, ' ', sizeof szCode); }

// An item owns its points.
ChartItem::~ChartItem() { ClearPoints(); }

// The array stores untyped pointers and RemoveAll frees none of the points, hence the cast and
// delete first.
void ChartItem::ClearPoints() {
  for (INT_PTR i = 0; i < points.GetSize(); ++i) delete static_cast<ChartPoint*>(points[i]);
  points.RemoveAll();
  nPending = 0;
}

// Names the item's content on the canvas: code X with index 1, derived, becomes "X_01_01".
// ShowItem adds and HideItem removes by this key, so code, index and derived flag must not change
// while the item is shown.
CString ChartItem::Key() const {
  CString key;
  key.Format("%s_%02d_%02d", static_cast<LPCSTR>(Trimmed(szCode, sizeof szCode)), nDataIndex, bDerived ? 1 : 0);
  return key;
}

// ---- The pane ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptionInfoRightWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoRightWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPTINFO_ADD_SYMBOL, &COptionInfoRightWnd::OnAddSymbol)
  ON_MESSAGE(WM_OPTINFO_REMOVE_SYMBOL, &COptionInfoRightWnd::OnRemoveSymbol)
  ON_MESSAGE(WM_OPTINFO_SET_LINKED_FUTURES, &COptionInfoRightWnd::OnSetLinkedFutures)
  ON_MESSAGE(WM_OPTINFO_CLEAR, &COptionInfoRightWnd::OnClearAll)
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptionInfoRightWnd::OnReceiveData)
  ON_MESSAGE(WM_OPTINFO_PRICE_UPDATE, &COptionInfoRightWnd::OnPriceUpdate)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_OPTINFO_CHECK0, IDC_OPTINFO_CHECK0 + 8, &COptionInfoRightWnd::OnCheckBox)
  ON_BN_CLICKED(IDC_OPTINFO_DAY, &COptionInfoRightWnd::OnDayButton)
  ON_BN_CLICKED(IDC_OPTINFO_MINUTE, &COptionInfoRightWnd::OnMinuteButton)
  ON_BN_CLICKED(IDC_OPTINFO_TOGGLE, &COptionInfoRightWnd::OnToggleList)
  ON_CBN_SELCHANGE(IDC_OPTINFO_MINUTE_COMBO, &COptionInfoRightWnd::OnMinuteChanged)
  ON_CBN_SELCHANGE(IDC_OPTINFO_LINE_COMBO, &COptionInfoRightWnd::OnLineOptionChanged)
END_MESSAGE_MAP()

COptionInfoRightWnd::COptionInfoRightWnd() : m_pPricing(new CDerivativePricingingLib) {}

// The reference series is cleared separately because it is a member outside m_arrItems. After
// OnDestroy the box array is already empty, so no box is freed twice.
COptionInfoRightWnd::~COptionInfoRightWnd() {
  ClearAll();
  m_reference.ClearPoints();
  delete m_pPricing;
  delete m_pChart;
  for (INT_PTR i = 0; i < m_arrChecks.GetSize(); ++i) delete static_cast<CColorCheckBox*>(m_arrChecks[i]);
  delete m_pMinuteCombo;
  delete m_pLineCombo;
  delete m_pToggle;
  delete m_pDay;
  delete m_pMinuteButton;
}

// Out-of-range indexes give null. Callers may therefore ask for m_nCheckCount - 1 even in a pane
// without boxes.
CColorCheckBox* COptionInfoRightWnd::GetCheckBox(int i) const {
  return i >= 0 && i < m_arrChecks.GetSize() ? static_cast<CColorCheckBox*>(m_arrChecks[i]) : nullptr;
}

int COptionInfoRightWnd::IsChecked(int i) const {
  CColorCheckBox* box = GetCheckBox(i);
  return box != nullptr && box->GetSafeHwnd() != nullptr && box->GetCheck() == BST_CHECKED ? 1 : 0;
}

// Leaves m_arrCheckOrder alone; a caller has to follow up with OnCheckOrderChanged or
// NumberCheckOrder.
void COptionInfoRightWnd::SetChecked(int i, int on) {
  if (CColorCheckBox* box = GetCheckBox(i); box != nullptr && box->GetSafeHwnd() != nullptr)
    box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// Screen 12 becomes section "0012"; without a screen the name is empty, and the settings methods
// return before using it.
CString COptionInfoRightWnd::Section() const {
  CString s;
  if (m_pScreen != nullptr) s.Format("%04d", static_cast<int>(m_pScreen->m_nScreenID));
  return s;
}

// ---- Creation and layout ----------------------------------------------------------------------

int COptionInfoRightWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (CWnd* main = MainFrame()) {
    // The screen must be known before CreateControls, because LoadSettings does nothing without
    // it.
    m_pScreen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
    // The answer is an integer in thousandths: 3500 becomes 3.5.
    m_dRateBase = static_cast<double>(main->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0;
    m_nVolatilityPeriod = static_cast<int>(main->SendMessage(WM_TIV_GET_VOLATILITY_PERIOD));
    m_nTradingDate = static_cast<int>(main->SendMessage(WM_TIV_GET_TRADING_DATE));
  }
  StartPriceThread();
  // Returning -1 makes the creation of the window fail.
  if (!CreateControls(lpcs->cx, lpcs->cy)) return -1;
  LayoutControls(0, 0, lpcs->cx, lpcs->cy);
  return 0;
}

// The order matters: boxes and combos must exist and be filled before LoadSettings can tick and
// select in them, and the derived pane's own controls are made between the two groups.
BOOL COptionInfoRightWnd::CreateControls(int cx, int cy) {
  CFont* font = const_cast<CFont*>(&TIV_AFX_DATA::GetData().fontNormal);
  m_pToggle = new CXTRollOverButton;
  if (!m_pToggle->Create("", kChild | BS_CENTER, CRect(0, 0, 0, 0), this, IDC_OPTINFO_TOGGLE)) return FALSE;
  m_pToggle->BringWindowToTop();
  CString labels;
  GetCheckLabels(&labels);
  for (int i = 0; i < m_nCheckCount; ++i) {
    auto* box = new CColorCheckBox;
    // The first box opens the dialog group for all of them.
    const DWORD style = kChild | BS_AUTOCHECKBOX | (i == 0 ? WS_GROUP : 0);
    if (!box->Create(Piece(labels, i), style, CRect(0, 0, 0, 0), this, IDC_OPTINFO_CHECK0 + i)) {
      // This box is not in m_arrChecks yet, so nothing else would free it.
      box->DestroyWindow();
      delete box;
      return FALSE;
    }
    box->SetFont(font);
    box->BringWindowToTop();
    m_arrChecks.Add(box);
  }
  // One rank per box, 0 meaning unticked; ranks that are already there are kept.
  if (m_arrCheckOrder.GetSize() == 0)
    for (int i = 0; i < m_nCheckCount; ++i) m_arrCheckOrder.Add(0);
  OnControlsCreated();
  if (m_bShowLineOption) {
    m_pLineCombo = new CColorComboBox;
    if (!m_pLineCombo->Create(kComboStyle, CRect(0, 0, 120, 324), this, IDC_OPTINFO_LINE_COMBO)) return FALSE;
    m_pLineCombo->SetFont(font);
  }
  if (m_bShowDay) {
    m_pDay = new CXTRollOverButton;
    if (!m_pDay->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), this, IDC_OPTINFO_DAY)) return FALSE;
    m_pDay->SetBitmaps(kDayOff, 24, 24, kMask);
  }
  if (m_bShowMinute) {
    m_pMinuteButton = new CXTRollOverButton;
    if (!m_pMinuteButton->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), this, IDC_OPTINFO_MINUTE)) return FALSE;
    m_pMinuteButton->SetBitmaps(kMinuteOff, 24, 24, kMask);
    m_pMinuteCombo = new CColorComboBox;
    if (!m_pMinuteCombo->Create(kComboStyle, CRect(0, 0, 40, 324), this, IDC_OPTINFO_MINUTE_COMBO)) return FALSE;
    m_pMinuteCombo->SetFont(font);
  }
  // Fills a combo from a '|' separated resource and selects the first entry. A missing combo is
  // skipped, since the pane may be built without it.
  auto fill = [](CColorComboBox* combo, UINT id) {
    if (combo == nullptr) return;
    CString items;
    items.LoadString(id);
    for (int i = 0; i < PieceCount(items); ++i) combo->AddString(Piece(items, i));
    combo->SetCurSel(0);
  };
  fill(m_pMinuteCombo, kMinuteItems);
  fill(m_pLineCombo, kLineItems);
  if (m_pMinuteCombo != nullptr && !m_bMinuteAllowed) {
    m_pMinuteCombo->EnableWindow(FALSE);
    m_pMinuteButton->EnableWindow(FALSE);
  }
  // A pane may return no chart; the methods that draw test m_pChart for that.
  m_pChart = CreateChartControl();
  if (m_pChart != nullptr) m_pChart->Create(WS_CHILD | WS_VISIBLE, CRect(1, 26, cx - 1, cy - 1), this, IDC_OPTINFO_CHART);
  InitCanvas();
  // Comes after the fill of the combos, because the saved minute is looked up among their texts.
  LoadSettings();
  SetToggleBitmap();
  // Needed even after LoadSettings, which sets these bitmaps only when a valid period was saved.
  SetPeriodBitmaps();
  return TRUE;
}

void COptionInfoRightWnd::SetToggleBitmap() {
  if (m_pToggle != nullptr && m_pToggle->GetSafeHwnd() != nullptr)
    m_pToggle->SetBitmaps(m_nToggle == 0 ? kToggleShown : kToggleHidden, 20, 20, kMask);
}

// Kind 4 is the day chart; any other kind lights the minute button.
void COptionInfoRightWnd::SetPeriodBitmaps() {
  const bool daily = m_nPeriodKind == 4;
  if (m_pDay != nullptr && m_pDay->GetSafeHwnd() != nullptr) m_pDay->SetBitmaps(daily ? kDayOn : kDayOff, 24, 24, kMask);
  if (m_pMinuteButton != nullptr && m_pMinuteButton->GetSafeHwnd() != nullptr)
    m_pMinuteButton->SetBitmaps(daily ? kMinuteOff : kMinuteOn, 24, 24, kMask);
}

void COptionInfoRightWnd::LayoutControls(int left, int top, int right, int bottom) {
  if (m_pToggle != nullptr && m_pToggle->GetSafeHwnd() != nullptr) m_pToggle->MoveWindow(2, 3, 20, 20);
  // The toggle takes x 2 to 22, and the boxes follow it.
  int x = 22;
  for (int i = 0; i < m_arrChecks.GetSize(); ++i) {
    CColorCheckBox* box = GetCheckBox(i);
    CString text;
    box->GetWindowText(text);
    // Allows 16 pixels for every two characters, rounded up, plus 28: a text of length 9 or 10
    // gets 5 * 16 + 28 = 108.
    const int w = (text.GetLength() + 1) / 2 * 16 + 28;
    box->MoveWindow(x + 2, 1, w, 24);
    x += w + 2;
  }
  auto place = [](CWnd* w, int l, int t, int cx, int cy) {
    if (w != nullptr && w->GetSafeHwnd() != nullptr) w->MoveWindow(l, t, cx, cy);
  };
  // Places the controls from the right edge inwards. With all of them and right = 500, the minute
  // combo is at 458, its button at 432, the day button at 406 and the line combo at 284; the extra
  // controls get 284 as their right limit.
  if (m_bAlignRight) {
    int r = right;
    if (m_bShowMinute) {
      place(m_pMinuteCombo, r - 42, 1, 40, 324);
      place(m_pMinuteButton, r - 68, 1, 24, 24);
      r -= 68;
    }
    if (m_bShowDay) {
      r -= 26;
      place(m_pDay, r, 1, 24, 24);
    }
    if (m_bShowLineOption) {
      r -= 122;
      place(m_pLineCombo, r, 1, 120, 324);
    }
    LayoutExtraControls(left, top, right, bottom, r);
  } else {
    // Left alignment runs the other way, with the extra controls first. If they return 100, the
    // line combo goes to 102, the day button to 224, the minute button to 250 and its combo to
    // 276.
    x = LayoutExtraControls(left, top, right, bottom, x);
    if (m_bShowLineOption) {
      place(m_pLineCombo, x + 2, 1, 120, 324);
      x += 122;
    }
    if (m_bShowDay) {
      place(m_pDay, x + 2, 1, 24, 24);
      x += 26;
    }
    if (m_bShowMinute) {
      place(m_pMinuteButton, x + 2, 1, 24, 24);
      place(m_pMinuteCombo, x + 28, 1, 40, 324);
    }
  }
  // The control row keeps the top 28 pixels. A 600 by 400 pane leaves a chart of 597 by 371.
  place(m_pChart, left + 1, 28, right - left - 3, bottom - 29);
}

void COptionInfoRightWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can come before CreateControls has made anything, and an empty size needs no
  // layout.
  if ((cx > 0 || cy > 0) && m_pToggle != nullptr) LayoutControls(0, 0, cx, cy);
}

BOOL COptionInfoRightWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptionInfoRightWnd::OnDestroy() {
  // Has to come first: it reads the ticks and the series order, which the steps below destroy.
  // Once the state went into an archive the profile is left as it is.
  if (!m_bSerialized) SaveSettings();
  // StopPriceThread returns before the items and their points are deleted.
  StopPriceThread();
  ClearAll();
  m_reference.ClearPoints();
  // The chart goes after ClearAll, which still removes contents from its canvas.
  DestroyOwnedWindow(m_pChart);
  for (INT_PTR i = 0; i < m_arrChecks.GetSize(); ++i) {
    auto* box = static_cast<CColorCheckBox*>(m_arrChecks[i]);
    if (box->GetSafeHwnd() != nullptr) box->DestroyWindow();
    delete box;
  }
  // Keeps the destructor from deleting the boxes again.
  m_arrChecks.RemoveAll();
  CWnd::OnDestroy();
}

// ---- Default slots ----------------------------------------------------------------------------

miniplot::CChartControl* COptionInfoRightWnd::CreateChartControl() { return new miniplot::CChartControl; }

void COptionInfoRightWnd::InitCanvas() {
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr) return;
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  canvas->SetXAxisHeight(1);
  canvas->SetXAxisType(miniplot::XAXIS_TIME, 6, miniplot::YAXIS_RIGHT);
  // Only a starting value: ShowItem replaces it with the view count of each item it shows.
  canvas->SetViewCount(10);
  canvas->SetBkColor(RGB(0, 0, 0));
  canvas->SetFontColor(RGB(255, 255, 255));
  canvas->SetGridColor(RGB(94, 94, 94));
}

COLORREF COptionInfoRightWnd::GetSeriesColor(int index) {
  static const COLORREF kColours[] = {RGB(255, 70, 70),   RGB(0, 255, 0),   RGB(0, 192, 255),   RGB(255, 255, 0),
                                      RGB(255, 0, 255),   RGB(0, 255, 255), RGB(200, 200, 200), RGB(250, 0, 250)};
  // Colours are counted from 1; index 0 and anything above 8 share the fallback colour.
  return index >= 1 && index <= 8 ? kColours[index - 1] : RGB(35, 238, 231);
}

void COptionInfoRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) labels->Empty();
}
// A pane whose series are named like its boxes needs to supply the box labels only.
void COptionInfoRightWnd::GetSeriesLabels(CString* labels) { GetCheckLabels(labels); }
int COptionInfoRightWnd::UsesSubCanvasTitles() { return 0; }
int COptionInfoRightWnd::OnControlsCreated() { return 0; }
// Handing x back unchanged tells LayoutControls that no room was taken.
int COptionInfoRightWnd::LayoutExtraControls(int, int, int, int, int x) { return x; }
void COptionInfoRightWnd::RefreshExtraControls() {}
void COptionInfoRightWnd::RecalculateValues(int) {}
void COptionInfoRightWnd::ApplyLineOption() {}
ChartItem* COptionInfoRightWnd::AddSeriesItem(CODE_TABLE*, int) { return nullptr; }

// Default reading of a bar: a text number of 16 characters at offset 96, so the record must hold
// at least 112 bytes. Panes with another layout override this.
int COptionInfoRightWnd::ReadHistoryValue(ChartPoint* point, const char* record, const char*, int) {
  if (point == nullptr || record == nullptr) return 0;
  point->dValue = std::atof(Trimmed(record + 96, 16));
  return 1;
}

// The same for a tick, with the number at offset 91.
int COptionInfoRightWnd::ReadRealtimeValue(ChartPoint* point, const char* tick, int) {
  if (point == nullptr || tick == nullptr) return 0;
  point->dValue = std::atof(Trimmed(tick + 91, 16));
  return 1;
}

// Without an override the value read is also the value drawn.
void COptionInfoRightWnd::SetPointValue(ChartPoint* point, CODE_TABLE*, int) {
  if (point != nullptr) point->dPlot = point->dValue;
}

void COptionInfoRightWnd::SetFuturesPointValue(ChartPoint* point, CODE_TABLE*, int) {
  if (point != nullptr) point->dPlot = point->dValue;
}

// Applies the tick of the last box, the linked futures one, then asks for the bars of each chosen
// symbol again.
int COptionInfoRightWnd::RefreshLinkedFutures() {
  OnLinkedFuturesCheck(GetCheckBox(m_nCheckCount - 1));
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i) RequestChartBars(static_cast<CODE_TABLE*>(m_arrSymbols[i]), 0);
  return 1;
}

// A missing box counts as unticked and hides the series.
void COptionInfoRightWnd::OnLinkedFuturesCheck(CTPBaseButton* box) {
  ChartItem* linked = FindLinkedFuturesItem();
  if (linked == nullptr) return;
  if (box != nullptr && box->GetSafeHwnd() != nullptr && box->GetCheck() == BST_CHECKED)
    ShowItem(linked);
  else
    HideItem(linked);
}

int COptionInfoRightWnd::IsSymbolShown(CODE_TABLE* pCode) {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->pCode == pCode && item->bShown) return 1;
  }
  return 0;
}

// ---- Items of the chart -----------------------------------------------------------------------

void COptionInfoRightWnd::SplitItemsByKind() {
  m_arrDerived.RemoveAll();
  m_arrOwn.RemoveAll();
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    (item->bDerived ? m_arrDerived : m_arrOwn).Add(item);
  }
}

ChartItem* COptionInfoRightWnd::FindLinkedFuturesItem() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    // An item linked under an earlier m_pLinked does not match.
    if (item->bLinked && m_pLinked != nullptr && item->pCode == m_pLinked) return item;
  }
  return nullptr;
}

COLORREF COptionInfoRightWnd::GetSymbolColor(CODE_TABLE* pCode) {
  // Colours are assigned by the symbol list pane; without its window the answer is 0, black.
  if (m_pLeft == nullptr || m_pLeft->GetSafeHwnd() == nullptr) return 0;
  return static_cast<COLORREF>(m_pLeft->SendMessage(WM_OPTINFO_GET_SYMBOL_COLOR, reinterpret_cast<WPARAM>(pCode)));
}

// An own series belongs to one symbol, a derived one to an instrument kind. With a ratio of index
// 1 made for one option, asking for index 1 with another option also finds it.
int COptionInfoRightWnd::ItemExists(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr) return 0;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->nDataIndex != dataIndex) continue;
    if (item->pCode == pCode) return 1;
    if (item->bDerived && item->pCode != nullptr && item->pCode->cInstKind == pCode->cInstKind) return 1;
  }
  return 0;
}

int COptionInfoRightWnd::IsItemChecked(ChartItem* item) {
  if (item == nullptr || item->points.GetSize() == 0) return 0;
  // Without boxes every series with bars is on. With one box only the linked futures obeys it.
  if (m_nCheckCount == 0) return 1;
  if (m_nCheckCount == 1) return item->bLinked ? IsChecked(0) : 1;
  int box = item->nDataIndex;
  // Unless boxes and data indexes are the same numbers, index 0 is always on and index k follows
  // box k - 1.
  if (!m_bCheckIsDataIndex) {
    if (item->nDataIndex == 0) return 1;
    box = item->nDataIndex - 1;
  }
  return box >= 0 && box < m_nCheckCount ? IsChecked(box) : 0;
}

// The position in m_arrSeriesOrder is the pane number. An overlaid item joins the entry of its
// group and adds none: with a group 1 item at position 0 and one other entry, a second item of
// group 1 gets 0, while a separate item is appended as 2.
int COptionInfoRightWnd::GetSubCanvasIndex(ChartItem* item) {
  if (item->bOverlaid)
    for (INT_PTR i = 0; i < m_arrSeriesOrder.GetSize(); ++i) {
      auto* entry = static_cast<ChartItem*>(m_arrSeriesOrder[i]);
      if (entry->bOverlaid && entry->nGroup == item->nGroup) return static_cast<int>(i);
    }
  m_arrSeriesOrder.Add(item);
  return static_cast<int>(m_arrSeriesOrder.GetSize() - 1);
}

void COptionInfoRightWnd::LeaveSeriesOrder(ChartItem* item) {
  // An item with a pane to itself has its own entry, and removing that is enough.
  if (!item->bOverlaid) {
    for (INT_PTR i = 0; i < m_arrSeriesOrder.GetSize(); ++i)
      if (m_arrSeriesOrder[i] == item) {
        m_arrSeriesOrder.RemoveAt(i);
        return;
      }
    return;
  }
  for (INT_PTR i = 0; i < m_arrSeriesOrder.GetSize(); ++i) {
    auto* entry = static_cast<ChartItem*>(m_arrSeriesOrder[i]);
    if (!entry->bOverlaid || entry->nGroup != item->nGroup) continue;
    m_arrSeriesOrder.RemoveAt(i);
    // Another shown member of the group keeps the group's pane.
    const int panes = m_pChart != nullptr && m_pChart->GetCanvas() != nullptr ? m_pChart->GetCanvas()->GetSubCanvasCount() : 0;
    // Call this after the content has been removed. If the canvas then still has more panes than
    // there are entries, the group's pane survived, and another shown member takes over the entry
    // at the same position so that later pane numbers stay right.
    if (panes > m_arrSeriesOrder.GetSize())
      for (INT_PTR k = 0; k < m_arrItems.GetSize(); ++k) {
        auto* other = static_cast<ChartItem*>(m_arrItems[k]);
        if (other != item && other->bShown && other->bOverlaid && other->nGroup == item->nGroup) {
          m_arrSeriesOrder.InsertAt(i, other);
          break;
        }
      }
    return;
  }
}

void COptionInfoRightWnd::FillContent(miniplot::CContent* content, ChartItem* item) {
  if (content == nullptr || item == nullptr) return;
  const ChartPoint* newest = nullptr;
  // Points are stored newest first but handed over oldest first. Invalid ones are skipped, so
  // newest ends as the last valid one.
  for (INT_PTR i = item->points.GetSize() - 1; i >= 0; --i) {
    const auto* p = static_cast<const ChartPoint*>(item->points[i]);
    if (!p->nValid) continue;
    content->AddPoint(p->dKey, p->dPlot, "", 0, 0, 0);
    newest = p;
  }
  if (newest != nullptr) {
    content->EndPoint(static_cast<ULONG>(newest->dDate), 0);
    // A line also gets a marker of its newest value in its own colour.
    if (item->nContentKind == miniplot::CONTENT_LINE) content->SetYData(newest->dPlot, item->clr, DBL_MAX, 48);
  } else {
    // A series without valid points is closed with the trading date instead.
    content->EndPoint(static_cast<ULONG>(m_nTradingDate), 0);
  }
  // The content now holds everything, so nothing is left pending.
  item->nPending = 0;
}

// Reserves a pane, adds the content under the item's key, styles it and copies the points in.
// Later changes to dPlot are not seen by this copy; hiding and showing the item again refills it.
void COptionInfoRightWnd::ShowItem(ChartItem* item) {
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr || item == nullptr || item->bShown) return;
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  const int pane = GetSubCanvasIndex(item);
  const CString key = item->Key();
  miniplot::CContent* content = canvas->AddContent(item->nContentKind, key, item->strName, pane, item->nMerge, 0);
  if (content == nullptr) {
    // Takes back the pane reserved above; otherwise the order would count a series that is not
    // drawn.
    LeaveSeriesOrder(item);
    return;
  }
  canvas->SetViewCount(item->nViewCount);
  canvas->SetYAxisWidth(item->nYAxisWidth);
  canvas->SetSubCanvasTitle(pane, " ");
  content->SetUseYUnit(item->bUseYUnit);
  content->SetWidth(2);
  if (item->nContentKind == miniplot::CONTENT_HISTOGRAM) {
    content->SetColor(RGB(255, 0, 0), RGB(0, 0, 255), 0, 0);
  } else {
    content->SetColor(item->clr, 0, 0, 0);
    // Series sharing a pane are told apart by coloured titles, if the pane class asks for them.
    if (UsesSubCanvasTitles() == 1 && item->bOverlaid) canvas->AddSubCanvasTitle(pane, key, item->clr);
  }
  content->SetPeriod(m_nPeriodKind, m_nMinute);
  content->SetValueInfo(item->nDecimals, 1, 0);
  FillContent(content, item);
  // Set only after success, since HideItem and ClearAll remove contents by this flag.
  item->bShown = 1;
}

// Does nothing for a null or hidden item, so callers need not test. The content goes before the
// order entry because LeaveSeriesOrder compares the remaining panes with the entries.
void COptionInfoRightWnd::HideItem(ChartItem* item) {
  if (item == nullptr || !item->bShown) return;
  if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveContent(item->Key());
  LeaveSeriesOrder(item);
  item->bShown = 0;
}

// Hides first, while key and group can still be read. It shortens m_arrItems, so loops that call
// it run backwards.
void COptionInfoRightWnd::DeleteItem(ChartItem* item) {
  HideItem(item);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    if (m_arrItems[i] == item) {
      m_arrItems.RemoveAt(i);
      break;
    }
  delete item;
}

// Shows the series that are ticked but not yet visible: first those without a ranked box, then the
// ranked ones in the order of ticking, and the linked futures last.
void COptionInfoRightWnd::ShowCheckedItems() {
  ChartItem* linked = FindLinkedFuturesItem();
  // While no linked or reference futures has been named, the first series that is not an option
  // takes the last place.
  if (linked == nullptr && m_pLinked == nullptr && m_pReference == nullptr)
    for (INT_PTR i = 0; i < m_arrItems.GetSize() && linked == nullptr; ++i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (!IsOption(item->pCode)) linked = item;
    }
  // Taken off even if visible, so that showing it again at the end gives it the last pane.
  HideItem(linked);
  std::vector<ChartItem*> rest, ordered;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item != linked) rest.push_back(item);
  }
  // Ranks {2, 0, 1} move the series of box 2 first and those of box 0 after them; box 1 is
  // unticked and its series stay in rest.
  for (int n = 1; n <= m_nCheckCount; ++n)
    for (int i = 0; i < m_arrCheckOrder.GetSize(); ++i) {
      if (static_cast<int>(m_arrCheckOrder[i]) != n) continue;
      const int dataIndex = CheckIndexToDataIdx(i);
      for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->nDataIndex == dataIndex) {
          ordered.push_back(*it);
          it = rest.erase(it);
        } else {
          ++it;
        }
    }
  auto show = [&](ChartItem* item) {
    if (item != nullptr && item->bEnabled && !item->bShown && IsItemChecked(item) == 1) ShowItem(item);
  };
  for (ChartItem* item : rest) show(item);
  for (ChartItem* item : ordered) show(item);
  show(linked);
}

// ---- Check order ------------------------------------------------------------------------------

void COptionInfoRightWnd::OnCheckOrderChanged(int i) {
  if (i < 0 || i >= m_arrCheckOrder.GetSize()) return;
  if (IsChecked(i)) {
    // A box that already has a rank keeps it.
    if (m_arrCheckOrder[i] != 0) return;
    UINT numbered = 0;
    for (INT_PTR k = 0; k < m_arrCheckOrder.GetSize(); ++k) numbered += m_arrCheckOrder[k] != 0 ? 1 : 0;
    // Ranks run from 1 without gaps, so the next one is the count plus one.
    m_arrCheckOrder[i] = numbered + 1;
  } else {
    const UINT own = m_arrCheckOrder[i];
    if (own == 0) return;
    // Closes the gap: unticking the first box turns {1, 3, 2} into {0, 2, 1}.
    for (INT_PTR k = 0; k < m_arrCheckOrder.GetSize(); ++k)
      if (m_arrCheckOrder[k] > own) --m_arrCheckOrder[k];
    m_arrCheckOrder[i] = 0;
  }
}

// Rebuilds the ranks from the ticks, so the boxes must be set beforehand. A saved series order
// decides the sequence if there is one, otherwise the boxes are numbered from left to right.
void COptionInfoRightWnd::NumberCheckOrder() {
  m_arrCheckOrder.SetSize(m_nCheckCount);
  for (int i = 0; i < m_nCheckCount; ++i) m_arrCheckOrder[i] = 0;
  UINT n = 0;
  if (m_arrSavedOrder.GetSize() > 0) {
    // Several symbols can save the same index. With 2, 1, 2 the box of index 2 gets rank 1, the
    // box of index 1 gets rank 2, and the repeat is ignored because its box already has a rank.
    for (INT_PTR s = 0; s < m_arrSavedOrder.GetSize(); ++s)
      for (int i = 0; i < m_nCheckCount; ++i)
        if (static_cast<UINT>(CheckIndexToDataIdx(i)) == m_arrSavedOrder[s] && IsChecked(i) && m_arrCheckOrder[i] == 0)
          m_arrCheckOrder[i] = ++n;
    return;
  }
  for (int i = 0; i < m_nCheckCount; ++i)
    if (IsChecked(i)) m_arrCheckOrder[i] = ++n;
}

// ---- Symbols ----------------------------------------------------------------------------------

LRESULT COptionInfoRightWnd::OnAddSymbol(WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  if (p == nullptr) return 0;
  // A symbol is held once; adding it again changes nothing.
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i)
    if (m_arrSymbols[i] == p) return 0;
  m_arrSymbols.Add(p);
  // Until a linked futures is named the symbol's own futures give the trading sessions, so
  // that a night tick makes a night bar from the first symbol on.
  if (m_pLinked == nullptr) {
    CODE_TABLE* futures =
        IsOption(p) ? CCodeTableMan::GetCodeRecord(Trimmed(p->szUnderlyingCode, sizeof p->szUnderlyingCode), 1) : p;
    // If the underlying is not in the code table, the symbol itself is used.
    LoadNightMarketProducts(futures != nullptr ? futures : p, &m_sessions);
  }
  // ReloadAll passes 1 in lParam so that a reload does not tick a box the user cleared. The last
  // box is not counted, as it belongs to the linked futures.
  if (lParam == 0 && m_nCheckCount > 1 && (m_bCheckIsDataIndex || m_bKeepOneTicked)) {
    bool any = false;
    for (int i = 0; i < m_nCheckCount - 1; ++i) any = any || IsChecked(i);
    if (!any) {
      SetChecked(0, 1);
      // Must follow SetChecked, because it reads the tick to decide whether to give or take a
      // rank.
      OnCheckOrderChanged(0);
    }
  }
  bool historyNow = false;
  if (IsOption(p)) {
    const CString under = Trimmed(p->szUnderlyingCode, sizeof p->szUnderlyingCode);
    // The history of an underlying is requested once, for the first of its options; the record in
    // m_arrHv marks it as requested until ClearAll.
    if (FirstHv(under) == nullptr)
      if (CODE_TABLE* u = CCodeTableMan::GetCodeRecord(under, 1)) {
        RequestUnderlyingHistory(u);
        auto* record = new UnderlyingHvRecord;
        record->pUnderlying = u;
        record->nDate = m_nTradingDate;
        m_arrHv.Add(record);
        m_bUnderlyingRequested = 1;
        historyNow = true;
      }
    // Index 0 has no box unless boxes and data indexes coincide, so it is added separately. The
    // last box is left out of the loop.
    if (!m_bCheckIsDataIndex) AddSeriesItem(p, 0);
    for (int i = 0; i + 1 < m_nCheckCount; ++i) AddSeriesItem(p, CheckIndexToDataIdx(i));
  } else {
    AddFuturesItem(p, 0);
  }
  // The symbol and its series stay added even when 0 is returned; only the bar request is left out
  // here, because another one is outstanding, the underlying history was just requested, or the
  // kind is '4'.
  if (m_nOutstanding > 0 || (m_nCheckCount >= 2 && historyNow) || p->cInstKind == '4') return 0;
  RequestChartBars(p, 0);
  return 1;
}

// With ownOnly the derived series stay, even one carrying this symbol's code, because other
// symbols of the same kind share them.
void COptionInfoRightWnd::RemoveItemsOf(CODE_TABLE* pCode, int ownOnly) {
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->pCode == pCode && (!ownOnly || !item->bDerived)) DeleteItem(item);
  }
  DeleteOrphanedDerived();
}

void COptionInfoRightWnd::DeleteOrphanedDerived() {
  bool ownIndexZero = false;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    ownIndexZero = ownIndexZero || (!item->bDerived && item->nDataIndex == 0);
  }
  // Derived series are computed from own ones. Once no own series of index 0 is left they go too,
  // except the linked futures.
  if (!ownIndexZero)
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (item->bDerived && !item->bLinked) DeleteItem(item);
    }
}

LRESULT COptionInfoRightWnd::OnRemoveSymbol(WPARAM wParam, LPARAM) {
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize() && at < 0; ++i)
    if (m_arrSymbols[i] == p) at = i;
  if (at < 0) return 1;
  m_arrSymbols.RemoveAt(at);
  if (IsOption(p)) {
    RegisterRealtime(p, 0);
    // With two or more boxes the shared derived series are spared.
    RemoveItemsOf(p, m_nCheckCount >= 2);
  } else {
    int count = 0;
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (item->pCode != p) continue;
      // Counts the linked item too, although it is kept: a futures that is both chosen and linked
      // reaches 2 and skips the call below.
      ++count;
      if (!item->bLinked && !item->bDerived) DeleteItem(item);
    }
    if (count == 1) RegisterRealtime(p, 0);
  }
  SplitItemsByKind();
  // Contents are copies of the points, so the derived series are hidden, recalculated without the
  // removed symbol, and shown again with the new values.
  for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) HideItem(static_cast<ChartItem*>(m_arrDerived[i]));
  RecalculateValues(0);
  ShowCheckedItems();
  return 1;
}

LRESULT COptionInfoRightWnd::OnSetLinkedFutures(WPARAM wParam, LPARAM lParam) {
  const CString text = wParam != 0 ? CString(reinterpret_cast<LPCSTR>(wParam)) : CString();
  const CString exchange = lParam != 0 ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString();
  // The text has the form "underlying|futures"; both codes are looked up at the same exchange.
  const CString underlying = Piece(text, 0), futures = Piece(text, 1);
  CODE_TABLE* linked = CCodeTableMan::GetCodeRecord(futures, exchange);
  CODE_TABLE* reference = CCodeTableMan::GetCodeRecord(underlying, exchange);
  // An unknown futures code leaves the present link untouched. The reference may still be null.
  if (linked != nullptr) {
    // With the linked box ticked, this code's own series would repeat the linked one and is
    // removed.
    if (IsChecked(m_nCheckCount - 1)) RemoveItemsOf(linked, 1);
    m_pLinked = linked;
    m_pReference = reference;
    LoadNightMarketProducts(m_pLinked, &m_sessions);
  }
  return 1;
}

// Takes one of three ways: the reference futures is loaded into m_reference and gets no item, a
// linked futures that has an item is emptied and refilled, and anything else gets a new item.
int COptionInfoRightWnd::AddFuturesItem(CODE_TABLE* pCode, int linked) {
  if (pCode == nullptr) return 0;
  // A linked futures that is already visible, in whichever role, is not loaded again.
  if (linked == 1 && IsSymbolShown(pCode) == 1) return 0;
  const int decimals = pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9' ? pCode->cTickDecimals - '0' : 2;
  if (pCode == m_pReference && !m_bAddingLinked) {
    m_reference.pCode = pCode;
    m_reference.nDecimals = decimals;
    // m_reference is reused, so a longer earlier code has to be blanked before the copy.
    std::memset(m_reference.szCode, ' ', sizeof m_reference.szCode);
    std::memcpy(m_reference.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof pCode->szCode));
    RegisterRealtime(pCode, 0);
    m_reference.ClearPoints();
    RequestChartBars(pCode, 1);
    return 1;
  }
  // The linked futures keeps one item: a later load refills it.
  if (linked == 1)
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (item->bLinked && item->pCode == pCode) {
        // Hidden before its points go, and shown again only through ShowItem, which copies the new
        // ones.
        HideItem(item);
        item->ClearPoints();
        RequestChartBars(pCode, 0);
        m_bNextBarsLinked = 1;
        return 1;
      }
    }
  auto* item = new ChartItem;
  // A futures series takes the data index of the last box and so follows that box.
  item->nDataIndex = item->nGroup = item->nLabelIndex = CheckIndexToDataIdx(m_nCheckCount - 1);
  std::memcpy(item->szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof pCode->szCode));
  item->pCode = pCode;
  item->nDecimals = decimals;
  // A linked futures counts as derived as well, which keeps it when RemoveItemsOf deletes own
  // series only.
  item->bLinked = item->bDerived = linked;
  item->clr = GetSeriesColor(item->nDataIndex);
  item->nMerge = 0;
  if (linked == 1) {
    CString labels;
    GetSeriesLabels(&labels);
    item->strName = Piece(labels, item->nDataIndex);
  } else {
    item->strName = Trimmed(pCode->szName, sizeof pCode->szName);
  }
  m_arrItems.Add(item);
  RegisterRealtime(pCode, 0);
  SplitItemsByKind();
  for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) static_cast<ChartItem*>(m_arrDerived[i])->ClearPoints();
  RequestChartBars(pCode, 0);
  m_bNextBarsLinked = linked;
  return 1;
}

// Drops the items, their contents and the history records but keeps m_arrSymbols, from which
// ReloadAll starts again. The destructor calls it too, so the chart may be missing.
void COptionInfoRightWnd::ClearAll() {
  RegisterRealtime(nullptr, 0);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->bShown && m_pChart != nullptr && m_pChart->GetCanvas() != nullptr)
      m_pChart->GetCanvas()->RemoveContent(item->Key());
    delete item;
  }
  m_arrItems.RemoveAll();
  // These lists held pointers to the items just deleted.
  m_arrDerived.RemoveAll();
  m_arrOwn.RemoveAll();
  m_arrSeriesOrder.RemoveAll();
  for (INT_PTR i = 0; i < m_arrHv.GetSize(); ++i) delete static_cast<UnderlyingHvRecord*>(m_arrHv[i]);
  m_arrHv.RemoveAll();
}

LRESULT COptionInfoRightWnd::OnClearAll(WPARAM, LPARAM) {
  ClearAll();
  return 1;
}

// Rebuilds every series after a change of period or base. The symbol list is copied and emptied
// first, because OnAddSymbol refuses a symbol it already holds.
void COptionInfoRightWnd::ReloadAll() {
  ClearAll();
  CPtrArray symbols;
  symbols.Copy(m_arrSymbols);
  m_arrSymbols.RemoveAll();
  if (symbols.GetSize() == 0) {
    if (m_pLinked != nullptr) AddFuturesItem(m_pLinked, 1);
    return;
  }
  // The first symbol takes the full route, with sessions, underlying history and bar request. For
  // later options the loop below only creates the items.
  OnAddSymbol(reinterpret_cast<WPARAM>(symbols[0]), 1);
  for (INT_PTR i = 1; i < symbols.GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(symbols[i]);
    m_arrSymbols.Add(p);
    if (IsOption(p)) {
      if (!m_bCheckIsDataIndex) AddSeriesItem(p, 0);
      for (int k = 0; k + 1 < m_nCheckCount; ++k) AddSeriesItem(p, CheckIndexToDataIdx(k));
    } else {
      AddFuturesItem(p, 0);
    }
  }
}

// ---- Controls ---------------------------------------------------------------------------------

void COptionInfoRightWnd::OnCheckBox(UINT nID) {
  const int i = static_cast<int>(nID) - IDC_OPTINFO_CHECK0;
  // The message map covers nine ids, more than a pane may have boxes.
  if (i < 0 || i >= m_nCheckCount) return;
  // The rank must be right before ShowCheckedItems sorts by it.
  OnCheckOrderChanged(i);
  if (i == m_nCheckCount - 1) OnLinkedFuturesCheck(GetCheckBox(i));
  if (IsChecked(i)) {
    // Values are computed before showing, because ShowItem copies them into the content.
    RecalculateValues(0);
    ShowCheckedItems();
  } else {
    // The rule is by data index, so unticking hides that series for all symbols at once.
    const int dataIndex = CheckIndexToDataIdx(i);
    for (INT_PTR k = 0; k < m_arrItems.GetSize(); ++k) {
      auto* item = static_cast<ChartItem*>(m_arrItems[k]);
      if (item->nDataIndex == dataIndex) HideItem(item);
    }
  }
}

void COptionInfoRightWnd::OnDayButton() {
  // A second click on the active period does not reload.
  if (m_nPeriodKind == 4) return;
  m_nPeriodKind = 4;
  SetPeriodBitmaps();
  ReloadAll();
}

void COptionInfoRightWnd::OnMinuteButton() {
  if (m_nPeriodKind == 3) return;
  m_nPeriodKind = 3;
  SetPeriodBitmaps();
  ReloadAll();
}

void COptionInfoRightWnd::OnMinuteChanged() {
  if (m_pMinuteCombo == nullptr) return;
  // Choosing a minute also switches from the day chart to the minute chart.
  if (m_nPeriodKind != 3) {
    m_nPeriodKind = 3;
    SetPeriodBitmaps();
  }
  CString text;
  if (m_pMinuteCombo->GetCurSel() >= 0) m_pMinuteCombo->GetLBText(m_pMinuteCombo->GetCurSel(), text);
  const int minute = std::atoi(text);
  // An empty selection reads as 0 and keeps the present minute.
  if (minute > 0) m_nMinute = minute;
  ReloadAll();
}

void COptionInfoRightWnd::OnLineOptionChanged() {
  if (m_pLineCombo == nullptr) return;
  const int sel = m_pLineCombo->GetCurSel();
  if (sel < 0 || sel == m_nLineOption) return;
  // HideItem goes by the overlay flag and group the item had when it was shown, so everything is
  // hidden before ApplyLineOption can change them.
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) HideItem(static_cast<ChartItem*>(m_arrItems[i]));
  m_nLineOption = sel;
  ApplyLineOption();
  ShowCheckedItems();
}

void COptionInfoRightWnd::OnToggleList() {
  m_nToggle = m_nToggle ? 0 : 1;
  SetToggleBitmap();
  // The parent is told the new state, 0 or 1, and has to act on it.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_OPTINFO_TOGGLE_LIST, static_cast<WPARAM>(m_nToggle));
}

// ---- Settings and archive ---------------------------------------------------------------------

void COptionInfoRightWnd::SaveSettings() {
  if (m_pScreen == nullptr) return;
  CProfile profile(".\\SysFiles\\User\\launcher.ini", Section());
  profile.WriteProfileInt("Version", kSettingsVersion);
  for (int i = 0; i < m_nCheckCount; ++i) {
    CString key;
    key.Format("Check%02d", i);
    profile.WriteProfileInt(key, IsChecked(i));
  }
  profile.WriteProfileInt("SelectPeriod", m_nPeriodKind);
  profile.WriteProfileInt("SelectMinute", m_nMinute);
  profile.WriteProfileInt("SelectLineOpt", m_nLineOption);
  // Despite its key this is the number of entries in the series order, not of boxes. LoadSettings
  // turns the indexes back into the ranks of the boxes.
  profile.WriteProfileInt("CheckCount", static_cast<int>(m_arrSeriesOrder.GetSize()));
  for (INT_PTR n = 0; n < m_arrSeriesOrder.GetSize(); ++n) {
    CString key;
    key.Format("DataIdx_%02d", static_cast<int>(n));
    profile.WriteProfileInt(key, static_cast<ChartItem*>(m_arrSeriesOrder[n])->nDataIndex);
  }
}

void COptionInfoRightWnd::LoadSettings() {
  if (m_pScreen == nullptr) return;
  CProfile profile(".\\SysFiles\\User\\launcher.ini", Section());
  // A missing version counts as the current one; version 1 or lower skips the ticks, period,
  // minute and line option.
  if (profile.GetProfileIntA("Version", kSettingsVersion) > 1) {
    for (int i = 0; i < m_nCheckCount; ++i) {
      CString key;
      key.Format("Check%02d", i);
      SetChecked(i, profile.GetProfileIntA(key, 0));
    }
    const int period = profile.GetProfileIntA("SelectPeriod", 0);
    // The default 0 is neither kind, so a missing entry keeps the present period.
    if (period == 3 || period == 4) {
      m_nPeriodKind = period;
      SetPeriodBitmaps();
    }
    auto select = [](CColorComboBox* combo, int value, bool byText) {
      if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
      if (!byText) {
        combo->SetCurSel(value);
        return;
      }
      // The minute is found by its text, not its position: 15 selects the sixth entry of 1, 2, 3,
      // 5, 10, 15.
      for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        if (std::atoi(text) == value) combo->SetCurSel(i);
      }
    };
    const int minute = profile.GetProfileIntA("SelectMinute", 1);
    if (minute != m_nMinute && minute > 0) {
      m_nMinute = minute;
      select(m_pMinuteCombo, minute, true);
    }
    const int line = profile.GetProfileIntA("SelectLineOpt", 0);
    if (line != m_nLineOption && (line == 0 || line == 1)) {
      m_nLineOption = line;
      select(m_pLineCombo, line, false);
    }
  }
  const int count = profile.GetProfileIntA("CheckCount", static_cast<int>(m_arrSavedOrder.GetSize()));
  // A count outside 1 to 64 leaves the saved order as it was.
  if (count > 0 && count <= 64) {
    CUIntArray saved;
    for (int n = 0; n < count; ++n) {
      CString key;
      key.Format("DataIdx_%02d", n);
      // An entry missing from the file falls back to the order already held, or to -1, which is
      // dropped.
      const int fallback = n < m_arrSavedOrder.GetSize() ? static_cast<int>(m_arrSavedOrder[n]) : -1;
      const int v = profile.GetProfileIntA(key, fallback);
      if (v >= 0) saved.Add(static_cast<UINT>(v));
    }
    m_arrSavedOrder.Copy(saved);
  }
  // Comes last because it needs both the ticks and the saved order.
  NumberCheckOrder();
}

void COptionInfoRightWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Marks an archive without extra fields, where the rate pane writes 1 followed by its base.
    WriteInt(ar, 0);
  } else {
    ReadInt(ar);
  }
  SerializeBody(ar);
}

void COptionInfoRightWnd::SerializeBody(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteInt(ar, kSettingsVersion);
    WriteInt(ar, m_nPeriodKind);
    WriteInt(ar, m_nMinute);
    WriteInt(ar, m_nToggle);
    WriteInt(ar, m_nLineOption);
    WriteInt(ar, m_nCheckCount);
    for (int i = 0; i < m_nCheckCount; ++i) WriteInt(ar, IsChecked(i));
    WriteInt(ar, static_cast<int32_t>(m_arrSeriesOrder.GetSize()));
    for (INT_PTR n = 0; n < m_arrSeriesOrder.GetSize(); ++n)
      WriteInt(ar, static_cast<ChartItem*>(m_arrSeriesOrder[n])->nDataIndex);
    // Tells OnDestroy not to write the profile as well.
    m_bSerialized = 1;
    return;
  }
  const int32_t version = ReadInt(ar);
  if (version < 1) return;
  const int32_t period = ReadInt(ar);
  // Values out of range are read, to keep the position in the archive, but not applied.
  if (period == 3 || period == 4) m_nPeriodKind = period;
  const int32_t minute = ReadInt(ar);
  if (minute > 0) m_nMinute = minute;
  ReadInt(ar);  // the list toggle state is not applied
  // A version 1 archive has no line option; reading one would take the box count in its place.
  if (version >= 2) {
    const int32_t line = ReadInt(ar);
    if (line == 0 || line == 1) m_nLineOption = line;
  }
  const int32_t checks = ReadInt(ar);
  if (checks < 0) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  // The archive may hold more boxes than this pane. All are read so that the next field lines up,
  // and the surplus is dropped.
  for (int32_t i = 0; i < checks; ++i) {
    const int32_t on = ReadInt(ar);
    if (i < m_nCheckCount) SetChecked(i, on);
  }
  // Older archives carry no order; NumberCheckOrder then uses whatever saved order the pane
  // already holds.
  if (version >= 3) {
    const int32_t count = ReadInt(ar);
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    m_arrSavedOrder.RemoveAll();
    for (int32_t n = 0; n < count; ++n) m_arrSavedOrder.Add(static_cast<UINT>(ReadInt(ar)));
  }
  NumberCheckOrder();
  SetPeriodBitmaps();
}

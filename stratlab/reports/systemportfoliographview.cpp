/*
 * Shows one graph of the portfolio under a row of drop-down lists, with a grid of check boxes
 * below it for the accumulated-profit kind. A new kind, a new period or a recalculation deletes
 * the graph and builds another from the portfolio window's period rows; a new strategy choice or a
 * tick just redraws the present one. The entry index ties the parts together: colour i, tick i,
 * check box i and item i + 1 of the strategy list belong to entry i of the window. LayoutControls
 * derives every rectangle from the client size and the graph kind, and OnDraw paints from those
 * rectangles.
 */
#include "stratlab/reports/systemportfoliographview.h"

#include <algorithm>

#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/seededcolors.h"
#include "stratlab/graphs/systemportfoliographs.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/series/reportvalue.h"
#include "toolkitex/xtglobals.h"

namespace {
constexpr UINT kKindsString = 62454;    // "累积盈亏|净盈亏|Run-Down"
constexpr UINT kPeriodsString = 62455;  // "每日|每周|每月"
constexpr int kKinds = 3;
// CSystemPortfolioPeriods also sums rows by year, a kind this page does not offer.
constexpr int kPeriods = 3;
}  // namespace

// A COLORREF keeps blue in its high byte, so 0x800000 is dark blue, not dark red. Entries from
// index 11 on get generated colours instead.
const COLORREF CSystemPortfolioGraphView::kPalette[kPaletteSize] = {
    0x800000, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xCE0000, 0x008080, 0x00C800, 0x008000, 0x808000, 0x000080, 0x800080};

IMPLEMENT_DYNCREATE(CSystemPortfolioGraphView, CSystemPortfolioPageView)

BEGIN_MESSAGE_MAP(CSystemPortfolioGraphView, CSystemPortfolioPageView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kKindId, &CSystemPortfolioGraphView::OnKindChange)
  ON_CBN_SELCHANGE(kPeriodId, &CSystemPortfolioGraphView::OnPeriodChange)
  ON_CBN_SELCHANGE(kStrategyId, &CSystemPortfolioGraphView::OnStrategyChange)
  ON_REGISTERED_MESSAGE(widgetlegacy::WM_COLOR_CHECKBOX_CLICKED, &CSystemPortfolioGraphView::OnCheckBoxClicked)
  ON_REGISTERED_MESSAGE(widgetlegacy::WM_COLOR_CHECKBOX_DBLCLICKED, &CSystemPortfolioGraphView::OnCheckBoxDblClicked)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSystemPortfolioGraphView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSystemPortfolioGraphView::CSystemPortfolioGraphView() {
  m_strKinds = legacykit::LoadResString(kKindsString);
  m_strPeriods = legacykit::LoadResString(kPeriodsString);
  m_rectClient.SetRectEmpty();
  m_rectGraph.SetRectEmpty();
  m_rectFrame.SetRectEmpty();
}

// The view owns the graph object; besides here it is deleted only in RebuildGraph.
CSystemPortfolioGraphView::~CSystemPortfolioGraphView() {
  delete m_pGraph;
  m_pGraph = nullptr;
}

// ---- Creation ------------------------------------------------------------------------------

int CSystemPortfolioGraphView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPortfolioPageView::OnCreate(lpCreateStruct) == -1) return -1;
  m_brushFace.CreateSolidBrush(XT_AUX_DATA::GetData().clr3DFace);
  // The lists start with no size; OnSize gives them their places.
  const CRect none(0, 0, 0, 0);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  m_cmbKind.Create(style, none, this, kKindId);
  m_cmbPeriod.Create(style, none, this, kPeriodId);
  m_cmbStrategy.Create(style, none, this, kStrategyId);
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont())
    for (CXTFlatComboBox* list : {&m_cmbKind, &m_cmbPeriod, &m_cmbStrategy}) list->SetFont(font);
  m_toolTips.Create(this);
  m_toolTips.Activate(TRUE);
  EnableToolTips(TRUE);
  return 0;
}

// OnDraw tests the brush handle, so it paints nothing once the brush is gone.
void CSystemPortfolioGraphView::OnDestroy() {
  if (m_brushFace.GetSafeHandle()) m_brushFace.DeleteObject();
  CSystemPortfolioPageView::OnDestroy();
}

// The order matters: the period texts contain the name of the current kind, and the graph reads
// the kind, period and strategy set before it. The strategy list stays hidden because the page
// opens with kind 0, which has no single strategy.
void CSystemPortfolioGraphView::OnInitialUpdate() {
  CSystemPortfolioPageView::OnInitialUpdate();
  m_cmbKind.ResetContent();
  for (int i = 0; i < kKinds; ++i) m_cmbKind.AddString(legacykit::ConvertStringTable(m_strKinds, i));
  m_cmbKind.SetCurSel(m_nGraphKind);
  FillPeriodList();
  RebuildStrategyControls();
  m_cmbStrategy.ShowWindow(SW_HIDE);
  RebuildGraph();
}

// Each item joins a period and the current kind, such as "每周 净盈亏", so the list is refilled
// whenever the kind changes. Refilling also puts the period back to the first one, daily.
void CSystemPortfolioGraphView::FillPeriodList() {
  m_cmbPeriod.ResetContent();
  const CString kind = legacykit::ConvertStringTable(m_strKinds, m_nGraphKind);
  for (int i = 0; i < kPeriods; ++i) {
    CString text;
    text.Format("%s %s", static_cast<LPCSTR>(legacykit::ConvertStringTable(m_strPeriods, i)),
                static_cast<LPCSTR>(kind));
    m_cmbPeriod.AddString(text);
  }
  m_cmbPeriod.SetCurSel(0);
  m_nPeriodKind = 0;
}

void CSystemPortfolioGraphView::RefreshView() {
  CSystemPortfolioPageView::RefreshView();
  // The entries may have changed, so an old index could point at another strategy. It must be
  // reset before the controls are rebuilt, as they select this item.
  m_nStrategyChoice = 0;
  RebuildStrategyControls();
  RebuildGraph();
  Invalidate();
}

// ---- Strategies ----------------------------------------------------------------------------

void CSystemPortfolioGraphView::RebuildStrategyControls() {
  CSystemPortfolioReportWnd* window = GetPortfolioWnd();
  const int count = window ? window->GetEntryCount() : 0;
  if (m_cmbStrategy.GetSafeHwnd()) {
    m_cmbStrategy.ResetContent();
    // Text is measured with the font the lists use, or the widths would not fit; the old font goes
    // back before the device context is released.
    CClientDC dc(this);
    CFont* oldFont = nullptr;
    if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont()) oldFont = dc.SelectObject(font);
    int widest = dc.GetTextExtent("None").cx;
    // This item takes index 0 and shifts entry i to i + 1. The graph is therefore given the choice
    // minus 1, and -1 means no strategy.
    m_cmbStrategy.AddString("None");
    for (int i = 0; i < count; ++i) {
      const SavedReport* entry = window->GetEntry(i);
      CString text;
      text.Format("[%s] %s", entry ? static_cast<LPCSTR>(entry->BasicData.ItemName) : "",
                  entry ? static_cast<LPCSTR>(entry->BasicData.SystemName) : "");
      m_cmbStrategy.AddString(text);
      widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    if (oldFont) dc.SelectObject(oldFont);
    // The dropped list is only ever widened, so it does not shrink after a set of shorter names.
    if (widest > m_cmbStrategy.GetDroppedWidth()) m_cmbStrategy.SetDroppedWidth(widest);
    m_cmbStrategy.SetCurSel(m_nStrategyChoice);
  }

  // A tool is identified by its window handle, so it has to leave the tooltip control before the
  // box is destroyed.
  for (auto& box : m_checkBoxes) {
    if (m_toolTips.GetSafeHwnd() && box->GetSafeHwnd()) m_toolTips.DelTool(box.get());
    if (box->GetSafeHwnd()) box->DestroyWindow();
  }
  m_checkBoxes.clear();
  m_ticked.clear();
  m_colors.RemoveAll();
  m_nCheckBoxWidth = 0;
  // A missing window gives a count of 0, so the code below can use the window without testing it.
  if (count <= 0) return;

  // srand(480), then three rand() % 255 per colour: blue, green, red.
  SeededColors generator(SeededColors::kGraphSeed);
  // The generator is seeded afresh at each rebuild, so the twelfth entry and those after it keep
  // the same colours from one rebuild to the next.
  for (int i = 0; i < count; ++i) m_colors.Add(i < kPaletteSize ? kPalette[i] : generator.Next(255));

  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  CClientDC dc(this);
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  for (int i = 0; i < count; ++i) {
    const SavedReport* entry = window->GetEntry(i);
    const CString caption = entry ? entry->BasicData.ItemName : CString();
    auto box = std::make_unique<widgetlegacy::CColorCheckBox>();
    // The control ID carries the entry index: entry 3 gets 10013, and the click handlers subtract
    // 10010 to find it again. The size comes later from LayoutControls.
    box->Create(caption, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 0, 0), this, kCheckBoxId + i);
    // The caption names just the instrument, so the tooltip adds the system's name, which tells
    // apart two strategies on the same instrument.
    if (m_toolTips.GetSafeHwnd() && entry) m_toolTips.AddTool(box.get(), entry->BasicData.SystemName);
    if (font) box->SetFont(static_cast<HFONT>(font->GetSafeHandle()));
    box->SetTextColor(m_colors[i]);
    box->SetCheck(1);
    // Starts equal to the box's own check mark; from then on OnCheckBoxClicked keeps the two in
    // step.
    m_ticked.push_back(1);
    m_nCheckBoxWidth = std::max(m_nCheckBoxWidth, static_cast<int>(dc.GetTextExtent(caption).cx));
    m_checkBoxes.push_back(std::move(box));
  }
  if (oldFont) dc.SelectObject(oldFont);
  // Every grid cell is as wide as the widest caption plus 20 pixels: a widest caption of 60 gives
  // cells of 80.
  m_nCheckBoxWidth += 20;
}

// An index outside the entries counts as not ticked.
BOOL CSystemPortfolioGraphView::IsStrategyChecked(int i) const {
  return i >= 0 && i < static_cast<int>(m_ticked.size()) && m_ticked[static_cast<size_t>(i)] ? TRUE : FALSE;
}

// An index outside the entries gives 0, which is black.
COLORREF CSystemPortfolioGraphView::GetStrategyColor(int i) const {
  return i >= 0 && i < m_colors.GetSize() ? static_cast<COLORREF>(m_colors[i]) : 0;
}

widgetlegacy::CColorCheckBox* CSystemPortfolioGraphView::GetCheckBox(int i) const {
  return i >= 0 && i < GetCheckBoxCount() ? m_checkBoxes[static_cast<size_t>(i)].get() : nullptr;
}

// Entry i's rows land at index i only if the caller passes an empty list. Items already in it stay
// and count towards the result. The row lists still belong to the portfolio, so the caller must
// not free them.
BOOL CSystemPortfolioGraphView::GetReportList(CPtrArray* pOut) {
  if (!pOut) return FALSE;
  if (CSystemPortfolioReportWnd* window = GetPortfolioWnd())
    for (int i = 0; i < window->GetEntryCount(); ++i) pOut->Add(window->GetEntryPeriods(m_nPeriodKind, i));
  return pOut->GetSize() > 0;
}

int CSystemPortfolioGraphView::GetStrategyDecimals(int i) const {
  CSystemPortfolioReportWnd* window = GetPortfolioWnd();
  // With the pip unit, values are multiples of the pip and no longer have the instrument's own
  // decimals.
  if (!window || window->m_bPipUnit) return 2;
  SavedReport* entry = window->GetEntry(i);
  if (!entry) return 2;
  _ICalcReport calc;
  calc.SetCodeRecord(&entry->BasicData);
  return calc.GetDecimals();
}

// ---- The graph -----------------------------------------------------------------------------

void CSystemPortfolioGraphView::RebuildGraph() {
  // The old graph goes first and the pointer is cleared, so the early returns below leave no
  // dangling pointer for the other handlers, which test m_pGraph.
  delete m_pGraph;
  m_pGraph = nullptr;
  CSystemPortfolioReportWnd* window = GetPortfolioWnd();
  CPtrArray* totals = window ? window->GetPeriodTotals(m_nPeriodKind) : nullptr;
  if (!window || window->GetEntryCount() <= 0 || !totals || totals->GetSize() <= 0) {
    // Without rows there is no graph, but the check boxes and the frame still have to be placed.
    LayoutControls();
    Invalidate();
    return;
  }
  // One format serves the whole graph, so the most precise entry decides: entries with 2 and 4
  // decimals give 4, and the result is never below 2.
  int decimals = 2;
  if (!window->m_bPipUnit)
    for (int i = 0; i < window->GetEntryCount(); ++i) decimals = std::max(decimals, GetStrategyDecimals(i));

  CSystemPortfolioGraph* graph = nullptr;
  if (m_nGraphKind == 1)
    graph = new CSystemPortfolioProfitLossGraph;
  else if (m_nGraphKind == 2)
    graph = new CSystemPortfolioFundDrawDownGraph;
  else
    graph = new CSystemPortfolioAccumProfitGraph;
  m_pGraph = graph;
  // A provisional area that is at least one pixel wide and high even while the client rectangle is
  // empty (0, 30, 1, 31); LayoutControls sets the final one at the end.
  const CRect area(0, kBandHeight, std::max(1, m_rectClient.Width()), std::max(kBandHeight + 1, m_rectClient.bottom));
  if (!graph->CreateGraphWnd(this, area.left, area.top, area.right, area.bottom, kGraphId)) {
    delete m_pGraph;
    m_pGraph = nullptr;
    return;
  }
  graph->SetDataSource(totals);
  graph->SetFormatInfo(1, decimals);
  // The accumulated-profit graph gets no index, because it draws by the ticks instead.
  if (m_nGraphKind == 1 || m_nGraphKind == 2) graph->SetStrategyIndex(m_nStrategyChoice - 1);
  // Gives 5 for day, 6 for week and 7 for month, so the order of the period list must stay as it
  // is.
  graph->SetXAxisKind(5 + m_nPeriodKind);
  graph->InitGraph();
  LayoutControls();
}

void CSystemPortfolioGraphView::LayoutControls() {
  GetClientRect(&m_rectClient);
  const int width = m_rectClient.Width();
  const int count = GetCheckBoxCount();
  if (m_nGraphKind == 1 || m_nGraphKind == 2) {
    for (auto& box : m_checkBoxes)
      if (box->GetSafeHwnd()) box->ShowWindow(SW_HIDE);
    // An empty frame tells OnDraw to leave out the lower band.
    m_rectFrame.SetRectEmpty();
    m_rectGraph.SetRect(0, kBandHeight, width, m_rectClient.bottom);
  } else if (count > 0) {
    const int w = std::max(1, m_nCheckBoxWidth);
    int columns = 1, rows = 1;
    CheckBoxGrid(width, w, count, columns, rows);
    // d is the top of the check box grid and e its left edge, centred. With a client of 300 by
    // 400, five boxes and w = 80 there are 3 columns and 2 rows, so d = 400 - 32 - 10 = 358 and e
    // = 150 - 120 = 30. Box 4 then sits in column 1, row 1, at (110, 374).
    const int d = m_rectClient.bottom - rows * kCheckBoxHeight - 10;
    const int e = width / 2 - columns * w / 2;
    for (int k = 0; k < count; ++k) {
      widgetlegacy::CColorCheckBox* box = m_checkBoxes[static_cast<size_t>(k)].get();
      if (!box->GetSafeHwnd()) continue;
      box->MoveWindow(e + (k % columns) * w, d + (k / columns) * kCheckBoxHeight, w, kCheckBoxHeight);
      box->ShowWindow(SW_SHOW);
    }
    // The frame lies 3 pixels outside the boxes and the graph ends 5 pixels above the frame. In
    // the example above the frame is (27, 355, 273, 393) and the graph runs from 30 to 350.
    m_rectFrame.SetRect(e - 3, d - 3, e + columns * w + 3, m_rectClient.bottom - 7);
    m_rectGraph.SetRect(0, kBandHeight, width, d - 8);
  } else {
    m_rectFrame.SetRectEmpty();
    m_rectGraph.SetRect(0, kBandHeight, width, m_rectClient.bottom);
  }
  if (m_pGraph && m_pGraph->GetSafeHwnd()) {
    // In a very low window the graph's bottom can lie above its top, so the height is held at 0.
    m_pGraph->MoveWindow(m_rectGraph.left, m_rectGraph.top, m_rectGraph.Width(), std::max(0, m_rectGraph.Height()));
    m_pGraph->ShowWindow(SW_SHOW);
  }
  Invalidate(FALSE);
}

void CSystemPortfolioGraphView::CheckBoxGrid(int nClientWidth, int nWidth, int nCount, int& nColumns, int& nRows) {
  // A width of 0 would divide by zero below.
  const int w = std::max(1, nWidth);
  // The clamp leaves one column in a client too narrow for a single box, and no more columns than
  // boxes. A client of 500 with a width of 120 gives 490 / 120 = 4 columns; ten boxes then need 3
  // rows, the division being rounded up.
  nColumns = std::clamp((nClientWidth - 10) / w, 1, std::max(1, nCount));
  nRows = nCount > 0 ? (nCount + nColumns - 1) / nColumns : 0;
}

void CSystemPortfolioGraphView::PrintPage() {
  if (m_pGraph && m_pGraph->GetSafeHwnd()) m_pGraph->Print();
}

// ---- Messages ------------------------------------------------------------------------------

void CSystemPortfolioGraphView::OnSize(UINT nType, int cx, int cy) {
  CSystemPortfolioPageView::OnSize(nType, cx, cy);
  GetClientRect(&m_rectClient);
  // For a drop-down list the height includes the part that drops down, so these numbers set how
  // far each list opens, not the height of the closed control.
  const int heights[3] = {100, 100, 300};
  CXTFlatComboBox* lists[3] = {&m_cmbKind, &m_cmbPeriod, &m_cmbStrategy};
  for (int i = 0; i < 3; ++i)
    if (lists[i]->GetSafeHwnd()) lists[i]->MoveWindow(5 + i * 110, 5, 100, heights[i]);
  LayoutControls();
}

void CSystemPortfolioGraphView::OnDraw(CDC* pDC) {
  if (!m_brushFace.GetSafeHandle()) return;
  CRect band(m_rectClient.left, 0, m_rectClient.right, kBandHeight);
  pDC->FillRect(&band, &m_brushFace);
  if (!m_rectFrame.IsRectEmpty()) {
    // LayoutControls ends the frame 7 pixels above the client's bottom, so the band starts 9
    // pixels above the frame: at 346 for a frame whose top is 355.
    const int top = m_rectFrame.top + m_rectClient.bottom - m_rectFrame.bottom - 16;
    CRect lower(m_rectClient.left, top, m_rectClient.right, m_rectClient.bottom);
    pDC->FillRect(&lower, &m_brushFace);
    // The shadow is drawn 4 pixels down and right first; the frame then covers all of it but the
    // right and lower edges.
    CRect shadow = m_rectFrame;
    shadow.OffsetRect(4, 4);
    CBrush* old = pDC->SelectObject(&m_brushFace);
    pDC->Rectangle(&shadow);
    pDC->SelectObject(old);
    pDC->Rectangle(&m_rectFrame);
  }
}

// TRUE reports the background as done, so Windows does not erase it before OnDraw, which would
// flicker.
BOOL CSystemPortfolioGraphView::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSystemPortfolioGraphView::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control sees the mouse moving over the check boxes only through the messages
  // relayed here.
  if (m_toolTips.GetSafeHwnd()) m_toolTips.RelayEvent(pMsg);
  return CSystemPortfolioPageView::PreTranslateMessage(pMsg);
}

void CSystemPortfolioGraphView::OnShowWindow(BOOL bShow, UINT nStatus) {
  CSystemPortfolioPageView::OnShowWindow(bShow, nStatus);
  FollowShown(bShow);
}

void CSystemPortfolioGraphView::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CSystemPortfolioPageView::OnWindowPosChanged(lpwndpos);
  if (lpwndpos && (lpwndpos->flags & SWP_SHOWWINDOW)) FollowShown(TRUE);
  if (lpwndpos && (lpwndpos->flags & SWP_HIDEWINDOW)) FollowShown(FALSE);
}

void CSystemPortfolioGraphView::FollowShown(BOOL bShown) {
  // The save button is disabled while this page is shown, as its GetReportText gives no text, and
  // enabled again once the page is hidden.
  if (CSystemPortfolioReportWnd* window = GetPortfolioWnd())
    if (window->GetSaveButton().GetSafeHwnd()) window->GetSaveButton().EnableWindow(!bShown);
}

void CSystemPortfolioGraphView::OnKindChange() {
  const int selection = m_cmbKind.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the former kind then stays.
  if (selection >= 0) m_nGraphKind = selection;
  FillPeriodList();
  m_cmbStrategy.ShowWindow(m_nGraphKind == 1 || m_nGraphKind == 2 ? SW_SHOW : SW_HIDE);
  // Comes last, since it reads the period that FillPeriodList has just reset and, through
  // LayoutControls, shows or hides the check boxes for the new kind.
  RebuildGraph();
}

void CSystemPortfolioGraphView::OnPeriodChange() {
  const int selection = m_cmbPeriod.GetCurSel();
  if (selection >= 0) m_nPeriodKind = selection;
  RebuildGraph();
}

void CSystemPortfolioGraphView::OnStrategyChange() {
  const int selection = m_cmbStrategy.GetCurSel();
  if (selection >= 0) m_nStrategyChoice = selection;
  // The rows do not depend on the strategy, so a redraw is enough. The cast holds because
  // RebuildGraph creates nothing but CSystemPortfolioGraph types. For kind 0 the choice is just
  // remembered until another kind is picked.
  if ((m_nGraphKind == 1 || m_nGraphKind == 2) && m_pGraph) {
    static_cast<CSystemPortfolioGraph*>(m_pGraph)->SetStrategyIndex(m_nStrategyChoice - 1);
    m_pGraph->Redraw(1);
  }
}

LRESULT CSystemPortfolioGraphView::OnCheckBoxClicked(WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<CWnd*>(wParam);
  if (!box || !box->GetSafeHwnd()) return 0;
  const int i = box->GetDlgCtrlID() - static_cast<int>(kCheckBoxId);
  // lParam is the box's new check state. It is stored before the redraw, so that IsStrategyChecked
  // already answers with it.
  if (i >= 0 && i < static_cast<int>(m_ticked.size())) m_ticked[static_cast<size_t>(i)] = static_cast<int>(lParam);
  if (m_pGraph) m_pGraph->Redraw(1);
  return 0;
}

LRESULT CSystemPortfolioGraphView::OnCheckBoxDblClicked(WPARAM, LPARAM lParam) {
  // Here lParam holds the control ID of the box, not its state: 10012 opens the report of entry 2.
  if (CSystemPortfolioReportWnd* window = GetPortfolioWnd())
    window->ShowEntryReport(static_cast<int>(lParam) - static_cast<int>(kCheckBoxId));
  return 0;
}

LRESULT CSystemPortfolioGraphView::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  // Runs on MFC's idle updates, so the lists follow the number of entries without a call from the
  // code that changes it.
  CSystemPortfolioReportWnd* window = GetPortfolioWnd();
  const BOOL enable = window && window->GetEntryCount() > 0;
  for (CXTFlatComboBox* list : {&m_cmbKind, &m_cmbPeriod, &m_cmbStrategy})
    if (list->GetSafeHwnd()) list->EnableWindow(enable);
  if (m_pGraph && m_pGraph->GetSafeHwnd()) m_pGraph->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

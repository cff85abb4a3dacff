// The graph page of the optimisation report.
#include "stratlab/reports/optimizedgraphview.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "formulacore/backtest.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/3dsurfacegraph.h"
#include "stratlab/graphs/optimized3dlinegraph.h"
#include "stratlab/graphs/optimized3dpointgraph.h"
#include "stratlab/graphs/optimizedpointgraph.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/reports/optimizedreportview.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "toolkitex/xtglobals.h"

namespace {

constexpr UINT kCaptionsString = 62440, kTypesString = 62441, kMeasureNames = 62444, kStatsString = 62445;
constexpr int kStripHeight = 30;
// Bits of the lParam that comes with an update; Reload turns them into the mode that RowPassesMode
// tests.
constexpr LPARAM kShowAll = 0x80, kShowBatches = 0x100;
// The type box's entries: fields of string 62441, the 2D types first.
constexpr int kTypeFields[] = {3, 4, 0, 1, 2};
// Label and box of each of the five choices: x of the label, x of the box.
constexpr int kLabelX[] = {0, 175, 335, 507, 667};
constexpr int kBoxX[] = {65, 225, 397, 557, 729};

// Modes 1 and 2 take the rows of that batch kind, any other mode every row.
bool RowPassesMode(const OptimizeResultRow& row, int nMode) {
  return (nMode != 1 && nMode != 2) || row.RowKind == nMode;
}

// Index of the exactly equal value in the list, -1 when none.
int FindValue(const std::vector<double>& list, double v) {
  // Exact comparison is enough, because the lists hold unchanged copies of the values in the rows.
  const auto it = std::find(list.begin(), list.end(), v);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The running reduction of one point.
struct Reducer {
  int stat;
  double value;
  double sum = 0;
  int count = 0;
  explicit Reducer(int nStat)
      : stat(nStat),
        value(nStat == kOptimizeLowest    ? DBL_MAX
              : nStat == kOptimizeHighest ? -DBL_MAX
                                          : 0) {}
  void Add(double v) {
    if (stat == kOptimizeHighest)
      value = std::max(value, v);
    else if (stat == kOptimizeLowest)
      value = std::min(value, v);
    else
      sum += v, ++count;
  }
  double Result() const {
    if (stat == kOptimizeAverage) return count ? sum / count : 0;
    // An extreme still at its start value means that no row reached this point, which is reported
    // as kOptimizeUnable. An average without rows is 0 instead.
    return value == DBL_MAX || value == -DBL_MAX ? kOptimizeUnable : value;
  }
};

std::vector<double> ToValues(const CPtrArray& list) {
  std::vector<double> values;
  values.reserve(static_cast<size_t>(list.GetSize()));
  for (INT_PTR i = 0; i < list.GetSize(); ++i) values.push_back(*static_cast<const double*>(list.GetAt(i)));
  return values;
}

// The list must own its doubles, each made with new. It is empty afterwards, so a second call
// finds nothing to delete.
void FreeDoubles(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<double*>(list.GetAt(i));
  list.RemoveAll();
}

}  // namespace

// Gives one list of distinct values per parameter, in the order in which the rows first show them.
// A negative nParams gives no lists.
std::vector<std::vector<double>> CollectOptimizeParameterValues(const CPtrArray& rows, int nParams) {
  std::vector<std::vector<double>> lists(static_cast<size_t>(std::max(0, nParams)));
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    const auto* row = static_cast<const OptimizeResultRow*>(rows.GetAt(r));
    if (row == nullptr) continue;
    for (int j = 0; j < nParams && j < row->n; ++j) {
      // Value j of a row belongs to parameter indexes[j]: with indexes {1, 0} and values {5, 20},
      // 5 goes to list 1 and 20 to list 0.
      const int k = row->indexes[j];
      if (k < 0 || k >= nParams) continue;  // a position beyond the named parameters
      std::vector<double>& list = lists[static_cast<size_t>(k)];
      if (FindValue(list, row->values[j]) < 0) list.push_back(row->values[j]);
    }
  }
  return lists;
}

// Sorts the rows into points by their X value and, with two or more parameters, their Z value,
// then reduces the chosen measure of each point's rows to one number. Further parameters are not
// told apart, so rows that differ only in those fall on the same point.
std::vector<double> ReduceOptimizeResults(const CPtrArray& rows, const std::vector<std::vector<double>>& values,
                                          const OptimizeReduction& how) {
  const bool two = how.nParams >= 2;
  const auto fits = [&values](int nParam) { return nParam >= 0 && static_cast<size_t>(nParam) < values.size(); };
  // Without a usable axis there is no grid to fill, so the result is empty. An unknown measure
  // below still gives the full number of points, all kOptimizeUnable.
  if (how.nParams <= 0 || !fits(how.nXParam) || (two && !fits(how.nZParam))) return {};
  const std::vector<double>& xs = values[static_cast<size_t>(how.nXParam)];
  // With one parameter the grid is a single column, and the index below is simply x.
  const size_t zCount = two ? values[static_cast<size_t>(how.nZParam)].size() : 1;
  std::vector<Reducer> points(xs.size() * zCount, Reducer(how.nStat));
  if (how.nMeasure < 0 || how.nMeasure >= kOptimizeMeasures) return std::vector<double>(points.size(), kOptimizeUnable);
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    const auto* row = static_cast<const OptimizeResultRow*>(rows.GetAt(r));
    if (row == nullptr || !RowPassesMode(*row, how.nMode) || how.nXParam >= row->n) continue;
    const int x = FindValue(xs, row->values[how.nXParam]);
    int z = 0;
    if (two)
      z = how.nZParam < row->n ? FindValue(values[static_cast<size_t>(how.nZParam)], row->values[how.nZParam]) : -1;
    // A value missing from the lists has no place in the grid, so the row is left out.
    if (x < 0 || z < 0) continue;
    STRATEGY_REPORT report;
    // Copies raw bytes, so row->report must hold at least a whole STRATEGY_REPORT.
    std::memcpy(&report, row->report, sizeof report);
    double measures[kOptimizeMeasures];
    CalcOptimizeMeasures(report.AllTrades, how.dDayCount, measures);
    // The Z value runs fastest: with 4 Z values, x = 2 and z = 1 give point 9. Feed3D reads the
    // points back in this order.
    points[static_cast<size_t>(x) * zCount + static_cast<size_t>(z)].Add(measures[how.nMeasure]);
  }
  std::vector<double> result;
  result.reserve(points.size());
  for (const Reducer& point : points) result.push_back(point.Result());
  return result;
}

// ---- The view ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptimizedGraphView, CView)

BEGIN_MESSAGE_MAP(COptimizedGraphView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_WINDOWPOSCHANGED()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &COptimizedGraphView::OnIdleUpdateCmdUI)
ON_MESSAGE(WM_TIV_OPTIMIZE_UPDATE, &COptimizedGraphView::OnOptimizeUpdate)
ON_MESSAGE(WM_TIV_OPTGRID_SETUP, &COptimizedGraphView::OnColumnsChanged)
ON_MESSAGE(WM_TIV_OPTIMIZE_PIP, &COptimizedGraphView::OnPip)
ON_CBN_SELCHANGE(kTypeId, &COptimizedGraphView::OnTypeChanged)
ON_CBN_SELCHANGE(kXParamId, &COptimizedGraphView::OnXParamChanged)
ON_CBN_SELCHANGE(kYDataId, &COptimizedGraphView::OnYDataChanged)
ON_CBN_SELCHANGE(kZParamId, &COptimizedGraphView::OnZParamChanged)
ON_CBN_SELCHANGE(kStatId, &COptimizedGraphView::OnStatChanged)
END_MESSAGE_MAP()

COptimizedGraphView::COptimizedGraphView() {
  // The name at position i belongs to measure i. BuildPoints relies on this when it turns the
  // chosen text back into a measure number.
  const CString names = legacykit::LoadResString(kMeasureNames);
  for (int i = 0; i < kOptimizeMeasures; ++i) m_arrMeasureNames.Add(legacykit::ConvertStringTable(names, i));
}

COptimizedGraphView::~COptimizedGraphView() {
  delete m_pGraph;
  m_pGraph = nullptr;
  FreeValueLists();
  FreePoints();
}

// The view sits on a tab control whose parent is the report window. The result is null when there
// is no such parent or it has another type, and callers must check for that.
COptimizedSimulationReport* COptimizedGraphView::GetReportWindow() const {
  CWnd* tab = GetParent();
  return tab ? dynamic_cast<COptimizedSimulationReport*>(tab->GetParent()) : nullptr;
}

const CPtrArray* COptimizedGraphView::GetParamValues(int nParam) const {
  // The pointer stays valid until FreeValueLists runs, which happens at each reload and when the
  // window is destroyed.
  return m_pParamValues && nParam >= 0 && nParam < m_nParamCount ? &m_pParamValues[nParam] : nullptr;
}

int COptimizedGraphView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  m_brushBack.CreateSolidBrush(XT_AUX_DATA::GetData().clr3DFace);
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  const DWORD boxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  CXTFlatComboBox* boxes[] = {&m_cboType, &m_cboXParam, &m_cboYData, &m_cboZParam, &m_cboStat};
  for (int i = 0; i < 5; ++i) {
    // The ids count up from kTypeId in the order of the array, and the message map tells the boxes
    // apart by them. For a drop-down box the height includes the opened list.
    if (!boxes[i]->Create(boxStyle, CRect(kBoxX[i], 5, kBoxX[i] + 100, 105), this, kTypeId + i)) return -1;
    if (font) boxes[i]->SetFont(font);
  }
  // Has to follow the creation of the boxes, because LoadMeasureList fills the measure box only
  // once it has a window.
  LoadMeasureList();
  const CString stats = legacykit::LoadResString(kStatsString);
  for (int i = 0; i < 3; ++i) m_cboStat.AddString(legacykit::ConvertStringTable(stats, i));
  m_cboStat.SetCurSel(m_nStat);
  const CString captions = legacykit::LoadResString(kCaptionsString);
  for (int i = 0; i < 5; ++i) {
    if (!m_lbl[i].Create(legacykit::ConvertStringTable(captions, i),
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_CENTERIMAGE | SS_LEFTNOWORDWRAP,
                         CRect(kLabelX[i], 10, kLabelX[i] + 100, 30), this, kFirstLabelId + i))
      return -1;
    if (font) m_lbl[i].SetFont(font);
  }
  return 0;
}

// Runs at every size change: places the five captions and boxes in one row and gives the graph the
// area below the strip.
void COptimizedGraphView::LayoutControls(int cx, int cy) {
  CXTFlatComboBox* boxes[] = {&m_cboType, &m_cboXParam, &m_cboYData, &m_cboZParam, &m_cboStat};
  // Each caption is as wide as its text and ends before its box, which moves right only when
  // the caption needs the room.
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  CClientDC dc(this);
  // The texts are measured in the font the labels use; with the DC's own font the widths would not
  // match. The old font is put back before the DC goes.
  CFont* pOld = font != nullptr ? dc.SelectObject(font) : nullptr;
  auto width = [&dc](const CString& text) { return static_cast<int>(dc.GetTextExtent(text, text.GetLength()).cx); };
  int x = 0;
  for (int i = 0; i < 5; ++i) {
    const int labelX = std::max(kLabelX[i], x);
    int labelW = 0;
    if (m_lbl[i].GetSafeHwnd()) {
      CString caption;
      m_lbl[i].GetWindowText(caption);
      labelW = width(caption) + 2;
      m_lbl[i].MoveWindow(labelX, 10, labelW, 20);
    }
    // If the first caption is 80 pixels wide, labelW is 82 and the box moves from 65 to 84. The
    // next label can then start at 84 + 100 + 10 = 194 instead of 175.
    const int boxX = std::max(kBoxX[i], labelX + labelW + 2);
    const int boxW = 100;
    if (boxes[i]->GetSafeHwnd()) boxes[i]->MoveWindow(boxX, 5, boxW, 100);
    x = boxX + boxW + 10;
  }
  if (pOld != nullptr) dc.SelectObject(pOld);
  if (m_pGraph && m_pGraph->GetSafeHwnd()) {
    m_pGraph->MoveWindow(0, kStripHeight, cx, std::max(0, cy - kStripHeight));
    m_pGraph->GetClientRect(&m_rectGraph);
  }
}

void COptimizedGraphView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  GetClientRect(&m_rectClient);
  LayoutControls(cx, cy);
}

void COptimizedGraphView::OnDraw(CDC* pDC) {
  // Paints just the strip behind the choices; the graph is a window of its own and draws itself.
  pDC->FillRect(CRect(m_rectClient.left, m_rectClient.top, m_rectClient.right, kStripHeight), &m_brushBack);
}

void COptimizedGraphView::OnShowWindow(BOOL bShow, UINT nStatus) {
  CView::OnShowWindow(bShow, nStatus);
  // The report's save and print buttons are disabled while this page shows and enabled again when
  // it is hidden.
  EnableReportButtons(!bShow);
}

// The tab control shows its pages by moving them (SWP_SHOWWINDOW), which sends no
// WM_SHOWWINDOW.
void COptimizedGraphView::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CView::OnWindowPosChanged(lpwndpos);
  if (lpwndpos->flags & SWP_SHOWWINDOW) EnableReportButtons(FALSE);
  if (lpwndpos->flags & SWP_HIDEWINDOW) EnableReportButtons(TRUE);
}

void COptimizedGraphView::EnableReportButtons(BOOL bEnable) {
  COptimizedSimulationReport* window = GetReportWindow();
  // The report window may already be gone or not yet made when the page is shown or hidden.
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  for (UINT id : {COptimizedSimulationReport::kSaveId, COptimizedSimulationReport::kPrintId})
    if (CWnd* button = window->GetDlgItem(id)) button->EnableWindow(bEnable);
}

void COptimizedGraphView::OnDestroy() {
  CView::OnDestroy();
  // Frees the graph, the value lists and the points while the view still exists; the destructor
  // then finds nothing left to free.
  FreeGraph();
  if (m_brushBack.GetSafeHandle()) m_brushBack.DeleteObject();
}

LRESULT COptimizedGraphView::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  UpdateDialogControls(this, FALSE);
  // The 2D graph gets the idle message passed on; the 3D graphs do not.
  if ((m_nType == kTypePoints || m_nType == kTypeLines) && m_pGraph && m_pGraph->GetSafeHwnd())
    m_pGraph->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  COptimizedSimulationReport* window = GetReportWindow();
  // The choices are enabled only while the report has both a header and rows. The state is
  // compared first, because this runs at idle time and an unconditional EnableWindow would be
  // repeated for nothing.
  const BOOL results = window && window->GetResultHeader() && window->GetResultRows();
  for (CComboBox* box : {static_cast<CComboBox*>(&m_cboType), static_cast<CComboBox*>(&m_cboXParam),
                         static_cast<CComboBox*>(&m_cboYData), static_cast<CComboBox*>(&m_cboZParam),
                         static_cast<CComboBox*>(&m_cboStat)})
    if (box->GetSafeHwnd() && box->IsWindowEnabled() != results) box->EnableWindow(results);
  return 0;
}

LRESULT COptimizedGraphView::OnOptimizeUpdate(WPARAM wParam, LPARAM lParam) {
  // The sender passes the canvas in wParam and the kShow flags in lParam.
  Reload(reinterpret_cast<CCanvas*>(wParam), lParam);
  return 0;
}

LRESULT COptimizedGraphView::OnColumnsChanged(WPARAM, LPARAM) {
  LoadMeasureList();
  return 0;
}

LRESULT COptimizedGraphView::OnPip(WPARAM wParam, LPARAM) {
  m_bPip = static_cast<int>(wParam);
  // A 3D graph takes the new unit by being fed again in place; any other graph, or a missing one,
  // is built anew.
  if (m_nType >= kTypeSurface && m_nType <= kType3DLines && m_pGraph) {
    Feed3D();
  } else {
    CreateGraph();
  }
  return 0;
}

void COptimizedGraphView::OnTypeChanged() {
  m_nType = m_cboType.GetCurSel();
  // The type does not affect the reduced values, so the points are kept and just the graph window
  // is replaced.
  CreateGraph();
}

void COptimizedGraphView::OnChoice(int& nField, CComboBox& box) {
  nField = box.GetCurSel();
  // With the same parameter on both axes there is no grid to show, so the new choice is stored but
  // the points and the graph stay as they were.
  if (m_nXParam != m_nZParam) BuildPoints();
}

CString COptimizedGraphView::SelectedText(const CComboBox& box) const {
  CString text;
  // A box without a window or without a selection gives an empty text; BuildPoints then finds no
  // measure.
  const int selected = box.GetSafeHwnd() ? box.GetCurSel() : CB_ERR;
  if (selected != CB_ERR) box.GetLBText(selected, text);
  return text;
}

void COptimizedGraphView::LoadMeasureList() {
  m_Selected = ReadOptimizeColumns(OptimizeColumnsPath());
  // The selected columns are read even before the box exists; OnCreate calls again once it does.
  if (m_cboYData.GetSafeHwnd() == nullptr) return;
  m_cboYData.ResetContent();
  for (int measure : m_Selected) {
    const int item = m_cboYData.AddString(m_arrMeasureNames[measure]);
    if (item >= 0) m_cboYData.SetItemData(item, static_cast<DWORD_PTR>(measure));
  }
  m_cboYData.SetCurSel(m_nYData);
}

void COptimizedGraphView::FillTypeBox(int nHeaderKind) {
  m_cboType.ResetContent();
  // Back to the first type, since the old one may not be offered for the new kind of run.
  m_nType = kTypePoints;
  const CString captions = legacykit::LoadResString(kTypesString);
  const int offered = nHeaderKind == 1 ? 2 : 5;  // a run of one input at a time: the 2D types only
  // The position in the box becomes m_nType in OnTypeChanged, so the order of kTypeFields must
  // agree with the type constants. Position 2, for example, shows field 0 of the string.
  for (int i = 0; i < offered; ++i) m_cboType.AddString(legacykit::ConvertStringTable(captions, kTypeFields[i]));
  m_nHeaderKind = nHeaderKind;
}

// Rebuilds the page from the report's current results: frees the old data, refills the boxes,
// collects the values of each parameter and goes on to BuildPoints. When the canvas, the
// strategy's chart or the results are missing, it ends in CreateGraph with nothing to feed, which
// leaves an empty graph.
void COptimizedGraphView::Reload(CCanvas* pCanvas, LPARAM lFlags) {
  // Must come first: it frees the old lists and sets m_nParamCount to 0, from where the loop below
  // counts up.
  FreeGraph();
  CStock* stock = pCanvas ? pCanvas->GetMainStock() : nullptr;
  if (stock == nullptr || stock->GetSystemChart() == nullptr) {
    CreateGraph();
    return;
  }
  LoadMeasureList();
  COptimizedSimulationReport* window = GetReportWindow();
  const int kind = window ? window->GetHeaderKind() : 0;
  // The type box is refilled when the kind of run changes; a reload of the same kind keeps the
  // chosen type.
  if (kind != m_nHeaderKind) FillTypeBox(kind);
  m_cboType.SetCurSel(m_nType);
  const OptimizeResultHeader* header = window ? window->GetResultHeader() : nullptr;
  const CPtrArray* rows = window ? window->GetResultRows() : nullptr;
  m_cboXParam.ResetContent();
  m_cboZParam.ResetContent();
  if (header == nullptr || rows == nullptr) {
    CreateGraph();
    return;
  }
  // The flags pick the rows of batch kind 1 or 2. With neither set the mode of the last reload
  // stays; with both set, 2 wins.
  if (lFlags & kShowAll) m_nMode = 1;
  if (lFlags & kShowBatches) m_nMode = 2;
  CClientDC dc(this);
  int flagged = 0, widest = 0;
  for (INT_PTR i = 0; header->entries && i < header->entries->GetSize(); ++i) {
    const auto* entry = static_cast<const OptimizeInput*>(header->entries->GetAt(i));
    if (entry == nullptr) continue;
    // The first two inputs marked for use become the X and Z choices; further ones are just
    // counted.
    if (entry->use != 0) {
      if (flagged == 0) m_nXParam = static_cast<int>(i);
      if (flagged == 1) m_nZParam = static_cast<int>(i);
      ++flagged;
    }
    if (entry->name.IsEmpty()) continue;
    ++m_nParamCount;
    m_cboXParam.AddString(entry->name);
    m_cboZParam.AddString(entry->name);
    // The opened lists are made as wide as the longest name, which may not fit the 100 pixels of
    // the box.
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(entry->name).cx));
  }
  m_cboXParam.SetDroppedWidth(static_cast<UINT>(widest));
  m_cboZParam.SetDroppedWidth(static_cast<UINT>(widest));
  // A choice left from an earlier result may lie beyond the new list; it falls back to the first
  // entry.
  if (m_nXParam >= m_cboXParam.GetCount()) m_nXParam = 0;
  if (m_nZParam >= m_cboZParam.GetCount()) m_nZParam = 0;
  m_cboXParam.SetCurSel(m_nXParam);
  m_cboZParam.SetCurSel(m_nZParam);

  const std::vector<std::vector<double>> lists = CollectOptimizeParameterValues(*rows, m_nParamCount);
  // Entry k owns the values of parameter k. FreeValueLists deletes them by m_nParamCount, so the
  // count must not change while the lists exist.
  m_pParamValues = new CPtrArray[static_cast<size_t>(std::max(1, m_nParamCount))];
  for (size_t k = 0; k < lists.size(); ++k)
    for (double v : lists[k]) m_pParamValues[k].Add(new double(v));
  BuildPoints();
}

// Reduces the rows again for the current choices and replaces the graph. Called after a reload and
// after a change of parameter, measure or statistic; the value lists stay as Reload made them.
void COptimizedGraphView::BuildPoints() {
  COptimizedSimulationReport* window = GetReportWindow();
  const CPtrArray* rows = window ? window->GetResultRows() : nullptr;
  if (window == nullptr || window->GetResultHeader() == nullptr || rows == nullptr || m_nParamCount == 0 ||
      m_pParamValues == nullptr) {
    CreateGraph();
    return;
  }
  // The graph holds the points; it goes before they do.
  delete m_pGraph;
  m_pGraph = nullptr;
  FreePoints();
  std::vector<std::vector<double>> lists;
  for (int k = 0; k < m_nParamCount; ++k) lists.push_back(ToValues(m_pParamValues[k]));
  OptimizeReduction how;
  how.nParams = m_nParamCount;
  how.nXParam = m_nXParam;
  how.nZParam = m_nZParam;
  how.nMode = m_nMode;
  how.nStat = m_nStat;
  how.dDayCount = window->GetDayCount();
  // The measure is looked up by its name, without regard to case. If none matches, nMeasure stays
  // negative and every point becomes kOptimizeUnable.
  const CString measure = SelectedText(m_cboYData);
  for (int i = 0; i < kOptimizeMeasures && how.nMeasure < 0; ++i)
    if (!measure.IsEmpty() && m_arrMeasureNames[i].CompareNoCase(measure) == 0) how.nMeasure = i;
  for (double v : ReduceOptimizeResults(*rows, lists, how)) m_arrY.Add(new double(v));
  CreateGraph();
}

// Replaces the graph window by one of the current type and feeds it from the lists and points at
// hand. If the window cannot be made, m_pGraph stays null, which the other methods allow for.
void COptimizedGraphView::CreateGraph() {
  delete m_pGraph;
  m_pGraph = nullptr;
  // Without a window there is no parent for the graph; the points remain for a later call.
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Made below the strip at once rather than over it until the next size change.
  const CRect rect(0, kStripHeight, client.right, std::max(static_cast<int>(client.bottom), kStripHeight));
  if (m_nType == kTypeSurface || m_nType == kType3DPoints || m_nType == kType3DLines) {
    CTiv3DGraph* graph = m_nType == kTypeSurface    ? static_cast<CTiv3DGraph*>(new C3DSurfaceGraph)
                         : m_nType == kType3DPoints ? static_cast<CTiv3DGraph*>(new COptimized3DPointGraph)
                                                    : static_cast<CTiv3DGraph*>(new COptimized3DLineGraph);
    if (!graph->Create(rect, this, kGraphId)) {
      delete graph;
      return;
    }
    // Set before feeding, because Feed3D and Feed2D reach the graph through m_pGraph.
    m_pGraph = graph;
    Feed3D();
  } else if (m_nType == kTypePoints || m_nType == kTypeLines) {
    auto* graph = new COptimizedPointGraph;
    if (!graph->CreateGraphWnd(this, rect.left, rect.top, rect.right, rect.bottom, kGraphId)) {
      delete graph;
      return;
    }
    m_pGraph = graph;
    Feed2D();
  }
  if (m_pGraph) m_pGraph->GetClientRect(&m_rectGraph);
}

bool COptimizedGraphView::ParametersChosen(int nAtLeast) const {
  const auto fits = [this](int n) { return n >= 0 && n < m_nParamCount; };
  // The Z choice counts only when there are two or more parameters; a run with one can pass with
  // any value in m_nZParam.
  return m_pParamValues && m_nParamCount >= nAtLeast && fits(m_nXParam) && (m_nParamCount < 2 || fits(m_nZParam));
}

// Hands the graph the lists themselves: with two or more parameters the Z values tell the series
// apart, with one there is a single series and no Z list. Without a valid choice the graph stays
// empty.
void COptimizedGraphView::Feed2D() {
  auto* graph = dynamic_cast<COptimizedPointGraph*>(m_pGraph);
  if (graph == nullptr || !ParametersChosen(1)) return;
  CPtrArray* xs = &m_pParamValues[m_nXParam];
  if (m_nParamCount >= 2) {
    graph->SetSeriesCaption(SelectedText(m_cboZParam));
    // The graph receives the addresses of the member lists, so they must not be freed before the
    // graph is deleted.
    graph->SetData(xs, &m_arrY, &m_pParamValues[m_nZParam], m_nType);
  } else {
    graph->SetPointCaption(SelectedText(m_cboXParam));
    graph->SetData(xs, &m_arrY, nullptr, m_nType);
  }
  COptimizedSimulationReport* window = GetReportWindow();
  graph->SetCodeRecord(window ? &window->GetBasicData() : nullptr);
  graph->SetUsePriceUnit(m_bPip);
  graph->InitGraph();
}

void COptimizedGraphView::Feed3D() {
  auto* graph = dynamic_cast<CTiv3DGraph*>(m_pGraph);
  if (graph == nullptr || !ParametersChosen(2)) return;
  COptimizedSimulationReport* window = GetReportWindow();
  graph->SetCodeRecord(window ? &window->GetBasicData() : nullptr);
  graph->SetUsePriceUnit(m_bPip);
  // OnPip feeds a graph that is already filled; without this the points would be added a second
  // time.
  graph->RemoveAllSeries();
  const CPtrArray& xs = m_pParamValues[m_nXParam];
  const CPtrArray& zs = m_pParamValues[m_nZParam];
  const int xCount = static_cast<int>(xs.GetSize()), zCount = static_cast<int>(zs.GetSize());
  // The grid counts the steps between values: 5 values give 4.
  graph->SetXGridCount(xCount - 1);
  graph->SetZGridCount(zCount - 1);
  graph->SetXValueCount(xCount);
  graph->SetZValueCount(zCount);
  graph->SetLineWidth(4);
  graph->SetPointSize(6);
  graph->SetXAxisTitle(SelectedText(m_cboXParam));
  graph->SetYAxisTitle(SelectedText(m_cboYData));
  graph->SetZAxisTitle(SelectedText(m_cboZParam));
  // Each point is a series of its own, numbered k. The loops repeat the order of
  // ReduceOptimizeResults: with 3 X and 2 Z values, k = 3 is the second X value with the second Z
  // value.
  int k = 0;
  for (int a = 0; a < xCount; ++a) {
    // The test on k keeps the loop inside m_arrY when there are fewer points than grid places, as
    // when no points have been built.
    for (int b = 0; b < zCount && k < m_arrY.GetSize(); ++b, ++k) {
      graph->AddSeries();
      graph->SetSeriesStyle(k, 2);
      graph->SetSeriesPointColor(k, 0x0202DF);
      graph->SetSeriesLineColor(k, 0);
      graph->SetSeriesLineWidth(k, 1.0f);
      graph->SetSeriesPointSize(k, 5.0f);
      graph->AddSeriesPoint(static_cast<float>(*static_cast<const double*>(xs.GetAt(a))),
                            static_cast<float>(*static_cast<const double*>(m_arrY.GetAt(k))),
                            static_cast<float>(*static_cast<const double*>(zs.GetAt(b))), k);
    }
  }
  // Follows the loop because the axis ranges depend on the points just added.
  graph->FitAxisRange();
  graph->Invalidate(FALSE);
}

void COptimizedGraphView::FreeValueLists() {
  // The doubles go before the array that points to them, and the count is reset last, since it
  // bounds this loop.
  for (int k = 0; m_pParamValues && k < m_nParamCount; ++k) FreeDoubles(m_pParamValues[k]);
  delete[] m_pParamValues;
  m_pParamValues = nullptr;
  m_nParamCount = 0;
}

void COptimizedGraphView::FreePoints() { FreeDoubles(m_arrY); }

// Drops all that belongs to one result. The graph goes first, because it refers to the lists freed
// after it.
void COptimizedGraphView::FreeGraph() {
  if (m_pGraph && m_pGraph->GetSafeHwnd()) m_pGraph->ShowWindow(SW_HIDE);
  delete m_pGraph;
  m_pGraph = nullptr;
  FreeValueLists();
  FreePoints();
}

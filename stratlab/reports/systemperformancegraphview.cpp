/*
 * Answers a new list choice, a full performance update or a pip switch by discarding the current
 * graph window and making a new one in ShowGraph. OnPerformanceUpdate renews the records first;
 * the other two reuse those already built. m_nKind and m_nVariant[m_nKind] hold the choice, which
 * ShowGraph combines with the basic data and pip state it asks of the parent tab. A graph belongs
 * to one of two families, 2D graphs and result graphs, which are set up and printed through
 * different calls.
 */
#include "stratlab/reports/systemperformancegraphview.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>

#include "legacykit.h"
#include "stratlab/graphs/simulationaccumtradegraph.h"
#include "stratlab/graphs/simulationefficiencygraph.h"
#include "stratlab/graphs/simulationfundincdecgraph.h"
#include "stratlab/graphs/simulationfundprofitgrpah.h"
#include "stratlab/graphs/simulationmonthlyprofitgraph.h"
#include "stratlab/graphs/simulationnotyetmaxgraph.h"
#include "stratlab/graphs/simulationprofitgraph.h"
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"
#include "stratlab/graphs/simulationtradegraph.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

constexpr UINT kKindString = 62424;
constexpr UINT kFirstVariantString = 62425;
constexpr UINT kUnitString = 61154;
constexpr int kBand = 20;

// Variants whose graph plots one value against another rather than against time.
bool IsResultGraph(int nKind, int nVariant) {
  // Must name the same pairs for which ShowGraph calls makeResult, because PrintGraph picks its
  // cast by this answer.
  return (nKind == 1 && nVariant == 3) || (nKind == 3 && (nVariant == 2 || nVariant == 3 || nVariant == 6 || nVariant == 7));
}

}  // namespace

IMPLEMENT_DYNCREATE(CSystemPerformanceGraphView, CSystemPerformancePageView)

BEGIN_MESSAGE_MAP(CSystemPerformanceGraphView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kKindId, &CSystemPerformanceGraphView::OnKindChange)
  ON_CBN_SELCHANGE(kVariantId, &CSystemPerformanceGraphView::OnVariantChange)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceGraphView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceGraphView::OnPipView)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSystemPerformanceGraphView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSystemPerformanceGraphView::CSystemPerformanceGraphView()
    : m_rectClient{0, 0, 0, 0},
      m_nKind(0),
      m_nVariant{},
      m_pGraph(nullptr),
      m_pResultSeries(nullptr),
      m_dMinResult(DBL_MAX),
      m_dMaxResult(-DBL_MAX) {}

CSystemPerformanceGraphView::~CSystemPerformanceGraphView() { ClearGraphData(); }

LRESULT CSystemPerformanceGraphView::AskTab(UINT nMessage) {
  CWnd* tab = GetParent();
  // Without a live parent window the answer is 0, which ShowGraph reads as no basic data and pip
  // view off.
  return tab && ::IsWindow(tab->GetSafeHwnd()) ? tab->SendMessage(nMessage) : 0;
}

int CSystemPerformanceGraphView::DateUnitOfPeriodKind(int nPeriodKind) {
  // Monthly, weekly and daily bars (2, 3, 4) become 7, 6 and 5. An unknown kind is treated as
  // daily, the unit ShowGraph also takes when there is no basic data.
  switch (nPeriodKind) {
    case 0:
    case 6:
    case 7:
    case 8:
      return 1;
    case 1:
      return 3;
    case 2:
      return 7;
    case 3:
      return 6;
    case 4:
      return 5;
    case 5:
      return 2;
    default:
      return 5;
  }
}

// ---- Window ------------------------------------------------------------------------------------

int CSystemPerformanceGraphView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  // The controls start with empty rectangles; OnSize gives them their places.
  const CRect none(0, 0, 0, 0);
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
  m_comboKind.Create(list, none, this, kKindId);
  m_comboVariant.Create(list, none, this, kVariantId);
  m_staticBar.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, kBarId);
  return 0;
}

void CSystemPerformanceGraphView::OnInitialUpdate() {
  CSystemPerformancePageView::OnInitialUpdate();
  UseStandardFont({&m_comboKind, &m_comboVariant, &m_staticBar});
  m_comboKind.ResetContent();
  const CString kinds = legacykit::LoadResString(kKindString);
  for (int k = 0; k < kKinds; ++k) m_comboKind.AddString(legacykit::ConvertStringTable(kinds, k));
  // SetCurSel sends no CBN_SELCHANGE, so filling the lists makes no graph.
  m_comboKind.SetCurSel(0);
  FillVariantList(0);
}

void CSystemPerformanceGraphView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  GetClientRect(&m_rectClient);
  // A size that arrives before the lists exist only updates m_rectClient, which ShowGraph uses
  // later.
  if (!m_comboKind.GetSafeHwnd()) return;
  // The height of a drop-down list includes its opened part, so 100 and 200 do not cover the graph
  // while the lists are closed.
  m_comboKind.MoveWindow(0, 0, 150, 100);
  m_comboVariant.MoveWindow(150, 0, 150, 200);
  m_staticBar.MoveWindow(300, 0, std::max(0, cx - 300), kBand);
  if (m_pGraph && m_pGraph->GetSafeHwnd()) m_pGraph->MoveWindow(0, kBand, cx, std::max(0, cy - kBand));
}

void CSystemPerformanceGraphView::OnDestroy() { CSystemPerformancePageView::OnDestroy(); }

// TRUE tells Windows the background is dealt with, so the area is left to the child windows.
BOOL CSystemPerformanceGraphView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CSystemPerformanceGraphView::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (m_pGraph && m_pGraph->GetSafeHwnd()) m_pGraph->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

void CSystemPerformanceGraphView::EnableLists(BOOL bEnable) {
  for (CWnd* list : std::initializer_list<CWnd*>{&m_comboKind, &m_comboVariant})
    if (list->GetSafeHwnd()) list->EnableWindow(bEnable);
}

// ---- Choice ------------------------------------------------------------------------------------

void CSystemPerformanceGraphView::FillVariantList(int nKind) {
  if (nKind < 0 || nKind >= kKinds || !m_comboVariant.GetSafeHwnd()) return;
  m_comboVariant.ResetContent();
  const CString variants = legacykit::LoadResString(kFirstVariantString + nKind);
  // Kinds 0 to 3 have 4, 4, 3 and 8 variants. The counts must match the cases in ShowGraph: a
  // variant without a case leaves the page with no graph.
  const int count = nKind == 3 ? 8 : nKind == 2 ? 3 : 4;
  for (int v = 0; v < count; ++v) m_comboVariant.AddString(legacykit::ConvertStringTable(variants, v));
  // Each kind keeps its own variant, so returning to a kind restores the choice last made there.
  m_comboVariant.SetCurSel(m_nVariant[nKind]);
}

void CSystemPerformanceGraphView::OnKindChange() {
  const int sel = m_comboKind.GetCurSel();
  // m_nKind indexes m_nVariant, so an empty selection (-1) or an index past the last kind is
  // dropped before it is stored.
  if (sel < 0 || sel >= kKinds) return;
  m_nKind = sel;
  FillVariantList(m_nKind);
  ShowGraph();
}

void CSystemPerformanceGraphView::OnVariantChange() {
  const int sel = m_comboVariant.GetCurSel();
  if (sel < 0) return;
  m_nVariant[m_nKind] = sel;
  ShowGraph();
}

void CSystemPerformanceGraphView::SelectKind(int nKind) {
  if (!m_comboKind.GetSafeHwnd()) return;
  // A selection set by code raises no CBN_SELCHANGE, so the handler is called directly. An index
  // the list does not have clears the selection, and OnKindChange then leaves the stored kind and
  // the graph unchanged.
  m_comboKind.SetCurSel(nKind);
  OnKindChange();
}

void CSystemPerformanceGraphView::SelectVariant(int nVariant) {
  if (!m_comboVariant.GetSafeHwnd()) return;
  m_comboVariant.SetCurSel(nVariant);
  OnVariantChange();
}

// ---- The graph ---------------------------------------------------------------------------------

void CSystemPerformanceGraphView::DeleteGraph() {
  // Deleting a CWnd destroys its window as well; the null pointer afterwards makes a repeated call
  // harmless.
  delete m_pGraph;
  m_pGraph = nullptr;
}

void CSystemPerformanceGraphView::ShowGraph() {
  // The old graph goes first, so two children never share kGraphId. This happens even when the
  // page has no window, leaving m_pGraph null.
  DeleteGraph();
  if (!GetSafeHwnd()) return;
  auto* data = reinterpret_cast<SimBasicData*>(AskTab(WM_TIV_RPT_GETBASICDATA));
  const int pip = static_cast<int>(AskTab(WM_TIV_RPT_GETPIPVIEW));
  const int unit = data ? DateUnitOfPeriodKind(data->PeriodKind) : 5;
  // Seconds show only when the data says bar times carry them; missing data hides them.
  const int hideSeconds = data && data->UseSecond ? 0 : 1;
  const int variant = m_nVariant[m_nKind];
  CString strUnit;
  if (data) {
    // Kind 2 and variants 3 and 7 of kind 3 take a fixed unit from the string table and are drawn
    // without the pip setting below. For the rest, market kind '9' with pip view off leaves the
    // text empty.
    if (m_nKind == 2 || (m_nKind == 3 && (variant == 3 || variant == 7)))
      strUnit.Format("(%s)", static_cast<LPCSTR>(legacykit::ConvertStringTable(legacykit::LoadResString(kUnitString), 2)));
    else if (data->MarketKind != '9' || pip)
      strUnit.Format("(%s)", static_cast<LPCSTR>(data->MoneyName));
  }
  const CRect area(0, kBand, m_rectClient.right, m_rectClient.bottom);

  // A two-dimensional graph with its list and, for a graph drawn by kind, its draw mode, set
  // up in the common way.
  auto make2D = [&](CSimulationGraph* graph, CPtrArray* list, bool timeSettings, bool conversion,
                    int* pDrawMode = nullptr) {
    // Stored before the window is created, so that if creation fails the check at the end of
    // ShowGraph deletes the object.
    m_pGraph = graph;
    if (!graph->CreateGraphWnd(this, area.left, area.top, area.right, area.bottom, kGraphId)) return;
    graph->SetDataSource(list);
    // Several variants share one class and are told apart by this number: 0 and 4 of kind 3, for
    // instance, get the same class and list. It has to be set before InitGraph.
    if (pDrawMode) *pDrawMode = variant;
    if (timeSettings) {
      graph->SetXAxisKind(unit);
      graph->SetHideSeconds(hideSeconds);
    }
    graph->SetUnitText(strUnit);
    if (conversion) {
      graph->SetCodeRecord(data);
      graph->SetUsePriceUnit(pip);
    }
    graph->InitGraph();
  };
  // Only creates the window; the callers add the settings, which differ by class, and finish with
  // BuildAndDraw.
  auto makeResult = [&](CSimulationResultGraph* graph) {
    m_pGraph = graph;
    return graph->CreateGraphWnd(this, area.left, area.top, area.right, area.bottom, kGraphId) != FALSE;
  };
  // Used for the monthly and daily lists only, which go over as null when empty; the other record
  // lists are passed even when empty.
  auto orNull = [](CPtrArray& list) { return list.GetSize() > 0 ? &list : nullptr; };

  switch (m_nKind) {
    case 0:
      if (variant == 0) make2D(new CSimulationProfitGraph, m_pResultSeries, true, true);
      if (variant == 1) make2D(new CSimulationAccumTradeGraph, &m_accumPoints, true, true);
      if (variant == 2 || variant == 3) {
        auto* graph = new CSimulationMonthlyProfitGraph;
        // The axis unit follows the variant here, not the bar period, so make2D gets timeSettings
        // false and does not overwrite it.
        graph->SetXAxisKind(variant == 2 ? 7 : 6);
        make2D(graph, orNull(variant == 2 ? m_monthlyResults : m_dailyResults), false, true);
      }
      break;
    case 1:
      if (variant >= 0 && variant <= 2) {
        auto* graph = new CSimulationTradeGraph;
        make2D(graph, variant == 0 ? &m_tradePoints : variant == 1 ? &m_winPoints : &m_lossPoints, true, true,
               &graph->m_nDrawMode);
      }
      if (variant == 3) {
        auto* graph = new CSimulationProfitLossSpreadGraph;
        if (makeResult(graph)) {
          // The constructor starts the range reversed, from DBL_MAX down to -DBL_MAX, so until
          // results are gathered the minimum handed over lies above the maximum.
          graph->SetValueRange(&m_tradePoints, m_dMinResult, m_dMaxResult);
          graph->SetCodeRecord(data);
          graph->SetUsePriceUnit(pip);
          graph->BuildAndDraw();
        }
      }
      break;
    case 2:
      if (variant >= 0 && variant <= 2) {
        auto* graph = new CSimulationEfficiencyGraph;
        make2D(graph, &m_efficiency, true, false, &graph->m_nDrawMode);
      }
      break;
    case 3:
      if (variant == 0 || variant == 4) {
        auto* graph = new CSimulationFundIncDecGraph;
        make2D(graph, &m_runUpDown, true, true, &graph->m_nDrawMode);
      }
      if (variant == 1 || variant == 5) {
        auto* graph = new CSimulationFundProfitGrpah;
        make2D(graph, &m_runUpDown, true, true, &graph->m_nDrawMode);
      }
      if (variant == 2 || variant == 3 || variant == 6 || variant == 7) {
        auto* graph = new CSimulationNotYetMaxGraph;
        if (makeResult(graph)) {
          graph->SetDataSource(&m_runUpDown);
          graph->m_nDataKind = variant;
          graph->SetCodeRecord(data);
          graph->SetUnitText(strUnit);
          if (variant == 2 || variant == 6) graph->SetUsePriceUnit(pip);
          graph->BuildAndDraw();
        }
      }
      break;
    default:
      break;
  }
  // Fits the graph to the client area below the lists: a 600 x 400 client gives it 600 x 380.
  // Without a window, because no case matched or creation failed, DeleteGraph leaves m_pGraph
  // null.
  if (m_pGraph && m_pGraph->GetSafeHwnd())
    m_pGraph->MoveWindow(0, kBand, m_rectClient.right - m_rectClient.left,
                         std::max<LONG>(0, m_rectClient.bottom - m_rectClient.top - kBand));
  else
    DeleteGraph();
}

void CSystemPerformanceGraphView::PrintGraph() {
  // Counted before the checks, so a request made while there is no graph counts too.
  ++m_nPrintRequests;
  if (!m_pGraph || !m_pGraph->GetSafeHwnd()) return;
  if (IsResultGraph(m_nKind, m_nVariant[m_nKind])) {
    // m_pGraph is a plain CWnd pointer, so the cast has to find the class that offers Print; if it
    // fails, nothing is printed.
    if (auto* graph = dynamic_cast<CSimulationResultGraph*>(m_pGraph)) graph->Print();
  } else if (auto* graph = dynamic_cast<CTiv2DGraph*>(m_pGraph)) {
    graph->Print();
  }
}

// ---- Refreshes ---------------------------------------------------------------------------------

LRESULT CSystemPerformanceGraphView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // Live updates reach the base class but leave records and graph as the last full update made
  // them.
  if (lParam & (kReportLiveLast | kReportLiveNew)) return 0;
  if (lParam & kReportNoResults) {
    ClearGraphData();
    ShowGraph();
  }
  const auto* record = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  if (record && record->pBasicData && record->pPositions) {
    // Clearing before building keeps records from piling up across updates. It also disables the
    // lists, which is why EnableLists(TRUE) follows.
    ClearGraphData();
    BuildTradeData();
    if (m_dailyResults.GetSize() == 0 || m_monthlyResults.GetSize() == 0) BuildPeriodData();
    ShowGraph();
    EnableLists(TRUE);
  } else {
    ClearGraphData();
    EnableLists(FALSE);
    // A graph of the current choice is still made, now without trade records, while the lists stay
    // disabled.
    ShowGraph();
  }
  return 0;
}

LRESULT CSystemPerformanceGraphView::OnPipView(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPipView(wParam, lParam);
  // Pip state and unit text are read while a graph is being made, so the switch needs a new graph;
  // the records stay as they are.
  ShowGraph();
  return 0;
}

// Drawing-tool housekeeping of the canvas: the tool lists of the canvas itself, of every
// series' price chart, of every formula object and of a strategy simulation's profit chart,
// and the operations that span them.
#include <algorithm>
#include <limits>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/removeassistdlg.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"

namespace {

// One tool list with the object whose scale its tools use (null: the main price chart).
struct TOOL_LIST_ENTRY {
  // Borrowed from the series or formula object that owns it. An entry is good for one operation
  // and must not be kept once a formula object has been removed.
  CObList* list;
  // RemoveToolsOutsideRange takes the value limits from this chart.
  CChartObject* scaleOwner;
  bool priceChart;  // a series' price-chart list: hidden tools are left alone by range purges
};

// The cast is unchecked, so it must be given entries of m_StockList and nothing else.
CStock* StockOf(CObject* pObject) { return static_cast<CStock*>(pObject); }

// The lists of the formula objects of a series: for a strategy simulation its profit
// chart's list first, then its own.
void AppendFormulaLists(CStock* pStock, std::vector<TOOL_LIST_ENTRY>& out) {
  // Entries are appended to what the vector already holds, so RemoveToolsOutsideRange can collect
  // several series in one vector. Callers use entry.list without a null test.
  CObList* formulas = pStock->GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    CObject* object = formulas->GetNext(pos);
    // The formula type is tested first, so an object that also is a CChartObject gets the formula
    // treatment, with a null scale owner.
    if (auto* formula = dynamic_cast<CFormulaChart*>(object)) {
      if (CObList* profit = formula->GetProfitChartToolList()) out.push_back({profit, nullptr, false});
      out.push_back({formula->GetToolList(), nullptr, false});
    } else if (auto* chart = dynamic_cast<CChartObject*>(object)) {
      // The chart is passed as scale owner, so its tools are measured against its own pane and not
      // against the main price chart.
      if (CObList* tools = chart->GetToolList()) out.push_back({tools, chart, false});
    }
  }
}

// Both ends count: 502 and 563 can be copied, 501 and 564 cannot. CopyTool and the copy command's
// update handler share this test, so the menu and the action agree on the kinds.
bool IsCopyableKind(int nKind) { return nKind >= 502 && nKind <= 563; }

// Whether a tool lies outside the dates start..end or the values low..high, by its kind.
bool IsToolOutside(CToolObject* pTool, LONGLONG llStart, LONGLONG llEnd, double dLow, double dHigh) {
  // Two-point tools keep their anchors in their own fields.
  if (pTool->GetPointCount() == 0 && dynamic_cast<CTwoPointTool*>(pTool) == nullptr) return false;
  // The anchors come from whichever base class the tool has. A tool that is neither a CHelpTool
  // nor a CDrawTool counts as inside and is kept.
  TOOL_POINT a, b;
  if (auto* line = dynamic_cast<CHelpTool*>(pTool))
    line->GetEndPoints(&a.stamp, &a.value, &b.stamp, &b.value);
  else if (auto* shape = dynamic_cast<CDrawTool*>(pTool))
    shape->GetEndPoints(&a.stamp, &a.value, &b.stamp, &b.value);
  else
    return false;
  // The second anchor may lie to the left of the first, so the dates are sorted before they are
  // compared.
  const LONGLONG first = std::min(a.stamp, b.stamp), last = std::max(a.stamp, b.stamp);
  // Touching the range is enough to stay. With the range 10..20, a tool over 5..10 is kept and one
  // over 5..9 is apart.
  const bool datesApart = last < llStart || first > llEnd;
  // Both ends must lie beyond the same limit. With 100..200, ends at 50 and 80 are apart, while
  // ends at 50 and 250 cross the range and stay.
  const bool valuesApart = (a.value < dLow && b.value < dLow) || (a.value > dHigh && b.value > dHigh);
  const int kind = pTool->GetObjectKind();
  // Each kind is judged by the coordinates listed for it: value only, date only, both, or its own
  // test.
  switch (kind) {
    // Only the first anchor's value counts, so no date range removes this kind. Kind 503 below is
    // the reverse: only its date counts.
    case 502: return a.value < dLow || a.value > dHigh;
    case 503: return a.stamp < llStart || a.stamp > llEnd;
    case 504: case 505: case 506: case 508: case 509: case 510: case 511: case 512: case 521:
    case 551: case 552:
      return datesApart || valuesApart;
    // Values are ignored for these kinds; they go only when their whole date span misses the
    // range.
    case 507: case 513: case 514: case 515: case 516: case 518: case 519:
      return datesApart;
    // This kind decides for itself. The static cast needs every tool of kind 520 to be a
    // CHelpTool.
    case 520: return static_cast<CHelpTool*>(pTool)->IsOutsideRange(llStart, llEnd, dLow, dHigh) != 0;
    default:
      // Only the first anchor counts here, and its date is held against the start alone: a tool
      // that begins after llEnd stays.
      if (kind >= 553 && kind <= 563) return a.stamp < llStart || a.value < dLow || a.value > dHigh;
      // Kinds not named above, such as 517 or 522, are kept whatever the range.
      return false;
  }
}

}  // namespace

// ---- The object-number table -----------------------------------------------------------------

CCanvas::CObjectNumberTable::~CObjectNumberTable() {
  // The pointer array does not free what it points to, so the pairs made in Next are deleted here.
  for (INT_PTR i = 0; i < m_Pairs.GetSize(); ++i) delete static_cast<OBJECT_NUMBER*>(m_Pairs[i]);
  m_Pairs.RemoveAll();
}

// Hands out running numbers per key: the first call for a key gives 1, the next 2, and another key
// starts at 1 again. Nothing is counted down, so the number of a removed tool does not come back.
int CCanvas::CObjectNumberTable::Next(int nKey) {
  for (INT_PTR i = 0; i < m_Pairs.GetSize(); ++i) {
    auto* pair = static_cast<OBJECT_NUMBER*>(m_Pairs[i]);
    if (pair->key == nKey) return ++pair->counter;
  }
  // The new pair starts at 1, the number handed out now, so the increment above gives 2 next time.
  // The table owns the pair.
  m_Pairs.Add(new OBJECT_NUMBER{nKey, 1});
  return 1;
}

int CCanvas::NextObjectNumber(int nKindKey) { return m_ObjectNumbers.Next(nKindKey); }

// ---- Families and lists ----------------------------------------------------------------------

int CCanvas::GetToolFamily(CObject* pObject) {
  // The families are tested in this order and the first match wins. A null pointer fails each cast
  // and ends at 0.
  if (dynamic_cast<CHelpTool*>(pObject)) return TOOL_FAMILY_HELP;
  if (dynamic_cast<CDrawTool*>(pObject)) return TOOL_FAMILY_DRAW;
  if (dynamic_cast<CTempTool*>(pObject)) return TOOL_FAMILY_TEMP;
  return 0;
}

// Empties only the canvas's own list; tools of series and formula objects stay. Each tool leaves
// the list before it is deleted, so the list holds no dead pointer.
void CCanvas::DeleteAllCanvasTools() {
  while (!m_CanvasTools.IsEmpty()) delete m_CanvasTools.RemoveHead();
  // The tracking line is reset as well, so it cannot go on pointing at a tool deleted above.
  SetTrackingLine(nullptr);
}

// Finds the list that holds the tool, unlinks it and destroys it. After a nonzero result the
// pointer is dead. Zero means null or found nowhere, and CopyTool relies on that to delete an
// unlisted copy itself.
int CCanvas::RemoveTool(CDrawObject* pTool) {
  if (!pTool) return 0;
  if (POSITION pos = m_CanvasTools.Find(pTool)) {
    m_CanvasTools.RemoveAt(pos);
    delete pTool;
    return 1;
  }
  auto* tool = dynamic_cast<CToolObject*>(pTool);
  // An object that is no CToolObject has no owner chart to ask and goes straight on to the search
  // below.
  if (CChartObject* owner = tool ? tool->GetOwnerChart() : nullptr) {
    // A zero answer means the owner does not hold the tool, so the search goes on. Any other
    // answer is passed through, so callers should test for nonzero and not for 1.
    if (const int removed = owner->RemoveToolObject(pTool)) return removed;
  }
  // A tool of a list its owner does not keep: a series', a formula object's or a profit
  // chart's.
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    if (stock->RemoveToolObject(pTool)) return 1;
    std::vector<TOOL_LIST_ENTRY> lists;
    AppendFormulaLists(stock, lists);
    // The function returns right after the delete, so neither the list nor the collected entries
    // are used again.
    for (const TOOL_LIST_ENTRY& entry : lists) {
      if (POSITION at = entry.list->Find(pTool)) {
        entry.list->RemoveAt(at);
        delete pTool;
        return 1;
      }
    }
  }
  return 0;
}

// Stops at the first list that is not empty. Hidden tools count too, since only emptiness is
// tested.
int CCanvas::HasAnyTool() {
  if (!m_CanvasTools.IsEmpty()) return 1;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    if (!stock->GetToolList()->IsEmpty()) return 1;
    std::vector<TOOL_LIST_ENTRY> lists;
    AppendFormulaLists(stock, lists);
    for (const TOOL_LIST_ENTRY& entry : lists)
      if (!entry.list->IsEmpty()) return 1;
  }
  return 0;
}

// Searches the canvas's list first, then per series its own list and those of its formula objects.
// The first match wins.
CDrawObject* CCanvas::FindToolByCommand(int nCommand) {
  auto find = [nCommand](CObList* pList) -> CDrawObject* {
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<CToolObject*>(pList->GetNext(pos));
      // A tool also matches when its number is 1000 higher: a search for 40 finds a tool with 40
      // or 1040.
      if (tool && (tool->GetCommandNumber() == nCommand || tool->GetCommandNumber() == nCommand + 1000)) return tool;
    }
    return nullptr;
  };
  if (CDrawObject* tool = find(&m_CanvasTools)) return tool;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    if (CDrawObject* tool = find(stock->GetToolList())) return tool;
    std::vector<TOOL_LIST_ENTRY> lists;
    AppendFormulaLists(stock, lists);
    for (const TOOL_LIST_ENTRY& entry : lists)
      if (CDrawObject* tool = find(entry.list)) return tool;
  }
  return nullptr;
}

// ---- Removing by kind and by range -----------------------------------------------------------

int CCanvas::RemoveToolsOfKind(int nKind) {
  // Works in two stages: first the formula objects that draw such tools, then the single tools in
  // the remaining lists. A kind of -1 stands for every kind. The result is nonzero as soon as
  // either stage removed something.
  int removed = 0;
  // Formula objects that draw such tools go with them.
  if (nKind == TOOL_KIND_TREND_LINE || nKind == TOOL_KIND_TEXT || nKind == -1) {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      CStock* stock = StockOf(m_StockList.GetNext(pos));
      // Collected first and removed afterwards, because removing a formula object during the walk
      // could invalidate the list position.
      std::vector<CFormulaChart*> drawing;
      CObList* formulas = stock->GetFormulaChartObjectList();
      for (POSITION at = formulas->GetHeadPosition(); at;) {
        auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
        if (!formula) continue;
        const bool lines = formula->GetFormulaTrendLineCount() > 0, texts = formula->GetFormulaTextCount() > 0;
        if ((nKind == TOOL_KIND_TREND_LINE && lines) || (nKind == TOOL_KIND_TEXT && texts) ||
            (nKind == -1 && (lines || texts)))
          drawing.push_back(formula);
      }
      for (CFormulaChart* formula : drawing) {
        // The selection may be a tool in this formula object's list. It is dropped while that list
        // can still be searched.
        if (m_pSelectObject && formula->GetToolList()->Find(m_pSelectObject)) m_pSelectObject = nullptr;
        removed |= stock->RemoveFormulaChartEx(formula);
      }
    }
  }

  // The lists are gathered only now, after the formula objects of the first stage are gone;
  // gathered earlier, the vector could hold lists of deleted objects.
  std::vector<CObList*> lists{&m_CanvasTools};
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    lists.push_back(stock->GetToolList());
    std::vector<TOOL_LIST_ENTRY> formulaLists;
    AppendFormulaLists(stock, formulaLists);
    for (const TOOL_LIST_ENTRY& entry : formulaLists) lists.push_back(entry.list);
  }
  // May be null. The tools are then removed without being drawn.
  CDC* dc = GetViewDrawDC();
  for (CObList* list : lists) {
    // RemoveTool unlinks from this same list, so the matches are copied out before the first one
    // goes.
    std::vector<CDrawObject*> matching;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<CDrawObject*>(list->GetNext(pos));
      if (tool && (nKind == -1 || tool->GetObjectKind() == nKind)) matching.push_back(tool);
    }
    for (CDrawObject* tool : matching) {
      if (dc) tool->Draw(dc);  // drawn once more, the outline is gone
      if (tool == m_pSelectObject) {
        // The selected tool also has a tracker on screen, which needs the same second drawing
        // while the tool still exists.
        if (dc) tool->DrawTracker(dc);
        m_pSelectObject = nullptr;
      }
      if (RemoveTool(tool)) removed = 1;
    }
  }
  if (dc) ReleaseViewDrawDC(dc);
  if (removed) {
    // Recalculation and refresh are skipped when nothing was removed.
    SetRecalcFlag(1);
    RefreshView();
  }
  return removed;
}

// Removes the tools that IsToolOutside finds beyond the dates or beyond the values of their list's
// scale. The value limits are worked out once per list, since each list may belong to another
// pane. Returns 1 if a tool went, else 0.
int CCanvas::RemoveToolsOutsideRange(LONGLONG llStart, LONGLONG llEnd) {
  auto* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  // The values a list's tools may take: the main price chart's data range (with its merge
  // partners'), else what the owner's pane shows.
  auto valueRange = [this, mainChart](CChartObject* pOwner, double* pLow, double* pHigh) {
    // A null owner stands for the main price chart, which is how the canvas's own list and the
    // formula lists are measured.
    if (!pOwner) pOwner = mainChart;
    *pLow = std::numeric_limits<double>::lowest();
    *pHigh = std::numeric_limits<double>::max();
    // Without any chart the limits stay at the extremes of double, so only the dates can put a
    // tool outside.
    if (!pOwner) return;
    if (pOwner == mainChart) {
      pOwner->GetDataRange(pLow, pHigh);
      CSubCanvas* pane = pOwner->GetSubCanvas();
      // A chart that is not merged keeps its own data range. Otherwise the range grows over all
      // merged members of the pane: 100..200 with a partner of 50..150 gives 50..200.
      if (!pOwner->GetMerged() || !pane) return;
      for (int i = 0; i < pane->GetObjectCount(); ++i) {
        auto* member = dynamic_cast<CBasicChart*>(pane->GetObjectAt(i));
        if (!member || member == pOwner || !member->GetMerged()) continue;
        double low = 0, high = 0;
        member->GetDataRange(&low, &high);
        *pLow = std::min(*pLow, low);
        *pHigh = std::max(*pHigh, high);
      }
      return;
    }
    CSubCanvas* pane = pOwner->GetSubCanvas();
    // With no pane there is no visible scale to measure against, so the limits stay open.
    if (!pane) return;
    // Pixel rows grow downwards, so the bottom edge gives the low value and the top edge the high
    // one.
    const CRect plot = pane->GetChartRect();
    *pLow = pOwner->GetValueAtY(plot.bottom);
    *pHigh = pOwner->GetValueAtY(plot.top);
    // On a scale that runs the other way the bottom edge gives the larger value. Without the swap
    // every tool would seem to be out of range.
    if (*pLow > *pHigh) std::swap(*pLow, *pHigh);
  };

  std::vector<TOOL_LIST_ENTRY> lists{{&m_CanvasTools, nullptr, false}};
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    lists.push_back({stock->GetToolList(), stock->GetPriceChart(), true});
    AppendFormulaLists(stock, lists);
  }
  CCanvasViewWnd* view = GetViewWnd();
  // Erasing by drawing makes sense only on a visible view. The tools are removed either way.
  CDC* dc = view && view->IsWindowVisible() ? GetViewDrawDC() : nullptr;
  int removed = 0;
  bool text = false;
  for (const TOOL_LIST_ENTRY& entry : lists) {
    double low = 0, high = 0;
    valueRange(entry.scaleOwner, &low, &high);
    std::vector<CToolObject*> outside;
    for (POSITION pos = entry.list->GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<CToolObject*>(entry.list->GetNext(pos));
      if (!tool || (entry.priceChart && tool->IsHidden())) continue;
      if (IsToolOutside(tool, llStart, llEnd, low, high)) outside.push_back(tool);
    }
    for (CToolObject* tool : outside) {
      if (dc) tool->Draw(dc);
      if (tool == m_pSelectObject) m_pSelectObject = nullptr;
      // The kind is read before RemoveTool destroys the tool. One removed text is enough to ask
      // for the full redraw below.
      text = text || tool->GetObjectKind() == TOOL_KIND_TEXT;
      if (RemoveTool(tool)) removed = 1;
    }
  }
  if (dc) ReleaseViewDrawDC(dc);
  if (removed) {
    SetRecalcFlag(1);
    if (text)
      RedrawAll();
    else
      RefreshView();
  }
  return removed;
}

// ---- Copying ---------------------------------------------------------------------------------

CDrawObject* CCanvas::CopyTool(CDrawObject* pTool, int bOffset) {
  // A null argument gives a null source and is refused here, so OnCopySelectedTool can pass the
  // selection unchecked. The returned copy belongs to a list; the caller must not delete it.
  auto* source = dynamic_cast<CToolObject*>(pTool);
  if (!source || !IsCopyableKind(source->GetObjectKind())) return nullptr;
  CToolObject* copy = nullptr;
  try {
    // Vertical lines go into the canvas's own list. All other kinds are made through the main
    // series and need one to be loaded.
    if (source->GetObjectKind() == TOOL_KIND_VERT_LINE) {
      copy = new CVerticalLine(this);
      copy->SetSubCanvas(source->GetSubCanvas());
      m_CanvasTools.AddTail(copy);
    } else {
      if (!m_pMainStock) return nullptr;
      // A source without an owner chart is copied onto the main price chart.
      CChartObject* owner = source->GetOwnerChart() ? source->GetOwnerChart() : m_pMainStock->GetPriceChart();
      copy = dynamic_cast<CToolObject*>(m_pMainStock->CreateAndAddObject(source->GetObjectKind(), source->GetSubCanvas(),
                                                                         owner, source->GetCreationCode()));
      if (!copy) return nullptr;
      m_pMainStock->AddObject(copy);
    }
  } catch (CException* e) {
    // RemoveTool destroys the copy if it had already reached a list. If it answers 0 the copy is
    // in none, and is deleted directly, so it is freed exactly once.
    if (copy && !RemoveTool(copy)) delete copy;
    e->Delete();
    return nullptr;
  } catch (const std::bad_alloc&) {
    if (copy && !RemoveTool(copy)) delete copy;
    return nullptr;
  }
  copy->CopyFrom(source, bOffset ? 0.0025f : 0.0f);
  // A vertical line takes its horizontal place from the canvas's x axis data, so it is
  // synchronised after the fields are copied.
  if (auto* line = dynamic_cast<CVerticalLine*>(copy)) line->SyncX(GetXPoint());
  return copy;
}

// ---- Commands --------------------------------------------------------------------------------

void CCanvas::OnDeleteSelectedTool() {
  auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject);
  // Price lines are not deleted by this command. A selection that is no tool passes on to the
  // plain redraw at the end.
  if (!m_pSelectObject || m_pSelectObject->GetObjectKind() == TOOL_KIND_PRICE_LINE) return;
  if (tool && tool->ConfirmDelete()) {
    // Tool and tracker are drawn once more to clear them from the screen, which has to happen
    // while the tool exists.
    if (CDC* dc = GetViewDrawDC()) {
      tool->Draw(dc);
      tool->DrawTracker(dc);
      ReleaseViewDrawDC(dc);
    }
    m_nThirdPointStage = 0;
    // Kept in a local because the tool is gone by the time the value is needed.
    const bool text = tool->GetObjectKind() == TOOL_KIND_TEXT;
    m_pSelectObject = nullptr;
    RemoveTool(tool);
    SetRecalcFlag(1);
    // A text relies on the RedrawAll below, which runs in any case, also when the user declines
    // the deletion.
    if (!text) RefreshView();
  }
  RedrawAll();
}

void CCanvas::OnSelectedToolProperties() {
  if (dynamic_cast<CToolObject*>(m_pSelectObject)) ShowObjectProperties(m_pSelectObject);
}

void CCanvas::OnDeleteAllTools() {
  RemoveToolsOfKind(-1);
  // The tool chosen for drawing is given up too, so the next click does not start a new one.
  if (m_pFrame) m_pFrame->SetAssistToolKind(0, 0);
  SetToolCursor(0);
  RedrawAll();
}

// Offers one entry per kind of tool in use and lets the dialog edit the array. The entries still
// in it after OK are the kinds to remove.
void CCanvas::OnRemoveToolsDialog() {
  CPtrArray entries;
  auto collect = [&entries](CObList* pList) {
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<CDrawObject*>(pList->GetNext(pos));
      if (!tool) continue;
      bool known = false;
      // Kinds are listed once, under the name of the first tool met: three trend lines give one
      // entry.
      for (INT_PTR i = 0; i < entries.GetSize() && !known; ++i)
        known = static_cast<REMOVE_ASSIST_ENTRY*>(entries[i])->kind == tool->GetObjectKind();
      if (known) continue;
      auto* entry = new REMOVE_ASSIST_ENTRY;
      entry->name = tool->GetDisplayName();
      entry->kind = tool->GetObjectKind();
      entries.Add(entry);
    }
  };
  collect(&m_CanvasTools);
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockOf(m_StockList.GetNext(pos));
    collect(stock->GetToolList());
    std::vector<TOOL_LIST_ENTRY> lists;
    AppendFormulaLists(stock, lists);
    for (const TOOL_LIST_ENTRY& entry : lists) collect(entry.list);
  }
  const INT_PTR offered = entries.GetSize();
  CRemoveAssistDlg dialog(&entries, this);
  if (dialog.DoModal() == IDOK) {
    // Nothing was taken out, so all kinds go in a single pass instead of one pass, with its
    // recalculation, per kind.
    if (entries.GetSize() == offered) {
      RemoveToolsOfKind(-1);
    } else {
      for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        RemoveToolsOfKind(static_cast<REMOVE_ASSIST_ENTRY*>(entries[i])->kind);
    }
    RedrawAll();
  }
  // Runs after cancel as well. It frees the entries still in the array; one that the dialog took
  // out is not reached here.
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete static_cast<REMOVE_ASSIST_ENTRY*>(entries[i]);
  entries.RemoveAll();
}

void CCanvas::OnCopySelectedTool() {
  if (CopyTool(m_pSelectObject, 1)) RedrawAll();
}

void CCanvas::OnUpdateSelectedTool(CCmdUI* pCmdUI) { pCmdUI->Enable(dynamic_cast<CToolObject*>(m_pSelectObject) != nullptr); }

// Greyed while the canvas waits for a response, so the tools are not removed in the middle of a
// request.
void CCanvas::OnUpdateAnyTool(CCmdUI* pCmdUI) { pCmdUI->Enable(GetResponseWaitMode() == 0 && HasAnyTool()); }

void CCanvas::OnUpdateCopySelectedTool(CCmdUI* pCmdUI) {
  auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject);
  pCmdUI->Enable(tool && IsCopyableKind(tool->GetObjectKind()));
}

LRESULT CCanvas::OnTextToolEditEnd(WPARAM wParam, LPARAM) {
  // A nonzero wParam keeps the text and only drops the selection. Zero goes through the normal
  // delete command, with its confirmation.
  if (wParam) {
    m_pSelectObject = nullptr;
    RedrawAll();
  } else {
    OnDeleteSelectedTool();
  }
  return 1;
}

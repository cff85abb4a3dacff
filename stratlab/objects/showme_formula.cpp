// The ShowMe block's loading, reapplying, property sheet, texts and archive block, shared by
// the ShowMe, the bar-pattern ShowMe and the PaintBar.
#include "stratlab/objects/showme_formula.h"

#include "formulacore/syslang.h"
#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/captiontips.h"
#include "stratlab/objects/formularecord.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/subcanvas.h"

namespace showme_formula {

namespace {
constexpr int kModeFlags = 0xF0;
constexpr int kMergedMode = 3;

using formularecord::CopyRecord;

// Merged flag 1 and mode 3 (its flag bits kept) in the block.
void MarkMerged(const _FORMULA_BASICINFO& record) {
  // A record without a block is left as it is. The mask keeps bits 4 to 7 and the low four bits
  // become 3: a scaleMode of 0x21 turns into 0x23.
  if (FormulaScale* scale = Scale(record)) {
    scale->option2 = 1;
    scale->scaleMode = (scale->scaleMode & kModeFlags) | kMergedMode;
  }
}

// Merges the placed object with the series' main price chart.
void MergeWithPrice(CIndicatorBase& object) {
  CStock* stock = object.GetStock();
  CChartObject* main = stock ? stock->GetPriceChart() : nullptr;
  // Without a pane or a price chart there is nothing to join, and the object is not merged with
  // itself; the scale mode is set to 3 in those cases too.
  if (CSubCanvas* pane = object.GetSubCanvas(); pane && main && main != &object)
    pane->GetMergeMan()->AddMerge(&object, main);
  object.SetScaleMode(kMergedMode);
}

using formularecord::Compile;

CBasicChart* MainChart(CIndicatorBase& object) {
  CStock* stock = object.GetStock();
  return stock ? dynamic_cast<CBasicChart*>(stock->GetPriceChart()) : nullptr;
}
}  // namespace

SHOWME* Block(const _FORMULA_BASICINFO& formula) {
  // The kind is tested before the cast because the layout behind data depends on it; a ShowMe and
  // a PaintBar both carry a SHOWME block. The null passes on through PlotProperties, Scale and
  // Header.
  return formula.kind == KIND_SHOWME || formula.kind == KIND_PAINTBAR ? static_cast<SHOWME*>(formula.data) : nullptr;
}

CPtrArray* PlotProperties(const _FORMULA_BASICINFO& formula) {
  SHOWME* block = Block(formula);
  return block ? block->plots : nullptr;
}

FormulaScale* Scale(const _FORMULA_BASICINFO& formula) {
  SHOWME* block = Block(formula);
  return block ? &block->scale : nullptr;
}

FormulaHeader* Header(const _FORMULA_BASICINFO& formula) {
  SHOWME* block = Block(formula);
  return block ? &block->header : nullptr;
}

int Load(const ObjectRefs& parts, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  CCanvas* canvas = parts.object.GetCanvas();
  formularecord::CanvasWaitCursor wait(canvas);
  try {
    if (pFormula) {
      CopyRecord(parts.record, *pFormula);
      // The copy has to come first: after this call the block of the given record is gone, while
      // parts.record has its own.
      CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
    }
    parts.results = nullptr;
    // The pointer is cleared right after the delete, so that an error in Compile cannot leave the
    // object holding a freed engine.
    delete parts.engine;
    parts.engine = nullptr;
    // A record without its block names the formula only: nothing to compile or show yet.
    if (parts.record.data) {
      parts.engine = Compile(parts.record, canvas);
      parts.results = parts.object.Calculate();
    }
    MarkMerged(parts.record);
    // The pane is set before merging because MergeWithPrice asks the object for it. Without a pane
    // and without a canvas it becomes null, and then just the scale mode is set.
    parts.object.SetSubCanvas(pPane ? pPane : (canvas ? canvas->AddSubCanvas() : nullptr));
    MergeWithPrice(parts.object);
  } catch (CTivException*) {
    parts.results = nullptr;
    throw;
  } catch (CException* e) {
    parts.results = nullptr;
    // Other MFC exceptions are turned into CTivException, so callers have one type to catch.
    AfxRethrowAsTivException(e);
  }
  return 1;
}

int Reapply(const ObjectRefs& parts, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  try {
    // Unlike Load, this keeps the engine without compiling again, leaves the given record to the
    // caller and passes a null pane on instead of making a new one.
    if (pFormula) CopyRecord(parts.record, *pFormula);
    parts.results = parts.object.Calculate();
    parts.object.SetSubCanvas(pPane);
    MarkMerged(parts.record);
    MergeWithPrice(parts.object);
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, parts.object.GetCanvas(), MB_OK | MB_ICONSTOP, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
  return 1;
}

int Edit(const ObjectRefs& parts, CCanvas* pCanvas) {
  if (Block(parts.record) == nullptr) return 0;
  CCanvas* canvas = pCanvas ? pCanvas : parts.object.GetCanvas();
  CFormulaPropertySheet sheet(&parts.record, 1, 1, 0, canvas, 0);
  const INT_PTR answer = canvas ? canvas->RunFormulaPropertySheet(sheet) : sheet.DoModal();
  if (answer != IDOK) return 0;
  const _FORMULA_BASICINFO* work = sheet.GetFormulaInfo();
  // The sheet works on a record of its own; a result of another kind or without a block is refused
  // before anything of the object changes.
  const SHOWME* fresh = work && work->kind == parts.record.kind ? Block(*work) : nullptr;
  if (fresh == nullptr) return 0;

  // The new merged flag alone decides the merge.
  if (CSubCanvas* pane = parts.object.GetSubCanvas()) {
    CChartObject* linked = parts.object.GetLinkedChart(0);
    if (fresh->scale.option2 && linked)
      pane->GetMergeMan()->AddMerge(&parts.object, linked);
    else
      pane->GetMergeMan()->RemoveMerge(&parts.object);
  }
  // The old results go with the old engine when the record is replaced.
  parts.results = nullptr;
  // fresh belongs to the sheet, which ends with this function, so the record is copied and its own
  // block is fetched below.
  CopyRecord(parts.record, *work);
  SHOWME* block = Block(parts.record);
  // The flag bits are stripped for the object, while the block keeps them: 0x23 in the block gives
  // mode 3 here.
  parts.object.SetScaleMode(block->scale.scaleMode & ~kModeFlags);
  // The engine is kept and gets the new inputs before the notification below runs the formula
  // again.
  if (parts.engine) parts.engine->SetParameter(block->inputs);
  if (HWND mainWnd = legacykit::TIV_AFX_DATA::GetData().hMainFrame) ::UpdateWindow(mainWnd);
  return parts.object.NotifyStockDynamicListChange(1) ? 1 : 0;
}

void Serialize(CIndicatorBase& object, CArchive& ar) {
  object.CFormulaChart::Serialize(ar);
  try {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
      return;
    }
    int32_t first = 0, second = 0;
    // Both ints have to be read although unused, since whatever follows in the archive starts
    // after them.
    ar >> first >> second;
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

void Caption(CIndicatorBase& object, const CPtrArray* pInputs, LONGLONG llStamp, int nPosition, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  CCanvas* canvas = object.GetCanvas();
  CStock* stock = object.GetStock();
  const int back = captiontips::BackColor(canvas);
  const int text = captiontips::FontColor(canvas);
  CString name = captiontips::PaneSeriesName(object);
  name += CIndicator::CaptionName(object.GetDisplayName()) + " ";
  // A failed AddTipItem ends the caption at that point; the later items are not tried.
  if (!CChartObject::AddTipItem(text, back, name.GetString(), name.GetLength(), pText)) return;
  const CString inputs = CIndicator::InputsText(pInputs);
  if (!inputs.IsEmpty() && !CChartObject::AddTipItem(text, back, inputs.GetString(), inputs.GetLength(), pText))
    return;
  if (llStamp != 0 && stock) {
    const CString when = " " + captiontips::BarTime(*stock, llStamp);
    if (!CChartObject::AddTipItem(text, back, when.GetString(), when.GetLength(), pText)) return;
  }
  if (nPosition < 0) return;
  CStringArray names, values;
  CDWordArray colors;
  object.GetPlotValueTexts(llStamp, nPosition, &names, &values, &colors);
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const CString item = " " + values[i];
    if (!CChartObject::AddTipItem(static_cast<int>(colors[i]), back, item.GetString(), item.GetLength(), pText))
      return;
  }
}

void DataTip(CIndicatorBase& object, UINT nLabel, int nIndex, LONGLONG llStamp, CString* pText) {
  if (pText == nullptr) return;
  int bar = nIndex;
  // Mapping changes the local copy; without a main chart the index is used as it came.
  if (CBasicChart* main = MainChart(object)) main->MapBarIndex(&bar);
  *pText += "\n\n" + legacykit::LoadResString(nLabel) + "\n" + object.GetDisplayName() + "\n";
  CStringArray names, values;
  CDWordArray colors;
  object.GetPlotValueTexts(llStamp, bar, &names, &values, &colors);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) *pText += names[i] + "\n" + values[i] + "\n";
}

}  // namespace showme_formula

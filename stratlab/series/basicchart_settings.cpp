// The price series' settings: applying a new record with its refusals and results, the
// property sheet, the bar style and merge state, one-colour changes and the zoom states.
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/flowchart_setup_dlg.h"
#include "basekit/tivexcept.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratengine/settings.h"
#include "stratlab/shell/chartview.h"

namespace {

// Carries a price series' settings record through its checks and onto the stock, and saves and
// restores the y scale for zooming. The methods work on a copy from GetChartProperty, edit it and
// write it back with SetProperty. ShowPropertyDialog ends in ApplyChartProperty, which refuses a
// record, hands it back because other data is needed, or updates bar style, merge group and scale
// mode around storing it. The scale mode lives both in yaxis_format and in the object's
// m_nScaleMode, so code that changes one has to change the other. PushScale and PopScale pair up
// on m_ScaleStack.
constexpr UINT kOtherKindWithReferences = 41051;
constexpr UINT kTickWithOneSymbolOnly = 41067;
constexpr UINT kTicksFromTen = 42143;
constexpr UINT kStyleWithReferences = 50002;
constexpr UINT kPeriodWithFixedAxis = 62697;
constexpr UINT kOutOfMemory = 40400;
constexpr unsigned kHostTickSingleSymbol = 1u << 21;
// Bits 4 to 7 of yaxis_format are flags and the rest is the scale mode: 0x13 splits into mode 3
// and flag 0x10. Code that sets a new mode has to carry these bits over.
constexpr int kFlagBits = 0xF0;

CWnd* CanvasParent(CCanvas* pCanvas) { return pCanvas && pCanvas->GetSafeHwnd() ? pCanvas->GetParent() : nullptr; }

// An error of the error table, shown with the stop icon.
void ShowTableError(UINT nCode, CWnd* pOwner) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_ICONSTOP, CTivException::LoadErrorMessage(nCode), nullptr);
}

int ModeOf(int nWord) { return nWord & ~kFlagBits; }

}  // namespace

// Selectors are compared before the fields they govern, and a field counts only while its selector
// makes it apply: a changed StartDate is ignored when startdaykind is 1. A result of 1 makes
// ApplyChartProperty hand the record back without storing it.
int CBasicChart::RequestDiffers(const CHART_PROPERTY& current, const CHART_PROPERTY& next) {
  const CHART_REQUEST_INFO& a = current.request;
  const CHART_REQUEST_INFO& b = next.request;
  if (a.charttype != b.charttype || a.chartkind != b.chartkind || a.startdaykind != b.startdaykind ||
      a.countUnit != b.countUnit)
    return 1;
  if (b.startdaykind == 0 && a.StartDate != b.StartDate) return 1;
  if (b.startdaykind == 1 && a.bongcount != b.bongcount) return 1;
  if (a.enddaykind != b.enddaykind || (b.enddaykind == 1 && a.EndDate != b.EndDate)) return 1;
  if (a.bongjugi_kind != b.bongjugi_kind) return 1;
  const int kind = b.bongjugi_kind;
  if ((kind == 0 || kind == 1 || (kind >= 5 && kind <= 8)) && a.bongjugi != b.bongjugi) return 1;
  // Switching sujungjuga on while buntickgap was off is not a different request, and the next test
  // mirrors this for buntickgap. ApplyChartProperty turns such a change into its closing result 2
  // or 3 instead. Going from 1 to 0, or from 0 to 1 while the other was already on, returns 1
  // here.
  if (a.sujungjuga != b.sujungjuga && !(b.sujungjuga != 0 && a.buntickgap == 0)) return 1;
  if (a.buntickgap != b.buntickgap && !(b.buntickgap != 0 && a.sujungjuga == 0)) return 1;
  if (a.buntickgap_today != b.buntickgap_today || a.marketKind != b.marketKind || a.openingShift != b.openingShift)
    return 1;
  return 0;
}

int CBasicChart::ConfirmChartType(int) {
  // The strategies on the chart follow the change between real-time and simulation chart.
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  return canvas ? canvas->SetSystemTradeState() : 1;
}

// Run states 0 and 3 both count as no signal bars, as do a missing stock and missing trade info.
bool CBasicChart::ShowsSignalBars() {
  const SYSTRADE_INFO* info = m_pStock ? m_pStock->GetSysTradeInfo() : nullptr;
  return info && info->RunState[1] != 0 && info->RunState[1] != 3;
}

// Rebuilds the data from the present bar list under the given record. It returns 0 without a list.
// A CTivException frees the list, its bars and the daily array and then travels on, so
// ApplyChartProperty is left before its SetProperty call.
int CBasicChart::RebuildPriceOnlyData(const CHART_PROPERTY& property) {
  BONGLISTSTRUCT* list = m_pStock->GetBongList();
  if (!list) return 0;
  auto* daily = new CDataObjectArray;
  m_pStock->CopyRefDailyList(daily);
  CHART_PROPERTY record = property;
  try {
    m_pStock->ChangePropertyData(m_pStock->MakeDynamicData(list), daily, &record);
  } catch (CTivException*) {
    delete list->bars;
    delete list;
    delete daily;
    throw;
  }
  // The bars now belong to the series; only the list goes.
  delete list;
  return 1;
}

// Returns 0 when refused, 1 when applied, 2 or 3 when the caller has more to do. An early 2 means
// RequestDiffers found another request and nothing was stored; the closing 2 or 3 comes after the
// stock has taken the record. The parameter next is a copy, so the corrections made on the way
// reach the caller only through pApplied.
int CBasicChart::ApplyChartProperty(CHART_PROPERTY next, CHART_PROPERTY* pApplied) {
  if (!m_pStock) return 0;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  const CHART_PROPERTY current = m_pStock->GetChartProperty();

  // With reference series some records are refused.
  if (canvas && canvas->GetStockCount() > 1) {
    UINT error = 0;
    // The first matching reason wins, so one message appears. In period kind 0 a bongjugi of 5 is
    // refused and 10 passes, unless the host bit bars that kind altogether.
    if (next.request.chartkind != 0)
      error = kOtherKindWithReferences;
    else if (next.request.bongjugi_kind == 0 && (canvas->GetLimitAbility() & kHostTickSingleSymbol))
      error = kTickWithOneSymbolOnly;
    else if (next.request.bongjugi_kind == 0 && next.request.bongjugi < 10)
      error = kTicksFromTen;
    else if (next.display.bong.bongkind >= 6 && next.display.bong.bongkind <= 8)
      error = kStyleWithReferences;
    if (error) {
      ShowTableError(error, CanvasParent(canvas));
      return 0;
    }
    if (canvas->GetCanvasProperty()->etc.UseFixAxis && (next.request.bongjugi_kind != current.request.bongjugi_kind ||
                                                         next.request.bongjugi != current.request.bongjugi)) {
      legacykit::ScreenMsgBox(5, 0, canvas, MB_ICONSTOP, legacykit::LoadResString(kPeriodWithFixedAxis), nullptr);
      return 0;
    }
  }

  if (RequestDiffers(current, next)) {
    if (next.request.charttype != current.request.charttype) {
      // The change must be accepted before the thread memory is reset, so a refusal leaves that
      // memory alone.
      if (!ConfirmChartType(next.request.charttype)) return 0;
      if (next.request.charttype == 1 && canvas) canvas->ResetThreadMemory();
    }
    if (next.request.chartkind != current.request.chartkind) {
      // A new chart kind starts in mode 1 with the flag bits cleared and no split, so a zoom or
      // merge mode of the old kind is not carried over.
      next.yaxis.yaxis_format = 1;
      next.yaxis.yaxis_Split = 0;
    }
    // The record leaves only through pApplied here; a caller that passes null loses the edits.
    if (pApplied) *pApplied = next;
    return 2;
  }

  const int kind = next.request.chartkind;
  const bool axisChanged = next.yaxis.yaxis_away != current.yaxis.yaxis_away ||
                           next.yaxis.yaxis_Split != current.yaxis.yaxis_Split ||
                           next.yaxis.yaxis_fixCnt != current.yaxis.yaxis_fixCnt;
  if (kind >= 2 && kind <= 6) {
    // The rebuild runs ahead of SetProperty, so a 0 from it leaves the stock's record as it was.
    if (next.display.line.value != current.display.line.value && !RebuildPriceOnlyData(next)) return 0;
  } else if (kind == 7) {
    // The sizes are byte counts: kind 7 compares the first 4 bytes of the display record, kind 8
    // the first 12.
    if (std::memcmp(next.display.raw, current.display.raw, 4) != 0 ||
        axisChanged)
      SetVolumeScaled();
    if (next.display.line.upcolor != current.display.line.upcolor && !RebuildPriceOnlyData(next)) return 0;
  } else if (kind == 8) {
    if (std::memcmp(next.display.raw, current.display.raw, 12) != 0 || axisChanged) SetVolumeScaled();
  } else if (kind == 0) {
    if (next.display.bong.bongkind != current.display.bong.bongkind ||
        next.request.ShowPosition != current.request.ShowPosition) {
      const SYSTRADE_INFO* info = m_pStock->GetSysTradeInfo();
      // Style 20 takes the place of bongkind on the drawn series only; the record keeps its own
      // bongkind, which comes back once ShowPosition is switched off.
      const bool signal = next.request.ShowPosition && info && info->RunState[1] != 3;
      SetBarStyle(signal ? 20 : next.display.bong.bongkind);
    }
  }

  // Whole words are compared, so a change of flag bits alone comes through here too.
  if (next.yaxis.yaxis_format != current.yaxis.yaxis_format) {
    CChartObject* main = canvas && canvas->GetMainStock() ? canvas->GetMainStock()->GetPriceChart() : nullptr;
    CSubCanvas* pane = GetSubCanvas();
    const int mode = ModeOf(next.yaxis.yaxis_format), previous = ModeOf(current.yaxis.yaxis_format);
    const int flags = next.yaxis.yaxis_format & kFlagBits;
    if (main == this) {
      if (m_pXPoint) m_pXPoint->SetSpacingChanged(1);
    } else if (mode == 3) {
      if (main && main->GetSubCanvas() != pane) {
        // The main chart stands elsewhere: no merge with it.
        if (previous == 5) {
          if (pane) pane->GetMergeMan()->RemoveMerge(this);
          // The wish for mode 3 is dropped but its flags are kept. A wanted 0x13 becomes 0x11 when
          // the series was in mode 5, and 0x12 when it was in mode 2.
          next.yaxis.yaxis_format = flags | 1;
          if (m_pXPoint) m_pXPoint->SetSpacingChanged(1);
        } else {
          next.yaxis.yaxis_format = flags | previous;
        }
      } else if (main && pane) {
        pane->GetMergeMan()->AddMerge(this, main);
      }
    } else if (previous == 3 || previous == 5) {
      if (pane) pane->GetMergeMan()->RemoveMerge(this);
      if (m_pXPoint) m_pXPoint->SetSpacingChanged(1);
    }
  }

  m_pStock->SetProperty(&next);
  // This has to follow the merge calls above, because AddMerge and RemoveMerge set scale modes of
  // their own. The qualified call sets m_nScaleMode and nothing else.
  CChartObject::SetScaleMode(ModeOf(next.yaxis.yaxis_format));

  const bool revised = next.request.sujungjuga != current.request.sujungjuga;
  const bool gap = next.request.buntickgap != current.request.buntickgap;
  const int period = next.request.bongjugi_kind;
  // For period kinds 2 and 3 a changed sujungjuga gives 2 and a changed buntickgap alone gives 3.
  // For the other kinds either change gives 3.
  int result = 1;
  if (period == 2 || period == 3)
    result = revised ? 2 : gap ? 3 : 1;
  else
    result = revised || gap ? 3 : 1;
  // With result 3 pApplied stays unwritten, although the stock already holds the record.
  if (result != 3 && pApplied) *pApplied = next;
  return result;
}

int CBasicChart::ShowPropertyDialog(int, CString* pCodeText, CHART_PROPERTY* pApplied) {
  if (!m_pStock) return 0;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  const CString code = m_pStock->GetFullCode();
  // Filled before a dialog opens, so the caller has the code even after a cancel.
  if (pCodeText) *pCodeText = code;
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  CStratlabChart* frame = canvas ? canvas->GetFrame() : nullptr;
  // No frame counts as mode 0. Outside modes 0 and 1 no sheet opens, and the unchanged record
  // still goes through ApplyChartProperty.
  const int mode = frame ? frame->GetChartMode() : 0;
  if (record.request.chartkind == 0 && record.display.bong.bongkind == 8) {
    // A flow chart (candles of bar style 8) has its own dialog in place of the sheet.
    try {
      CFlowChartSeupDlg dialog(record, canvas);
      if (dialog.DoModal() != IDOK) return 0;
      record = dialog.GetChartProperty();
    } catch (CTivException* e) {
      e->Delete();
      return 0;
    }
  } else if (mode == 0 || mode == 1) {
    CChartPropertySheet sheet(code, record, canvas);
    sheet.LimitUserInterface(canvas ? canvas->GetLimitAbility() : 0);
    if (sheet.DoModal() != IDOK) return 0;
    record = sheet.GetChartProperty();
  }
  // Paints what the closed dialog uncovered at once, before the record is applied.
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->UpdateWindow();
  return ApplyChartProperty(record, pApplied);
}

int CBasicChart::ApplyStyleAndMerge(int bWithSignals) {
  if (!m_pStock) return 0;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  try {
    // SetBarStyle can throw; the method then ends with 0 before the merge and the stored record
    // are touched.
    SetBarStyle(bWithSignals == 1 && ShowsSignalBars() ? 20 : record.display.bong.bongkind);
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, canvas, MB_ICONSTOP, e->GetErrorMessage(), nullptr);
    e->Delete();
    return 0;
  }
  CSubCanvas* pane = GetSubCanvas();
  CChartObject* partner = GetLinkedChart(0);
  if (partner && partner->GetScaleMode() == 3) {
    // yaxis_away travels as the log setting, where 1 means logarithmic, and is written back in
    // case SyncLogScale replaced it with the partner's.
    int log = record.yaxis.yaxis_away;
    SyncLogScale(partner, &log);
    record.yaxis.yaxis_away = log;
    if (pane) pane->GetMergeMan()->AddMerge(this, partner);
  } else if (pane) {
    pane->GetMergeMan()->RemoveMerge(this);
  }
  m_pStock->SetProperty(&record);
  CChartObject::SetScaleMode(ModeOf(record.yaxis.yaxis_format));
  return 1;
}

// Gives rising and falling bars the same colour. It returns 0 when both already have it. For a
// kind or bar style without a colour pair here, the record is stored unchanged and the result is
// 1.
int CBasicChart::SetColor(COLORREF clr, CCanvas*) {
  if (!m_pStock) return 0;
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  int32_t* first = nullptr;
  int32_t* second = nullptr;
  CHART_BONG_INFO& b = record.display.bong;
  if (record.request.chartkind == 0) {
    switch (b.bongkind) {
      case 0: first = &b.bong_upcolor, second = &b.bong_downcolor; break;
      case 1: first = &b.usbong_upcolor, second = &b.usbong_downcolor; break;
      case 2: first = &b.usplusjong_upcolor, second = &b.usplusjong_downcolor; break;
      case 3: first = &b.jongga_upcolor, second = &b.jonnga_downcolor; break;
      default: break;
    }
  } else if (record.request.chartkind == 1 || record.request.chartkind == 2) {
    first = &record.display.line.upcolor;
    second = &record.display.line.downcolor;
  }
  if (first) {
    const auto value = static_cast<int32_t>(clr);
    if (*first == value && *second == value) return 0;
    *first = *second = value;
  }
  m_pStock->SetProperty(&record);
  return 1;
}

int CBasicChart::PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow,
                           double dViewHigh, double dNewLow, double dNewHigh) {
  if (!m_pStock) return 0;
  auto* state = new (std::nothrow) SCALE_STATE{nDepth, dSpacing, bAutoFit, nScaleMode, dViewLow, dViewHigh};
  // One flag covers both failures, a null state and a throwing AddTail, so the message is shown in
  // one place and the record is still untouched.
  bool kept = false;
  if (state) {
    try {
      m_ScaleStack.AddTail(state);
      kept = true;
    } catch (...) {
      delete state;
    }
  }
  if (!kept) {
    ShowTableError(kOutOfMemory, CanvasParent(m_pChartCanvas ? m_pChartCanvas : GetCanvas()));
    return 0;
  }
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  record.yaxis.yaxis_minvalue = dNewLow;
  record.yaxis.yaxis_maxvalue = dNewHigh;
  // Mode 2 makes the view range count, and the flags survive: 0x13 becomes 0x12.
  record.yaxis.yaxis_format = (record.yaxis.yaxis_format & kFlagBits) | 2;
  m_pStock->SetProperty(&record);
  CChartObject::SetScaleMode(2);
  return 1;
}

// Undoes the latest PushScale, returning 0 when nothing is stacked. Only the view limits and the
// mode are restored; depth, spacing and auto-fit vanish with the state, so a caller that needs
// them must read the stack's tail first.
int CBasicChart::PopScale() {
  if (!m_pStock || m_ScaleStack.IsEmpty()) return 0;
  auto* state = static_cast<SCALE_STATE*>(m_ScaleStack.RemoveTail());
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  record.yaxis.yaxis_minvalue = state->viewLow;
  record.yaxis.yaxis_maxvalue = state->viewHigh;
  // The flags come from the present record, not from the saved state: saved mode 3 with a present
  // 0x12 gives 0x13.
  record.yaxis.yaxis_format = ModeOf(state->scaleMode) | (record.yaxis.yaxis_format & kFlagBits);
  delete state;
  CChartObject::SetScaleMode(ModeOf(record.yaxis.yaxis_format));
  m_pStock->SetProperty(&record);
  return 1;
}

// Sets the limits on the object and in the record but leaves the scale mode alone, so an unmerged
// series shows them only in mode 2. Without a stock only the object's range changes.
void CBasicChart::SetFixedViewRange(double dLow, double dHigh) {
  SetViewRange(dLow, dHigh);
  if (!m_pStock) return;
  CHART_PROPERTY record = m_pStock->GetChartProperty();
  record.yaxis.yaxis_minvalue = dLow;
  record.yaxis.yaxis_maxvalue = dHigh;
  m_pStock->SetProperty(&record);
}

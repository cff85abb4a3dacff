/*
 * Gives the property pages their way to the owning sheet and its code record, and the shared
 * exchange of two colours and a weight.
 */
#include "stratlab/canvas/chartproperty/page_controls.h"

#include "legacykit.h"
#include "platform/afxprop.h"
#include "stratlab/canvas/chart_property_sheet.h"

namespace chartproperty {

// The checked cast gives null for a parent sheet of another class, so callers have to test the
// result.
CChartPropertySheet* SheetOf(const CPropertyPage* pPage) {
  return pPage ? DYNAMIC_DOWNCAST(CChartPropertySheet, pPage->GetParentSheet()) : nullptr;
}

const CODE_INFO& CodeOf(const CPropertyPage* pPage) {
  if (CChartPropertySheet* sheet = SheetOf(pPage)) return *sheet->GetCodeInfo();
  // Built once and kept for the life of the program, which is why a reference to it can be
  // returned. With a sheet, the reference points into the sheet's data instead.
  static const CHART_PROPERTY blank = [] {
    CHART_PROPERTY p;
    ResetChartProperty(p);
    return p;
  }();
  return blank.code;
}

int UsageType() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }

// Only the right edge takes up the extra width; an ID without a control is ignored.
void Offset(CWnd* pDialog, int nID, int dx, int dy, int dWidth) {
  CWnd* w = pDialog->GetDlgItem(nID);
  if (w == nullptr) return;
  const CRect r = ItemRect(pDialog, nID);
  w->SetWindowPos(nullptr, r.left + dx, r.top + dy, r.Width() + dWidth, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ExchangeLineDisplay(CDataExchange* pDX, CHART_DISPLAY_INFO& display, widgetlegacy::CTivColorPicker& up,
                         widgetlegacy::CTivColorPicker& down, widgetlegacy::CLineWeightComboBox& weight) {
  DDX_Control(pDX, 10621, up);
  DDX_Control(pDX, 10622, down);
  DDX_Control(pDX, 8037, weight);
  COLORREF upColor = static_cast<COLORREF>(display.line.upcolor);
  COLORREF downColor = static_cast<COLORREF>(display.line.downcolor);
  int lineWeight = display.line.lineweight;
  DDX_XTColorPicker(pDX, 10621, upColor);
  DDX_XTColorPicker(pDX, 10622, downColor);
  DDX_CBIndex(pDX, 8037, lineWeight);
  // A load ends here; only a save goes on to the record.
  if (!pDX->m_bSaveAndValidate) return;
  display.line.upcolor = static_cast<int32_t>(upColor);
  display.line.downcolor = static_cast<int32_t>(downColor);
  // An index of -1 means no selection and keeps the stored weight.
  if (lineWeight >= 0) display.line.lineweight = lineWeight;
}

void InitLineDisplay(const CHART_DISPLAY_INFO& display, widgetlegacy::CTivColorPicker& up,
                     widgetlegacy::CTivColorPicker& down, widgetlegacy::CLineWeightComboBox& weight) {
  up.RegisterDefaultItem(static_cast<DWORD>(display.line.upcolor));
  down.RegisterDefaultItem(static_cast<DWORD>(display.line.downcolor));
  weight.RegisterDefaultItem(display.line.lineweight);
}

}  // namespace chartproperty
